// One program per register, across computers: a data folder in use by
// another program (on this computer or another one on a shared folder) is
// named before anything is written there, in the words of the one-copy
// rule; the clerk stops or goes on. A lock left by a program that ended
// without giving it up is taken over. Two real program processes show it
// as two computers on one folder do.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/settings_store.h"
#include "shell/start_fixture.h"
#include "store/plans_file.h"

namespace {

class FolderHold : public StartFixture {
protected:
    // A lock file as another computer's program writes it.
    static void lockElsewhere(const QString& folder) {
        QFile f(QDir(folder).filePath(folderlock::kName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("ゼムロ２ 使用中\r\ncomputer=JIMU-PC\r\nuser=tanaka\r\nsince=2026-12-12T08:30:00\r\n"
                               "pid=4242\r\nstart=1\r\nboot=b\r\nmachine=other-machine\r\ntoken=jimu-run\r\n")
                    .toUtf8());
    }
    // Every file of a folder with its bytes.
    static QMap<QString, QByteArray> contents(const QString& folder) {
        QMap<QString, QByteArray> m;
        for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden)) m[n] = readBytes(QDir(folder).filePath(n));
        return m;
    }
    static constexpr const char* kQuestion = "ゼムロ２は複数実行しないでください、実行を中止しますか？";
};

TEST_F(FolderHold, AFolderHeldByAnotherComputerIsNamedBeforeAnythingIsWritten) {
    writeRegister(3);
    lockElsewhere(DATA_DIR);
    // Another program's save in progress beside the register.
    const QString temporary = dataPath(QStringLiteral("ZEMLO.ZMD") + QLatin1String(files::kTempMark) + "Ab12Cd");
    writeBytes(temporary, "half of a save");
    const auto before = contents(DATA_DIR);

    // 中止: the program ends, and the folder is as it was, byte for byte.
    msg.expect(QStringLiteral("データフォルダ（") + QDir::toNativeSeparators(DATA_DIR) +
                   QStringLiteral("）は、コンピュータ「JIMU-PC」のユーザー「tanaka」のゼムロ２が2026/12/12 08:30から使用しています。"),
               ui::vbYes);
    ASSERT_TRUE(start());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.lastBox().text.endsWith(QString::fromUtf8(kQuestion)));
    EXPECT_EQ(msg.lastBox().style, ui::vbYesNo + int(ui::vbQuestion));
    EXPECT_TRUE(w->ended());
    EXPECT_FALSE(w->dataShown());
    EXPECT_EQ(contents(DATA_DIR), before);
    EXPECT_TRUE(reg::GetSetting(REG_APP, QStringLiteral("SCHOOL"), QStringLiteral("RUN_FLAG")).isEmpty());

    // 続ける: the register is read, the lock becomes this program's, and
    // the other program's temporary file is left alone.
    msg.expect(QString::fromUtf8(kQuestion), ui::vbNo);
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(w->dataShown());
    EXPECT_EQ(ZEMLO_COUNT, 3);
    EXPECT_EQ(folderlock::inspect(DATA_DIR).state, folderlock::State::Ours);
    EXPECT_TRUE(QFile::exists(temporary));
    w->close();
    ASSERT_TRUE(w->ended());
    EXPECT_FALSE(QFile::exists(dataPath(folderlock::kName)));

    // Alone on the folder, a temporary left by a killed run is removed.
    msg.clear();
    ASSERT_TRUE(restart());
    EXPECT_EQ(msg.boxCount(), 0);
    EXPECT_FALSE(QFile::exists(temporary));
}

TEST_F(FolderHold, ALockLeftByAProgramOfThisComputerThatEndedIsTakenOverWithoutAQuestion) {
    writeRegister(3);
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished());
    QFile f(dataPath(folderlock::kName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("ゼムロ２ 使用中\r\ncomputer=%1\r\nuser=tanaka\r\nsince=2026-12-12T08:30:00\r\npid=%2\r\n"
                           "start=0\r\nboot=%3\r\nmachine=%4\r\ntoken=crashed-run\r\n")
                .arg(QSysInfo::machineHostName())
                .arg(ended.processId())
                .arg(QString::fromLatin1(QSysInfo::bootUniqueId()), QString::fromLatin1(QSysInfo::machineUniqueId()))
                .toUtf8());
    f.close();
    ASSERT_TRUE(start());
    EXPECT_EQ(msg.boxCount(), 0);
    EXPECT_EQ(ZEMLO_COUNT, 3);
    EXPECT_EQ(folderlock::inspect(DATA_DIR).state, folderlock::State::Ours);
}

