#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <new>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <xxhash.h>
#if defined(__x86_64__)
// The library's hash on the widest vectors the processor has (AVX2, AVX-512,
// else SSE2), chosen when the program runs.
#include <xxh_x86dispatch.h>
#endif

#include "platform/file_util.h"
#include "platform/seams.h"

namespace files {
namespace {

QString g_failName;
Step g_failStep = Step::None;
std::function<void(Moment, const QString&)> g_momentHook;
QString g_saving;  // the file being saved, for the moments inside the renames
bool g_renamesTouch = false;
QString g_refuseIntoName;
int g_refuseIntoErr = 0, g_refuseIntoTimes = 0;
bool g_distrustStamps = false;
int g_refuseNonAscii = 0;
bool g_noNewNames = false;
QString g_failReadName;
int g_failReadErr = 0;
QString g_failReadAfterOpenName;
bool g_digestsBySize = false;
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
    removeIfProven(QFile::decodeName(probe), Proof{});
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
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    moment(Moment::Synced, g_saving);
}

}  // namespace

void failWritesForTests(const QString& fileName) { g_failName = fileName; }
void failStepForTests(Step step) { g_failStep = step; }
void setMomentHookForTests(std::function<void(Moment, const QString&)> hook) { g_momentHook = std::move(hook); }
void distrustStampsForTests(bool distrust) { g_distrustStamps = distrust; }
void renamesTouchForTests(bool touch) { g_renamesTouch = touch; }
void refuseRenamesIntoForTests(const QString& fileName, int err, int times) {
    g_refuseIntoName = fileName;
    g_refuseIntoErr = err;
    g_refuseIntoTimes = times;
}
int refusalsLeftForTests() { return g_refuseIntoErr ? g_refuseIntoTimes : 0; }
void refuseNonAsciiNamesForTests(int err) { g_refuseNonAscii = err; }
void noNewNamesForTests(bool none) { g_noNewNames = none; }
void failReadsForTests(const QString& fileName, int err) {
    g_failReadName = fileName;
    g_failReadErr = err;
}
void failReadsAfterOpenForTests(const QString& fileName) { g_failReadAfterOpenName = fileName; }
void digestsBySizeForTests(bool bySize) { g_digestsBySize = bySize; }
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
bool present(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// A rename gives the file the time of the rename on some drivers (the seam):
// a later time at each rename, a few seconds apart, so that it shows also in
// the 2-second steps of a FAT medium's times.
void touched(const QByteArray& path) {
    if (!g_renamesTouch) return;
    static qint64 renames = 0;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {now.tv_sec + 4 * (++renames % 1000), now.tv_nsec}};
    ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW);
}

// A rename or link into `to` refused by the seam (errno set).
bool refusedInto(const QByteArray& to) {
    if (!g_refuseIntoErr || g_refuseIntoTimes <= 0 ||
        QFileInfo(QFile::decodeName(to)).fileName().compare(g_refuseIntoName, Qt::CaseInsensitive) != 0)
        return false;
    --g_refuseIntoTimes;
    errno = g_refuseIntoErr;
    return true;
}

bool renameAt2(const QByteArray& from, const QByteArray& to, unsigned how) {
    if ((how == RENAME_EXCHANGE && g_renames != Renames::Exchange) ||
        (how == RENAME_NOREPLACE && g_renames != Renames::Exchange && g_renames != Renames::NoReplace)) {
        errno = EINVAL;
        return false;
    }
    if (refusedInto(to) || (how == RENAME_EXCHANGE && refusedInto(from))) return false;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), how) != 0) return false;
    touched(to);
    if (how == RENAME_EXCHANGE) touched(from);
    return true;
}

// The plain rename (which replaces a file of the name `to`): 0 or the errno.
int plainRename(const QByteArray& from, const QByteArray& to) {
    if (refusedInto(to)) return errno;
    if (::rename(from.constData(), to.constData()) != 0) return errno;
    touched(to);
    return 0;
}

