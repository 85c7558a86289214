// The marks that running programs work on a data folder: each program keeps a
// small text file of its own in the folder ("ZEMLO2-" followed by eight
// letters or digits and ".LCK"), naming the computer, the user, the time and
// the process. Two computers on one shared folder or one stick see each other
// through them before either writes a register file. A lock file is not a
// register file: backups, restores and the carry-over copy only *.ZMD and
// *.ZME files and pass it by.
//
// A program announces itself first (its file appears whole: it is written
// under a private name and renamed in), then looks at the others; two
// programs claiming a folder at the same moment therefore each find the
// other. A program removes only its own file at its end, so a folder stays
// marked as long as any program works on it.
//
// A mark whose program ended without removing it (a crash, a power cut, a
// pulled stick) is told apart on the same computer by its process (gone, or
// another process under the same number, or a computer started again since);
// a mark of another computer cannot be checked from here, so the caller asks.
// A computer is this one only where its host name and its machine id both
// match: computers set up from one disk image share the machine id.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace folderlock {

// The one lock file of the previous version of the program, read as any
// other program's lock (this version never writes it).
inline const QString kLegacyName = QStringLiteral("ZEMLO2.LCK");
// Whether `fileName` is a lock file's name (this version's or the previous
// one's, in any letter case).
bool isLockName(const QString& fileName);

// Who holds a folder, as its lock file says.
struct Holder {
    QString computer;  // host name
    QString user;      // login name
    QDateTime since;   // when the holder took the folder (local time)
    qint64 pid = 0;    // process number on the holder's computer
};

enum class State {
    Ours,        // this program's own lock
    Live,        // another program on this computer, running
    Elsewhere,   // another computer's program: maybe running, maybe not
    Unreadable,  // a lock this user cannot read: held by someone unknown
    Stale,       // a program of this computer that has ended, or a file that no
                 // program finished writing (a power cut while it was written)
};

// One lock file in a folder.
struct Lock {
    QString file;  // its name in the folder
    State state = State::Stale;
    // As the file says; of an unreadable file only `since`, the time of its
    // last change (when its program wrote it).
    Holder holder;
    QByteArray bytes;  // the file's content as read
};

// Every lock file in `folder`, this program's own included, the oldest first.
QList<Lock> inspect(const QString& folder);

// How this program's own lock file fared.
enum class Made {
    Made,        // it is in the folder
    Unwritable,  // the folder takes no new file from this user at all (a
                 // read-only medium or share, a folder without write
                 // permission, a folder that is not there): no register file
                 // can be saved there either
    Failed,      // it could not be made though the folder is writable (a full
                 // disk, a failing medium)
};

struct Claim {
    Made made = Made::Failed;
    int error = 0;       // the system's error number where not made
    QList<Lock> others;  // the other programs' locks, the oldest first
};

// Announces this program in `folder` and looks at the other locks there.
// Its own lock file is made (a lock held on another folder is given up
// first; the one already held in `folder` is kept). Then every other lock
// file is read: those of programs of this computer that have ended and
// those no program finished writing are removed; the rest are returned in
// `others`. A left-over lock is removed only as the very file that was read:
// it is taken aside under a fresh name of its own (one rename, which takes
// exactly the file there at that instant), compared with what was read, and
// removed only where it is that; a lock that landed in its place meanwhile
// goes back under its name by a rename that never replaces a file.
Claim claim(const QString& folder);

// Removes this program's own lock file (never another's). Safe to call when
// no lock is held.
void release();
// The folder where this program's lock file is (empty when none).
QString heldFolder();
// The path of this program's lock file (empty when none).
QString heldFile();

// Test seam: this program as another computer or process would be
// (empty/zero fields keep the real value). Reset with the other seams.
struct Identity {
    QString computer, user, machine, boot;
    qint64 pid = 0, start = 0;
};
void setIdentityForTests(const Identity& id);
// Test seam: whether a process of this computer (its number and start time)
// still runs; unset, /proc decides.
void setProcessCheckForTests(bool (*alive)(qint64 pid, qint64 start));
// Test seam: while not 0, making the lock file fails with this error
// number (EROFS: a read-only medium; ENOSPC: a full disk).
void failMakingForTests(int error);
// Test seam: called in claim() at these moments (another program claiming
// the folder at that moment).
enum class Moment {
    Announced,   // this program's lock is made, the others not yet looked at
    Removing,    // a left-over lock read and found left over, about to be removed
    TakenAside,  // that lock taken aside, not yet compared with what was read
    LookedAt,    // the others looked at
};
void setClaimHookForTests(std::function<void(Moment)> hook);

}  // namespace folderlock
