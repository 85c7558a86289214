/*
 * Runs the backup window. The user picks a drive and folder, sees the sizes a backup would copy,
 * and starts a backup, or a restore once a Shift mouse-down on Label reveals its button. Each run
 * resets WORK_STOP and shows the progress window. It then hands the copy to backup::BACKUP_COPY or
 * RESTORE_COPY with a yieldStop callback, closes the progress window and reports by the Result's
 * end. A completed backup stores the chosen folder as BAK_DIR, which Form_Load opens again later.
 * A completed restore calls RESTORE_END instead of carrying on with the old tables.
 */
#include "settings/backup_window.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "platform/files.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/seams.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "settings/backup_copy.h"
#include "settings/folder_lists.h"
#include "common/mouse_label.h"
#include "common/progress_windows.h"
#include "store/save_changed.h"
#include "store/state.h"

namespace {

using platform::twipsToPx;
using ctl::place;

const QString kTitleBackup = QStringLiteral("バックアップ");
const QString kTitleRestore = QStringLiteral("リストア");
const QString kMsgDone = QStringLiteral("ファイルのコピーが終わりました");
const QString kMsgStopped = QStringLiteral("ファイルのコピーを中止しました");
const QString kMsgNotReady = QStringLiteral("デバイスの準備が出来ていません");
const QString kMsgFailed = QStringLiteral("ファイルのコピーに失敗しました");

// DoEvents lets the unload be processed before the result message box that follows every call.
void closeProgress() {
    platform::FormInstance<WORK_DISP2>::unload();
    ui::DoEvents();
}

// Backup folders carry a trailing slash that cleanPath drops: ".../36H/ゼムロ/" is shown as
// ".../36H/ゼムロ", with native separators.
QString shownFolder(const QString& folder) {
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

// A failed copy says why, and which file or folder it could not make.
QString copyFailedText(const backup::Result& r) {
    // A folder that went away shows only the not-ready message, naming no file or folder.
    if (r.notReady) return kMsgNotReady;
    QString text = files::withReason(kMsgFailed);
    if (!r.failedFile.isEmpty()) text += QStringLiteral("\rコピーできなかったファイル：") + r.failedFile;
    if (!r.failedFolder.isEmpty()) text += QStringLiteral("\r作れなかったフォルダ：") + shownFolder(r.failedFolder);
    return text;
}

// The bool exists only so the registration runs at start-up; each seam reset drops a test's yield
// hook.
[[maybe_unused]] const bool backupSeamReset = seams::onReset([] { BACKUP_DATA::yieldHookForTests = nullptr; });

}  // namespace

// Clears RUN_FLAG and sets RESTORE_ENDED before RESTORE_END_PROGRAM runs, which is only called
// when set.
void RESTORE_END() {
    reg::SaveSetting(REG_APP, QStringLiteral("SCHOOL"), QStringLiteral("RUN_FLAG"), QString());
    RESTORE_ENDED = true;
    if (RESTORE_END_PROGRAM) RESTORE_END_PROGRAM();
}

BACKUP_DATA::BACKUP_DATA() : Form(QStringLiteral("BACKUP_DATA")) {
    setCaption(kTitleBackup);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label = ctl::label<MouseLabel>(this, QStringLiteral("送り先ドライブ"), 240, 200, 2400, 260, QStringLiteral("Label"));
    Drive1 = place(new DriveListBox(this), 240, 480, 5200, 330);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = place(new FolderListBox(this), 240, 900, 5200, 2200);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Label1 = ctl::label(this, QString(), 240, 3180, 5200, 260, "Label1");
    Label2 = ctl::label(this, QStringLiteral("備品データ"), 240, 3560, 1700, 260, "Label2");
    Label3 = ctl::label(this, QString(), 2000, 3560, 1900, 260, "Label3");
    Label4 = ctl::label(this, QStringLiteral("バイト"), 4000, 3560, 900, 260, "Label4");
    Label5 = ctl::label(this, QStringLiteral("その他のデータ"), 240, 3880, 1700, 260, "Label5");
    Label6 = ctl::label(this, QString(), 2000, 3880, 1900, 260, "Label6");
    Label7 = ctl::label(this, QStringLiteral("バイト"), 4000, 3880, 900, 260, "Label7");
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    OK = ctl::button(this, "OK", QStringLiteral("開始"), 240, 4350, 1500, 450);
    B_ROK = ctl::button(this, "B_ROK", QStringLiteral("リストア"), 2090, 4350, 1500, 450);
    ESC = ctl::button(this, "ESC", QStringLiteral("閉じる"), 3940, 4350, 1500, 450);
    setFixedSize(twipsToPx(5680), twipsToPx(5000));

    connect(Drive1, &DriveListBox::driveChanged, this, [this](const QString& m) { Drive1_Change(m); });
    connect(Dir1, &FolderListBox::pathChanged, this, [this](const QString& p) { Dir1_Change(p); });
    connect(Label, &MouseLabel::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { Label_MouseDown(b, m); });
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(B_ROK, &QPushButton::clicked, this, [this] { B_ROK_Click(); });
    connect(ESC, &QPushButton::clicked, this, [this] { ESC_Click(); });
}

void BACKUP_DATA::openWorkFolder() {
    // Without the blocker, setDriveOf would fire driveChanged and Drive1_Change would set Dir1 to
    // the drive's mount point instead of the work folder. Dir1 is not blocked, so Label1 still
    // follows through Dir1_Change.
    QSignalBlocker block(Drive1);
    Drive1->setDriveOf(WORK_DIR);
    Dir1->setPath(WORK_DIR);
}

void BACKUP_DATA::Form_Load() {
    // Horizontally centred on the main window, 1000 twips from its top.
    const QWidget* frame = platform::Form::mainFrame();
    const int mainWidth = frame ? platform::pxToTwips(frame->width()) : platform::screenWidthTwips();
    // Example: a main window 12000 twips wide and this window 5680 give a left of 3160; a narrower
    // main window clamps it to 0.
    setLeft(qMax(0, (mainWidth - Width()) / 2));
    setTop(1000);
    // The restore button stays hidden on each load until Label_MouseDown shows it.
    B_ROK->setVisible(false);
    BACKUP_SIZE_SHOW();
    Label->setText(QStringLiteral("転送先ドライブ"));
    setCaption(kTitleBackup);
    const QString bak = reg::GetSetting(REG_APP, QStringLiteral("SCHOOL"), QStringLiteral("BAK_DIR"));
    if (!bak.isEmpty()) {
        QSignalBlocker block(Drive1);
        Drive1->setDriveOf(bak);
        // setPath gives false when the stored folder's medium is not there, and the load falls
        // through to the work folder.
        if (Dir1->setPath(bak)) return;
    }
    // No stored folder, or its medium is not there: the work folder.
    openWorkFolder();
}

void BACKUP_DATA::BACKUP_SIZE_SHOW() {
    const backup::Sizes s = backup::BACKUP_SIZES(WORK_DIR, DATA_DIR);
    Label3->setText(backup::FORMAT_BYTES(s.item));
    Label6->setText(backup::FORMAT_BYTES(s.other));
}

void BACKUP_DATA::Drive1_Change(const QString& mountPoint) {
    if (!Dir1->setPath(mountPoint)) {
        ui::MsgBox(kMsgNotReady, ui::vbExclamation, kTitleBackup);
        openWorkFolder();
    }
    Label1->setText(Dir1->path());
}

void BACKUP_DATA::Dir1_Change(const QString& path) { Label1->setText(path); }

void BACKUP_DATA::Label_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers shift) {
    // Only Shift as shiftState reports it shows the restore button; a plain click does nothing.
    if (shiftState(shift) == Qt::ShiftModifier) B_ROK->setVisible(true);
}

