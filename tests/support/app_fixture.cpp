/*
 * Gives each test fresh program, data and settings folders, a reset program state, reset seams and
 * a fixed clock. TearDown fails the test for any window still awaited, destroys forms, drops
 * override cursors and pending deletions, then points the settings store and user data folder at
 * one temporary folder kept for the whole run. Helpers read and write files as raw bytes or as
 * Shift-JIS lines.
 */
#include "support/app_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/seams.h"
#include "platform/settings_store.h"
#include "platform/sjis.h"
#include "store/rescue.h"
#include "store/state.h"
#include "support/gui.h"

namespace {
// Where the settings store points between fixtures, so that no test ever
// writes the user's real settings.
QString quietRegistryRoot() {
    // A function-local static is made on the first call and kept until the program ends, so every
    // TearDown points at the same folder.
    static QTemporaryDir dir;
    return dir.path();
}
}  // namespace

QDateTime AppFixture::fixedNow() { return QDateTime(QDate(2024, 6, 15), QTime(10, 0, 0)); }

AppFixture::AppFixture() {}

void AppFixture::SetUp() {
    ASSERT_TRUE(prgDir_.isValid());
    ASSERT_TRUE(dataDir_.isValid());
    ASSERT_TRUE(regDir_.isValid());
    STATE_RESET();
    PRG_DIR = prgDir_.path();
    WORK_DIR = PRG_DIR;
    DATA_DIR = dataDir_.path();
    seams::resetAll();
    reg::setRootForTests(regDir_.path());
    store::setUserDataFolderForTests(regDir_.filePath(QStringLiteral("userdata")));
    clk::setFixed(fixedNow());
}

void AppFixture::TearDown() {
    // Stopping the waiting timers here keeps a step meant for this test from firing during the
    // next one.
    if (int n = gui::cancelPending()) ADD_FAILURE() << n << " awaited window(s) never showed";
    platform::Form::destroyAllForTests();
    platform::Form::setMainFrame(nullptr, nullptr);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // Deletions requested with deleteLater run now rather than inside a later test's event
    // processing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    seams::resetAll();
    reg::setRootForTests(quietRegistryRoot());
    store::setUserDataFolderForTests(quietRegistryRoot() + QStringLiteral("/userdata"));
}

QString AppFixture::prgPath(const QString& name) const { return prgDir_.filePath(name); }
QString AppFixture::dataPath(const QString& name) const { return dataDir_.filePath(name); }

void AppFixture::writeSjisLines(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    writeBytes(path, sjis::encode(text));
}

QStringList AppFixture::readSjisLines(const QString& path) {
    QString text = sjis::decode(readBytes(path));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // A final CRLF leaves an empty last piece after the split: "A\r\nB\r\n" gives "A", "B" and not
    // "A", "B", "".
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QByteArray AppFixture::readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return f.readAll();
}

void AppFixture::writeBytes(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    f.write(data);
}
