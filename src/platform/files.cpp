#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/file_util.h"
#include "platform/seams.h"

namespace files {
namespace {

QString g_failName;
Step g_failStep = Step::None;
std::function<void(Moment, const QString&)> g_momentHook;
bool g_distrustStamps = false;
int g_refuseNonAscii = 0;
bool g_noNewNames = false;
QString g_failReadName;
int g_failReadErr = 0;
Renames g_renames = Renames::Exchange;
qint64 g_stampStep = 0;
Failure g_lastFailure = Failure::None;
QString g_unreadableText;  // the reason of an Unreadable failure

bool injected(Step s) {
    if (g_failStep != s) return false;
    errno = EIO;
    return true;
}

void moment(Moment m, const QString& path) {
    if (g_momentHook) g_momentHook(m, path);
}

bool hasNonAscii(const QString& name) {
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() > 0x7e; });
}

// The error with which the file system refuses the name of `path` (the seam
// of a medium without a Unicode character set); 0 where it takes it.
int refusedName(const QByteArray& path) {
    if (!g_refuseNonAscii) return 0;
    return hasNonAscii(QFileInfo(QFile::decodeName(path)).fileName()) ? g_refuseNonAscii : 0;
}

// A file or folder whose permissions let nobody write it. Checked by the
// program itself: a rename replaces a read-only file, and root may write
// anything.
bool readOnly(const QByteArray& target, const QByteArray& folder) {
    struct stat st;
    if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return true;
    if (::stat(folder.constData(), &st) == 0 && (st.st_mode & 0222) == 0) return true;
    struct statvfs vfs;
    return ::statvfs(folder.constData(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY);
}

QString systemError(const char* step, int err) {
    return QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
}

QString randomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i) s += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
    return s;
}

QByteArray randomName(const QString& target, const char* mark) {
    return QFile::encodeName(target + QLatin1String(mark) + randomSuffix());
}