void BACKUP_DATA::OK_Click() {
    ESC->setFocus();
    if (ui::MsgBox(QStringLiteral("バックアップを始めます"), ui::vbOKCancel, kTitleBackup) == ui::vbOK) BACKUP_RUN();
}

void BACKUP_DATA::B_ROK_Click() {
    if (ui::MsgBox(QStringLiteral("リストアを始めます"), ui::vbOKCancel, kTitleRestore) == ui::vbOK) RESTORE_RUN();
}

void BACKUP_DATA::ESC_Click() { Unload(); }

// The copy loops call this before each file. The test hook runs after DoEvents so that a test can
// set WORK_STOP there.
bool BACKUP_DATA::yieldStop() {
    ui::DoEvents();
    if (yieldHookForTests) yieldHookForTests();
    return WORK_STOP == 1;
}

void BACKUP_DATA::BACKUP_RUN() {
    setCursor(Qt::WaitCursor);
    // A table whose save failed is written first, so the copy holds the work
    // done so far (a failure has shown its message; the files copy as they are).
    store::saveChanged(0);
    // Reset before the run, so that a stop left from an earlier run does not end this one at its
    // first file.
    WORK_STOP = 0;
    platform::FormInstance<WORK_DISP2>::get()->Show();
    const QString chosen = Dir1->path();
    const backup::Result r =
        backup::BACKUP_COPY(chosen, WORK_DIR, DATA_DIR, clk::today(), [this] { return yieldStop(); });
    closeProgress();
    unsetCursor();
    switch (r.end) {
        case backup::End::Completed:
            ui::MsgBox(r.asciiFolder ? kMsgDone + QStringLiteral("\r\rこのドライブには「") + backup::ZEMLO_FOLDER +
                                           QStringLiteral("」という名前のフォルダを作れないため、次のフォルダにコピーしました。\r") +
                                           shownFolder(r.folder)
                                     : kMsgDone,
                       ui::vbInformation, kTitleBackup);
            // The chosen folder is stored, not r.folder, so BACKUP_FOLDER works out the year
            // folder again from it next time.
            reg::SaveSetting(REG_APP, QStringLiteral("SCHOOL"), QStringLiteral("BAK_DIR"), chosen);
            Unload();
            break;
        case backup::End::Stopped:
            ui::MsgBox(kMsgStopped, ui::vbInformation, kTitleBackup);
            Unload();
            break;
        // Failed lands here. The window stays open so that another folder can be picked and the
        // backup started again.
        default:
            ui::MsgBox(copyFailedText(r), ui::vbExclamation, kTitleBackup);
            break;
    }
}

