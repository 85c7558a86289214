/*
 * Lets only one copy of a named application run by holding a lock file in a per-user runtime
 * folder, falling back to the temporary folder or a test folder. acquire takes the lock without
 * waiting and keeps it in g_lock until release or an acquire for another name.
 */
#include "platform/single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

#include "platform/seams.h"

namespace instance {
namespace {
QString g_folder;
std::unique_ptr<QLockFile> g_lock;
QString g_name;

QString lockFolder() {
    if (!g_folder.isEmpty()) return g_folder;
    QString f = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (f.isEmpty()) f = QDir::tempPath();
    return f;
}
}  // namespace

void setLockFolderForTests(const QString& folder) { g_folder = folder; }
[[maybe_unused]] const bool lockFolderSeamReset = seams::onReset([] { setLockFolderForTests(QString()); });

QString lockPath(const QString& appName) { return lockFolder() + QStringLiteral("/") + appName + QStringLiteral(".lock"); }

bool acquire(const QString& appName) {
    // A repeated acquire for the held name succeeds at once; another name gives up the current
    // lock first, so at most one lock is held.
    if (g_lock && g_name == appName) return true;
    release();
    QDir().mkpath(lockFolder());
    auto lock = std::make_unique<QLockFile>(lockPath(appName));
    lock->setStaleLockTime(0);  // a crashed copy's lock is stale once its process is gone
    // Does not wait: false when another running process holds the lock, and then no lock is held
    // at all.
    if (!lock->tryLock(0)) return false;
    g_lock = std::move(lock);
    g_name = appName;
    return true;
}

// With nothing held this only clears the name.
void release() {
    if (g_lock) g_lock->unlock();
    g_lock.reset();
    g_name.clear();
}

}  // namespace instance
