// The backup and restore window, driven as a user does.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/time.h>
#include <QLabel>
#include <QPushButton>

#include "platform/files.h"
#include "platform/settings_store.h"
#include "settings/backup_window.h"
#include "settings/folder_lists.h"
#include "common/mouse_label.h"
#include "common/progress_windows.h"
#include "store/save_changed.h"
#include "store/state.h"
#include "support/app_fixture.h"
#include "support/gui.h"

namespace {

// Each test starts with four files whose sizes the window reports: a 1234-byte settings file in
// the program folder and, in the data folder, a 2048-byte ZEMLO.ZMD, a 100-byte KUBUN.ZMD and a
// 10-byte PLAN.ZME. The removable medium is a temporary folder, and the program-ending step of a
// restore is replaced by a counter.
class BackupWindow : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        writeBytes(prgPath("ZEMLO2.SEW"), QByteArray(1234, 's'));
        writeBytes(dataPath("ZEMLO.ZMD"), QByteArray(2048, 'z'));
        writeBytes(dataPath("KUBUN.ZMD"), QByteArray(100, 'k'));
        writeBytes(dataPath("PLAN.ZME"), QByteArray(10, 'p'));
        // A completed restore sets RESTORE_ENDED and calls the end hook, so both start cleared and
        // the tests read one increment of programEnds as one program end.
        RESTORE_ENDED = false;
        RESTORE_END_PROGRAM = [this] { ++programEnds; };
        // The restore test expects this run flag to be emptied, so it starts set.
        reg::SaveSetting(REG_APP, "SCHOOL", "RUN_FLAG", "RUN");
        // Today is 15 June 2024: this year's folder is 36H.
        media = mediaDir.path();
        // The trailing slash lets the tests append file names directly, as in folder +
        // "ZEMLO.ZMD".
        folder = media + "/36H/ゼムロ/";
    }
    void TearDown() override {
        // The hook captures this, so it is cleared before the fixture goes away.
        RESTORE_END_PROGRAM = nullptr;
        RESTORE_ENDED = false;
        AppFixture::TearDown();
    }
    BACKUP_DATA* open() {
        BACKUP_DATA* w = platform::FormInstance<BACKUP_DATA>::get();
        w->Show();
        // Runs pending events so the sizes and folder filled in on showing are there before the
        // test reads them.
        gui::settle();
        return w;
    }
    QString bakDir() { return reg::GetSetting(REG_APP, "SCHOOL", "BAK_DIR"); }
    // Counts every call the copy loop makes to the hook and, on the nth, presses the progress
    // window's stop button if that window is up. The count belongs to the fixture and is never
    // reset, so a later run in the same test passes n without stopping.
    void stopAtYield(int n) {
        BACKUP_DATA::yieldHookForTests = [this, n] {
            if (++yields == n)
                if (WORK_DISP2* p = platform::FormInstance<WORK_DISP2>::peek()) gui::click(p->B_STOP);
        };
    }
    QTemporaryDir mediaDir;
    QString media, folder;
    int programEnds = 0, yields = 0;
};

TEST_F(BackupWindow, OpensWithTheSizesAndTheLastBackupFolder) {
    QDir().mkpath(media + "/BAK");
    reg::SaveSetting(REG_APP, "SCHOOL", "BAK_DIR", media + "/BAK");
    BACKUP_DATA* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("バックアップ"));
    EXPECT_EQ(w->Label->text(), QStringLiteral("転送先ドライブ"));
    EXPECT_FALSE(w->B_ROK->isVisible());
    // 2,048 is ZEMLO.ZMD alone; 1,344 is the other three files, 1234 + 100 + 10.
    EXPECT_EQ(w->Label3->text(), QStringLiteral("2,048"));
    EXPECT_EQ(w->Label6->text(), QStringLiteral("1,344"));
    EXPECT_EQ(w->Dir1->path(), media + "/BAK");
    EXPECT_NEAR(w->Top(), 1000, 15);
    gui::shot(w, "backup_window");
    gui::click(w, "ESC");

    // Without a settings file the data files still count and the stored folder still opens.
    QFile::remove(prgPath("ZEMLO2.SEW"));
    w = open();
    // With the 1234-byte settings file gone, 100 + 10 remain.
    EXPECT_EQ(w->Label6->text(), QStringLiteral("110"));
    EXPECT_EQ(w->Dir1->path(), media + "/BAK");
    gui::click(w, "ESC");

    // A stored folder whose medium is not there: the work folder.
    reg::SaveSetting(REG_APP, "SCHOOL", "BAK_DIR", media + "/gone");
    w = open();
    EXPECT_EQ(w->Dir1->path(), QDir::cleanPath(WORK_DIR));
    EXPECT_EQ(msg.boxCount(), 0);
}