// Creates the temporary file beside `target` (never over an existing one).
int createTemporary(const QString& target, QByteArray* tmpPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tmpPath = randomName(target, kTempMark);
        if (g_noNewNames) {
            errno = ENOSPC;
            return -1;
        }
        if (const int err = refusedName(*tmpPath)) {
            errno = err;
            return -1;
        }
        const int fd = ::open(tmpPath->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Why a name in `folder` could not be made (errno `err`): where a name
// with characters outside ASCII is refused, however the file system says
// it (FAT answers EPERM or EINVAL), and a plain ASCII name can be made
// there, the name is what it refuses.
Failure refusalOf(const QString& name, const QString& folder, int err) {
    const Failure f = failureOf(err);
    if (!hasNonAscii(name) || (f != Failure::Denied && f != Failure::BadName && f != Failure::Other)) return f;
    QByteArray probe;
    const int fd = createTemporary(QDir(folder).filePath(QStringLiteral("ZEMLO2")), &probe);
    if (fd < 0) return f;
    ::close(fd);
    ::unlink(probe.constData());
    return Failure::BadName;
}

bool writeAll(int fd, const QByteArray& data) {
    const char* p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The rename itself reaches the medium only with its folder; a failure here
// leaves the new file in place, so it is not reported.
void syncFolder(const QByteArray& dir) {
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void failWritesForTests(const QString& fileName) { g_failName = fileName; }
void failStepForTests(Step step) { g_failStep = step; }
void setMomentHookForTests(std::function<void(Moment, const QString&)> hook) { g_momentHook = std::move(hook); }
void distrustStampsForTests(bool distrust) { g_distrustStamps = distrust; }
void refuseNonAsciiNamesForTests(int err) { g_refuseNonAscii = err; }
void noNewNamesForTests(bool none) { g_noNewNames = none; }
void failReadsForTests(const QString& fileName, int err) {
    g_failReadName = fileName;
    g_failReadErr = err;
}
void limitRenamesForTests(Renames renames) { g_renames = renames; }
void clockStepForTests(qint64 nanoseconds) { g_stampStep = nanoseconds; }

Failure failureOf(int err) {
    switch (err) {
        case 0: return Failure::None;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return Failure::DiskFull;
        case EROFS: return Failure::ReadOnly;
        case EACCES:
        case EPERM: return Failure::Denied;
        case ENOENT:
        case ENOTDIR:
        case ENODEV:
        case ENXIO: return Failure::NoFolder;
        case EINVAL:
        case EILSEQ:
        case ENAMETOOLONG: return Failure::BadName;
        case EIO: return Failure::Medium;
        case EEXIST: return Failure::Exists;
        default: return Failure::Other;
    }
}

QString failureText(Failure f) {
    switch (f) {
        case Failure::None: return {};
        case Failure::DiskFull: return QStringLiteral("ディスクがいっぱいです");
        case Failure::ReadOnly: return QStringLiteral("ファイルまたはフォルダが読み取り専用です");
        case Failure::Denied: return QStringLiteral("ファイルまたはフォルダを使う権限がありません");
        case Failure::NoFolder: return QStringLiteral("フォルダがありません");
        case Failure::BadName: return QStringLiteral("この名前はファイル名に使えません");
        case Failure::Medium: return QStringLiteral("ディスクの読み書きに失敗しました");
        case Failure::ChangedOutside: return QStringLiteral("保存の途中でほかのプログラムがファイルを変更しました");
        case Failure::Exists: return QStringLiteral("同じ名前のファイルがあります");
        case Failure::Unreadable: return QStringLiteral("ファイルを読めません");
        case Failure::Other: return QStringLiteral("原因のわからないエラーです");
    }
    return {};
}

Failure lastFailure() { return g_lastFailure; }
void noteFailure(Failure f) { g_lastFailure = f; }

void noteUnreadable(const QString& path, int err) {
    g_lastFailure = Failure::Unreadable;
    const Failure why = failureOf(err);
    g_unreadableText = QFileInfo(path).fileName() + QStringLiteral("を読めません") +
                       (why == Failure::Other ? QString() : QStringLiteral("。") + failureText(why));
}

QString lastFailureText() {
    return g_lastFailure == Failure::Unreadable ? g_unreadableText : failureText(g_lastFailure);
}

QString withReason(const QString& message) {
    if (g_lastFailure == Failure::None) return message;
    return message + QStringLiteral("\r（理由：") + lastFailureText() + QStringLiteral("）");
}

bool readOnlyAt(const QString& path) {
    const QFileInfo info(path);
    return readOnly(QFile::encodeName(info.absoluteFilePath()), QFile::encodeName(info.absolutePath()));
}

namespace {
// Whether the file at `path` is the file `device`/`inode` (compared as the
// system gives them, whatever the stamps' seams do).
bool isFile(const QByteArray& path, dev_t device, ino_t inode) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

bool renameAt2(const QByteArray& from, const QByteArray& to, unsigned how) {
    if ((how == RENAME_EXCHANGE && g_renames != Renames::Exchange) ||
        (how == RENAME_NOREPLACE && g_renames != Renames::Exchange && g_renames != Renames::NoReplace)) {
        errno = EINVAL;
        return false;
    }
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), how) == 0;
}

bool unsupported(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

// Renames `from` to `to` where no file has that name; 0 or the errno
// (EEXIST: the name is taken). `fresh`: a name the medium must make room
// for (refused by the seam of a full medium), not a file's own name.
int moveNoReplace(const QByteArray& from, const QByteArray& to, bool fresh) {
    if (fresh && g_noNewNames) return ENOSPC;
    if (const int err = refusedName(to)) return err;
    if (renameAt2(from, to, RENAME_NOREPLACE)) return 0;
    if (!unsupported(errno)) return errno;
    // No such rename: a hard link is made only where the name is free.
    if (g_renames != Renames::Plain && ::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (g_renames != Renames::Plain && errno != EPERM && !unsupported(errno)) return errno;
    // Neither (FAT): the closest is a plain rename just after a look that
    // finds no file of that name.
    struct stat st;
    if (::lstat(to.constData(), &st) == 0) return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}
}  // namespace

Failure claimName(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    Failure f = Failure::None;
    if (g_noNewNames) {
        f = Failure::DiskFull;
    } else if (const int err = refusedName(name)) {
        f = refusalOf(QFileInfo(path).fileName(), QFileInfo(path).absolutePath(), err);
    } else if (readOnly(name, folder)) {
        f = Failure::ReadOnly;
    } else {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            f = errno == EEXIST ? Failure::Exists
                                : refusalOf(QFileInfo(path).fileName(), QFileInfo(path).absolutePath(), errno);
        else
            ::close(fd);
    }
    g_lastFailure = f;
    return f;
}

Failure tryName(const QString& path) {
    const QFileInfo info(path);
    Failure f = Failure::None;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 ||
        !fileutil::sameNames(info.absolutePath(), info.fileName()).isEmpty()) {
        f = Failure::Exists;
    } else if (readOnly(QFile::encodeName(path), QFile::encodeName(info.absolutePath()))) {
        f = Failure::ReadOnly;
    } else {
        QByteArray probe;
        const int fd = createTemporary(path, &probe);
        if (fd < 0) {
            f = refusalOf(info.fileName(), info.absolutePath(), errno);
        } else {
            ::close(fd);
            ::unlink(probe.constData());
        }
    }
    g_lastFailure = f;
    return f;
}

Failure moveTo(const QString& from, const QString& to) {
    const int err = moveNoReplace(QFile::encodeName(from), QFile::encodeName(to), true);
    g_lastFailure = err == 0 ? Failure::None : refusalOf(QFileInfo(to).fileName(), QFileInfo(to).absolutePath(), err);
    return g_lastFailure;
}

namespace {
// Puts the file at `from` back in `to`, where `isOurs` tells the program's
// file: 0 or the errno (EEXIST: another file is in `to` and stays, and so
// does the one at `from`).
int putBackAt(const QByteArray& from, const QByteArray& to, const std::function<bool(const QByteArray&)>& isOurs) {
    if (!isOurs(to)) return EEXIST;
    if (renameAt2(from, to, RENAME_EXCHANGE)) {
        // What was in `to` is now at `from`: the program's file goes; a
        // file put there in the meantime stays at `from`.
        if (!isOurs(from)) return EEXIST;
        ::unlink(from.constData());
        return 0;
    }
    if (!unsupported(errno)) return errno;
    // A file put in `to` between the unlink and the rename stays, and so
    // does this one.
    ::unlink(to.constData());
    return moveNoReplace(from, to, false);
}
}  // namespace

Failure putBack(const QString& aside, const QString& path, const Digest& written) {
    const int err = putBackAt(QFile::encodeName(aside), QFile::encodeName(path),
                              [&written](const QByteArray& p) { return digestOfFile(QFile::decodeName(p)) == written; });
    g_lastFailure = err == 0 ? Failure::None : err == EEXIST ? Failure::ChangedOutside : failureOf(err);
    return g_lastFailure;
}

[[maybe_unused]] const bool filesSeamReset = seams::onReset([] {
    failWritesForTests(QString());
    failStepForTests(Step::None);
    setMomentHookForTests({});
    distrustStampsForTests(false);
    refuseNonAsciiNamesForTests(0);
    noNewNamesForTests(false);
    failReadsForTests(QString(), 0);
    limitRenamesForTests(Renames::Exchange);
    clockStepForTests(0);
});

bool writeAtomic(const QString& path, const QByteArray& data, QString* error) {
    return writeAtomic(path, std::vector<QByteArray>{data}, WriteGuard{}, error);
}

bool writeAtomic(const QString& path, const std::vector<QByteArray>& parts, QString* error) {
    return writeAtomic(path, parts, WriteGuard{}, error);
}

bool writeAtomic(const QString& path, const std::vector<QByteArray>& parts, const WriteGuard& guard, QString* error) {
    g_lastFailure = Failure::None;
    auto fail = [error](const QString& why, Failure kind) {
        if (error) *error = why;
        g_lastFailure = kind;
        return false;
    };
    if (!g_failName.isEmpty() && QFileInfo(path).fileName().compare(g_failName, Qt::CaseInsensitive) == 0)
        return fail(QStringLiteral("simulated write failure"), Failure::Medium);

    // A link is replaced at its target, as an editor would.
    const QFileInfo given(path);
    const QString target = given.isSymLink() ? given.symLinkTarget() : given.absoluteFilePath();
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folderName = QFile::encodeName(QFileInfo(target).absolutePath());
    if (readOnly(targetName, folderName)) return fail(QStringLiteral("read-only"), Failure::ReadOnly);

    QByteArray tmp;
    const int fd = createTemporary(target, &tmp);
    if (fd < 0) {
        const int err = errno;
        const QFileInfo info(target);
        return fail(systemError("create", err), refusalOf(info.fileName(), info.absolutePath(), err));
    }
    auto abandon = [&](const char* step, int err, bool open) {
        if (open) ::close(fd);
        ::unlink(tmp.constData());
        return fail(systemError(step, err), failureOf(err));
    };

    struct stat old;
    if (::stat(targetName.constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    if (injected(Step::Write)) return abandon("write", errno, true);
    for (const QByteArray& data : parts)
        if (!writeAll(fd, data)) return abandon("write", errno, true);
    // A medium that cannot sync at all (EINVAL) has nothing to report; any
    // other failure means the bytes may not be on it.
    if (injected(Step::Sync) || (::fsync(fd) != 0 && errno != EINVAL)) return abandon("sync", errno, true);
    const Stamp mine = stampOfOpen(fd);
    struct stat mineRaw {};
    ::fstat(fd, &mineRaw);
    const int closed = ::close(fd);
    if (injected(Step::Close) || closed != 0) return abandon("close", errno, false);

    // The check just before the rename, and a rename that replaces only the
    // file checked (see the header).
    moment(Moment::BeforeCheck, target);
    Stamp seen;
    const bool checked = bool(guard.beforeRename);
    if (checked && !guard.beforeRename(&seen)) {
        ::unlink(tmp.constData());
        return fail(QStringLiteral("changed outside"), Failure::ChangedOutside);
    }
    moment(Moment::AfterCheck, target);
    if (injected(Step::Rename)) return abandon("rename", errno, false);
    if (!checked) {
        if (::rename(tmp.constData(), targetName.constData()) != 0) return abandon("rename", errno, false);
    } else {
        const auto changedOutside = [&] {
            ::unlink(tmp.constData());
            return fail(QStringLiteral("changed outside"), Failure::ChangedOutside);
        };
        // The file taken out is the one checked only if nothing wrote it
        // since: the same file, size and time, and (where the caller knows
        // it) the same content.
        const auto isChecked = [&](const QByteArray& out) {
            const QString name = QFile::decodeName(out);
            return stampOf(name).sameFile(seen) && (!guard.checkedContent || digestOfFile(name) == *guard.checkedContent);
        };
        QByteArray aside;  // where the file taken out is held, when it is not the one checked
        bool renamed = false;
        if (!seen.exists) {
            // There was none: the program's file goes in only where there is none still.
            moment(Moment::LastLook, target);
            const int err = moveNoReplace(tmp, targetName, false);
            if (err == EEXIST) return changedOutside();
            if (err) return abandon("rename", err, false);
            renamed = true;
        } else if (renameAt2(tmp, targetName, RENAME_EXCHANGE)) {
            renamed = true;
            moment(Moment::LastLook, target);
            if (isChecked(tmp)) {
                ::unlink(tmp.constData());
            } else {
                // Held under a name no clean-up removes; where none can be
                // made, or nobody keeps it, it goes back in its place (the
                // program's file is the one coming out again) and the write
                // fails: it is never left under the temporary name.
                aside = randomName(target, kAsideMark);
                const int err = guard.landed ? moveNoReplace(tmp, aside, true) : EEXIST;
                if (err) {
                    if (renameAt2(tmp, targetName, RENAME_EXCHANGE) && isFile(tmp, mineRaw.st_dev, mineRaw.st_ino))
                        ::unlink(tmp.constData());
                    return guard.landed ? fail(systemError("aside", err), failureOf(err))
                                        : fail(QStringLiteral("changed outside"), Failure::ChangedOutside);
                }
            }
        } else if (errno == ENOENT) {
            return changedOutside();  // the file checked went
        } else if (!unsupported(errno)) {
            return abandon("rename", errno, false);
        }
        if (!renamed) {
            // No exchange rename: the file there is taken aside first, which
            // takes out exactly the file there at that instant, then looked at.
            aside = randomName(target, kAsideMark);
            if (const int err = moveNoReplace(targetName, aside, true)) {
                if (err == ENOENT) return changedOutside();
                return abandon("aside", err, false);
            }
            moment(Moment::LastLook, target);
            const bool same = isChecked(aside);
            const Stamp taken = stampOf(QFile::decodeName(aside));
            const int err = moveNoReplace(tmp, targetName, false);
            if (err) {
                // A file put in the empty name meanwhile stays, and so does
                // the one taken aside unless it is the one checked; another
                // failure puts it back.
                ::unlink(tmp.constData());
                if (err != EEXIST && moveNoReplace(aside, targetName, false) == 0)
                    return fail(systemError("rename", err), failureOf(err));
                if (same && stampOf(QFile::decodeName(aside)).sameFile(taken)) {
                    ::unlink(aside.constData());
                } else if (guard.landed) {
                    *guard.landed = QFile::decodeName(aside);
                }
                return err == EEXIST ? fail(QStringLiteral("changed outside"), Failure::ChangedOutside)
                                     : fail(systemError("rename", err), failureOf(err));
            }
            if (same && stampOf(QFile::decodeName(aside)).sameFile(taken)) {
                ::unlink(aside.constData());
                aside.clear();
            } else if (!guard.landed) {
                putBackAt(aside, targetName,
                          [&](const QByteArray& p) { return isFile(p, mineRaw.st_dev, mineRaw.st_ino); });
                return fail(QStringLiteral("changed outside"), Failure::ChangedOutside);
            }
        }
        if (!aside.isEmpty()) *guard.landed = QFile::decodeName(aside);
    }
    moment(Moment::AfterRename, target);
    syncFolder(folderName);
    if (guard.written || guard.overtaken) {
        // The file in place is the program's own only if it is the one
        // written, unwritten since: the same file, size and time (where
        // times can be trusted) and, where the caller knows it, the same
        // content, for an edit in the same step of the clock as the write.
        Stamp now = stampOf(target);
        bool own = now.exists && now.device == mine.device && now.inode == mine.inode && now.size == mine.size &&
                   (now.modified == mine.modified || !stampsTrusted(target));
        if (own && guard.writtenContent) {
            Stamp read;
            own = digestOfFile(target, &read) == *guard.writtenContent && read.sameFile(now);
            if (own) now = read;
        }
        if (guard.written) *guard.written = own ? now : mine;
        if (guard.overtaken) *guard.overtaken = now.exists && !own;
    }
    return true;
}

namespace {
Stamp stampFrom(const struct stat& st) {
    Stamp s;
    s.exists = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    if (g_stampStep > 0) {
        s.modified -= s.modified % g_stampStep;
        s.changed -= s.changed % g_stampStep;
    }
    if (g_distrustStamps) {
        // As a FAT medium shows them: times in 2-second steps, no status
        // time, no lasting file numbers.
        s.modified -= s.modified % 2000000000;
        s.changed = 0;
        s.inode = 0;
    }
    // The coarsest clock step of the file systems whose stamps are trusted
    // is a second (ext4 with small inodes); two leave a margin.
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    s.racy = nowNs - std::max(s.modified, s.changed) < (g_stampStep > 0 ? g_stampStep : 2000000000);
    return s;
}
}  // namespace

Stamp stampOf(const QString& path) {
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return stampFrom(st);
}

Stamp stampOfOpen(int fd) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return stampFrom(st);
}

bool stampsTrusted(const QString& path) {
    if (g_distrustStamps) return false;
    struct statfs fs;
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0) return false;
    switch (quint32(fs.f_type)) {
        case 0x4d44:      // FAT (msdos, vfat)
        case 0x2011BAB0:  // exFAT
        case 0x7366746e:  // NTFS
        case 0x5346544e:  // NTFS (older driver)
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
        case 0x65735546:  // FUSE
        case 0x01021997:  // 9P
        case 0x00c36400:  // Ceph
        case 0x5346414F:  // AFS
        case 0x73757245:  // Coda
        case 0x786f4256:  // VirtualBox shared folders
        case 0x4244:      // HFS
            return false;
        default:
            return true;
    }
}

namespace {

// The hash runs over blocks of a fixed size, so that the split into parts
// does not change it.
constexpr qsizetype kDigestBlock = 64 * 1024;

class DigestBuilder {
public:
    void add(const char* p, qsizetype n) {
        size_ += n;
        while (n > 0) {
            if (fill_ == 0 && n >= kDigestBlock) {
                block(p, kDigestBlock);
                p += kDigestBlock;
                n -= kDigestBlock;
                continue;
            }
            const qsizetype take = std::min(n, kDigestBlock - fill_);
            std::memcpy(buffer_.data() + fill_, p, size_t(take));
            fill_ += take;
            p += take;
            n -= take;
            if (fill_ == kDigestBlock) {
                block(buffer_.constData(), kDigestBlock);
                fill_ = 0;
            }
        }
    }
    Digest result() {
        if (fill_ > 0) block(buffer_.constData(), fill_);
        fill_ = 0;
        return {size_, hash_};
    }

private:
    void block(const char* p, qsizetype n) { hash_ = quint64(qHashBits(p, size_t(n), size_t(hash_))); }
    QByteArray buffer_ = QByteArray(kDigestBlock, Qt::Uninitialized);
    qsizetype fill_ = 0;
    qint64 size_ = 0;
    quint64 hash_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace

Digest digestOf(const std::vector<QByteArray>& parts) {
    DigestBuilder b;
    for (const QByteArray& p : parts) b.add(p.constData(), p.size());
    return b.result();
}

int openForReading(const QString& path) {
    if (g_failReadErr && !g_failReadName.isEmpty() &&
        QFileInfo(path).fileName().compare(g_failReadName, Qt::CaseInsensitive) == 0) {
        errno = g_failReadErr;
        return -1;
    }
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

Digest digestOfFile(const QString& path, Stamp* stamp, int* error) {
    if (stamp) *stamp = {};
    if (error) *error = 0;
    const int fd = openForReading(path);
    if (fd < 0) {
        if (error) *error = errno;
        return {};
    }
    if (stamp) *stamp = stampOfOpen(fd);
    DigestBuilder b;
    QByteArray chunk(16 * kDigestBlock, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), size_t(chunk.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (error) *error = errno;
            ::close(fd);
            return {};
        }
        if (n == 0) break;
        b.add(chunk.constData(), qsizetype(n));
    }
    ::close(fd);
    return b.result();
}

int removeStaleTemporaries(const QString& folder) {
    if (folder.isEmpty()) return 0;
    static const QRegularExpression own(QStringLiteral("^.+") + QRegularExpression::escape(QLatin1String(kTempMark)) +
                                        QStringLiteral("[A-Za-z0-9]{6}$"));
    static const QRegularExpression aside(QStringLiteral("^(.+)") +
                                          QRegularExpression::escape(QLatin1String(kAsideMark)) +
                                          QStringLiteral("[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    int removed = 0;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : names) {
        if (own.match(n).hasMatch() && QFile::remove(dir.filePath(n))) ++removed;
        // A file taken aside by a save cut short before the program's file
        // was put in: back under its own name, where that is free.
        if (const QRegularExpressionMatch m = aside.match(n); m.hasMatch())
            moveNoReplace(QFile::encodeName(dir.filePath(n)), QFile::encodeName(dir.filePath(m.captured(1))), false);
    }
    return removed;
}

}  // namespace files
