#include "settings/backup_copy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "platform/file_util.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace backup {
namespace {

QString withSlash(const QString& dir) { return dir.endsWith(u'/') ? dir : dir + u'/'; }

// The last path component of a folder path without a trailing slash.
QString lastComponent(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    return p.mid(p.lastIndexOf(u'/') + 1);
}

QString parentPath(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    const qsizetype slash = p.lastIndexOf(u'/');
    if (slash <= 0) return QStringLiteral("/");
    return p.left(slash);
}

bool isDir(const QString& path) { return QFileInfo(path).isDir(); }

// A failure is "not ready" when one of the folders the copy works between has
// gone away (the medium was pulled out, the drive is not mounted any more).
// `file`: the file whose copy failed.
Result failed(Result r, const QStringList& between, const QString& file = QString()) {
    r.end = End::Failed;
    r.failedFile = file;
    for (const QString& f : between)
        if (!isDir(f)) r.notReady = true;
    return r;
}

}  // namespace

int FISCAL_NO(const QDate& today) {
    int n = today.year() - 1988;
    if (today.month() < 4) --n;
    return n;
}

QString BACKUP_FOLDER(const QString& chosen, const QDate& today) {
    const QString yearName = QString::number(FISCAL_NO(today)) + u'H';
    QString p = chosen;
    if (p.isEmpty()) p = QStringLiteral("/");
    if (p != QStringLiteral("/") && p.endsWith(u'/')) p.chop(1);
    const QString last = lastComponent(p);
    if (p != QStringLiteral("/") && (last == ZEMLO_FOLDER || last == ZEMLO_FOLDER_ASCII) &&
        lastComponent(parentPath(p)) == yearName)
        return p + u'/';
    if (p != QStringLiteral("/") && last == yearName) return p + u'/' + ZEMLO_FOLDER + u'/';
    return withSlash(p) + yearName + u'/' + ZEMLO_FOLDER + u'/';
}

QString ASCII_FOLDER(const QString& backupFolder) {
    if (lastComponent(backupFolder) != ZEMLO_FOLDER) return {};
    return withSlash(parentPath(backupFolder)) + ZEMLO_FOLDER_ASCII + u'/';
}

QString RESTORE_FOLDER(const QString& chosen, const QDate& today, bool* both) {
    const QString folder = BACKUP_FOLDER(chosen, today);
    // The backup folder chosen itself is the one restored from.
    const QString ascii = folder == withSlash(chosen) ? QString() : ASCII_FOLDER(folder);
    const bool there = isDir(folder), asciiThere = !ascii.isEmpty() && isDir(ascii);
    if (both) *both = there && asciiThere;
    if (there && asciiThere)
        // Each backup writes into its folder (and so moves the folder's
        // time): the one written last holds the latest backup.
        return QFileInfo(ascii).lastModified() > QFileInfo(folder).lastModified() ? ascii : folder;
    if (there) return folder;
    return asciiThere ? ascii : QString();
}

QStringList FILES_WITH_EXT(const QString& dir, const QString& ext) {
    QStringList out;
    const QDir d(dir);
    if (!d.exists()) return out;
    const QStringList names = d.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& n : names)
        if (n.size() > ext.size() && n.endsWith(ext, Qt::CaseInsensitive)) out << n;
    return out;
}

QString FIND_FILE(const QString& dir, const QString& name) {
    if (dir.isEmpty() || !QDir(dir).exists()) return {};
    const QFileInfo found(fileutil::locate(dir, name));
    return found.isFile() ? found.fileName() : QString();
}

Sizes BACKUP_SIZES(const QString& workDir, const QString& dataDir) {
    Sizes s;
    // A missing settings file counts nothing; the data files still count.
    const QString sew = FIND_FILE(workDir, QStringLiteral("ZEMLO2.SEW"));
    if (!sew.isEmpty()) s.other += QFileInfo(QDir(workDir).filePath(sew)).size();
    const QDir data(dataDir);
    for (const QString& n : FILES_WITH_EXT(dataDir, QStringLiteral(".ZMD"))) {
        const qint64 size = QFileInfo(data.filePath(n)).size();
        if (n == QStringLiteral("ZEMLO.ZMD"))
            s.item = size;
        else
            s.other += size;
    }
    for (const QString& n : FILES_WITH_EXT(dataDir, QStringLiteral(".ZME"))) s.other += QFileInfo(data.filePath(n)).size();
    return s;
}

