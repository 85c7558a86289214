/*
 * Guards the program's start and end and keeps its settings portable. START_CHECK must run first:
 * it picks DRIVE_MODE and REG_APP (a prefixed application name when run from a removable drive),
 * takes the single-instance lock and sets the RUN flag. DATA_DIR_HOLD claims the data folder's
 * lock and asks the user when another program holds it. In portable mode,
 * SIN_FILE_SAVE/SIN_FILE_READ move the SIN_SECTIONS between the settings store and a CSV file in
 * the program folder, rewriting paths to a moved folder. END_PROGRAM releases both locks before
 * exiting.
 */
#include "common/start_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

#include "platform/csv.h"
#include "platform/drives.h"
#include "platform/file_util.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/medium_watch.h"
#include "platform/program_info.h"
#include "platform/seams.h"
#include "platform/settings_store.h"
#include "platform/shortcut.h"
#include "platform/single_instance.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "common/suite_keys.h"
#include "store/state.h"

// The sections the export writes; the import accepts only these, matched case-insensitively and
// stored under this spelling.
const QStringList SIN_SECTIONS = {
    QStringLiteral("SCHOOL"), QStringLiteral("Position"), QStringLiteral("Version"), QStringLiteral("TIME"),
    QStringLiteral("ETC"),    QStringLiteral("F_NAME"),   QStringLiteral("QOR"),     QStringLiteral("MONTH"),
    QStringLiteral("COMPARE"), QStringLiteral("CHK_NAME"), QStringLiteral("SC_MAP"), QStringLiteral("IO_ADD_F"),
    QStringLiteral("FORM"),   QStringLiteral("LABEL"),
};

namespace {
const QString kSchool = QStringLiteral("SCHOOL");
const QString kRunFlag = QStringLiteral("RUN_FLAG");
const QString kRun = QStringLiteral("RUN");

bool g_ended = false;
// When set, END_PROGRAM hands the exit code to it and returns instead of ending the process.
std::function<void(int)> g_endHook;
// The medium the program folder was on at the start of portable mode.
medium::Mark g_prgMedium;
// A seams reset clears the end state and the recorded medium together.
[[maybe_unused]] const bool endSeamReset = seams::onReset([] {
    g_endHook = {};
    g_ended = false;
    g_prgMedium = {};
});

QString programFolder() { return PRG_DIR.isEmpty() ? program::folder() : PRG_DIR; }

// The export's home: the program folder (set at load; before that, the
// folder of the executable).
QString sinPath() { return FILE_IN_FOLDER(programFolder(), SIN_FILE_NAME); }

// The suite folder under `parent`, as written or in its half-width form;
// empty when neither exists.
QString suiteFolderUnder(const QString& parent) {
    // The folder name is tried under the parent as written first, then under the parent converted
    // to half-width characters.
    const QString asWritten = parent + QLatin1Char('/') + shortcut::kSuiteFolder;
    if (QFileInfo(asWritten).isDir()) return asWritten;
    const QString narrow = text::toHalfWidth(parent) + QLatin1Char('/') + shortcut::kSuiteFolder;
    if (QFileInfo(narrow).isDir()) return narrow;
    return {};
}
}  // namespace

QString FILE_IN_FOLDER(const QString& folder, const QString& name) { return fileutil::locate(folder, name); }

// ---------------------------------------------------------------- ending
void SET_END_HOOK_FOR_TESTS(std::function<void(int)> hook) { g_endHook = std::move(hook); }
void RESET_PROGRAM_ENDED_FOR_TESTS() { g_ended = false; }
bool PROGRAM_ENDED() { return g_ended; }

// The locks are released before the hook or the exit, so they are freed in both cases.
void END_PROGRAM(int code) {
    g_ended = true;
    instance::release();
    folderlock::release();
    if (g_endHook) {
        g_endHook(code);
        return;
    }
    // _Exit skips stream flushing and atexit handlers, so buffered output is flushed here first.
    std::fflush(nullptr);
    std::_Exit(code);  // every save went through an atomic write: nothing is left half-written
}

// Clearing RUN_FLAG first keeps the next start from asking about another running copy.
void END_PROGRAM_CLEAR_MARK() {
    reg::SaveSetting(REG_APP, kSchool, kRunFlag, QString());
    END_PROGRAM(0);
}

