/*
 * Answers where a folder's file system is mounted and whether that file system sits on a removable
 * disk, even for folders not yet created. Both lookups first climb to the nearest existing folder
 * and ask QStorageInfo. The removable test then follows the device node through /sys/class/block
 * to the kernel's removable flag. Two test overrides, cleared by the seams reset, replace the
 * lookups while set.
 */
#include "platform/drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include "platform/seams.h"

namespace drives {
namespace {
// When set, isRemovable returns this value without looking at any device; a non-empty g_mount is
// likewise returned by mountPoint for every folder.
std::optional<bool> g_removable;
QString g_mount;

// The nearest existing folder at or above `folder`.
QString existingAncestor(const QString& folder) {
    QString p = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        const QString up = QFileInfo(p).path();
        // At the root, QFileInfo("/").path() gives "/" again, so the climb stops there instead of
        // looping; "/media/usb/new/sub" with only "/media/usb" present climbs two steps.
        if (up == p) break;
        p = up;
    }
    return p.isEmpty() ? QStringLiteral("/") : p;
}

QByteArray readSys(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().trimmed();
}
}  // namespace

void setRemovableForTests(std::optional<bool> removable) { g_removable = removable; }
void setMountPointForTests(const QString& mountPoint) { g_mount = mountPoint; }
[[maybe_unused]] const bool drivesSeamReset = seams::onReset([] {
    setRemovableForTests(std::nullopt);
    setMountPointForTests(QString());
});

QString mountPoint(const QString& folder) {
    if (!g_mount.isEmpty()) return g_mount;
    QStorageInfo si(existingAncestor(folder));
    if (!si.isValid()) return QStringLiteral("/");
    QString root = si.rootPath();
    return root.isEmpty() ? QStringLiteral("/") : root;
}

QString driveName(const QString& folder) {
    const QString m = QDir::cleanPath(mountPoint(folder));
    // The root mount is named "/"; any other mount is named by its last component, so
    // "/media/user/STICK" gives "STICK".
    if (m == QLatin1String("/") || m.isEmpty()) return QStringLiteral("/");
    return QFileInfo(m).fileName();
}

bool isRemovable(const QString& folder) {
    if (g_removable) return *g_removable;
    QStorageInfo si(existingAncestor(folder));
    if (!si.isValid()) return false;
    // The device node ("/dev/sdb1", "/dev/mapper/x" -> "/dev/dm-0").
    QString dev = QString::fromLocal8Bit(si.device());
    if (!dev.startsWith(QLatin1String("/dev/"))) return false;  // tmpfs, overlay, network
    const QString real = QFileInfo(dev).canonicalFilePath();
    // An empty canonical path (the link cannot be resolved) keeps the node name as given.
    if (!real.isEmpty()) dev = real;
    const QString name = QFileInfo(dev).fileName();
    // /sys/class/block/<name> links into the device tree; a partition's
    // removable flag lives on its parent disk.
    const QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (sys.isEmpty()) return false;
    QByteArray flag = readSys(sys + QStringLiteral("/removable"));
    // A partition's folder has a "partition" file but no removable flag of its own; its parent in
    // the device tree is the whole disk, so .../sdb/sdb1 reads .../sdb/removable.
    if (flag.isEmpty() && QFileInfo::exists(sys + QStringLiteral("/partition")))
        flag = readSys(QFileInfo(sys).path() + QStringLiteral("/removable"));
    return flag == "1";
}

int DRIVE_TYPE_GET(const QString& folder) { return isRemovable(folder) ? DRIVE_REMOVABLE : DRIVE_FIXED; }

}  // namespace drives
