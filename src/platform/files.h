// File helpers of the register: the one atomic writer every save goes through.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace files {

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

// A digest of a file's content: its size and the 128-bit XXH3 hash of its
// bytes (xxHash), the same however the bytes are split into parts, in every
// run and on every computer (the private names of a save carry it to the
// next start). Size -1: no digest (none given, or the file unreadable); it
// proves nothing.
struct Digest {
    qint64 size = -1;
    quint64 high = 0, low = 0;
    bool operator==(const Digest&) const = default;
};
Digest digestOf(const std::vector<QByteArray>& parts);
// The digest of the file at `path` read now (size -1 when it cannot be
// read), with *stamp set to the file read and *error to why it could not
// be read (ENOENT: there is none; 0 when read).
Digest digestOfFile(const QString& path, Stamp* stamp = nullptr, int* error = nullptr);
// Whether the files at `a` and `b` hold the same bytes, compared byte for
// byte; false where either cannot be read.
bool sameBytes(const QString& a, const QString& b);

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

// Writes `data` to `path` through a temporary file in the same folder, then
// renames it over the old file. The rename happens only when every write,
// the close and the sync to the medium succeeded, so a full or failing
// medium never leaves a short file in place of the old one. On failure the
// old file stays whole, the temporary file is removed and the function
// returns false (with a reason in *error when given). A new file gets the
// usual permissions; a replaced one keeps its own. A read-only file or
// folder is never written: the write fails as ReadOnly, also where the
// permissions would allow it (root, or a rename over a read-only file).
bool writeAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);
// The same for a file made of several parts written one after another.
bool writeAtomic(const QString& path, const std::vector<QByteArray>& parts, QString* error = nullptr);

// What became of a checked write (writeChecked): one value, from which the
// caller decides; it never needs to look at the disk again to learn it.
enum class Outcome {
    InPlace,    // the program's file is in `path`; the file checked is gone
    Handed,     // the program's file is in `path`; what came out was not the file
                // checked (another's version landed between the check and the
                // rename): it is at `taken`, for the caller to keep
    Overtaken,  // the program's file went in, but `path` no longer holds it (a
                // write from outside just after the rename): the program's
                // version is only with the caller; what came out is at `taken`
                // where it could not be proven replaced
    Refused,    // the program's file did not go in (`failure` says why; the
                // caller still holds its bytes). `path` holds what it held, or,
                // as ChangedOutside, a version put there while the name was
                // empty, the one taken out then being at `taken`
    Stranded,   // neither the program's file nor the one taken out could be
                // renamed into `path` (a failing medium): the name is empty and
                // the file taken out is at `taken`, for the caller to put back
                // (or the next start, where the caller cannot)
};
struct Saved {
    Outcome outcome = Outcome::Refused;
    Failure failure = Failure::None;  // Refused, Stranded: why
    // A version taken out of `path` and not removed: under a private name
    // of kAsideMark, which no clean-up removes.
    QString taken;
    Stamp written;  // InPlace, Handed: the program's file as read back in `path`
    bool inPlace() const { return outcome == Outcome::InPlace || outcome == Outcome::Handed; }
};

// Writes `parts` (whose content is `own`) to `path` as writeAtomic does,
// replacing only the file the caller expects there: `expected` is its
// content (size -1: no file is expected), and `stillExpected`, called
// after every byte reached the medium and just before the rename, looks
// at the file there and says whether it is still that one (setting *seen
// to it); where it is not, nothing is replaced (Refused, ChangedOutside).
// Whatever the renames take out of `path` is taken out whole, by one
// rename, to a private name (kAsideMark) that says what the save expected
// and wrote, and is removed only through removeIfProven; the name is
// empty only between two renames, with nothing read between them. The
// renames on each kind of file system, and why, are in docs/saving.md.
Saved writeChecked(const QString& path, const std::vector<QByteArray>& parts, const Digest& own,
                   const Digest& expected, const std::function<bool(Stamp* seen)>& stillExpected);

// The one predicate "the file at `path` holds `content`": its content
// decides (an edit in place keeps the file's number and may put its time
// back). *read is set to the file read.
bool holds(const QString& path, const Digest& content, Stamp* read = nullptr);

// Why a file may be removed (removeIfProven). A Proof{} proves nothing: it
// lets only a writer's temporary go.
struct Proof {
    Digest checked;  // the content a save checked and replaced (a lock: the bytes read and found
                     // left over); size -1: none
    Digest own;      // the content the program wrote (size -1: none)
    QString at;      // the name where a version must be for the removal (the register's name, or a
                     // kept name the clerk was told); empty: none
    bool ownHeld = false;  // the caller still holds the program's own content (its save under way)
    bool leftOver = false; // `checked` is exactly what a claim read of a lock and judged left over:
                           // holding that, the lock is its program's own, now gone
    // The proof of a left-over lock read as `read`.
    static Proof leftOverLock(const Digest& read) { return {read, {}, {}, false, true}; }
};
// What removeIfProven found at the proof's `at`.
struct Found {
    Digest content;  // size -1: nothing could be read there
    Stamp stamp;
};