// ---------------------------------------------------------------- start guard
qint16 START_CHECK() {
    const QString folder = program::folder();
    // A removable drive means portable mode, whose settings live under a separate application
    // name.
    if (drives::DRIVE_TYPE_GET(folder) == drives::DRIVE_REMOVABLE) {
        DRIVE_MODE = 1;
        REG_APP = PORTABLE_PREFIX + ZEMLO2_APP;
    } else {
        DRIVE_MODE = 0;
        REG_APP = ZEMLO2_APP;
    }

    // The instance lock is named by REG_APP, so an installed copy and a portable copy take
    // different locks.
    if (!instance::acquire(REG_APP)) {
        ui::MsgBox(QStringLiteral("すでに「") + program::kTitle + QStringLiteral("」は実行されています、実行を中止します。"),
                   ui::vbOKOnly + int(ui::vbCritical), ui::kTitle);
        return -1;
    }

    // The command line is upper-cased, so /d also skips the menu check. Otherwise the program
    // folder must contain the menu's A_PATH (case-sensitive), and an empty A_PATH refuses the
    // start.
    if (DRIVE_MODE == 1 && !text::toUpper(program::commandLine()).contains(QStringLiteral("/D"))) {
        const QString menuFolder = reg::GetSetting(VELMOR_APP, kSchool, QStringLiteral("A_PATH"));
        if (menuFolder.isEmpty() || !folder.contains(menuFolder, Qt::CaseSensitive)) {
            ui::MsgBox(program::kTitle + QStringLiteral("は、ヌミカメニューから起動してください"), ui::vbOKOnly + int(ui::vbCritical),
                       ui::kTitle);
            instance::release();
            return -1;
        }
    }

    const QString portable = PORTABLE_PREFIX + ZEMLO2_APP;
    // RUN in either mode's store means another copy is running or one ended without clearing it;
    // only Yes aborts.
    if (reg::GetSetting(portable, kSchool, kRunFlag) == kRun || reg::GetSetting(ZEMLO2_APP, kSchool, kRunFlag) == kRun) {
        const int a = ui::MsgBox(program::kTitle + QStringLiteral("は複数実行しないでください、実行を中止しますか？"),
                                 ui::vbYesNo + int(ui::vbQuestion), ui::kTitle);
        if (a == ui::vbYes) {
            instance::release();
            return -1;
        }
    }

    // The update link is made only in installed mode.
    if (DRIVE_MODE == 0) UPDATE_LNK_MAKE();
    reg::SaveSetting(REG_APP, kSchool, kRunFlag, kRun);
    // In portable mode, a RUN flag left in the installed mode's store is cleared so it no longer
    // triggers the question.
    if (DRIVE_MODE == 1 && reg::GetSetting(ZEMLO2_APP, kSchool, kRunFlag) == kRun)
        reg::SaveSetting(ZEMLO2_APP, kSchool, kRunFlag, QString());
    return 1;
}

// ---------------------------------------------------------------- data folder
namespace {
// The other program the question names: one whose lock tells who it is,
// else one whose lock cannot be read.
const folderlock::Lock& namedHolder(const QList<folderlock::Lock>& others) {
    // Callers pass a non-empty list; front() is the fallback when every lock is unreadable.
    for (const folderlock::Lock& l : others)
        if (l.state != folderlock::State::Unreadable) return l;
    return others.front();
}

QString sinceText(const folderlock::Holder& h) {
    return h.since.isValid() ? h.since.toString(QStringLiteral("yyyy/MM/dd HH:mm")) + QStringLiteral("から") : QString();
}

// The note that a program named may have ended without giving the folder up.
QString mayHaveEnded(const QString& whose) {
    return whose + program::kTitle +
           QStringLiteral("が正しく終了しなかったときも、このように表示されます。終了していることが確かなときは"
                          "「いいえ」で続けてください。");
}

// The lines that name another program working on the folder.
QString holderLines(const folderlock::Lock& l) {
    const QString folder = QStringLiteral("データフォルダ（") + QDir::toNativeSeparators(DATA_DIR) + QStringLiteral("）は、");
    const folderlock::Holder& h = l.holder;
    // An unreadable lock cannot name a computer or user, so the text says so and adds the
    // may-have-ended note.
    if (l.state == folderlock::State::Unreadable)
        return folder + QStringLiteral("ほかの") + program::kTitle + QStringLiteral("が") + sinceText(h) +
               QStringLiteral("使用しています。\r（使用中であることを示すファイル「") + l.file +
               QStringLiteral("」を読むことができないため、どのコンピュータのどのユーザーかはわかりません。") +
               mayHaveEnded(QStringLiteral("その")) + QStringLiteral("）\r");
    // Only a Live lock is taken as this computer; any other readable lock names its computer and
    // carries the may-have-ended note.
    const bool here = l.state == folderlock::State::Live;
    QString who = here ? QStringLiteral("このコンピュータ") : QStringLiteral("コンピュータ「") + h.computer + QStringLiteral("」");
    if (!h.user.isEmpty()) who += QStringLiteral("のユーザー「") + h.user + QStringLiteral("」");
    QString lines = folder + who + QStringLiteral("の") + program::kTitle + QStringLiteral("が") + sinceText(h) +
                    QStringLiteral("使用しています。\r");
    if (!here) lines += QStringLiteral("（") + mayHaveEnded(QStringLiteral("そのコンピュータの")) + QStringLiteral("）\r");
    return lines;
}
}  // namespace

