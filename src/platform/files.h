// File helpers of the register: the one atomic writer every save goes through.
#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace files {

struct Stamp;
struct Digest;

// Why a write failed, as the clerk is told it (failureText).
enum class Failure {
    None,
    DiskFull,        // no room left on the medium (or the user's quota)
    ReadOnly,        // a read-only file, folder or medium
    Denied,          // the system refuses the program the file or folder (its permissions, a share's rights)
    NoFolder,        // the folder is not there (a medium pulled, a folder removed)
    BadName,         // the file system refuses the name
    Medium,          // the medium failed to read or write
    ChangedOutside,  // the file changed outside the program during the write
    Exists,          // a file of that name is already there (claimName, moveTo)
    Unreadable,      // a file that had to be read could not be (noteUnreadable)
    Other,
};
// The kind of failure an errno value means.
Failure failureOf(int err);
// The reason in the clerk's words ("ディスクがいっぱいです"); empty for None.
QString failureText(Failure f);
// The failure of the last write through this layer (writeAtomic, claimName)
// or the one noted by a caller; None after a write that succeeded.
Failure lastFailure();
void noteFailure(Failure f);
// Notes that the file at `path` could not be read (errno `err`): the reason
// names the file and says why ("ZEMLO.ZMDを読めません。…").
void noteUnreadable(const QString& path, int err);
// The reason of the last failure in the clerk's words (empty for None).
QString lastFailureText();
// A saver's message followed by the reason of the last failure, on a line
// of its own: "備品リストファイルの保存に失敗しました\r（理由：…）".
QString withReason(const QString& message);

// What the writer does beyond the plain write (every member optional).
struct WriteGuard {
    // Called after every byte reached the medium, just before the rename:
    // false when the file in `path` is no longer the one the caller expects
    // (nothing is replaced; the write fails as ChangedOutside). It sets
    // *seen to the file it checked (exists false: none), which the rename
    // then replaces only if it is still that file.
    std::function<bool(Stamp* seen)> beforeRename;
    // The content of the file checked (when it was there): the file the
    // rename takes out is that file only if it still holds this content, so
    // that an edit in place landing after the check is kept even where it
    // put the old size and time back.
    const Digest* checkedContent = nullptr;
    // The content written (the digest of the parts): it tells the program's
    // own file after the rename, also from an edit in the same clock step.
    const Digest* writtenContent = nullptr;
    // Set after a successful write: the file the write put in place as it
    // is on disk, or, when the file there at once after the rename is not
    // the one written (a write from outside landing right after it, also in
    // place), the written file as it was before the rename.
    Stamp* written = nullptr;
    // Set true in that last case: the file in `path` is not the program's.
    bool* overtaken = nullptr;
    // Set when a file other than the one checked landed in `path` between
    // the check and the rename and was taken out: where that file now is
    // (beside `path`, under a name of kAsideMark that no clean-up removes);
    // the caller keeps it under a name of its own, or puts it back
    // (putBack). Also set when the write then failed (a file landed where
    // the program's was to go), and when the file checked itself could not
    // be put back after a failed rename (then `path` is empty: see
    // `stranded`). Without it, such a file is put back and the write fails
    // as ChangedOutside.
    QString* landed = nullptr;
    // Set true when the file named in *landed is the one checked, left
    // under its aside name because neither the program's file nor it could
    // be renamed into `path` (a failing medium): `path` is empty, and the
    // next start puts the file back (takenAsideIn).
    bool* stranded = nullptr;
};

// Writes `data` to `path` through a temporary file in the same folder, then
// renames it over the old file. The rename happens only when every write,
// the close and the sync to the medium succeeded, so a full or failing
// medium never leaves a short file in place of the old one. On failure the
// old file stays whole, the temporary file is removed and the function
// returns false (with a reason in *error when given). A new file gets the
// usual permissions; a replaced one keeps its own.
bool writeAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);
// The same for a file made of several parts written one after another.
bool writeAtomic(const QString& path, const std::vector<QByteArray>& parts, QString* error = nullptr);
// The same with the check before the rename (see WriteGuard). A read-only
// file or folder is never written: the write fails as ReadOnly, also where
// the permissions would allow it (root, or a rename over a read-only file).
//
// With the check, the file in `path` is replaced only if it is the one
// checked, and whatever else is found there is taken out whole, never
// dropped: where the file system exchanges two files in one rename, the
// program's file and the one there are exchanged; elsewhere the file there
// is renamed aside to a fresh private name (one rename, which takes out
// exactly the file there at that instant) and the program's file is put in
// at once by a rename that never replaces a file (where the file system
// has none, a hard link; where it has neither, a plain rename just after a
// look that finds no file there: a file landing between the two is the one
// window left). Nothing is read while the name is empty. Only then is the
// file taken out compared with the one checked (by its content where
// stamps cannot be trusted); it is removed only when it is that one, and
// only after the folder is synced. A file put in the empty name meanwhile
// stays, and the write fails as ChangedOutside. A failed rename never
// removes the file taken out: it goes back in its place, or stays under
// its aside name (see `landed` and `stranded`).
bool writeAtomic(const QString& path, const std::vector<QByteArray>& parts, const WriteGuard& guard,
                 QString* error = nullptr);

