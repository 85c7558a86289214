#include "platform/folder_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/seams.h"

namespace folderlock {
namespace {

Identity g_testId;
bool (*g_aliveCheck)(qint64, qint64) = nullptr;
QString g_held;  // the folder whose lock file this program made

[[maybe_unused]] const bool folderLockSeamReset = seams::onReset([] {
    g_testId = Identity{};
    g_aliveCheck = nullptr;
    g_held.clear();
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

QString lockPath(const QString& folder) { return QDir(folder).filePath(kName); }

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
    p.valid = !p.token.isEmpty() && !p.holder.computer.isEmpty();
    return p;
}

// Reads the lock file; a file caught while its maker writes it is read again.
bool readLock(const QString& path, Parsed* out) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return false;
        *out = parse(f.read(4096));
        if (out->valid) return true;
        const QDateTime made = QFileInfo(path).lastModified();
        if (!made.isValid() || made.secsTo(QDateTime::currentDateTime()) > 5) return true;
        QThread::msleep(100);
    }
    return true;
}

bool sameComputer(const Parsed& p, const Identity& me) {
    if (!p.machine.isEmpty() && !me.machine.isEmpty()) return p.machine == me.machine;
    return p.holder.computer.compare(me.computer, Qt::CaseInsensitive) == 0;
}

// Writes the whole text to a new file at `path`; with `exclusive`, only
// where no file of that name exists.
bool writeNew(const QString& path, const QByteArray& text, bool exclusive) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC), 0644);
    if (fd < 0) return false;
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) ::unlink(native.constData());
    return ok;
}

bool isOurs(const QString& path) {
    Parsed p;
    return readLock(path, &p) && p.valid && p.token == token();
}

}  // namespace

Look inspect(const QString& folder) {
    Look look;
    Parsed p;
    if (folder.isEmpty() || !readLock(lockPath(folder), &p)) return look;  // free
    look.holder = p.holder;
    if (!p.valid) {
        look.state = State::Stale;  // nothing any program of ours wrote
        return look;
    }
    const Identity me = self();
    if (p.token == token()) {
        look.state = State::Ours;
    } else if (!sameComputer(p, me)) {
        look.state = State::Elsewhere;
    } else if (!p.boot.isEmpty() && !me.boot.isEmpty() && p.boot != me.boot) {
        look.state = State::Stale;  // the computer was started again since
    } else {
        look.state = processRuns(p.holder.pid, p.start) ? State::Live : State::Stale;
    }
    return look;
}

bool take(const QString& folder, bool replace) {
    if (folder.isEmpty()) return false;
    const QString path = lockPath(folder);
    if (!g_held.isEmpty() && QDir(g_held) != QDir(folder)) release();
    if (isOurs(path)) {
        g_held = folder;
        return true;
    }
    const QByteArray text = lockText();
    bool written;
    if (replace) {
        // The new text is whole before it replaces the old one.
        const QString temp = path + QLatin1Char('~') + token().left(8);
        written = writeNew(temp, text, false) &&
                  std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0;
        if (!written) QFile::remove(temp);
    } else {
        written = writeNew(path, text, true);
    }
    // Another program may have taken it in the same moment: the file says.
    if (!written || !isOurs(path)) return false;
    g_held = folder;
    return true;
}

void release() {
    if (g_held.isEmpty()) return;
    const QString path = lockPath(g_held);
    g_held.clear();
    if (isOurs(path)) QFile::remove(path);
}

QString heldFolder() { return g_held; }

void setIdentityForTests(const Identity& id) { g_testId = id; }
void setProcessCheckForTests(bool (*alive)(qint64, qint64)) { g_aliveCheck = alive; }

}  // namespace folderlock