// The one removal of every file the save, the start's tidy-up and the lock
// remove. A writer's temporary (kTempMark) goes at once: the program's own
// bytes before they were renamed anywhere, never a version. For any other
// file the folder is synced first (whatever was renamed into `at` reaches
// the medium before anything goes); then the file is removed only where one
// of these holds at that moment:
// - it holds the same bytes as `at` (a copy), compared byte for byte;
// - it holds the program's own content, and the caller still holds it
//   (`ownHeld`), or it differs from the content checked: a save cut short
//   never put it in (the content checked may be the clerk's only copy);
// - it holds the content checked, and `at` holds the program's own content
//   (the save replaced it);
// - it holds the content checked, read of a left-over lock (`leftOver`).
// Content is compared by digest where only one of the two files is at hand.
// Otherwise it stays. Returns whether it was removed; *found is what was
// read at `at`.
bool removeIfProven(const QString& file, const Proof& proof, Found* found = nullptr);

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
// writeChecked for what that rests on): None, Exists, or why not.
Failure moveTo(const QString& from, const QString& to);
// The same where `to` is a file's own name (a file put back at start),
// which a full medium does not refuse.
Failure putInPlace(const QString& from, const QString& to);

// The temporary file's name for `path` is the name followed by this mark and
// six random letters or digits ("ZEMLO.ZMD.zemlo2~a8K2xQ"). It only ever
// holds the program's own bytes on their way to their name.
inline constexpr char kTempMark[] = ".zemlo2~";
// A private name beside `path`: the name, this mark, six random letters or
// digits and the digests of the file expected and of the program's file
// ("ZEMLO.ZMD.zemlo2-aside~a8K2xQ.5800000-<32 hex>.5800012-<32 hex>", "x"
// for none). A file taken out of a name, or the program's own file about
// to be exchanged in, stays under it until it is put back, kept or proven
// removable; no clean-up removes it. The names of the program's earlier
// form carry a hash of 16 hex digits of its own: they are still found, but
// their digests prove nothing.
inline constexpr char kAsideMark[] = ".zemlo2-aside~";

// Takes the file at `path` out of its name: one rename to a fresh private
// name (set in *aside) carrying `expected` and `own`, checked free first,
// so that exactly the file there at that instant moves, never a link and
// an unlink of `path`. None, or why not (NoFolder: there is none).
Failure takeAside(const QString& path, const Digest& expected, const Digest& own, QString* aside);

// A file under a private name of kAsideMark in a folder.
struct Aside {
    QString file;      // where it is
    QString path;      // the name it belongs to
    Digest expected;   // as its name says (size -1: not given, or in the earlier form)
    Digest own;
    qint64 modified = 0;  // its modification time (ns)
};
// The files under a private name in `folder`, the newest first. A
// temporary file that an earlier version of the program marked read-only
// because it held another's version counts as one (without digests).
std::vector<Aside> asidesIn(const QString& folder);
// The writer's temporary files in `folder` (kTempMark, and Qt's "qt_temp."
// and six letters or digits, left by a kill during a rotating copy).
QStringList temporariesIn(const QString& folder);
// The file whose save the writer's temporary `file` is (the name before
// kTempMark, in the same folder); empty for any other name.
QString temporaryOf(const QString& file);

// Test seam: while set, writeAtomic fails for every path whose file name
// matches `fileName` case-insensitively (a full disk, a removed medium).
void failWritesForTests(const QString& fileName);

// Test seam: while set, that step of every writeAtomic fails as an I/O
// error of the medium would (the steps run in this order).
enum class Step { None, Write, Sync, Close, Rename };
void failStepForTests(Step step);

// Test seam: called at these moments of every checked write (an outside
// write landing during the program's save, a kill), with the path of the
// file saved; a plain write (writeAtomic) has the first one only.
enum class Moment {
    BeforeCheck,  // every byte written and synced, before the check (a plain write: the rename)
    AfterCheck,   // between that check and the rename
    Aside,        // the program's file under its private name, before the exchange or the take-aside
    NameEmpty,    // without an exchange rename: the file there renamed aside, before the
                  // program's file is put in (the file's name is empty)
    LastLook,     // the program's file in place and the file there taken out (exchanged,
                  // or renamed aside), before the one taken out is compared with the one checked
    AfterRename,  // the program's file in place, before the writer looks at what it put there
    LinkGap,      // a name just made by a hard link, before the old name is removed
    LookGap,      // a plain rename just after the look that found its new name free
    Synced,       // the folder synced (before any file is removed)
    Reading,      // a file opened for reading through this layer (a check, a digest, a proof)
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
// How many of those refusals are still to come.
int refusalsLeftForTests();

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

// Test seam: while set, every digest is the size alone, so that any two
// contents of one size meet (what is decided by bytes must not change).
void digestsBySizeForTests(bool bySize);

// Test seam: while set, a file named `fileName` (case-insensitively) cannot
// be opened for reading through this layer: the open fails with `err` (a
// file the user may not read, a failing medium).
void failReadsForTests(const QString& fileName, int err);
// Test seam: while set, a file named `fileName` opens through this layer,
// but every read of it fails (a medium failing after the open): the
// descriptor is its folder's, which the system refuses to read as a file.
void failReadsAfterOpenForTests(const QString& fileName);

}  // namespace files
