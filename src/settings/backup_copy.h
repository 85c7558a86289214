// Backup and restore of the settings file and the data files: the backup
// folder rule, the sizes the backup window shows and the two copy loops.
// No widgets here; the backup window drives these and shows their messages.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace backup {

// The fiscal-year number of the backup folder: the fiscal year minus 1988
// (April 2024 to March 2025 gives 36; it goes on counting past 31).
int FISCAL_NO(const QDate& today);

// The backup folder under the chosen folder `chosen` (with a trailing slash):
//   .../<n>H/ゼムロ chosen  -> that folder itself (so also .../<n>H/ZEMLO)
//   .../<n>H chosen         -> its folder ゼムロ
//   a root ("/")            -> /<n>H/ゼムロ/
//   anything else           -> chosen/<n>H/ゼムロ/
// The folder names compare exactly (case-sensitive) and whole: "136H" is not
// this year's "36H".
QString BACKUP_FOLDER(const QString& chosen, const QDate& today);

// The backup's folder name, and the plain ASCII one that stands in for it on
// a medium that refuses Japanese names (a stick mounted without a Unicode
// character set): a backup goes to <n>H/ZEMLO there.
inline const QString ZEMLO_FOLDER = QStringLiteral("ゼムロ");
inline const QString ZEMLO_FOLDER_ASCII = QStringLiteral("ZEMLO");
// The ASCII stand-in beside a backup folder that BACKUP_FOLDER gives
// (".../36H/ゼムロ/" -> ".../36H/ZEMLO/"); empty where the folder is the
// stand-in already.
QString ASCII_FOLDER(const QString& backupFolder);

// The folder a restore under `chosen` copies from: the backup folder, or,
// where only its ASCII stand-in is there, the stand-in; where both are
// there, the one a backup wrote to last. Empty where neither is there.
// *both is set when the two were there.
QString RESTORE_FOLDER(const QString& chosen, const QDate& today, bool* both = nullptr);

// Sizes shown by the backup window: the item file ZEMLO.ZMD (exact name) and
// everything else that a backup copies (ZEMLO2.SEW of the work folder, the
// other *.ZMD and every *.ZME of the data folder). A missing file counts 0.
struct Sizes {
    qint64 item = 0;
    qint64 other = 0;
};
Sizes BACKUP_SIZES(const QString& workDir, const QString& dataDir);

// "#,###": 1234567 as "1,234,567", 0 as an empty text.
QString FORMAT_BYTES(qint64 n);

// The files of `dir` whose names end in `ext` (".ZMD"), in any letter case,
// sorted by name.
QStringList FILES_WITH_EXT(const QString& dir, const QString& ext);
// The name of the file `name` in `dir` as the register's files are found
// (fileutil::locate: without regard to case, of twins the newest); an empty
// text when there is none.
QString FIND_FILE(const QString& dir, const QString& name);

// Copies `src` into the folder `dstDir` under its own name (or over a file of
// the same name in another letter case), keeping its modification time. The
// target is written through the atomic writer: a failure leaves the old file
// whole and no half-written file. Returns false on failure.
bool COPY_INTO(const QString& src, const QString& dstDir);

enum class End { Completed, Stopped, Failed, NoSource };
struct Result {
    End end = End::Completed;
    bool notReady = false;  // a failure because a folder (medium) went away
    int copied = 0;         // files copied before the end
    QString folder;         // the backup folder used
    bool asciiFolder = false;  // the ASCII stand-in used: the medium refused ゼムロ, or (restore) only it was there
    bool bothFolders = false;  // restore: ゼムロ and its stand-in were both there
    QString failedFile;     // on failure, the name of the file that could not be copied
    QString failedFolder;   // on failure, the folder that could not be made
};

// Called before each file: yields to the event loop and returns true when the
// user asked to stop.
using YieldStop = std::function<bool()>;

// The backup: creates the backup folder below `chosen` (which must exist),
// copies ZEMLO2.SEW from the work folder when present, then every *.ZMD and
// every *.ZME of the data folder. ZEMLO2.SIN is not copied. Where the medium
// refuses the name ゼムロ, the files go to its ASCII stand-in (asciiFolder).
Result BACKUP_COPY(const QString& chosen, const QString& workDir, const QString& dataDir, const QDate& today,
                   const YieldStop& yieldStop);

// The restore: from the folder RESTORE_FOLDER gives, ZEMLO2.SEW and
// ZEMLO2.SIN into the work folder when present, then every *.ZMD and *.ZME
// into the data folder. NoSource when there is no such folder.
Result RESTORE_COPY(const QString& chosen, const QString& workDir, const QString& dataDir, const QDate& today,
                    const YieldStop& yieldStop);

}  // namespace backup
