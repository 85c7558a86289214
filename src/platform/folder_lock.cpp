#include "platform/folder_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/seams.h"

namespace folderlock {
namespace {

Identity g_testId;
bool (*g_aliveCheck)(qint64, qint64) = nullptr;
int g_makeError = 0;
std::function<void(Moment)> g_claimHook;
QString g_heldFolder;  // the folder holding this program's lock file
QString g_heldFile;    // that file's path
QByteArray g_heldText; // what this program wrote in it

[[maybe_unused]] const bool folderLockSeamReset = seams::onReset([] {
    g_testId = Identity{};
    g_aliveCheck = nullptr;
    g_makeError = 0;
    g_claimHook = {};
    g_heldFolder.clear();
    g_heldFile.clear();
    g_heldText.clear();
});

// The start of a process in clock ticks after the computer started (the
// 22nd field of /proc/<pid>/stat); 0 when it cannot be read.
qint64 processStart(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = f.readAll();
    // The command name in brackets may hold blanks: count from its end.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return 0;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 3 (the state) is fields[0]; field 22 is fields[19].
    return fields.size() > 19 ? fields[19].toLongLong() : 0;
}

bool processRuns(qint64 pid, qint64 start) {
    if (g_aliveCheck) return g_aliveCheck(pid, start);
    if (pid <= 0) return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return false;
    // The same number may have gone to another process since.
    const qint64 now = processStart(pid);
    return start == 0 || now == 0 || now == start;
}

QString loginName() {
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty())
        if (const passwd* pw = ::getpwuid(::getuid())) u = QString::fromLocal8Bit(pw->pw_name);
    return u;
}

Identity self() {
    static const Identity real = [] {
        Identity id;
        id.computer = QSysInfo::machineHostName();
        id.user = loginName();
        id.machine = QString::fromLatin1(QSysInfo::machineUniqueId());
        id.boot = QString::fromLatin1(QSysInfo::bootUniqueId());
        id.pid = qint64(::getpid());
        id.start = processStart(id.pid);
        return id;
    }();
    Identity id = real;
    if (!g_testId.computer.isEmpty()) id.computer = g_testId.computer;
    if (!g_testId.user.isEmpty()) id.user = g_testId.user;
    if (!g_testId.machine.isEmpty()) id.machine = g_testId.machine;
    if (!g_testId.boot.isEmpty()) id.boot = g_testId.boot;
    if (g_testId.pid) id.pid = g_testId.pid;
    if (g_testId.start) id.start = g_testId.start;
    return id;
}

// The mark of this run (a test's other identity is another run).
QString token() {
    static const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Identity id = self();
    return run + QLatin1Char('-') + QString::number(id.pid) + QLatin1Char('-') + id.computer;
}

QString randomLetters(int n) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < n; ++i) s += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
    return s;
}

// The lock file's text: a heading, then one key=value line each.
QByteArray lockText() {
    const Identity id = self();
    QString t = QStringLiteral("ゼムロ２ 使用中\r\n");
    const auto line = [&t](const char* key, const QString& value) {
        t += QLatin1String(key) + QLatin1Char('=') + value + QStringLiteral("\r\n");
    };
    line("computer", id.computer);
    line("user", id.user);
    line("since", QDateTime::currentDateTime().toString(Qt::ISODate));
    line("pid", QString::number(id.pid));
    line("start", QString::number(id.start));
    line("boot", id.boot);
    line("machine", id.machine);
    line("token", token());
    return t.toUtf8();
}

struct Parsed {
    bool valid = false;
    Holder holder;
    qint64 start = 0;
    QString boot, machine, token;
};

Parsed parse(const QByteArray& bytes) {
    Parsed p;
    const QString text = QString::fromUtf8(bytes);
    for (QString l : text.split(QLatin1Char('\n'))) {
        l = l.trimmed();
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QString key = l.left(eq), value = l.mid(eq + 1);
        if (key == QLatin1String("computer")) p.holder.computer = value;
        else if (key == QLatin1String("user")) p.holder.user = value;
        else if (key == QLatin1String("since")) p.holder.since = QDateTime::fromString(value, Qt::ISODate);
        else if (key == QLatin1String("pid")) p.holder.pid = value.toLongLong();
        else if (key == QLatin1String("start")) p.start = value.toLongLong();
        else if (key == QLatin1String("boot")) p.boot = value;
        else if (key == QLatin1String("machine")) p.machine = value;
        else if (key == QLatin1String("token")) p.token = value;
    }
    // The token is the last line written: a file cut short lacks it.
    p.valid = !p.token.isEmpty() && !p.holder.computer.isEmpty();
    return p;
}

