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

#include "platform/seams.h"

namespace files {
namespace {

QString g_failName;
Step g_failStep = Step::None;
std::function<void(Moment, const QString&)> g_momentHook;
bool g_distrustStamps = false;
bool g_refuseNonAscii = false;
bool g_plainRename = false;
qint64 g_stampStep = 0;
Failure g_lastFailure = Failure::None;

bool injected(Step s) {
    if (g_failStep != s) return false;
    errno = EIO;
    return true;
}

void moment(Moment m, const QString& path) {
    if (g_momentHook) g_momentHook(m, path);
}

// A name the file system refuses (the seam of a medium without a Unicode
// character set).
bool refusedName(const QString& path) {
    if (!g_refuseNonAscii) return false;
    const QString name = QFileInfo(path).fileName();
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() > 0x7e; });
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

// Creates the temporary file beside `target` (never over an existing one).
int createTemporary(const QString& target, QByteArray* tmpPath) {
    if (refusedName(target)) {
        errno = EINVAL;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tmpPath = QFile::encodeName(target + QLatin1String(kTempMark) + randomSuffix());
        const int fd = ::open(tmpPath->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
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
void refuseNonAsciiNamesForTests(bool refuse) { g_refuseNonAscii = refuse; }
void plainRenameOnlyForTests(bool plain) { g_plainRename = plain; }
void clockStepForTests(qint64 nanoseconds) { g_stampStep = nanoseconds; }

Failure failureOf(int err) {
    switch (err) {
        case 0: return Failure::None;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return Failure::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
        case ETXTBSY: return Failure::ReadOnly;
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
        case Failure::NoFolder: return QStringLiteral("フォルダがありません");
        case Failure::BadName: return QStringLiteral("この名前はファイル名に使えません");
        case Failure::Medium: return QStringLiteral("ディスクの読み書きに失敗しました");
        case Failure::ChangedOutside: return QStringLiteral("保存の途中でほかのプログラムがファイルを変更しました");
        case Failure::Exists: return QStringLiteral("同じ名前のファイルがあります");
        case Failure::Other: return QStringLiteral("原因のわからないエラーです");
    }
    return {};
}

Failure lastFailure() { return g_lastFailure; }
void noteFailure(Failure f) { g_lastFailure = f; }

QString withReason(const QString& message) {
    if (g_lastFailure == Failure::None) return message;
    return message + QStringLiteral("\r（理由：") + failureText(g_lastFailure) + QStringLiteral("）");
}

Failure claimName(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    Failure f = Failure::None;
    if (refusedName(path)) {
        f = Failure::BadName;
    } else if (readOnly(name, folder)) {
        f = Failure::ReadOnly;
    } else {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            f = failureOf(errno);
        else
            ::close(fd);
    }
    g_lastFailure = f;
    return f;
}

[[maybe_unused]] const bool filesSeamReset = seams::onReset([] {
    failWritesForTests(QString());
    failStepForTests(Step::None);
    setMomentHookForTests({});
    distrustStampsForTests(false);
    refuseNonAsciiNamesForTests(false);
    plainRenameOnlyForTests(false);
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
        return fail(systemError("create", err), failureOf(err));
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
    const int closed = ::close(fd);
    if (injected(Step::Close) || closed != 0) return abandon("close", errno, false);

    // The check just before the rename, and a rename that replaces only the
    // file checked: where the file system can, the two files are exchanged
    // in one step and the one taken out is looked at; another file found
    // there (landed after the check) is left under the temporary name for
    // the caller to keep.
    moment(Moment::BeforeCheck, target);
    Stamp seen;
    const bool checked = bool(guard.beforeRename);
    if (checked && !guard.beforeRename(&seen)) {
        ::unlink(tmp.constData());
        return fail(QStringLiteral("changed outside"), Failure::ChangedOutside);
    }
    moment(Moment::AfterCheck, target);
    if (injected(Step::Rename)) return abandon("rename", errno, false);
    bool renamed = false;
    if (checked && (!seen.exists || guard.landed) && !g_plainRename) {
        const unsigned how = seen.exists ? RENAME_EXCHANGE : RENAME_NOREPLACE;
        if (::renameat2(AT_FDCWD, tmp.constData(), AT_FDCWD, targetName.constData(), how) == 0) {
            renamed = true;
            if (seen.exists) {
                // The file taken out is the one checked only if nothing
                // wrote it since: the same file, size and time, and (where
                // the caller knows it) the same content.
                const QString out = QFile::decodeName(tmp);
                if (stampOf(out).sameFile(seen) && (!guard.checkedContent || digestOfFile(out) == *guard.checkedContent))
                    ::unlink(tmp.constData());
                else
                    *guard.landed = out;
            }
        } else if (errno == EEXIST || errno == ENOENT) {
            // A file appeared where there was none, or the one checked went.
            ::unlink(tmp.constData());
            return fail(QStringLiteral("changed outside"), Failure::ChangedOutside);
        } else if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            return abandon("rename", errno, false);
        }
        // EINVAL and the like: the file system has no such rename; the plain
        // one follows, after one more look at the file (the check may have
        // read the whole file meanwhile), at its content where the caller
        // knows it: an edit in place since the check is not replaced.
    }
    if (!renamed && checked) {
        Stamp now = stampOf(target);
        bool same = seen.exists ? now.sameFile(seen) : !now.exists;
        if (same && seen.exists && guard.checkedContent) {
            Stamp read;
            same = digestOfFile(target, &read) == *guard.checkedContent && read.sameFile(now);
        }
        if (!same) {
            ::unlink(tmp.constData());
            return fail(QStringLiteral("changed outside"), Failure::ChangedOutside);
        }
    }
    if (!renamed && ::rename(tmp.constData(), targetName.constData()) != 0) return abandon("rename", errno, false);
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

Digest digestOfFile(const QString& path, Stamp* stamp) {
    if (stamp) *stamp = {};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    if (stamp) *stamp = stampOfOpen(fd);
    DigestBuilder b;
    QByteArray chunk(16 * kDigestBlock, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), size_t(chunk.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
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
    const QDir dir(folder);
    int removed = 0;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : names)
        if (own.match(n).hasMatch() && QFile::remove(dir.filePath(n))) ++removed;
    return removed;
}

}  // namespace files
