/*
 * Lets a test open files as another user: run as the superuser, begin and end switch the calling
 * thread's file-system ids to kNobody and back to 0; run as anyone else, both leave the ids alone.
 */
#include "support/another_user.h"

#include <QFile>
#include <QFileInfo>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace anotheruser {
namespace {
constexpr uid_t kNobody = 65534;
bool superuser() { return ::geteuid() == 0; }
}  // namespace

bool makeUnreadable(const QString& path) {
    // The superuser keeps read and write for the file's owner, which kNobody is not; an ordinary
    // user takes every right away, its own included.
    const mode_t mode = superuser() ? 0600 : 0000;
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0 &&
           ::chmod(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 0755) == 0;
}

bool begin() {
    if (!superuser()) return true;
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
    // (Both answer the id before the call: asked again, the id now.)
    return uid_t(::setfsuid(kNobody)) == kNobody && gid_t(::setfsgid(kNobody)) == kNobody;
}

void end() {
    if (!superuser()) return;
    ::setfsuid(0);
    ::setfsgid(0);
}

}  // namespace anotheruser
