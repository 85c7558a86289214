// Whether the medium a folder was on is still there. A stick pulled out does
// not always take its folder with it: where its mount point is a folder of
// its own (made by the system's set-up, not by the desktop) the folder stays,
// empty, once the stick's file system is unmounted, and where nothing
// unmounts it the file system stays mounted on a device that is gone. Either
// way the program's files are gone from under it, and a look at whether the
// folder exists does not tell. The mark taken while the medium is there
// does: the mount that held the folder (its mount point and device, as the
// system's mount table lists them) and whether that device was a disk the
// system lists.
#pragma once
#include <QString>

namespace medium {

struct Mark {
    QString folder;      // the folder, as its path resolved when marked
    QString mountPoint;  // the mount point of its file system then; empty when it could not be told
    QString device;      // that file system's device number, "major:minor"
    bool blockDevice = false;  // a disk or stick the system listed then (not a network or memory file system)
};

// The mark of the medium that holds `folder` now.
Mark markOf(const QString& folder);

// Whether the medium marked is gone: the folder's path is no longer on that
// mount (it was unmounted, also where its folder stays; another medium came
// in its place), or the disk under it is gone while it stays mounted. False
// where the mark or the mount table could not be read: that tells nothing.
bool pulled(const Mark& mark);

// Test seam: the system's views read in place of the real ones: a file in
// the form of /proc/self/mountinfo, and a folder in the form of
// /sys/dev/block (an entry "major:minor" for each block device there).
// Empty: the system's own.
void setSystemViewsForTests(const QString& mountTable, const QString& blockDevices);

}  // namespace medium