enum class Read { Done, Gone, Refused };

// Reads a lock file whole (it is small).
Read readBytes(const QString& path, QByteArray* out) {
    const int fd = files::openForReading(path);
    if (fd < 0) return errno == ENOENT ? Read::Gone : Read::Refused;
    out->clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return Read::Refused;
        }
        if (n == 0) break;
        out->append(buf, n);
        if (out->size() > 65536) break;  // no lock file is that long
    }
    ::close(fd);
    return Read::Done;
}

// The same computer only where both its name and its machine id match
// (computers set up from one disk image share the id, not the name).
bool sameComputer(const Parsed& p, const Identity& me) {
    return p.holder.computer.compare(me.computer, Qt::CaseInsensitive) == 0 && p.machine == me.machine;
}

State stateOf(const Parsed& p) {
    if (!p.valid) return State::Stale;  // cut short by a power cut while it was written
    const Identity me = self();
    if (p.token == token()) return State::Ours;
    if (!sameComputer(p, me)) return State::Elsewhere;
    if (!p.boot.isEmpty() && !me.boot.isEmpty() && p.boot != me.boot) return State::Stale;  // started again since
    return processRuns(p.holder.pid, p.start) ? State::Live : State::Stale;
}

// A fresh name for a lock file in `folder`.
QString freshLockName(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("ZEMLO2-") + randomLetters(8) + QStringLiteral(".LCK"));
}

// Puts the lock at `aside` back under its name `path`, or, where another
// lock has that name meanwhile (the previous version's programs share one
// name), under a fresh lock name. Where neither rename succeeds (a medium
// refusing renames, every fresh name taken), it stays under its private
// name until the next claim of the folder settles it (settleLocksTakenAside):
// no program reads it as a lock meanwhile.
void putLockBack(const QString& aside, const QString& path) {
    if (files::putInPlace(aside, path) != files::Failure::Exists) return;
    for (int attempt = 0; attempt < 3; ++attempt)
        if (files::moveTo(aside, freshLockName(QFileInfo(path).absolutePath())) != files::Failure::Exists) return;
}

// Removes the left-over lock at `path`, read as `bytes`, only as the very
// file that was read. Another program may put its own lock under that name
// at any moment (the previous version's programs use one name), so the file
// is first taken aside: one rename to a fresh private name carrying the
// digest of what was read, which takes exactly the file there at that
// instant and leaves the name free. What was taken aside is removed only
// where it holds what was read (files::removeIfProven); otherwise it goes
// back (putLockBack). A program that dies in between leaves it under the
// private name; the next claim of the folder removes or puts it back the
// same way.
void removeLeftOver(const QString& path, const QByteArray& bytes) {
    if (g_claimHook) g_claimHook(Moment::Removing);
    const files::Digest read = files::digestOf({bytes});
    QString aside;
    if (files::takeAside(path, read, files::Digest{}, &aside) != files::Failure::None) return;  // gone meanwhile
    if (g_claimHook) g_claimHook(Moment::TakenAside);
    if (!files::removeIfProven(aside, files::Proof::leftOverLock(read))) putLockBack(aside, path);
}

// The locks that claims cut short left under private names in `folder`:
// each is removed where it holds what its claim read, or put back.
void settleLocksTakenAside(const QString& folder) {
    for (const files::Aside& a : files::asidesIn(folder)) {
        if (!isLockName(QFileInfo(a.path).fileName())) continue;
        if (!files::removeIfProven(a.file, files::Proof::leftOverLock(a.expected))) putLockBack(a.file, a.path);
    }
}

Made madeOf(int err, const QString& folder) {
    if (err == EROFS || err == ENOENT || err == ENOTDIR) return Made::Unwritable;
    if ((err == EACCES || err == EPERM) && ::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return Made::Unwritable;
    return Made::Failed;
}

// Writes `text` whole to a new file `path` (readable by all, whatever the
// umask) and syncs it; 0 or the error number.
int writeWhole(const QString& path, const QByteArray& text) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    // Where the file system keeps permissions, every user's program reads it.
    (void)::fchmod(fd, 0644);
    qsizetype done = 0;
    int err = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (err) files::removeIfProven(path, {});  // a temporary of the writer's form
    return err;
}

