#include "shell/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "platform/files.h"
#include "platform/settings_store.h"
#include "settings/password.h"
#include "common/start_guard.h"
#include "shell_fixture.h"
#include "start_fixture.h"
#include "shell_windows.h"
#include "store/category_file.h"
#include "store/items_file.h"
#include "store/name_lists.h"
#include "store/settings_file.h"
#include "store/state.h"
#include "support/gui.h"

using platform::FormInstance;

namespace {
QString get(const QString& app, const QString& sec, const QString& key) { return reg::GetSetting(app, sec, key); }
}  // namespace

class MainWindow : public StartFixture {
protected:
    void SetUp() override {
        StartFixture::SetUp();
        FakeA::counts = {};
        FakeA::modalResetsKind = false;
        FORM_WINDOW_SET_FOR_TESTS(5, CHILD_WINDOW<FakeA>());
        FORM_WINDOW_SET_FOR_TESTS(3, CHILD_WINDOW<FakeB>());
    }
    bool visibleMenu(QMenu* m) const { return m->menuAction()->isVisible(); }
};

TEST_F(MainWindow, StartUpReadsSettingsLoadsAndLinksDataAndReopensTheLastWindow) {
    writeRegister(6);
    reg::SaveSetting("ZEMLO2", "FORM", "LAST", "5");
    ASSERT_TRUE(start());
    EXPECT_EQ(msg.boxCount(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ゼムロ２(") + drives::driveName(prgDir_.path()) + QStringLiteral(")"));
    EXPECT_EQ(SCHOOL_NAME, QStringLiteral("ヌミカ市立北小学校"));
    EXPECT_EQ(CITY_MODE, 0);
    EXPECT_EQ(KUBUN_NAMES[0], QStringLiteral("管理"));
    EXPECT_EQ(KEIHI_NAMES[0], QStringLiteral("教材"));
    EXPECT_EQ(w->MENU_TOTAL_P->text(), QStringLiteral("教科別集計(&K)"));
    EXPECT_EQ(KUBUN_COUNT, 2);
    ASSERT_EQ(ZEMLO_COUNT, 6);
    EXPECT_TRUE(LOADED.ZEMLO);
    EXPECT_EQ(ZEMLO_DATA[1].KUBUN_IDX, 2);  // linked: "教材" is the second category
    EXPECT_EQ(KUBUN_DATA[0].IN_CNT + KUBUN_DATA[1].IN_CNT, 6);  // the master counted
    EXPECT_EQ(FORM_KIND, 5);
    EXPECT_TRUE(FormInstance<FakeA>::exists());
    EXPECT_EQ(w->Label1->text(), QStringLiteral("備品区分"));
    EXPECT_TRUE(w->dataShown());
    EXPECT_FALSE(w->B_LIST->isHidden());
    EXPECT_TRUE(w->MENU_L_SET->isEnabled());
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(get("ZEMLO2", "SCHOOL", "RUN_FLAG"), QStringLiteral("RUN"));
    EXPECT_EQ(get("ZEMLO2", "TIME", "LAST"), QStringLiteral("2024/06/15"));
    gui::shot(w, QStringLiteral("main_window_loaded"));

    // The orderly end.
    w->close();
    EXPECT_TRUE(w->ended());
    EXPECT_EQ(FakeA::counts.unloads, 1);
    EXPECT_EQ(get("ZEMLO2", "FORM", "LAST"), QStringLiteral("5"));
    EXPECT_TRUE(get("ZEMLO2", "SCHOOL", "RUN_FLAG").isEmpty());
    EXPECT_EQ(get("ZEMLO2", "Version", "Major"), QStringLiteral("230"));
    EXPECT_EQ(get("ZEMLO2", "SCHOOL", "DIR_ME"), prgDir_.path());
    ASSERT_TRUE(QFile::exists(prgPath("ZEMLO2.SIN")));
    EXPECT_TRUE(readSjisLines(prgPath("ZEMLO2.SIN")).join('\n').contains(QStringLiteral("\"FORM\",\"LAST\",\"5\"")));
    EXPECT_EQ(ended_, 0);  // the orderly end does not take the short way
}

TEST_F(MainWindow, MissingSettingsLeaveAnEmptyUsableWindow) {
    reg::SaveSetting("ZEMLO2", "FORM", "LAST", "three");  // unreadable: none
    msg.expect("環境設定ファイルが有りません");
    ASSERT_TRUE(start());
    EXPECT_EQ(FORM_KIND, 0);
    EXPECT_FALSE(w->dataShown());
    EXPECT_TRUE(w->B_LIST->isHidden());
    EXPECT_FALSE(w->MENU_L_SET->isEnabled());
    for (QAction* a : {w->MENU_SET, w->MENU_PASS, w->MENU_VER, w->MENU_TOTAL_A, w->BAK_UP}) EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(visibleMenu(w->MENU1) && visibleMenu(w->MENU2) && visibleMenu(w->MENU_TOTAL) && visibleMenu(w->MENU_H));
    EXPECT_EQ(ZEMLO_COUNT, 0);
    gui::shot(w, QStringLiteral("main_window_empty"));
    w->close();
    EXPECT_EQ(get("ZEMLO2", "FORM", "LAST"), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(dataPath("ZEMLO.ZMD")));
}

TEST_F(MainWindow, RefusedStartShowsNoWindowAndSavesNothing) {
    reg::SaveSetting("ZEMLO2", "SCHOOL", "RUN_FLAG", "RUN");
    msg.expect("複数実行しないでください", ui::vbYes);
    w = new MAIN_F();
    EXPECT_FALSE(w->MDIForm_Load());
    EXPECT_FALSE(QFile::exists(prgPath("ZEMLO2.SIN")));
    EXPECT_EQ(get("ZEMLO2", "SCHOOL", "RUN_FLAG"), QStringLiteral("RUN"));
}

TEST_F(MainWindow, PasswordPromptComesBeforeTheDataAndItsCancelEndsWithTheExport) {
    PASS_CODE = PASS_STORE_FORM(QStringLiteral("himitsu8"));
    writeRegister(2);
    gui::whenShown<PASS_IN>([this](PASS_IN* p) {
        EXPECT_EQ(ZEMLO_COUNT, 0);  // nothing loaded yet
        msg.expect("ゼムロ２を終了します。", ui::vbYes);
        gui::click(p->ESC);
    });
    ASSERT_TRUE(start());
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(ZEMLO_COUNT, 0);
    EXPECT_TRUE(QFile::exists(prgPath("ZEMLO2.SIN")));
    EXPECT_TRUE(get("ZEMLO2", "SCHOOL", "RUN_FLAG").isEmpty());
    EXPECT_FALSE(w->dataShown());
}

TEST_F(MainWindow, CorrectPasswordGoesOnToTheData) {
    PASS_CODE = PASS_STORE_FORM(QStringLiteral("himitsu8"));
    writeRegister(2);
    gui::whenShown<PASS_IN>([](PASS_IN* p) {
        gui::type(p->PASS, QStringLiteral("himitsu8"));
        gui::click(p->OK);
    });
    ASSERT_TRUE(start());
    EXPECT_EQ(ended_, 0);
    EXPECT_EQ(ZEMLO_COUNT, 2);
    EXPECT_TRUE(w->dataShown());
}

TEST_F(MainWindow, EnvironmentSettingsCloseTheOpenWindowAndReloadWithNothingOpen) {
    writeRegister(4);
    reg::SaveSetting("ZEMLO2", "FORM", "LAST", "3");
    ASSERT_TRUE(start());
    ASSERT_TRUE(FormInstance<FakeB>::exists());
    int shown = 0;
    MENU_DIALOG_SET_FOR_TESTS(MENU_DIALOG::USER_SET, [&] {
        ++shown;
        EXPECT_FALSE(FormInstance<FakeB>::exists());  // closed (and saved) first
        KEIHI_NAMES.fill(QString());
        ASSERT_EQ(ENV_SAVE(), 1);  // settings saved with every expense type empty
    });
    w->MENU_SET->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(FORM_KIND, 0);
    EXPECT_EQ(ZEMLO_COUNT, 4);
    EXPECT_TRUE(w->dataShown());
    EXPECT_EQ(KEIHI_NAMES[4], QStringLiteral("その他"));
}

TEST_F(MainWindow, ButtonsAndMenusGoThroughTheSwitchAndCtrlRightOnItemButtonAsksForRenumbering) {
    writeRegister(1);
    ASSERT_TRUE(start());
    gui::click(w->B_KUBUN);
    EXPECT_EQ(FORM_KIND, 5);
    w->MENU_ALL->trigger();
    EXPECT_EQ(FORM_KIND, 3);
    FORM_WINDOW_SET_FOR_TESTS(9, CHILD_WINDOW<FakeA>());
    gui::pressAt(w->B_ALL, QPoint(3, 3), Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(FORM_KIND, 3);
    gui::pressAt(w->B_ALL, QPoint(3, 3), Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(FORM_KIND, 9);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("備品番号再設定"));
    // Nothing is disposed of: the disposed list says so and opens nothing,
    // keeping its kind and title line for the next start.
    msg.expect("廃棄備品は、有りません");
    w->MENU_OUT->trigger();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(FORM_KIND, 6);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("廃棄備品リスト"));
}

TEST_F(MainWindow, ItemFileThatCouldNotBeSavedIsOfferedAgainAtTheEnd) {
    writeRegister(3);
    ASSERT_TRUE(start());
    ZEMLO_DATA[0].MSG = QStringLiteral("変更");
    ZEMLO_CHANGED = 1;  // a window could not write its change
    files::failWritesForTests(QStringLiteral("ZEMLO.ZMD"));
    msg.expect("備品データ（ZEMLO.ZMD）が保存されていません。", ui::vbYes);
    msg.expect("備品リストファイルの保存に失敗しました");
    msg.expect("備品データ（ZEMLO.ZMD）が保存されていません。", ui::vbNo);
    // (The seam refuses the file's name in the rescue folder too: the clerk
    // is told that it could be saved nowhere.)
    msg.expect("備品データ（ZEMLO.ZMD）（2024/06/15 10:00）：どこにも保存できませんでした");
    w->close();
    EXPECT_TRUE(w->ended());
    EXPECT_TRUE(msg.done());

    EXPECT_FALSE(readSjisLines(dataPath("ZEMLO.ZMD")).join('\n').contains(QStringLiteral("変更")));
}

TEST_F(MainWindow, RetryAtTheEndWritesTheItemFileOnceTheMediumIsBack) {
    writeRegister(3);
    ASSERT_TRUE(start());
    ZEMLO_DATA[0].MSG = QStringLiteral("変更");
    ZEMLO_CHANGED = 1;  // the window's own save failed earlier; the medium is back now
    msg.expect("備品データ（ZEMLO.ZMD）が保存されていません。", ui::vbYes);
    w->close();
    EXPECT_TRUE(w->ended());
    EXPECT_EQ(ZEMLO_CHANGED, 0);
    EXPECT_TRUE(readSjisLines(dataPath("ZEMLO.ZMD")).join('\n').contains(QStringLiteral("変更")));
}

TEST_F(MainWindow, NameListsThatCouldNotBeSavedAreOfferedAgainAtTheEnd) {
    writeRegister(1);
    ASSERT_TRUE(start());
    SHOP_LIST[0] = QStringLiteral("山田商店");
    SHOP_COUNT = 1;
    files::failWritesForTests(QStringLiteral("ETC.ZMD"));
    msg.expect("その他の設定ファイルの保存に失敗しました");
    ASSERT_EQ(ETC_SAVE(), -1);  // a window's save of the name lists failed
    msg.expect("項目データ（ETC.ZMD）が保存されていません。", ui::vbYes,
               [] { files::failWritesForTests(QString()); });  // the medium is back
    w->close();
    EXPECT_TRUE(w->ended());
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(readSjisLines(dataPath("ETC.ZMD")), QStringList{QStringLiteral("\"山田商店\",\"\",\"\"")});
}

// A run killed in the middle of a save left the writer's temporary file
// (as large as the register) beside the data file: the next start removes
// it, and nothing else.
TEST_F(MainWindow, StartRemovesTheTemporaryFilesOfAKilledSave) {
    writeRegister(2);
    const QString stale = dataPath(QStringLiteral("ZEMLO.ZMD") + files::kTempMark + QStringLiteral("Ab12Cd"));
    const QString staleSettings = prgPath(QStringLiteral("ZEMLO2.SEW") + files::kTempMark + QStringLiteral("x9Y8z7"));
    writeBytes(stale, readBytes(dataPath("ZEMLO.ZMD")));
    writeBytes(staleSettings, "s");
    writeBytes(dataPath("ZEMLO.ZMD.backup"), "kept");
    ASSERT_TRUE(start());
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_FALSE(QFile::exists(staleSettings));
    EXPECT_TRUE(QFile::exists(dataPath("ZEMLO.ZMD.backup")));
    EXPECT_EQ(ZEMLO_COUNT, 2);
}

TEST_F(MainWindow, HelpOpensAnInstalledFileOrSaysThereIsNone) {
    writeRegister(1);
    ASSERT_TRUE(start());
    QUrl opened;
    help::setOpenerForTests([&](const QUrl& u) {
        opened = u;
        return true;
    });
    msg.expect("ヘルプファイル（zemlo2.hlp）はインストールされていません");
    w->MENU_HELP->trigger();
    writeBytes(prgPath("ZEMLO2.html"), "<html></html>");
    w->MENU_HELP->trigger();
    // The topic finder is the help file as a whole.
    EXPECT_EQ(opened, QUrl::fromLocalFile(prgPath("ZEMLO2.html")));
}

TEST_F(MainWindow, PortableTimerEndsAtOnceWhenTheMediumIsPulled) {
    drives::setRemovableForTests(true);
    setCommandLine(QStringLiteral("/D"));
    DATA_DIR = PRG_DIR;  // a portable copy keeps its data beside the program
    writeRegister(1);
    ASSERT_TRUE(start());
    EXPECT_EQ(REG_APP, QStringLiteral("R-ZEMLO2"));
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(DATA_DIR, PRG_DIR);
    EXPECT_EQ(ZEMLO_COUNT, 1);
    w->MAIN_F_Timer1_Timer();
    EXPECT_EQ(ended_, 0);
    PRG_DIR = prgDir_.path() + QStringLiteral("/gone");
    msg.expect("ゼムロ２を強制終了します");
    w->MAIN_F_Timer1_Timer();
    EXPECT_EQ(ended_, 1);
    EXPECT_FALSE(w->Timer1->isActive());
}

// The start's own save (the items placed in order at the start) meets a copy
// landing in the middle of it: the copy is kept beside and the clerk told at
// once. The start's list of kept files does not call that copy 前回's.
class StartsOwnCopies : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        writeRegister(3);
        // Items past the sorted part: the start sorts them in and saves.
        QStringList lines = readSjisLines(dataPath("ZEMLO.ZMD"));
        lines[0].replace(0, 1, QStringLiteral("1"));
        writeSjisLines(dataPath("ZEMLO.ZMD"), lines);
        copy_ = readBytes(dataPath("ZEMLO.ZMD")) + "\r\n";
        files::setMomentHookForTests([this](files::Moment m, const QString& target) {
            if (landed_ || m != files::Moment::AfterCheck || QFileInfo(target).fileName() != QStringLiteral("ZEMLO.ZMD"))
                return;
            landed_ = true;
            writeBytes(dataPath("copy.tmp"), copy_);
            ASSERT_TRUE(QFile::remove(target) && QFile::rename(dataPath("copy.tmp"), target));
        });
    }
    QString keptLine() const {
        return QStringLiteral("ZEMLO.ZMD → ZEMLO_外部変更_20240615-100000.ZMD（") + QDir::toNativeSeparators(DATA_DIR) +
               QStringLiteral("）");
    }
    QByteArray copy_;
    bool landed_ = false;
};