// Whether the file `path` or its folder is read-only (its permissions or
// its medium): a write would fail as ReadOnly.
bool readOnlyAt(const QString& path);

// Creates `path` as an empty file only where no file of that name exists
// (exclusive creation: two programs never get the same name). None when
// made; Exists when the name is taken; another failure otherwise.
Failure claimName(const QString& path);
// Whether a file named `path` could be made now, without making it (a file
// of a temporary name beside it is made and removed at once): None, Exists
// when the name is taken, otherwise why not (BadName where the medium
// refuses that name but takes a plain ASCII one).
Failure tryName(const QString& path);
// Renames `from` to `to` only where no file has the name `to` (see
// writeAtomic for what that rests on): None, Exists, or why not.
Failure moveTo(const QString& from, const QString& to);
// Puts the file that a write took aside (WriteGuard::landed, at `aside`)
// back in `path`, where the program's file (of the content `written`) is.
// The file in `path` is taken out whole (exchanged, or renamed aside, never
// removed by its name) and removed only when it is the program's; one of
// another's that had come in meanwhile is left under an aside name, set in
// *other (the file put back is in `path` then: ChangedOutside). None when
// put back and the program's file removed. Otherwise, where the file could
// not go in, it stays at `aside` and `path` holds what it held.
Failure putBack(const QString& aside, const QString& path, const Digest& written, QString* other = nullptr);
// Renames `from` to `path`, its own name, where no file has that name (a
// file taken aside put back at start): None, Exists, or why not.
Failure putInPlace(const QString& from, const QString& path);

// The temporary file's name for `path` is the name followed by this mark and
// six random letters or digits ("ZEMLO.ZMD.zemlo2~a8K2xQ").
inline constexpr char kTempMark[] = ".zemlo2~";
// A file taken out of `path` during a save is held under the name followed
// by this mark and six random letters or digits ("ZEMLO.ZMD.zemlo2-aside~
// a8K2xQ") until it is kept or put back; no clean-up removes it.
inline constexpr char kAsideMark[] = ".zemlo2-aside~";

// What a file is on disk at one moment: whether it is there, which file it
// is (device and inode: a copy put in its place is another file), its size
// and its modification and status-change times in nanoseconds. The status
// time moves at every write and cannot be set back, so a file written again
// with its old modification time restored still reads as changed.
struct Stamp {
    bool exists = false;
    quint64 device = 0, inode = 0;
    qint64 size = 0, modified = 0, changed = 0;
    // Taken within a step of the file system's clock of the file's last
    // change (its times move in steps, from a few milliseconds to seconds):
    // an edit of the same size in that step would leave every field as it
    // is, so only the content can tell the file unchanged. Not compared.
    bool racy = false;
    bool operator==(const Stamp& o) const {
        return sameFile(o) && changed == o.changed;
    }
    // The same file on disk with the same size and modification time (a
    // rename moves the status-change time, not these).
    bool sameFile(const Stamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size && modified == o.modified;
    }
};
Stamp stampOf(const QString& path);

// The same of a file open at the descriptor `fd` (the file that was read,
// even when another was put in its place meanwhile).
Stamp stampOfOpen(int fd);

// Opens `path` for reading (a descriptor, closed by the caller); -1 with
// errno set when it cannot be.
int openForReading(const QString& path);

// Whether stamps tell a change in the folder holding `path`: false on file
// systems whose times or file numbers do not behave as on a local disk (FAT
// and exFAT with their 2-second times and file numbers that change at each
// mount, network folders answering from a cache, FUSE file systems); there
// the content decides.
bool stampsTrusted(const QString& path);