// Makes this program's lock file in `folder`: written under a private name
// (the writer's temporary-file form, so that one a power cut left is
// removed as the writer's are) and renamed in, so that no program ever
// reads it half-written. 0 or the error number.
int makeOwn(const QString& folder) {
    if (g_makeError) return g_makeError;
    const QDir dir(folder);
    if (!dir.exists()) return ENOENT;
    const QString path = freshLockName(folder);
    int err = 0;
    // A program alone on the folder removes the writer's temporary files
    // there: one may take this program's before it is renamed in.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString temp = path + QLatin1String(files::kTempMark) + randomLetters(6);
        const QByteArray text = lockText();
        if ((err = writeWhole(temp, text))) return err;
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0) {
            g_heldFolder = folder;
            g_heldFile = path;
            g_heldText = text;
            return 0;
        }
        err = errno;
        files::removeIfProven(temp, {});
        if (err != ENOENT || !dir.exists()) break;
    }
    return err;
}

bool ownStillThere(const QString& folder) {
    if (g_heldFile.isEmpty() || QDir(g_heldFolder) != QDir(folder)) return false;
    QByteArray bytes;
    if (readBytes(g_heldFile, &bytes) != Read::Done) return false;
    const Parsed p = parse(bytes);
    return p.valid && p.token == token();
}

}  // namespace

bool isLockName(const QString& fileName) {
    static const QRegularExpression lock(QStringLiteral("^ZEMLO2(-[A-Z0-9]{8})?\\.LCK$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return lock.match(fileName).hasMatch();
}

QList<Lock> inspect(const QString& folder) {
    QList<Lock> locks;
    if (folder.isEmpty()) return locks;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isLockName(name)) continue;
        const QString path = dir.filePath(name);
        Lock l;
        l.file = name;
        switch (readBytes(path, &l.bytes)) {
            case Read::Gone:
                continue;  // its program removed it meanwhile
            case Read::Refused:
                l.state = State::Unreadable;
                l.holder.since = QFileInfo(path).lastModified();
                break;
            case Read::Done: {
                const Parsed p = parse(l.bytes);
                l.holder = p.holder;
                l.state = stateOf(p);
                break;
            }
        }
        locks.append(l);
    }
    // The oldest first (a lock without a time last).
    std::stable_sort(locks.begin(), locks.end(), [](const Lock& a, const Lock& b) {
        if (a.holder.since.isValid() != b.holder.since.isValid()) return a.holder.since.isValid();
        return a.holder.since < b.holder.since;
    });
    return locks;
}

Claim claim(const QString& folder) {
    Claim c;
    if (!ownStillThere(folder)) {
        release();
        c.error = makeOwn(folder);
    }
    c.made = c.error ? madeOf(c.error, folder) : Made::Made;
    if (g_claimHook) g_claimHook(Moment::Announced);
    settleLocksTakenAside(folder);
    for (const Lock& l : inspect(folder)) {
        if (l.state == State::Ours) continue;
        if (l.state == State::Stale) {
            removeLeftOver(QDir(folder).filePath(l.file), l.bytes);
            continue;
        }
        c.others.append(l);
    }
    if (g_claimHook) g_claimHook(Moment::LookedAt);
    return c;
}

void release() {
    const QString path = g_heldFile;
    g_heldFolder.clear();
    g_heldFile.clear();
    if (path.isEmpty()) return;
    // Only the file this program wrote: its own content, never another's.
    files::removeIfProven(path, {files::Digest{}, files::digestOf({std::exchange(g_heldText, QByteArray())}), QString()});
}

QString heldFolder() { return g_heldFolder; }
QString heldFile() { return g_heldFile; }

void setIdentityForTests(const Identity& id) { g_testId = id; }
void setProcessCheckForTests(bool (*alive)(qint64, qint64)) { g_aliveCheck = alive; }
void failMakingForTests(int error) { g_makeError = error; }
void setClaimHookForTests(std::function<void(Moment)> hook) { g_claimHook = std::move(hook); }

}  // namespace folderlock