// 環境設定 → a data folder another computer works in → 中止: the tables of
// the folder left are not written into it, and the program ends.
TEST_F(FolderHold, SwitchingToAFolderHeldElsewhereAndStoppingWritesNothingThere) {
    const QString a = DATA_DIR;
    QTemporaryDir bDir;
    const QString b = bDir.path();
    DATA_DIR = b;
    writeRegister(5);
    lockElsewhere(b);
    const auto bBefore = contents(b);
    DATA_DIR = a;
    writeRegister(3);
    ASSERT_TRUE(start());
    w->MENU_ALL->trigger();
    ASSERT_EQ(FORM_KIND, 3);
    ZEMLO_DATA[0].MSG = QStringLiteral("Aの変更");
    ZEMLO_CHANGED = 1;  // written into A when the list closes
    EXPECT_EQ(folderlock::inspect(a).state, folderlock::State::Ours);

    MENU_DIALOG_SET_FOR_TESTS(MENU_DIALOG::USER_SET, [&] {  // data folder B → ＯＫ
        DATA_DIR = b;
        ASSERT_EQ(ENV_SAVE(), 1);
    });
    msg.expect(QStringLiteral("コンピュータ「JIMU-PC」"), ui::vbYes);
    w->MENU_SET->trigger();
    gui::settle();
    MENU_DIALOG_SET_FOR_TESTS(MENU_DIALOG::USER_SET, {});
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(w->ended());
    EXPECT_EQ(contents(b), bBefore);
    EXPECT_TRUE(readSjisLines(QDir(a).filePath("ZEMLO.ZMD")).join('\n').contains(QStringLiteral("Aの変更")));
    EXPECT_FALSE(QFile::exists(QDir(a).filePath(folderlock::kName)));
}

// ---------------------------------------------------------------- two real programs

// The program and a sample register in a folder of their own, started as a
// clerk starts it: each start as another user of this computer (its own
// settings and runtime folders).
class TwoPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prg_.isValid());
        QProcess sample;
        sample.start(QStringLiteral(ZEMLO_SAMPLE_REGISTER), {prg_.path(), QStringLiteral("50")});
        ASSERT_TRUE(sample.waitForFinished(60000));
        ASSERT_EQ(sample.exitCode(), 0);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZEMLO_PROGRAM), exe()));
    }
    QString exe() const { return prg_.filePath(QStringLiteral("zemlo2")); }
    QString path(const QString& name) const { return prg_.filePath(name); }
    // A program process of a user of its own; `endAtFirstPaint` answers
    // every box with its first button and ends at the list's first paint.
    std::unique_ptr<QProcess> launch(const QString& user, bool endAtFirstPaint) {
        const QString home = users_.filePath(user);
        for (const char* sub : {"config", "runtime", "home"}) QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub));
        QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The item list was open when this user last ended the program.
        reg::setRootForTests(home + QStringLiteral("/config/zemlo2-registry"));
        reg::SaveSetting(QStringLiteral("ZEMLO2"), QStringLiteral("FORM"), QStringLiteral("LAST"), QStringLiteral("3"));
        reg::setRootForTests(QString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("HOME"), home + QStringLiteral("/home"));
        env.insert(QStringLiteral("USER"), user);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        if (endAtFirstPaint) env.insert(QStringLiteral("ZEMLO2_END_AT_FIRST_PAINT"), QStringLiteral("1"));
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(exe(), {});
        return p;
    }
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString lockText() const {
        QFile f(path(folderlock::kName));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir prg_, users_;
};

TEST_F(TwoPrograms, TheSecondNamesTheFirstAndALockLeftByAKilledProgramIsTakenOver) {
    // The first program works on the folder.
    auto first = launch(QStringLiteral("sato"), false);
    ASSERT_TRUE(first->waitForStarted());
    const QString firstPid = QStringLiteral("pid=") + QString::number(first->processId()) + QStringLiteral("\r\n");
    for (int i = 0; i < 1200 && !lockText().contains(firstPid); ++i) QThread::msleep(50);
    ASSERT_TRUE(lockText().contains(firstPid)) << lockText().toStdString();
    ASSERT_TRUE(lockText().contains(QStringLiteral("user=sato\r\n")));
    QThread::msleep(500);  // its start has written what it writes
    const QByteArray items = bytesOf(path("ZEMLO.ZMD")), master = bytesOf(path("KUBUN.ZMD"));

    // The second is told who holds the folder, stops (the first button),
    // and has written nothing.
    auto second = launch(QStringLiteral("suzuki"), true);
    ASSERT_TRUE(second->waitForFinished(60000));
    const QString said = QString::fromUtf8(second->readAllStandardError());
    const QString out = QString::fromUtf8(second->readAllStandardOutput());
    EXPECT_EQ(second->exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("このコンピュータのユーザー「sato」のゼムロ２が"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("複数実行しないでください、実行を中止しますか？"))) << said.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("painted"))) << out.toStdString();
    EXPECT_EQ(bytesOf(path("ZEMLO.ZMD")), items);
    EXPECT_EQ(bytesOf(path("KUBUN.ZMD")), master);
    EXPECT_TRUE(lockText().contains(firstPid));

    // The first is killed (a power cut); the next start takes the folder
    // over without a question.
    first->kill();
    ASSERT_TRUE(first->waitForFinished());
    auto third = launch(QStringLiteral("takahashi"), true);
    ASSERT_TRUE(third->waitForStarted());
    const qint64 thirdPid = third->processId();
    ASSERT_TRUE(third->waitForFinished(60000));
    const QString thirdSaid = QString::fromUtf8(third->readAllStandardError());
    EXPECT_TRUE(QString::fromUtf8(third->readAllStandardOutput()).startsWith(QStringLiteral("painted ")));
    EXPECT_FALSE(thirdSaid.contains(QStringLiteral("複数実行"))) << thirdSaid.toStdString();
    EXPECT_TRUE(lockText().contains(QStringLiteral("pid=") + QString::number(thirdPid) + QStringLiteral("\r\n")));
}

}  // namespace