void BACKUP_DATA::RESTORE_RUN() {
    setCursor(Qt::WaitCursor);
    const QString chosen = Dir1->path();
    // Checked before the progress window opens, so a missing source shows its message without a
    // progress window flashing up.
    if (backup::RESTORE_FOLDER(chosen, clk::today()).isEmpty()) {
        ui::MsgBox(QStringLiteral("コピー元のフォルダーが見つかりません"), ui::vbOKOnly, kTitleRestore);
        unsetCursor();
        return;
    }
    WORK_STOP = 0;
    platform::FormInstance<WORK_DISP2>::get()->Show();
    const backup::Result r =
        backup::RESTORE_COPY(chosen, WORK_DIR, DATA_DIR, clk::today(), [this] { return yieldStop(); });
    closeProgress();
    unsetCursor();
    switch (r.end) {
        case backup::End::Completed: {
            // The folder is named where it is not the usual one, or where
            // the other was there too.
            QString done = kMsgDone;
            if (r.bothFolders)
                done += QStringLiteral("\r\r「") + backup::ZEMLO_FOLDER + QStringLiteral("」と「") + backup::ZEMLO_FOLDER_ASCII +
                        QStringLiteral("」の両方のフォルダがあったため、あとからバックアップした次のフォルダから戻しました。\r") +
                        shownFolder(r.folder);
            else if (r.asciiFolder)
                done += QStringLiteral("\r\r次のフォルダから戻しました。\r") + shownFolder(r.folder);
            ui::MsgBox(done, ui::vbInformation, kTitleRestore);
            // The tables in memory are older than the restored files: end now,
            // saving nothing, so that the next start reads what was restored.
            ui::MsgBox(QStringLiteral("リストアしたデータを使うため、ゼムロ２を終了します") + QStringLiteral("\r\n") +
                           QStringLiteral("もう一度起動してください"),
                       ui::vbInformation, kTitleRestore);
            // The window is unloaded before RESTORE_END runs.
            Unload();
            RESTORE_END();
            return;
        }
        case backup::End::NoSource:
            ui::MsgBox(QStringLiteral("コピー元のフォルダーが見つかりません"), ui::vbOKOnly, kTitleRestore);
            // Nothing was copied, so there is no mixed data folder to ask about, and the window
            // stays open.
            return;
        case backup::End::Stopped:
            ui::MsgBox(kMsgStopped, ui::vbInformation, kTitleRestore);
            break;
        case backup::End::Failed:
            ui::MsgBox(copyFailedText(r), ui::vbExclamation, kTitleRestore);
            break;
    }
    // Part of the files came back: the data folder holds old and restored files side by side.
    if (r.copied > 0 &&
        ui::MsgBox(QStringLiteral("データフォルダーには、リストア前のファイルとリストアしたファイルが混在しています") +
                       QStringLiteral("\r\n") + QStringLiteral("もう一度リストアしますか？"),
                   ui::vbYesNo + ui::vbExclamation, kTitleRestore) == ui::vbYes) {
        // Restores again from the same chosen folder, starting from the first file; this call
        // handles its own outcome, hence the return.
        RESTORE_RUN();
        return;
    }
    // A stopped restore closes the window; a failed one keeps it open so that another folder can
    // be chosen.
    if (r.end == backup::End::Stopped) Unload();
}