TEST_F(BackupWindow, OnlyShiftAloneOnTheLabelShowsTheRestoreButton) {
    BACKUP_DATA* w = open();
    // Shift with Ctrl and a plain click are tried before the Shift-only press, so each earlier
    // check still sees the button hidden.
    gui::pressAt(w->Label, QPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(w->B_ROK->isVisible());
    gui::pressAt(w->Label, QPoint(3, 3), Qt::LeftButton);
    EXPECT_FALSE(w->B_ROK->isVisible());
    gui::pressAt(w->Label, QPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(w->B_ROK->isVisible());
    gui::shot(w, "backup_window_restore");
}

TEST_F(BackupWindow, BackupCopiesIntoThisYearsFolderAndRemembersTheChosenOne) {
    BACKUP_DATA* w = open();
    ASSERT_TRUE(w->Dir1->setPath(media));
    EXPECT_EQ(w->Label1->text(), media);
    // Cancelling the confirmation creates nothing, not even this year's folder on the medium.
    msg.expect("バックアップを始めます", ui::vbCancel);
    gui::click(w, "OK");
    EXPECT_FALSE(QDir(folder).exists());

    // Confirmed, the copy ends with an information box, closes the window, fills 36H/ゼムロ and
    // stores the chosen medium as the backup folder; the progress window is gone by then.
    msg.expect("バックアップを始めます", ui::vbOK).expect("ファイルのコピーが終わりました");
    gui::click(w, "OK");
    EXPECT_EQ(msg.lastBox().title, QStringLiteral("バックアップ"));
    EXPECT_EQ(msg.lastBox().style, ui::vbInformation);
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_EQ(readBytes(folder + "ZEMLO.ZMD"), QByteArray(2048, 'z'));
    EXPECT_TRUE(QFile::exists(folder + "ZEMLO2.SEW"));
    EXPECT_TRUE(QFile::exists(folder + "PLAN.ZME"));
    EXPECT_EQ(bakDir(), media);
    EXPECT_FALSE(platform::FormInstance<WORK_DISP2>::exists());
    EXPECT_TRUE(msg.done());
}

// The day's work is in the copy: a table whose write failed earlier is
// written before the files are copied.
TEST_F(BackupWindow, ATableWhoseSaveFailedIsWrittenBeforeTheCopy) {
    // A register begun in this run (the fixture's file was never read).
    QFile::remove(dataPath("ZEMLO.ZMD"));
    // ZEMLO.ZMD is gone, so this one row is all the table holds; making its write fail leaves the
    // table unsaved.
    LOADED.ZEMLO = true;
    ZEMLO_DATA[0].NAME_D = QStringLiteral("ビーカー");
    ZEMLO_COUNT = 1;
    files::failWritesForTests("ZEMLO.ZMD");
    msg.expect("備品リストファイルの保存に失敗しました");
    EXPECT_FALSE(store::saveChanged(store::ITEMS));  // a registration's write failed
    files::failWritesForTests(QString());            // the medium has room again

    BACKUP_DATA* w = open();
    ASSERT_TRUE(w->Dir1->setPath(media));
    // The backup writes the unsaved table before copying, so the copy holds the row and nothing is
    // left unsaved afterwards.
    msg.expect("バックアップを始めます").expect("ファイルのコピーが終わりました");
    gui::click(w, "OK");
    // The table is stored as Shift-JIS text lines, so it is read back that way.
    EXPECT_TRUE(readSjisLines(folder + "ZEMLO.ZMD").join('\n').contains(QStringLiteral("ビーカー")));
    EXPECT_EQ(TABLES_UNSAVED, 0u);
    EXPECT_TRUE(msg.done());
}

TEST_F(BackupWindow, StopKeepsTheCopiesMadeAndTheStoredFolder) {
    // A stored folder other than the medium, to show that a stopped backup leaves it as it was.
    reg::SaveSetting(REG_APP, "SCHOOL", "BAK_DIR", WORK_DIR);
    BACKUP_DATA* w = open();
    ASSERT_TRUE(w->Dir1->setPath(media));
    stopAtYield(3);  // after showing, before the data files, before the first one
    msg.expect("バックアップを始めます").expect("ファイルのコピーを中止しました");
    gui::click(w, "OK");
    // A stopped copy closes the window, unlike the failures in the next test.
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_TRUE(QFile::exists(folder + "ZEMLO2.SEW"));
    EXPECT_FALSE(QFile::exists(folder + "KUBUN.ZMD"));
    EXPECT_EQ(bakDir(), WORK_DIR);
    EXPECT_TRUE(msg.done());
}

TEST_F(BackupWindow, FailuresKeepTheWindowOpen) {
    BACKUP_DATA* w = open();
    ASSERT_TRUE(w->Dir1->setPath(media));
    // A full medium.
    files::failWritesForTests("ZEMLO.ZMD");
    msg.expect("バックアップを始めます").expect(QStringLiteral("ファイルのコピーに失敗しました\r（理由：ディスクの読み書きに失敗しました）"));
    gui::click(w, "OK");
    EXPECT_EQ(msg.lastBox().style, ui::vbExclamation);
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_FALSE(QFile::exists(folder + "ZEMLO.ZMD"));
    EXPECT_TRUE(bakDir().isEmpty());
    files::failWritesForTests(QString());

    // The medium pulled out during the copy.
    BACKUP_DATA::yieldHookForTests = [this] {
        if (++yields == 3) QDir(media).removeRecursively();
    };
    msg.expect("バックアップを始めます").expect("デバイスの準備が出来ていません");
    gui::click(w, "OK");
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_TRUE(bakDir().isEmpty());
    EXPECT_TRUE(msg.done());
}

TEST_F(BackupWindow, CompletedRestoreEndsTheProgramWithoutSaving) {
    BACKUP_DATA* w = open();
    ASSERT_TRUE(w->Dir1->setPath(media));
    msg.expect("バックアップを始めます").expect("ファイルのコピーが終わりました");
    gui::click(w, "OK");
    // This export file exists only in the backup and the data file now differs, so the restore
    // must bring both back from the medium.
    writeBytes(folder + "ZEMLO2.SIN", "saved export");
    writeBytes(dataPath("ZEMLO.ZMD"), "changed since");
    writeBytes(prgPath("ZEMLO2.SIN"), "current export");

    // The backup stored the medium, so the window opens on it.
    w = open();
    EXPECT_EQ(w->Dir1->path(), media);
    gui::pressAt(w->Label, QPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier);
    msg.expect("リストアを始めます").expect("ファイルのコピーが終わりました").expect("終了します");
    gui::click(w, "B_ROK");
    // The box before the closing notice is the completion message, and it carries the restore
    // title.
    EXPECT_EQ(msg.boxes()[msg.boxCount() - 2].title, QStringLiteral("リストア"));
    EXPECT_EQ(readBytes(dataPath("ZEMLO.ZMD")), QByteArray(2048, 'z'));
    EXPECT_EQ(readBytes(prgPath("ZEMLO2.SIN")), "saved export");
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_TRUE(RESTORE_ENDED);
    EXPECT_EQ(programEnds, 1);
    // A finished restore empties the run flag set in SetUp.
    EXPECT_EQ(reg::GetSetting(REG_APP, "SCHOOL", "RUN_FLAG"), QString());
    EXPECT_TRUE(msg.done());
}

TEST_F(BackupWindow, RestoreWithoutThisYearsFolderStaysOpen) {
    // Only last year's folder exists; the restore looks for this year's and refuses.
    QDir().mkpath(media + "/35H/ゼムロ");
    BACKUP_DATA* w = open();
    ASSERT_TRUE(w->Dir1->setPath(media));
    gui::pressAt(w->Label, QPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier);
    msg.expect("リストアを始めます").expect("コピー元のフォルダーが見つかりません");
    gui::click(w, "B_ROK");
    EXPECT_EQ(msg.lastBox().style, ui::vbOKOnly);
    EXPECT_EQ(msg.lastBox().title, QStringLiteral("リストア"));
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_FALSE(RESTORE_ENDED);
    EXPECT_TRUE(msg.done());
}

TEST_F(BackupWindow, AStoppedRestoreWarnsOfTheMixAndOffersToRunAgain) {
    writeBytes(folder + "ZEMLO2.SEW", "saved settings");
    writeBytes(folder + "KUBUN.ZMD", "saved master");
    writeBytes(folder + "ZEMLO.ZMD", "saved items");
    BACKUP_DATA* w = open();
    ASSERT_TRUE(w->Dir1->setPath(media));
    gui::pressAt(w->Label, QPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier);
    stopAtYield(3);  // after showing, before KUBUN.ZMD, before ZEMLO.ZMD
    // After the stop the user answers Yes to running again; the yield count is past 3 by then, so
    // the second run is not stopped and goes on to end the program.
    msg.expect("リストアを始めます")
        .expect("ファイルのコピーを中止しました")
        .expect("混在しています", ui::vbYes)
        .expect("ファイルのコピーが終わりました")
        .expect("終了します");
    gui::click(w, "B_ROK");
    // Box 2 is the mixed-data warning, asked as Yes/No with an exclamation.
    EXPECT_EQ(msg.boxes()[2].style, ui::vbYesNo + ui::vbExclamation);
    EXPECT_EQ(readBytes(dataPath("ZEMLO.ZMD")), "saved items");
    EXPECT_TRUE(RESTORE_ENDED);
    EXPECT_TRUE(msg.done());
}

TEST_F(BackupWindow, AFailedRestoreAnsweredNoStaysOpen) {
    writeBytes(folder + "KUBUN.ZMD", "saved master");
    writeBytes(folder + "ZEMLO.ZMD", "saved items");
    // Writes to ZEMLO.ZMD fail, so the restore copies KUBUN.ZMD and then fails; answering No keeps
    // the window open and leaves that mix in the data folder.
    files::failWritesForTests("ZEMLO.ZMD");
    BACKUP_DATA* w = open();
    ASSERT_TRUE(w->Dir1->setPath(media));
    gui::pressAt(w->Label, QPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier);
    msg.expect("リストアを始めます").expect("ファイルのコピーに失敗しました").expect("混在しています", ui::vbNo);
    gui::click(w, "B_ROK");
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_FALSE(RESTORE_ENDED);
    EXPECT_EQ(readBytes(dataPath("KUBUN.ZMD")), "saved master");
    EXPECT_EQ(readBytes(dataPath("ZEMLO.ZMD")), QByteArray(2048, 'z'));  // whole, not half-written
    EXPECT_TRUE(msg.done());
}

// A stick mounted without a Unicode character set: the folder ゼムロ cannot
// be made there. The backup goes to 36H/ZEMLO and says so; the restore finds
// it and says where it copied from.
TEST_F(BackupWindow, ABackupReachesAStickThatRefusesJapaneseNames) {
    // Names with non-ASCII characters are refused with EPERM, as such a stick does.
    files::refuseNonAsciiNamesForTests(EPERM);
    BACKUP_DATA* w = open();
    ASSERT_TRUE(w->Dir1->setPath(media));
    // The ASCII folder the backup falls back to.
    const QString ascii = media + "/36H/ZEMLO";
    msg.expect("バックアップを始めます")
        .expect(QStringLiteral("ファイルのコピーが終わりました\r\rこのドライブには「ゼムロ」という名前のフォルダを作れないため、"
                               "次のフォルダにコピーしました。\r") +
                ascii);
    gui::click(w, "OK");
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(msg.lastBox().style, ui::vbInformation);
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_EQ(readBytes(ascii + "/ZEMLO.ZMD"), QByteArray(2048, 'z'));
    // No ゼムロ folder is left behind on the medium.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(bakDir(), media);

    writeBytes(dataPath("ZEMLO.ZMD"), "changed since");
    // No folder is chosen here: the window opens on the stored medium and the restore finds the
    // ASCII folder there.
    w = open();
    gui::pressAt(w->Label, QPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier);
    msg.expect("リストアを始めます")
        .expect(QStringLiteral("ファイルのコピーが終わりました\r\r次のフォルダから戻しました。\r") + ascii)
        .expect("終了します");
    gui::click(w, "B_ROK");
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(readBytes(dataPath("ZEMLO.ZMD")), QByteArray(2048, 'z'));
    EXPECT_TRUE(RESTORE_ENDED);
}

// What cannot be made or copied is named with its own reason: a name the
// medium refuses is not a permission.
TEST_F(BackupWindow, AFailedCopyNamesTheFileAndItsReason) {
    // The folder falls back to ASCII, but this file's own name is still refused, so the backup
    // fails on it and names it.
    writeBytes(dataPath("計画.ZME"), "template");
    files::refuseNonAsciiNamesForTests(EPERM);
    BACKUP_DATA* w = open();
    ASSERT_TRUE(w->Dir1->setPath(media));
    msg.expect("バックアップを始めます")
        .expect(QStringLiteral("ファイルのコピーに失敗しました\r（理由：この名前はファイル名に使えません）\r"
                               "コピーできなかったファイル：計画.ZME"));
    gui::click(w, "OK");
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_TRUE(bakDir().isEmpty());
    // Refusal is turned off before the next case.
    files::refuseNonAsciiNamesForTests(0);

    // A file where the year's folder is to go.
    ASSERT_TRUE(QDir().mkpath(media + "/B"));
    // A plain file named 36H stands where the year's folder must be made.
    writeBytes(media + "/B/36H", "a file");
    ASSERT_TRUE(w->Dir1->setPath(media + "/B"));
    msg.expect("バックアップを始めます")
        .expect(QStringLiteral("ファイルのコピーに失敗しました\r（理由：同じ名前のファイルがあります）\r作れなかったフォルダ：") +
                media + "/B/36H");
    gui::click(w, "OK");
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(w->isUnloaded());
}

// Both folders on the stick: the restore takes the one written last and
// says which.
TEST_F(BackupWindow, ARestoreFromBothFoldersNamesTheOneItTook) {
    writeBytes(folder + "ZEMLO.ZMD", "older backup");
    writeBytes(media + "/36H/ZEMLO/ZEMLO.ZMD", "newer backup");
    // Writing into the ゼムロ folder updated its time, so it is set back to a fixed older time after
    // the writes; the ZEMLO folder is then the newer one.
    const timeval older[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(folder).constData(), older), 0);
    BACKUP_DATA* w = open();
    ASSERT_TRUE(w->Dir1->setPath(media));
    gui::pressAt(w->Label, QPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier);
    msg.expect("リストアを始めます")
        .expect(QStringLiteral("ファイルのコピーが終わりました\r\r「ゼムロ」と「ZEMLO」の両方のフォルダがあったため、"
                               "あとからバックアップした次のフォルダから戻しました。\r") +
                media + "/36H/ZEMLO")
        .expect("終了します");
    gui::click(w, "B_ROK");
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(readBytes(dataPath("ZEMLO.ZMD")), "newer backup");
}

}  // namespace