bool unsupported(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

QByteArray folderOf(const QByteArray& path) {
    return QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
}

// Renames `from` to `to` where no file has that name; 0 or the errno
// (EEXIST: the name is taken). `fresh`: a name the medium must make room
// for (refused by the seam of a full medium), not a file's own name.
// `from` is always a name of the program's own (its temporary file, or a
// file it took aside): the hard link below removes that name after it.
int moveNoReplace(const QByteArray& from, const QByteArray& to, bool fresh) {
    if (fresh && g_noNewNames) return ENOSPC;
    if (const int err = refusedName(to)) return err;
    if (renameAt2(from, to, RENAME_NOREPLACE)) return 0;
    if (!unsupported(errno)) return errno;
    // No such rename: a hard link is made only where the name is free.
    if (g_renames != Renames::Plain) {
        if (!refusedInto(to) && ::link(from.constData(), to.constData()) == 0) {
            touched(to);
            moment(Moment::LinkGap, g_saving);
            ::unlink(from.constData());
            return 0;
        }
        if (errno != EPERM && !unsupported(errno)) return errno;
    }
    // Neither (FAT): the closest is a plain rename just after a look that
    // finds no file of that name.
    if (present(to)) return EEXIST;
    moment(Moment::LookGap, g_saving);
    return plainRename(from, to);
}

// A temporary file that an earlier version of the program marked read-only
// because it held another's version: it is kept as a file taken aside.
bool markedHeld(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

// The digest as a private name carries it: "<size>-<32 hex>", "x" for none.
QString digestText(const Digest& d) {
    if (d.size < 0) return QStringLiteral("x");
    return QString::number(d.size) + QLatin1Char('-') + QStringLiteral("%1").arg(d.high, 16, 16, QLatin1Char('0')) +
           QStringLiteral("%1").arg(d.low, 16, 16, QLatin1Char('0'));
}

// The digest a private name carries. The earlier form's 16 hex digits were
// a hash of the program's own, which everyday edits could fool: read as
// none, so that such a file is only ever kept, never removed on its word.
Digest digestFromText(const QString& t) {
    const qsizetype dash = t.indexOf(QLatin1Char('-'));
    if (dash <= 0 || t.size() - dash - 1 != 32) return {};
    bool sizeOk = false, highOk = false, lowOk = false;
    const Digest d{t.left(dash).toLongLong(&sizeOk), t.mid(dash + 1, 16).toULongLong(&highOk, 16),
                   t.mid(dash + 17, 16).toULongLong(&lowOk, 16)};
    return sizeOk && highOk && lowOk ? d : Digest{};
}

QByteArray asideName(const QString& target, const Digest& expected, const Digest& own) {
    return QFile::encodeName(target + QLatin1String(kAsideMark) + randomSuffix() + QLatin1Char('.') +
                             digestText(expected) + QLatin1Char('.') + digestText(own));
}

// Renames the file at `from` to a fresh private name beside `target` (set
// in *aside) carrying the two digests, checked free first: one rename, so
// that exactly the file there at that instant moves, never a link and an
// unlink of `from`. 0 or the errno (ENOENT: there is none).
int takeAsideAt(const QString& target, const QByteArray& from, const Digest& expected, const Digest& own,
                QByteArray* aside) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *aside = asideName(target, expected, own);
        if (g_noNewNames) return ENOSPC;
        if (const int err = refusedName(*aside)) return err;
        if (renameAt2(from, *aside, RENAME_NOREPLACE)) return 0;
        if (errno == EEXIST) continue;
        if (!unsupported(errno)) return errno;
        if (present(*aside)) continue;
        moment(Moment::LookGap, g_saving);
        return plainRename(from, *aside);
    }
    return EEXIST;
}

// The file a save is writing, for the moments inside the renames.
class Saving {
public:
    explicit Saving(const QString& target) : before_(g_saving) { g_saving = target; }
    ~Saving() { g_saving = before_; }
    Saving(const Saving&) = delete;
    Saving& operator=(const Saving&) = delete;

private:
    QString before_;
};

bool isTemporaryName(const QString& fileName);

// Removes a writer's temporary (never a version; see removeIfProven).
void dropTemporary(const QByteArray& tmp) { removeIfProven(QFile::decodeName(tmp), Proof{}); }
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
            removeIfProven(QFile::decodeName(probe), Proof{});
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

