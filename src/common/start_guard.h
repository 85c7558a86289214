// The start guard, portable mode and the export of the program's settings to
// ZEMLO2.SIN beside the program, the suite's update link, and the ways the
// program ends at once.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The exported sections, in file order (fourteen; CALC_F is not among them).
extern const QStringList SIN_SECTIONS;
// The export file's name in the program folder.
inline const QString SIN_FILE_NAME = QStringLiteral("ZEMLO2.SIN");
// The suite links.
inline const QString UPDATE_LNK_NAME = QStringLiteral("ヌミカupdate.desktop");
inline const QString PROGRAM_LNK_NAME = QStringLiteral("ゼムロ２.desktop");

// 1 go on, -1 refused (after its message, if any): the caller ends the
// program before any window shows, saving and exporting nothing.
qint16 START_CHECK();

// What DATA_DIR_HOLD decided about the data folder.
enum class DataHold {
    Alone,     // this program's lock is there and no other program's
    Beside,    // another program holds the folder too, and the clerk chose to
               // go on beside it (the check of files changed outside stands
               // between them)
    Unmarked,  // no other program holds it, and this program's lock is not
               // there: the folder takes no file (a read-only medium), or the
               // lock could not be made and the clerk chose to go on
    Refused,   // the clerk chose to stop: the caller ends the program; nothing
               // has been written in the folder
};

// Whether DATA_DIR is this program's while it works there, decided before
// anything else is written in it. The program announces itself with a lock
// file of its own (platform/folder_lock.h), then looks at the other programs'
// locks; where another running program holds the folder (on this computer,
// or on another one, which may also have ended without giving it up, or one
// whose lock cannot be read) the clerk is told who holds it and since when,
// in the words of the one-copy rule, and chooses whether to stop. Where the
// lock cannot be made in a folder that can be written, the clerk is told so
// and asked the same. Where the folder takes no file at all (a read-only
// medium) the program goes on without a lock: it cannot write there, so
// there is nothing to clash over; other programs' locks are still named.
// Back on the folder it already holds (the settings applied again) nothing
// is asked.
DataHold DATA_DIR_HOLD();

// Exports the program's sections to ZEMLO2.SIN (clearing the running mark
// first); in portable mode then removes them from the store. Never reports.
void SIN_FILE_SAVE();
// Portable mode only: writes ZEMLO2.SIN from the store at once, in the
// middle of the run (the running mark and the store stay as they are), so
// that what it carries is not lost to a stick pulled before the orderly end.
void SIN_FILE_KEEP();
// Portable mode only: imports ZEMLO2.SIN, moving stored paths to the folder
// the program now runs from. Never reports.
void SIN_FILE_READ();

void UPDATE_LNK_DEL();
void UPDATE_LNK_MAKE();

// Notes the medium the program folder is on (at the start of portable
// mode), for the timer's check.
void PRG_DIR_MARK();
// The portable-mode timer's check: false while the program folder is there
// (or cannot be looked at); true when it is gone, or the medium it was on
// when marked is gone although the folder stays (a pulled stick whose mount
// folder stays), after the message.
bool PRG_DIR_GONE_CHECK();

// The path of `name` in `folder`, found as every register file is
// (fileutil::locate: without regard to case, the newest of twins);
// `folder/name` when none matches.
QString FILE_IN_FOLDER(const QString& folder, const QString& name);

// Ends the program at once: no window closes through its handlers, nothing is
// saved. The lock of the single instance is given up. Tests replace the
// ending with a hook and read PROGRAM_ENDED afterwards.
void END_PROGRAM(int code = 0);
// Clears the running mark, then ends at once (the restore's way out: no table
// is saved and nothing is exported).
void END_PROGRAM_CLEAR_MARK();
bool PROGRAM_ENDED();
void SET_END_HOOK_FOR_TESTS(std::function<void(int)> hook);
void RESET_PROGRAM_ENDED_FOR_TESTS();
