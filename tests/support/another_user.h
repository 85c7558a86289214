#pragma once
// Files read as another user than the one the tests run as: a lock file on a
// share that another user wrote with the mode 0600 cannot be opened. The
// tests run as the superuser in CI, which may open every file; there the
// calling thread opens files as the user "nobody" between `begin` and `end`
// (its file-system user, as a program of that user would), and the file is
// the superuser's, 0600. Run as an ordinary user, the file's mode lets its
// owner read nothing either, and the open fails just the same.
#include <QString>

namespace anotheruser {

// Makes the file `path` one that the other user cannot read, and its folder
// one that user may list; false when that cannot be done.
bool makeUnreadable(const QString& path);
// From here, this thread opens files as the other user; false where it
// cannot switch (the superuser without the right to change its ids).
bool begin();
// Back to the user the tests run as (also safe without a begin).
void end();

// Switches the thread back (end) when it goes out of scope, whatever an
// assertion does before: a test that fails half-way never leaves the rest
// of the tests running as the other user.
class Scope {
public:
    Scope() = default;
    ~Scope() { end(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace anotheruser