Failure putInPlace(const QString& from, const QString& path) {
    const Saving saving(path);
    const int err = moveNoReplace(QFile::encodeName(from), QFile::encodeName(path), false);
    g_lastFailure = err == 0 ? Failure::None : failureOf(err);
    return g_lastFailure;
}

[[maybe_unused]] const bool filesSeamReset = seams::onReset([] {
    failWritesForTests(QString());
    failStepForTests(Step::None);
    setMomentHookForTests({});
    distrustStampsForTests(false);
    renamesTouchForTests(false);
    refuseRenamesIntoForTests(QString(), 0, 0);
    refuseNonAsciiNamesForTests(0);
    noNewNamesForTests(false);
    failReadsForTests(QString(), 0);
    failReadsAfterOpenForTests(QString());
    digestsBySizeForTests(false);
    limitRenamesForTests(Renames::Exchange);
    clockStepForTests(0);
});

namespace {

// The renames of a checked write (see writeChecked). run() starts with the
// program's file, every byte on the medium, at `tmp`, and the file in
// `path` found to be the one expected (`there`: a file at all).
class CheckedWrite {
public:
    CheckedWrite(const QString& target, const QByteArray& tmp, const Digest& own, const Digest& expected, bool there)
        : targetPath_(target), target_(QFile::encodeName(target)), tmp_(tmp), own_(own), expected_(expected),
          there_(there) {}

    Saved run() {
        if (!there_) {
            // There was none: the program's file goes in only where there is none still.
            const int err = moveNoReplace(tmp_, target_, false);
            if (err) {
                dropTemporary(tmp_);
                return refused(err == EEXIST ? ECHANGED : err);
            }
            return settled({});
        }
        // From here, whatever comes out of the name is under a private name.
        QByteArray mine;
        int err = takeAsideAt(targetPath_, tmp_, expected_, own_, &mine);
        if (err) {
            dropTemporary(tmp_);
            return refused(err);
        }
        moment(Moment::Aside, targetPath_);
        if (renameAt2(mine, target_, RENAME_EXCHANGE)) return settled(mine);
        err = errno;
        if (err == ENOENT || !unsupported(err)) {  // ENOENT: the file expected went
            drop(mine);
            return refused(err == ENOENT ? ECHANGED : err);
        }
        // No exchange: the file there is renamed aside and the program's
        // file put in at once; the one taken aside is looked at only then.
        QByteArray out;
        err = takeAsideAt(targetPath_, target_, expected_, own_, &out);
        if (err) {
            drop(mine);
            return refused(err == ENOENT ? ECHANGED : err);
        }
        moment(Moment::NameEmpty, targetPath_);
        err = moveNoReplace(mine, target_, false);
        if (err == 0) return settled(out);
        // The program's file did not go in; its bytes stay with the caller.
        // The file taken out goes back at once, by the very next rename;
        // only then is the program's file dropped.
        const int back = err == EEXIST ? EEXIST : moveNoReplace(out, target_, false);
        drop(mine);
        if (back == 0) return refused(err);
        // Where it cannot go back, the name stays empty and the file under
        // its private name, for the caller to put back later.
        if (back != EEXIST) return {Outcome::Stranded, failureOf(err), QFile::decodeName(out), {}};
        // A version renamed into the empty name meanwhile stays; the one
        // taken out is the caller's to keep.
        return {Outcome::Refused, Failure::ChangedOutside, QFile::decodeName(out), {}};
    }

private:
    // The errno that stands for "another file stood in the way".
    static constexpr int ECHANGED = -1;

    static Saved refused(int e) {
        return {Outcome::Refused, e == ECHANGED ? Failure::ChangedOutside : failureOf(e), {}, {}};
    }
    // Removes the program's own file at `p`, which never went in: the
    // caller still holds its bytes.
    void drop(const QByteArray& p) { removeIfProven(QFile::decodeName(p), {expected_, own_, targetPath_, true}); }