// Asks nothing when the folder is ours alone, when the lock cannot be written without others
// present, or when the program already held this folder and renewed the lock (the choice made then
// stands). Otherwise Yes gives Refused with the lock released, and No gives Unmarked without
// others or Beside with them.
DataHold DATA_DIR_HOLD() {
    if (DATA_DIR.isEmpty()) return DataHold::Alone;
    // QDir equality compares the two paths, so differently written forms of one folder count as
    // already held.
    const bool already = !folderlock::heldFolder().isEmpty() && QDir(folderlock::heldFolder()) == QDir(DATA_DIR);
    const folderlock::Claim c = folderlock::claim(DATA_DIR);
    const bool made = c.made == folderlock::Made::Made;
    if (c.others.isEmpty()) {
        if (made) return DataHold::Alone;
        if (c.made == folderlock::Made::Unwritable) return DataHold::Unmarked;
    } else if (already && made) {
        // The clerk decided when the program came to this folder.
        return DataHold::Beside;
    }

    QString prompt;
    if (!c.others.isEmpty()) prompt = holderLines(namedHolder(c.others));
    // The failure text starts with the folder's name when no holder lines were written before it.
    if (c.made == folderlock::Made::Failed)
        prompt += (prompt.isEmpty() ? QStringLiteral("データフォルダ（") + QDir::toNativeSeparators(DATA_DIR) + QStringLiteral("）")
                                    : QStringLiteral("このデータフォルダ")) +
                  QStringLiteral("に、使用中であることを示すファイルを作ることができません（理由：") +
                  files::failureText(files::failureOf(c.error)) +
                  QStringLiteral("）。このまま続けると、あとから起動した") + program::kTitle +
                  QStringLiteral("には、この") + program::kTitle + QStringLiteral("が使用していることが伝わりません。\r");
    prompt += QStringLiteral("\r") + program::kTitle + QStringLiteral("は複数実行しないでください、実行を中止しますか？");
    if (ui::MsgBox(prompt, ui::vbYesNo + int(ui::vbQuestion), ui::kTitle) == ui::vbYes) {
        folderlock::release();  // the folder is left as it was found
        return DataHold::Refused;
    }
    return c.others.isEmpty() ? DataHold::Unmarked : DataHold::Beside;
}

// ---------------------------------------------------------------- export
namespace {
enum class SinWrite { Written, Nothing, Failed };
// Writes the exported sections as the store holds them now; a store without
// any removes the file.
SinWrite writeSin() {
    csv::Writer w;
    // Header record: the application name, the program folder (used on import to rewrite paths)
    // and three empty fields.
    w.text(REG_APP).text(programFolder()).text(QString()).text(QString()).text(QString()).endLine();
    int lines = 0;
    for (const QString& section : SIN_SECTIONS) {
        for (const auto& [key, value] : reg::GetAllSettings(REG_APP, section)) {
            // Each record has seven fields (section, key, value and four blanks), which
            // SIN_FILE_READ reads in the same count.
            w.text(section).text(key).text(value);
            for (int i = 0; i < 4; ++i) w.text(QString());
            w.endLine();
            ++lines;
        }
    }
    const QString path = sinPath();
    // With no entries the old file is removed, so a stale export cannot be imported later.
    if (lines == 0) {
        QFile::remove(path);
        return SinWrite::Nothing;
    }
    return files::writeAtomic(path, w.bytes()) ? SinWrite::Written : SinWrite::Failed;
}
}  // namespace

// RUN_FLAG is cleared in both modes; only portable mode goes on to empty the store and the menu's
// ON mark.
void SIN_FILE_SAVE() {
    reg::SaveSetting(REG_APP, kSchool, kRunFlag, QString());
    const SinWrite written = writeSin();
    if (written == SinWrite::Nothing || DRIVE_MODE != 1) return;
    // The sections leave the store only when the file holds them whole.
    if (written == SinWrite::Written) {
        for (const QString& section : SIN_SECTIONS)
            if (section != kSchool) reg::DeleteSetting(REG_APP, section);
    }
    if (reg::GetSetting(VELMOR_APP, kSchool, ZEMLO2_APP) == QLatin1String("ON"))
        reg::SaveSetting(VELMOR_APP, kSchool, ZEMLO2_APP, QString());
}

// Writes the file but leaves the store as it is.
void SIN_FILE_KEEP() {
    if (DRIVE_MODE == 1) writeSin();
}

