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
    ReadOnly,        // a read-only file, folder or medium, or no permission
    NoFolder,        // the folder is not there (a medium pulled, a folder removed)
    BadName,         // the file system refuses the name
    Medium,          // the medium failed to read or write
    ChangedOutside,  // the file changed outside the program during the write
    Exists,          // a file of that name is already there (claimName)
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
    // the check and the rename: where that file was moved (beside `path`,
    // under the temporary name); the caller keeps it under a name of its own.
    QString* landed = nullptr;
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
bool writeAtomic(const QString& path, const std::vector<QByteArray>& parts, const WriteGuard& guard,
                 QString* error = nullptr);

// Creates `path` as an empty file only where no file of that name exists
// (exclusive creation: two programs never get the same name). None when
// made; Exists when the name is taken; another failure otherwise.
Failure claimName(const QString& path);

// The temporary file's name for `path` is the name followed by this mark and
// six random letters or digits ("ZEMLO.ZMD.zemlo2~a8K2xQ").
inline constexpr char kTempMark[] = ".zemlo2~";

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
// read), with *stamp set to the file read.
Digest digestOfFile(const QString& path, Stamp* stamp = nullptr);

// Removes the writer's own temporary files that a killed run left in
// `folder` (names ending in kTempMark and six letters or digits). Returns
// how many were removed.
int removeStaleTemporaries(const QString& folder);

// Test seam: while set, writeAtomic fails for every path whose file name
// matches `fileName` case-insensitively (a full disk, a removed medium).
void failWritesForTests(const QString& fileName);

// Test seam: while set, that step of every writeAtomic fails as an I/O
// error of the medium would (the steps run in this order).
enum class Step { None, Write, Sync, Close, Rename };
void failStepForTests(Step step);

// Test seam: called at these moments of every writeAtomic (an outside write
// landing during the program's save).
enum class Moment {
    BeforeCheck,  // every byte written and synced, before the check before the rename
    AfterCheck,   // between that check and the rename
    AfterRename,  // just after the rename, before the writer looks at what it put there
};
void setMomentHookForTests(std::function<void(Moment, const QString& path)> hook);

// Test seam: while set, stampsTrusted answers false everywhere and stamps
// look as a FAT medium gives them (times in 2-second steps, no status time,
// no file numbers): a file system without usable stamps.
void distrustStampsForTests(bool distrust);

// Test seam: while set, the file system has no rename that exchanges two
// files in one step (exFAT, network shares): the writer looks at the file
// once more and renames over it.
void plainRenameOnlyForTests(bool plain);

// Test seam: while set, file times move in steps of `nanoseconds`, and a
// stamp is racy only when taken within one step of the file's change: a
// coarse clock (an edit within one step leaves the times as they were), or
// with a step of 1, stamps taken long after every change. 0: the times as
// the file system gives them, racy within two seconds.
void clockStepForTests(qint64 nanoseconds);

// Test seam: while set, names with characters outside ASCII cannot be made
// (a medium mounted without a Unicode character set).
void refuseNonAsciiNamesForTests(bool refuse);

}  // namespace files
