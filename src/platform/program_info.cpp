/*
 * Gives the program's folder, its command line (without the program's path) and the primary
 * screen's size in twips. Tests can override the first two, and the callback given to
 * seams::onReset clears those overrides.
 */
#include "platform/program_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <optional>

#include "platform/seams.h"

namespace program {
namespace {
QString g_folder;
std::optional<QString> g_cmd;
}  // namespace

void setFolderForTests(const QString& f) { g_folder = f; }
void setCommandLineForTests(const QString* c) {
    if (c)
        g_cmd = *c;
    else
        g_cmd.reset();
}
[[maybe_unused]] const bool programInfoSeamReset = seams::onReset([] {
    setFolderForTests(QString());
    setCommandLineForTests(nullptr);
});

QString folder() {
    QString f = g_folder.isEmpty() ? QCoreApplication::applicationDirPath() : g_folder;
    f = QDir::cleanPath(f);
    return f;
}

QString commandLine() {
    if (g_cmd) return *g_cmd;
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program itself, so "prog a b" gives "a b".
    if (!args.isEmpty()) args.removeFirst();
    return args.join(QLatin1Char(' '));
}

QSize screenTwips() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    // At 15 twips per pixel, a 1920×1080 screen gives 28800×16200. Without a GUI application or a
    // screen, the result is an empty QSize.
    return s->size() * 15;
}

}  // namespace program