// A digest of a file's content: its size and a 64-bit hash of its bytes,
// the same however the bytes are split into parts.
struct Digest {
    qint64 size = -1;
    quint64 hash = 0;
    bool operator==(const Digest&) const = default;
};
Digest digestOf(const std::vector<QByteArray>& parts);
// The digest of the file at `path` read now (size -1 when it cannot be
// read), with *stamp set to the file read and *error to why it could not
// be read (ENOENT: there is none; 0 when read).
Digest digestOfFile(const QString& path, Stamp* stamp = nullptr, int* error = nullptr);

// Removes the writer's own temporary files that a killed run left in
// `folder` (names ending in kTempMark and six letters or digits), and those
// of Qt's file copy ("qt_temp." and six letters or digits, left by a kill
// during a rotating copy). Returns how many were removed. A file a save took
// aside is never removed (see takenAsideIn), nor a temporary file the
// writer marked as holding another's version (read-only).
int removeStaleTemporaries(const QString& folder);

// A file that a save took out of its register file's name and did not hand
// back: a save cut short between its renames, or a version no name could
// be made for. `file` is where it is; `path` the name it came from.
struct TakenAside {
    QString file;
    QString path;
};
// The files in `folder` under a name of kAsideMark, and the temporary files
// the writer marked as holding another's version.
std::vector<TakenAside> takenAsideIn(const QString& folder);

// Test seam: while set, writeAtomic fails for every path whose file name
// matches `fileName` case-insensitively (a full disk, a removed medium).
void failWritesForTests(const QString& fileName);

// Test seam: while set, that step of every writeAtomic fails as an I/O
// error of the medium would (the steps run in this order).
enum class Step { None, Write, Sync, Close, Rename };
void failStepForTests(Step step);

// Test seam: called at these moments of every writeAtomic (an outside write
// landing during the program's save), with the path of the file saved.
enum class Moment {
    BeforeCheck,  // every byte written and synced, before the check before the rename
    AfterCheck,   // between that check and the rename
    NameEmpty,    // without an exchange rename: the file there renamed aside, before the
                  // program's file is put in (the file's name is empty)
    LastLook,     // the program's file in place and the file there taken out (exchanged,
                  // or renamed aside), before the one taken out is compared with the one checked
    AfterRename,  // the program's file in place, before the writer looks at what it put there
    LinkGap,      // a name just made by a hard link, before the old name is removed
    LookGap,      // a plain rename just after the look that found its new name free
    Synced,       // the folder synced (before any version taken out is removed)
};
void setMomentHookForTests(std::function<void(Moment, const QString& path)> hook);

// Test seam: while set, stampsTrusted answers false everywhere and stamps
// look as a FAT medium gives them (times in 2-second steps, no status time,
// no file numbers): a file system without usable stamps.
void distrustStampsForTests(bool distrust);

// Test seam: the renames the file system offers (all by default).
enum class Renames {
    Exchange,   // exchanging two files, and refusing to replace one (a local disk)
    NoReplace,  // refusing to replace, no exchange (exFAT, network shares)
    Link,       // neither, but hard links (NFS)
    Plain,      // the plain rename only (FAT)
};
void limitRenamesForTests(Renames renames);

// Test seam: while set, every rename this layer makes gives the file it
// moves the time of the rename, as some drivers of FAT sticks do (each
// rename a few seconds later than the last, so that it shows also in a FAT
// medium's 2-second steps).
void renamesTouchForTests(bool touch);

// Test seam: while set, the next `times` renames and links this layer makes
// into a name `fileName` (case-insensitively) fail with `err` (EIO, EACCES:
// a failing medium, a share refusing access for a moment).
void refuseRenamesIntoForTests(const QString& fileName, int err, int times = 1 << 30);

// Test seam: while set, file times move in steps of `nanoseconds`, and a
// stamp is racy only when taken within one step of the file's change: a
// coarse clock (an edit within one step leaves the times as they were), or
// with a step of 1, stamps taken long after every change. 0: the times as
// the file system gives them, racy within two seconds.
void clockStepForTests(qint64 nanoseconds);

// Test seam: while set (not 0), names with characters outside ASCII cannot
// be made, and the file system answers `err` (EPERM, EACCES, EINVAL, ...)
// as a medium mounted without a Unicode character set does.
void refuseNonAsciiNamesForTests(int err);

// Test seam: while set, no new name can be made in any folder (a full
// medium): claimName, tryName, moveTo and the writer's temporary and aside
// names fail as a full disk; a file put back under its own name is not
// refused.
void noNewNamesForTests(bool none);

// Test seam: while set, a file named `fileName` (case-insensitively) cannot
// be opened for reading through this layer: the open fails with `err` (a
// file the user may not read, a failing medium).
void failReadsForTests(const QString& fileName, int err);

}  // namespace files