TEST_F(StartsOwnCopies, AreToldAsThisStartsCopies) {
    msg.expect(QStringLiteral("備品データ（ZEMLO.ZMD）は、保存と同時に"));
    msg.expect(QStringLiteral("今回の起動時に、次のファイルは、このプログラムが読み込んだ後にほかのプログラムやファイルのコピーで"
                              "変更されていたため、右側の名前のファイルを残しました。\r"
                              "「本プログラム」（OWN）の付いたファイルはこのプログラムで行った変更を、") +
               QStringLiteral("「外部変更」（OUTSIDE）の付いたファイルはフォルダにあったファイルを保存したものです。\r\r") + keptLine());
    ASSERT_TRUE(start());
    EXPECT_TRUE(landed_);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(readBytes(dataPath("ZEMLO_外部変更_20240615-100000.ZMD")), copy_);
    // Off a stick, the list stays in the settings store: no export is written before the end.
    EXPECT_FALSE(QFile::exists(prgPath("ZEMLO2.SIN")));
}

TEST_F(StartsOwnCopies, BesideThoseOfTheRunBeforeAreToldApart) {
    const QString earlier = QStringLiteral("ETC.ZMD → ETC_本プログラム_20240614-170000.ZMD（／前の）");
    reg::SaveSetting("ZEMLO2", "FORM", "KEPT", earlier);
    msg.expect(QStringLiteral("備品データ（ZEMLO.ZMD）は、保存と同時に"));
    msg.expect(QStringLiteral("次のファイルは、このプログラムが読み込んだ後にほかのプログラムやファイルのコピーで"
                              "変更されていたため、右側の名前のファイルを残しました。\r"
                              "「本プログラム」（OWN）の付いたファイルはこのプログラムで行った変更を、") +
               QStringLiteral("「外部変更」（OUTSIDE）の付いたファイルはフォルダにあったファイルを保存したものです。\r\r"
                              "前回：\r") +
               earlier + QStringLiteral("\r\r今回の起動時：\r") + keptLine());
    ASSERT_TRUE(start());
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(msg.lastBox().text.startsWith(QStringLiteral("前回、")));
    EXPECT_FALSE(msg.lastBox().text.startsWith(QStringLiteral("今回")));
}

// A table the end could save nowhere (no save reached a folder, so the
// rescue folder holds nothing of it either): the next start names it with
// the reason its last save failed.
TEST_F(MainWindow, ATableSavedNowhereIsNamedWithTheReason) {
    writeRegister(3);
    ASSERT_TRUE(start());
    ZEMLO_DATA[0].MSG = QStringLiteral("変更");
    ZEMLO_CHANGED = 1;
    const QString data = DATA_DIR;
    DATA_DIR.clear();  // no data folder for the save to reach
    w->END_UNATTENDED();
    for (int i = 0; i < 500 && !w->ended(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(w->ended());
    DATA_DIR = data;
    msg.expect(QStringLiteral("保存できなかったデータがあります。\r\r備品データ（ZEMLO.ZMD）"
                              "：どこにも保存できませんでした（理由：フォルダがありません）"));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
}
