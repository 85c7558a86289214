#include "platform/medium_watch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/seams.h"

namespace medium {
namespace {

QString g_mountTable;
QString g_blockDevices;
[[maybe_unused]] const bool mediumSeamReset = seams::onReset([] { setSystemViewsForTests(QString(), QString()); });

QString mountTablePath() { return g_mountTable.isEmpty() ? QStringLiteral("/proc/self/mountinfo") : g_mountTable; }
QString blockDevicesPath() { return g_blockDevices.isEmpty() ? QStringLiteral("/sys/dev/block") : g_blockDevices; }

// A mount point as the table writes it: blanks, tabs, line ends and
// backslashes as three octal digits after a backslash ("\040").
QString unescaped(const QByteArray& field) {
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int c = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && c < 256) {
                out += char(c);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QFile::decodeName(out);
}

bool isUnder(const QString& path, const QString& mountPoint) {
    return mountPoint == QLatin1String("/") || path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

struct MountEntry {
    QString point, device;
};

// The mount that holds `path` by the table: the deepest mount point above it
// (of several on one point, the one mounted last, which covers the others).
// False where the table cannot be read or lists none (it always lists the
// root).
bool mountOf(const QString& path, MountEntry* found) {
    QFile f(mountTablePath());
    if (!f.open(QIODevice::ReadOnly)) return false;
    bool any = false;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw"
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5) continue;
        const QString point = unescaped(fields[4]);
        if (!isUnder(path, point) || (any && point.size() < found->point.size())) continue;
        *found = {point, QString::fromLatin1(fields[2])};
        any = true;
    }
    return any;
}

bool blockDeviceListed(const QString& device) {
    return QFileInfo::exists(blockDevicesPath() + QLatin1Char('/') + device);
}

}  // namespace

void setSystemViewsForTests(const QString& mountTable, const QString& blockDevices) {
    g_mountTable = mountTable;
    g_blockDevices = blockDevices;
}

Mark markOf(const QString& folder) {
    Mark m;
    m.folder = QFileInfo(folder).canonicalFilePath();
    if (m.folder.isEmpty()) m.folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    MountEntry mount;
    if (!mountOf(m.folder, &mount)) return m;
    m.mountPoint = mount.point;
    m.device = mount.device;
    m.blockDevice = blockDeviceListed(mount.device);
    return m;
}

bool pulled(const Mark& mark) {
    if (mark.mountPoint.isEmpty()) return false;
    MountEntry now;
    if (!mountOf(mark.folder, &now)) return false;
    // Another file system holds the path now (the folder left by the mount,
    // another medium in its place).
    if (now.device != mark.device) return true;
    return mark.blockDevice && !blockDeviceListed(mark.device);
}

}  // namespace medium
