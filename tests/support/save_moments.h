// Which moments of a checked save come on which kind of file system, as the
// writer's renames are laid down (docs/saving.md): every save writes its
// bytes, is checked, and puts its file under a private name; an exchange
// rename then swaps it in at once. Without one, the file there is renamed
// aside first (the name empty until the program's file goes in), by a rename
// that refuses to replace one where the file system has it, else by a plain
// rename just after a look (links only, FAT); the program's file goes in by
// a hard link where that is all there is. A table of the save's moments
// runs only the rows whose moment comes, and fails where it did not.
#pragma once
#include "platform/files.h"

namespace savemoments {

inline bool reaches(files::Renames fs, files::Moment m) {
    switch (m) {
        case files::Moment::NameEmpty: return fs != files::Renames::Exchange;
        case files::Moment::LookGap: return fs == files::Renames::Link || fs == files::Renames::Plain;
        case files::Moment::LinkGap: return fs == files::Renames::Link;
        default: return true;
    }
}

// Whether a rename into the register's name comes after the first time the
// moment `m` comes: until the program's file is in.
inline bool renameIntoTheNameFollows(files::Moment m) {
    switch (m) {
        case files::Moment::BeforeCheck:
        case files::Moment::AfterCheck:
        case files::Moment::Aside:
        case files::Moment::LookGap:  // first while the program's file goes to its private name
        case files::Moment::NameEmpty: return true;
        default: return false;
    }
}

// Whether the program's file stands under the register's name when the
// moment `m` first comes.
inline bool programsFileIn(files::Moment m) {
    return m == files::Moment::LinkGap || m == files::Moment::LastLook || m == files::Moment::AfterRename ||
           m == files::Moment::Synced;
}

}  // namespace savemoments