QString FORMAT_BYTES(qint64 n) {
    if (n == 0) return {};
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');
    return n < 0 ? u'-' + digits : digits;
}

bool COPY_INTO(const QString& src, const QString& dstDir) {
    QFile in(src);
    QByteArray data;
    if (!in.open(QIODevice::ReadOnly) || (data = in.readAll(), in.error() != QFileDevice::NoError)) {
        files::noteFailure(files::Failure::Medium);
        return false;
    }
    const QDateTime modified = QFileInfo(in).lastModified();
    in.close();
    const QString name = QFileInfo(src).fileName();
    QString target = FIND_FILE(dstDir, name);
    if (target.isEmpty()) target = name;
    const QString dst = QDir(dstDir).filePath(target);
    if (!files::writeAtomic(dst, data)) return false;
    QFile out(dst);
    if (out.open(QIODevice::ReadWrite)) {
        out.setFileTime(modified, QFileDevice::FileModificationTime);
        out.close();
    }
    return true;
}

Result BACKUP_COPY(const QString& chosen, const QString& workDir, const QString& dataDir, const QDate& today,
                   const YieldStop& yieldStop) {
    Result r;
    r.folder = BACKUP_FOLDER(chosen, today);
    // The chosen folder was picked from the folder list, so it exists unless
    // its medium went away; the folders below it are made here. Nothing above
    // it is ever created (an empty mount point must not receive the copy).
    QString base = chosen.isEmpty() ? QStringLiteral("/") : chosen;
    if (!isDir(base)) return failed(r, {base});
    files::Failure made = folders::make(r.folder, &r.failedFolder);
    // A medium that refuses the name ゼムロ (a stick mounted without a
    // Unicode character set) takes the backup under a plain ASCII name.
    const QString ascii = ASCII_FOLDER(r.folder);
    if (made == files::Failure::BadName && !ascii.isEmpty()) {
        r.folder = ascii;
        r.asciiFolder = true;
        r.failedFolder.clear();
        made = folders::make(r.folder, &r.failedFolder);
    }
    if (made != files::Failure::None) return failed(r, {base});

    yieldStop();
    const QString sew = FIND_FILE(workDir, QStringLiteral("ZEMLO2.SEW"));
    if (!sew.isEmpty()) {
        if (!COPY_INTO(QDir(workDir).filePath(sew), r.folder)) return failed(r, {workDir, r.folder}, sew);
        ++r.copied;
    }
    if (yieldStop()) {
        r.end = End::Stopped;
        return r;
    }
    const QDir data(dataDir);
    QStringList names = FILES_WITH_EXT(dataDir, QStringLiteral(".ZMD"));
    names += FILES_WITH_EXT(dataDir, QStringLiteral(".ZME"));
    for (const QString& n : names) {
        if (yieldStop()) {
            r.end = End::Stopped;
            return r;
        }
        if (!COPY_INTO(data.filePath(n), r.folder)) return failed(r, {dataDir, r.folder}, n);
        ++r.copied;
    }
    r.end = End::Completed;
    return r;
}

Result RESTORE_COPY(const QString& chosen, const QString& workDir, const QString& dataDir, const QDate& today,
                    const YieldStop& yieldStop) {
    Result r;
    r.folder = RESTORE_FOLDER(chosen, today, &r.bothFolders);
    if (r.folder.isEmpty()) {
        r.end = End::NoSource;
        return r;
    }
    r.asciiFolder = r.folder == ASCII_FOLDER(BACKUP_FOLDER(chosen, today));
    yieldStop();
    for (const QString& fixed : {QStringLiteral("ZEMLO2.SEW"), QStringLiteral("ZEMLO2.SIN")}) {
        const QString name = FIND_FILE(r.folder, fixed);
        if (name.isEmpty()) continue;
        if (!COPY_INTO(QDir(r.folder).filePath(name), workDir)) return failed(r, {r.folder, workDir}, name);
        ++r.copied;
    }
    const QDir from(r.folder);
    QStringList names = FILES_WITH_EXT(r.folder, QStringLiteral(".ZMD"));
    names += FILES_WITH_EXT(r.folder, QStringLiteral(".ZME"));
    for (const QString& n : names) {
        if (yieldStop()) {
            r.end = End::Stopped;
            return r;
        }
        if (!COPY_INTO(from.filePath(n), dataDir)) return failed(r, {r.folder, dataDir}, n);
        ++r.copied;
    }
    r.end = End::Completed;
    return r;
}

}  // namespace backup