void SIN_FILE_READ() {
    if (DRIVE_MODE != 1) return;
    QString path = sinPath();
    if (!QFileInfo::exists(path)) {
        // With no file, one is made from the store; in portable mode the save then deletes the
        // sections from the store, and the loop below reads them back from the file.
        SIN_FILE_SAVE();
        path = sinPath();
        if (!QFileInfo::exists(path)) return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
    f.close();

    const QString here = programFolder();
    try {
        csv::Reader r = csv::Reader::fromBytes(bytes);
        // The application name in the header is skipped; only the exporting folder is used.
        r.readString();
        const QString exportedFrom = r.readString();
        for (int i = 0; i < 3; ++i) r.readString();
        while (!r.atEnd()) {
            const QString section = r.readString();
            const QString key = r.readString();
            QString value = r.readString();
            for (int i = 0; i < 4; ++i) r.readString();
            // Paths follow a moved program folder: exported from "E:/zem" and now at "F:/zem", the
            // value "E:/zem/data" becomes "F:/zem/data".
            if (!exportedFrom.isEmpty() && exportedFrom != here && value.startsWith(exportedFrom, Qt::CaseSensitive))
                value = here + value.mid(exportedFrom.size());
            // Only the sections the export writes come back in.
            const auto known = std::find_if(SIN_SECTIONS.begin(), SIN_SECTIONS.end(),
                                            [&](const QString& s) { return s.compare(section, Qt::CaseInsensitive) == 0; });
            // Records of other sections or with an empty key are skipped rather than ending the
            // import.
            if (known == SIN_SECTIONS.end() || key.isEmpty()) continue;
            reg::SaveSetting(REG_APP, *known, key, value);
        }
    } catch (const csv::ReadError&) {
        // A damaged file ends the import; what was stored so far stays.
    }
}

// ---------------------------------------------------------------- update link
void UPDATE_LNK_DEL() {
    // Only the first link found is removed, across all parents and both spellings.
    for (const QString& parent : shortcut::suiteParents()) {
        const QString asWritten = parent + QLatin1Char('/') + shortcut::kSuiteFolder + QLatin1Char('/') + UPDATE_LNK_NAME;
        if (QFileInfo::exists(asWritten)) {
            QFile::remove(asWritten);
            return;
        }
        const QString narrow =
            text::toHalfWidth(parent) + QLatin1Char('/') + shortcut::kSuiteFolder + QLatin1Char('/') + UPDATE_LNK_NAME;
        if (QFileInfo::exists(narrow)) {
            QFile::remove(narrow);
            return;
        }
    }
}

void UPDATE_LNK_MAKE() {
    UPDATE_LNK_DEL();
    // With NET_ON_CHECK returning -1, the old link stays deleted and no new one is written.
    if (shortcut::NET_ON_CHECK() == -1) return;
    QString suite;
    for (const QString& parent : shortcut::suiteParents()) {
        suite = suiteFolderUnder(parent);
        if (!suite.isEmpty()) break;
    }
    if (suite.isEmpty()) return;
    // The link is added only to a suite folder that already holds the program's own shortcut.
    if (!QFileInfo::exists(suite + QLatin1Char('/') + PROGRAM_LNK_NAME)) return;
    const QString link = suite + QLatin1Char('/') + UPDATE_LNK_NAME;
    if (QFileInfo::exists(link)) return;
    // The link is titled with the file name of UPDATE_LNK_NAME without its extension.
    shortcut::writeUrlLink(link, QFileInfo(UPDATE_LNK_NAME).completeBaseName(), shortcut::kUpdateUrl);
}

// ---------------------------------------------------------------- portable timer
void PRG_DIR_MARK() { g_prgMedium = medium::markOf(PRG_DIR); }

// Returns true only after telling the user; an empty PRG_DIR (not portable) is never gone.
bool PRG_DIR_GONE_CHECK() {
    if (PRG_DIR.isEmpty()) return false;
    // The medium pulled while its mount folder stays (the folder is still
    // there, the program's files are not).
    const bool pulled = medium::pulled(g_prgMedium);
    const QFileInfo fi(PRG_DIR);
    // A medium that is still present and a folder that still exists as a directory mean nothing
    // has happened.
    if (!pulled && fi.exists() && fi.isDir()) return false;
    // A folder that cannot be looked at (its medium not answering) is not
    // taken for gone; only a missing one is.
    if (!pulled && QFileInfo(fi.path()).exists() && !QFileInfo(fi.path()).isReadable()) return false;
    // Both a pulled medium and a missing folder end here, with the forced-end message.
    ui::MsgBox(program::kTitle + QStringLiteral("を強制終了します"), ui::vbOKOnly, ui::kTitle);
    return true;
}
