// File helpers of the register: the one atomic writer every save goes through.
#pragma once
#include <QByteArray>
#include <QString>

#include <vector>

namespace files {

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
    bool operator==(const Stamp&) const = default;
};
Stamp stampOf(const QString& path);

// The same of a file open at the descriptor `fd` (the file that was read,
// even when another was put in its place meanwhile).
Stamp stampOfOpen(int fd);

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

}  // namespace files
