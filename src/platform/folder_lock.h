// The mark that a running program works on a data folder: a small text file
// ("ZEMLO2.LCK") in the folder, naming the computer, the user, the time and
// the process that hold the folder. Two computers on one shared folder or
// one stick see each other through it before either writes a register file.
// It is not a register file: backups, restores and the carry-over copy only
// *.ZMD and *.ZME files and pass it by.
//
// A mark whose program ended without removing it (a crash, a power cut, a
// pulled stick) is told apart on the same computer by its process (gone, or
// another process under the same number, or a computer started again since);
// a mark of another computer cannot be checked from here, so the caller asks.
#pragma once
#include <QDateTime>
#include <QString>

namespace folderlock {

// The lock file's name in a data folder.
inline const QString kName = QStringLiteral("ZEMLO2.LCK");

// Who holds a folder, as its lock file says.
struct Holder {
    QString computer;  // host name
    QString user;      // login name
    QDateTime since;   // when the holder took the folder (local time)
    qint64 pid = 0;    // process number on the holder's computer
};

enum class State {
    Free,       // no lock file (or nothing readable in it that anyone wrote)
    Ours,       // this program's own lock
    Live,       // another program on this computer, running
    Elsewhere,  // another computer's program: maybe running, maybe not
    Stale,      // a program on this computer that has ended
};

struct Look {
    State state = State::Free;
    Holder holder;
};

// What the lock file in `folder` says.
Look inspect(const QString& folder);

// Takes the lock of `folder` for this program: creates the lock file where
// there is none, replaces it where `replace` is true (a stale lock, or the
// clerk chose to go on beside another program). Gives up a lock held on
// another folder first. False when the folder cannot take the file (a
// read-only medium, a missing folder) or another program took it first.
bool take(const QString& folder, bool replace);
// Removes the lock file this program made, if it is still this program's
// (another program that took the folder over keeps its own). Safe to call
// when no lock is held.
void release();
// The folder whose lock this program holds (empty when none).
QString heldFolder();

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

}  // namespace folderlock
