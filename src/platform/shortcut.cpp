/*
 * Supplies the folders under which shortcuts are placed, writes a desktop-entry link that opens a
 * web address, and answers whether the network is up. The folder list and the network answer each
 * have a test seam, cleared by the reset registered with seams::onReset.
 */
#include "platform/shortcut.h"

#include <QStandardPaths>

#include "platform/files.h"
#include "platform/seams.h"

namespace shortcut {
namespace {
// When set, suiteParents returns exactly this list.
std::optional<QStringList> g_parents;
std::optional<bool> g_online;
}  // namespace

void setSuiteParentsForTests(const std::optional<QStringList>& folders) { g_parents = folders; }
void setOnlineForTests(std::optional<bool> online) { g_online = online; }
[[maybe_unused]] const bool shortcutSeamReset = seams::onReset([] {
    setSuiteParentsForTests(std::nullopt);
    setOnlineForTests(std::nullopt);
});

// Desktop first, then the applications folder; a location the platform does not report is left
// out, so the list can be empty.
QStringList suiteParents() {
    if (g_parents) return *g_parents;
    QStringList out;
    const QString desk = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (!desk.isEmpty()) out << desk;
    if (!apps.isEmpty()) out << apps;
    return out;
}

bool writeUrlLink(const QString& path, const QString& name, const QString& url) {
    const QString body = QStringLiteral("[Desktop Entry]\nType=Link\nName=%1\nURL=%2\nIcon=system-software-update\n").arg(name, url);
    return files::writeAtomic(path, body.toUtf8());
}

// 0 means online and -1 offline; without the seam the answer is always -1.
int NET_ON_CHECK() {
    if (g_online) return *g_online ? 0 : -1;
    return -1;
}

}  // namespace shortcut