    // The program's file went in, what was there came out to `out` (none
    // where no file was expected).
    Saved settled(const QByteArray& out) {
        moment(Moment::LastLook, targetPath_);
        moment(Moment::AfterRename, targetPath_);
        Found found;
        bool removed = true;
        if (out.isEmpty()) {
            syncFolder(folderOf(target_));
            found.content = digestOfFile(targetPath_, &found.stamp);
        } else {
            // Gone meanwhile (a start beside put it back) counts as removed.
            removed = removeIfProven(QFile::decodeName(out), {expected_, own_, targetPath_}, &found) || !present(out);
        }
        const QString taken = removed ? QString() : QFile::decodeName(out);
        if (found.content != own_) return {Outcome::Overtaken, Failure::None, taken, {}};
        return {taken.isEmpty() ? Outcome::InPlace : Outcome::Handed, Failure::None, taken, found.stamp};
    }

    const QString targetPath_;
    const QByteArray target_, tmp_;
    const Digest own_, expected_;
    const bool there_;  // a file was there at the check
};

// Writes `parts` to a new temporary file beside `target`, every byte synced;
// false (with the failure noted) where that fails, leaving no file.
bool writeTemporary(const QString& target, const std::vector<QByteArray>& parts, QByteArray* tmp, QString* error) {
    auto fail = [error](const QString& why, Failure kind) {
        if (error) *error = why;
        g_lastFailure = kind;
        return false;
    };
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folderName = folderOf(targetName);
    if (readOnly(targetName, folderName)) return fail(QStringLiteral("read-only"), Failure::ReadOnly);
    const int fd = createTemporary(target, tmp);
    if (fd < 0) {
        const int err = errno;
        const QFileInfo info(target);
        return fail(systemError("create", err), refusalOf(info.fileName(), info.absolutePath(), err));
    }
    auto abandon = [&](const char* step, int err, bool open) {
        if (open) ::close(fd);
        dropTemporary(*tmp);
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
    const int closed = ::close(fd);
    if (injected(Step::Close) || closed != 0) return abandon("close", errno, false);
    return true;
}

// The file a path names: a link is replaced at its target, as an editor would.
QString targetOf(const QString& path) {
    const QFileInfo given(path);
    return given.isSymLink() ? given.symLinkTarget() : given.absoluteFilePath();
}

bool simulatedFailure(const QString& path) {
    return !g_failName.isEmpty() && QFileInfo(path).fileName().compare(g_failName, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool writeAtomic(const QString& path, const std::vector<QByteArray>& parts, QString* error) {
    g_lastFailure = Failure::None;
    if (simulatedFailure(path)) {
        if (error) *error = QStringLiteral("simulated write failure");
        g_lastFailure = Failure::Medium;
        return false;
    }
    const QString target = targetOf(path);
    const Saving saving(target);
    QByteArray tmp;
    if (!writeTemporary(target, parts, &tmp, error)) return false;
    moment(Moment::BeforeCheck, target);
    const int err = injected(Step::Rename) ? errno : plainRename(tmp, QFile::encodeName(target));
    if (err) {
        dropTemporary(tmp);
        if (error) *error = systemError("rename", err);
        g_lastFailure = failureOf(err);
        return false;
    }
    syncFolder(folderOf(QFile::encodeName(target)));
    return true;
}

bool writeAtomic(const QString& path, const QByteArray& data, QString* error) {
    return writeAtomic(path, std::vector<QByteArray>{data}, error);
}

Saved writeChecked(const QString& path, const std::vector<QByteArray>& parts, const Digest& own,
                   const Digest& expected, const std::function<bool(Stamp* seen)>& stillExpected) {
    g_lastFailure = Failure::None;
    auto refused = [](Failure why) {
        g_lastFailure = why;
        return Saved{Outcome::Refused, why, {}, {}};
    };
    if (simulatedFailure(path)) return refused(Failure::Medium);
    const QString target = targetOf(path);
    const Saving saving(target);
    QByteArray tmp;
    if (!writeTemporary(target, parts, &tmp, nullptr)) return refused(g_lastFailure);

    // The check just before the rename, and renames that replace only the
    // file checked (see the header).
    moment(Moment::BeforeCheck, target);
    Stamp seen;
    if (!stillExpected(&seen)) {
        dropTemporary(tmp);
        return refused(Failure::ChangedOutside);
    }
    moment(Moment::AfterCheck, target);
    if (injected(Step::Rename)) {
        dropTemporary(tmp);
        return refused(failureOf(errno));
    }
    CheckedWrite write(target, tmp, own, seen.exists ? expected : Digest{}, seen.exists);
    const Saved s = write.run();
    g_lastFailure = s.failure;
    return s;
}

bool holds(const QString& path, const Digest& content, Stamp* read) {
    Stamp stamp;
    const bool same = content.size >= 0 && digestOfFile(path, &stamp) == content;
    if (read) *read = stamp;
    return same;
}

bool removeIfProven(const QString& file, const Proof& proof, Found* found) {
    if (found) *found = {};
    const QByteArray name = QFile::encodeName(file);
    if (isTemporaryName(QFileInfo(file).fileName()) && !markedHeld(name)) return ::unlink(name.constData()) == 0;
    syncFolder(folderOf(name));
    const Digest there = proof.at.isEmpty() ? Digest{} : digestOfFile(proof.at, found ? &found->stamp : nullptr);
    if (found) found->content = there;
    const Digest content = digestOfFile(file);
    if (content.size < 0) return false;
    const bool ownNeverIn = proof.own.size >= 0 && content == proof.own && (proof.ownHeld || proof.own != proof.checked);
    const bool replaced = proof.checked.size >= 0 && content == proof.checked &&
                          (proof.leftOver || (!proof.at.isEmpty() && proof.own.size >= 0 && there == proof.own));
    // Both files at hand: a copy only where every byte is the same.
    const bool copy = !ownNeverIn && !replaced && there.size >= 0 && content == there && sameBytes(file, proof.at);
    if (!copy && !ownNeverIn && !replaced) return false;
    return ::unlink(name.constData()) == 0;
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

// The digest is xxHash's XXH3 of 128 bits: made for content digests, at
// memory speed, and the same in every process and on every computer.
class DigestBuilder {
public:
    DigestBuilder() : state_(XXH3_createState()) {
        if (!state_) throw std::bad_alloc();
        XXH3_128bits_reset(state_.get());
    }
    void add(const char* p, qsizetype n) {
        size_ += n;
        XXH3_128bits_update(state_.get(), p, size_t(n));
    }
    Digest result() const {
        if (g_digestsBySize) return {size_, 0, 0};
        const XXH128_hash_t h = XXH3_128bits_digest(state_.get());
        return {size_, h.high64, h.low64};
    }

private:
    struct Free {
        void operator()(XXH3_state_t* s) const { XXH3_freeState(s); }
    };
    std::unique_ptr<XXH3_state_t, Free> state_;
    qint64 size_ = 0;
};

// The size of the reads of a whole file.
constexpr qsizetype kReadChunk = 1024 * 1024;

// Reads the whole file open at `fd` in chunks, handing each to `take`; 0
// or the errno of a failed read.
template <typename Take>
int readChunks(int fd, QByteArray& chunk, Take take) {
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), size_t(chunk.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (!take(chunk.constData(), qsizetype(n))) return 0;
    }
}

}  // namespace

Digest digestOf(const std::vector<QByteArray>& parts) {
    DigestBuilder b;
    for (const QByteArray& p : parts) b.add(p.constData(), p.size());
    return b.result();
}

int openForReading(const QString& path) {
    moment(Moment::Reading, g_saving);
    if (g_failReadErr && !g_failReadName.isEmpty() &&
        QFileInfo(path).fileName().compare(g_failReadName, Qt::CaseInsensitive) == 0) {
        errno = g_failReadErr;
        return -1;
    }
    if (!g_failReadAfterOpenName.isEmpty() &&
        QFileInfo(path).fileName().compare(g_failReadAfterOpenName, Qt::CaseInsensitive) == 0)
        return ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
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
    QByteArray chunk(kReadChunk, Qt::Uninitialized);
    const int err = readChunks(fd, chunk, [&b](const char* p, qsizetype n) {
        b.add(p, n);
        return true;
    });
    ::close(fd);
    if (err) {
        if (error) *error = err;
        return {};
    }
    return b.result();
}

bool sameBytes(const QString& a, const QString& b) {
    const int fa = openForReading(a);
    if (fa < 0) return false;
    const int fb = openForReading(b);
    if (fb < 0) {
        ::close(fa);
        return false;
    }
    const Stamp sa = stampOfOpen(fa), sb = stampOfOpen(fb);
    bool same = sa.exists && sb.exists && sa.size == sb.size;
    if (same) {
        // The first file in chunks, each compared with as many bytes of the
        // second, which must then end too.
        QByteArray chunk(kReadChunk, Qt::Uninitialized), other(kReadChunk, Qt::Uninitialized);
        const int err = readChunks(fa, chunk, [&](const char* p, qsizetype n) {
            qsizetype got = 0;
            while (got < n) {
                const ssize_t r = ::read(fb, other.data() + got, size_t(n - got));
                if (r < 0 && errno == EINTR) continue;
                if (r <= 0) break;
                got += r;
            }
            same = got == n && std::memcmp(p, other.constData(), size_t(n)) == 0;
            return same;
        });
        char extra;
        same = same && err == 0 && ::read(fb, &extra, 1) == 0;
    }
    ::close(fa);
    ::close(fb);
    return same;
}

namespace {
const QRegularExpression& temporaryName() {
    static const QRegularExpression re(QStringLiteral("^(.+)") + QRegularExpression::escape(QLatin1String(kTempMark)) +
                                       QStringLiteral("[A-Za-z0-9]{6}$"));
    return re;
}
// Qt's file copy writes through "qt_temp." and six letters or digits.
const QRegularExpression& qtCopyName() {
    static const QRegularExpression re(QStringLiteral("^qt_temp\\.[A-Za-z0-9]{6}$"));
    return re;
}
const QRegularExpression& privateName() {
    static const QRegularExpression re(QStringLiteral("^(.+)") + QRegularExpression::escape(QLatin1String(kAsideMark)) +
                                       QStringLiteral("[A-Za-z0-9]{6}(?:\\.(x|\\d+-[0-9a-f]{32}|\\d+-[0-9a-f]{16})"
                                                       "\\.(x|\\d+-[0-9a-f]{32}|\\d+-[0-9a-f]{16}))?$"));
    return re;
}
bool isTemporaryName(const QString& fileName) {
    return temporaryName().match(fileName).hasMatch() || qtCopyName().match(fileName).hasMatch();
}
}  // namespace

Failure takeAside(const QString& path, const Digest& expected, const Digest& own, QString* aside) {
    QByteArray name;
    const int err = takeAsideAt(path, QFile::encodeName(path), expected, own, &name);
    *aside = err ? QString() : QFile::decodeName(name);
    g_lastFailure = failureOf(err);
    return g_lastFailure;
}

QString temporaryOf(const QString& file) {
    const QFileInfo info(file);
    const QRegularExpressionMatch m = temporaryName().match(info.fileName());
    return m.hasMatch() ? QDir(info.absolutePath()).filePath(m.captured(1)) : QString();
}

QStringList temporariesIn(const QString& folder) {
    QStringList found;
    if (folder.isEmpty()) return found;
    const QDir dir(folder);
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (isTemporaryName(n) && !markedHeld(QFile::encodeName(dir.filePath(n)))) found << dir.filePath(n);
    return found;
}

std::vector<Aside> asidesIn(const QString& folder) {
    std::vector<Aside> found;
    if (folder.isEmpty()) return found;
    const QDir dir(folder);
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString p = dir.filePath(n);
        Aside a;
        a.file = p;
        if (const QRegularExpressionMatch m = privateName().match(n); m.hasMatch()) {
            a.path = dir.filePath(m.captured(1));
            a.expected = digestFromText(m.captured(2));
            a.own = digestFromText(m.captured(3));
        } else if (const QRegularExpressionMatch t = temporaryName().match(n);
                   t.hasMatch() && markedHeld(QFile::encodeName(p))) {
            a.path = dir.filePath(t.captured(1));
        } else {
            continue;
        }
        a.modified = stampOf(p).modified;
        found.push_back(a);
    }
    std::stable_sort(found.begin(), found.end(), [](const Aside& x, const Aside& y) { return x.modified > y.modified; });
    return found;
}

}  // namespace files
