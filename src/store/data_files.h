// Plumbing shared by the loaders and savers of the data files.
//
// Register files changed outside the program. A register file (a *.ZMD or
// *.ZME file) may change while the program runs: a clerk copies a register
// from another computer into the data folder, restores one by hand, or a
// second computer works on the same stick or shared folder. The program
// therefore remembers, for every register file it reads (readWhole with
// `remember`) or writes (writeFile), what the file was at that moment: its
// identity on disk, size and times, and a digest of its content. Before
// writeFile replaces a file, it checks that the file is still that one
// (where the file system's times and file numbers cannot be trusted, or
// the times were taken in the same step of the file system's clock as a
// change, the content decides), and checks again just before the rename;
// a file the program never read nor wrote at that path in this run counts
// as changed.
// Where it is not the one the program knows:
//
// - When the program holds no changes of its own (what it would write is
//   what it last read or wrote there), nothing is written: the file on disk
//   stays and the table is read again (see TABLES_TO_READ below).
// - Otherwise the clerk is asked, naming the file: はい keeps the file on
//   disk and writes the program's version beside it under a name the
//   question gives ("ZEMLO_本プログラム_20241215-100000.ZMD"), and the table
//   is read again from the file; いいえ first keeps the file found on disk
//   beside it ("ZEMLO_外部変更_20241215-100000.ZMD"), then writes the
//   program's version in its place. No version is lost either way. The
//   names are found free for the question and made only after the answer
//   (a name taken meanwhile gives the next one, and the clerk is told). A
//   read-only file is refused before the question.
// - While nobody can be asked (the end of the program), the file on disk
//   stays and the program's version is written beside it; keptWhileUnasked
//   lists them for the next start to tell.
// - The replacement itself (files::writeChecked) takes out only the file
//   checked; whatever else it meets, and the versions it takes out, are
//   settled as docs/saving.md says: kept beside as 外部変更 (or 本プログラム
//   where they hold the program's own content) unless proven replaced,
//   and told to the clerk at once. A file written just after the rename
//   is not taken for the program's own: the program's version is kept
//   beside as 本プログラム and the table read again.
// - A file that cannot be read where its content must decide is refused
//   with that reason, naming the file; what the program knew of it stays.
//   So does what it knew of a file gone for a while (a medium pulled).
//
// The names kept beside are made only where no file of that name exists
// (the next free one "…_2.ZMD" otherwise), so two programs on one folder
// never write over each other's; where the file system refuses the
// Japanese name (however it says so), "ZEMLO_OWN_…" and "ZEMLO_OUTSIDE_…"
// are used. Every file kept beside is handed to the kept-file handler at
// once, for the next start to name.
//
// Until the table is read again, later saves of it go to the same file
// beside, so nothing the clerk does meanwhile is lost.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace store {

// Path of a data file in DATA_DIR (found without regard to case).
QString dataPath(const QString& name);

// What the clerk calls a register file: "備品データ（ZEMLO.ZMD）".
QString fileTitle(const QString& name);

// Reads a whole file; false when it cannot be opened or read. With
// `remember`, a register file's loader reading it: what the file is is
// remembered for the check before it is written again, and a table waiting
// to be read again (TABLES_TO_READ) counts as read.
bool readWhole(const QString& path, QByteArray* out, bool remember = false);
// A loader that found no file at `path`: a file that appears there later
// was put there from outside.
void noteMissing(const QString& path);
// A loader that could not make sense of the file at `path` (for the reason
// given when its table is not saved).
void noteUnreadable(const QString& path);

// The guard of the savers: a table whose file exists but was not loaded in
// this run is not written over it. Shows the refusal, with why the file was
// not read, and returns false.
bool mayWrite(bool loaded, const QString& folder, const QString& name);
// Why the file `name` in `folder` was not read, in the clerk's words.
QString whyNotRead(const QString& folder, const QString& name);

// Writes `bytes` as `name` in `folder` through the atomic writer (over the
// existing file of any case); false when the write failed. A register file
// that changed outside the program since it was read or written is handled
// as the head of this file says (true when the program's version is kept,
// in its place or beside it). On failure files::lastFailure() says why.
bool writeFile(const QString& folder, const QString& name, const QByteArray& bytes);
// The same for a file made of several parts written one after another.
bool writeFile(const QString& folder, const QString& name, const std::vector<QByteArray>& parts);

// Called with a register file's path and the bytes the program meant for it
// whenever writeFile could not put them in the folder nor beside the file
// (the save failed), and with empty parts once a later save of that file
// succeeded: the end of the program keeps what no save could write.
void setRefusedHandler(std::function<void(const QString& path, const std::vector<QByteArray>& parts)> handler);

// Whether a file changed outside the program may be asked about (true
// while the program runs; false at its end, when nobody answers).
void setAskAboutOutsideChanges(bool ask);
// The files whose version on disk was kept while nobody could be asked,
// each as "<file> → <the file the program's version went to>"; taken once.
QStringList takeKeptWhileUnasked();

// Called with "<file> → <file kept beside>（<folder>）" whenever a version
// of a register file is kept beside it, the moment it is kept.
void setKeptHandler(std::function<void(const QString&)> handler);

// Where the saves of the file at `path` go while its table waits to be read
// again (empty when they go to the file itself).
QString keptBesideOf(const QString& path);
// Tells the clerk of each table that waits to be read again (TABLES_TO_READ)
// why it could not be read and where its saves go meanwhile.
void tellTablesNotReadAgain();

// Called (by the table's file check) when a table was left to be read
// again from its file: the shell installs what reads it at the next quiet
// moment. Tables are bits of store::Table (store/save_changed.h), kept in
// TABLES_TO_READ (store/state.h) until their loader has read the file.
void setTablesToReadHandler(std::function<void()> handler);

// Every table is read again from its folder or emptied (a data-folder
// switch): none waits to be read again, and no save goes beside its file.
void forgetTablesToRead();

// Forgets every remembered file and table to read (the state at start).
void forgetDataFiles();

// The tidy-up at start of the data folder `folder`, before anything is
// read: where a save was cut short (a kill, a power cut, a pulled stick,
// or a medium that refused every rename), what it left under private names
// is put in order. A register file's name left empty gets its newest
// version back (the one the save took out, before the program's own bytes
// that never went in), whatever the hold; beside another program only once
// a moment has passed without that program's save filling it. Then, only
// where no other program works on the folder (`alone`), what is proven
// replaced or never went in is removed, every other version is kept beside
// under a 外部変更 name (or stays under its private name where none can be
// made), and the writers' temporary files in `folder` and `workFolder` are
// removed. Whatever was put back or kept, and a last change of the earlier
// run that never went in (the program's own bytes under a private or a
// temporary name), is told in one message, as a save cut short. The start
// calls this; so do the tests.
void tidyAtStart(const QString& folder, bool alone, const QString& workFolder = QString());
// Test seam: how long a start beside another program waits for a register
// file's empty name to be filled by that program's save (2 seconds).
void besideWaitForTests(int milliseconds);

// The names the files kept beside get, for `name` at `when` (for the
// question and the tests): "<stem>_<tag>_<yyyyMMdd-HHmmss>.<ext>".
QString besideName(const QString& name, const QString& tag, const QDateTime& when);
// Whether `name` is the name of a version kept beside a file (of either tag).
bool isKeptBesideName(const QString& name);

}  // namespace store
