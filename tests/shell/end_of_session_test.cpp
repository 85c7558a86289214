// A logout, a shutdown or a terminal's Ctrl+C ends the program as 終了
// does: the real signal reaches the event loop, the windows that are open
// are closed as their close boxes would, a question that is up or comes is
// answered so that nothing is lost, files changed outside keep both
// versions, and the next start says what was done.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QDir>
#include <QMessageBox>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <set>

#include "category/category_change.h"
#include "platform/end_signals.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/printer.h"
#include "platform/pane.h"
#include "platform/qt_backend.h"
#include "platform/settings_store.h"
#include "printing/list_print_dialog.h"
#include "register/item_list.h"
#include "shell/start_fixture.h"
#include "shell/unattended_answers.h"
#include "store/rescue.h"
#include "store/save_changed.h"
#include "totals/subsidy_report.h"

using platform::FormInstance;

namespace {

class EndOfSession : public StartFixture {
protected:
    void TearDown() override {
        endsignals::uninstall();
        StartFixture::TearDown();
    }
    // Started as main() starts it, with the signals caught as main() does.
    bool startCatching() {
        if (!start()) return false;
        endsignals::install([this](int) { w->END_UNATTENDED(); });
        return true;
    }
    // The event loop runs until the program has ended.
    void waitForTheEnd() {
        for (int i = 0; i < 1000 && !w->ended() && !PROGRAM_ENDED(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
    }
    // A third master entry no item uses (虫めがね, the master's third row)
    // and one plan, beside the register of writeRegister.
    void addUnusedEntryAndAPlan() {
        QFile::remove(store::dataPath(QStringLiteral("KUBUN.ZMD")));
        for (int i = 0; i < 3; ++i) {
            KUBUN_REC& k = KUBUN_DATA[i];
            k.KUBUN = QStringLiteral("教材");
            k.NO_KY = 1;
            k.KYOUKA = QStringLiteral("理科");
            k.NO_BU = QStringLiteral("A%1").arg(i + 1);
            k.BUNRUI = QStringList{QStringLiteral("計測"), QStringLiteral("観察"), QStringLiteral("拡大")}[i];
            k.NAME_NO = 1;
            k.NAME_D = QStringList{QStringLiteral("上皿てんびん"), QStringLiteral("顕微鏡"), QStringLiteral("虫めがね")}[i];
        }
        KUBUN_COUNT = 3;
        LOADED.KUBUN = true;
        ASSERT_EQ(KUBUN_SAVE(), 1);
        P_ZEMLO_REC& p = P_ZEMLO_DATA[0];
        p.BY_W = 5, p.BY_Y = 6, p.B_COUNT = 2, p.B_MONY = 1000, p.TAX_K = 3, p.NO_KY = 1, p.NAME_NO = 1;
        p.KH_KUBUN = QStringLiteral("教材");
        p.KUBUN = QStringLiteral("教材");
        p.KYOUKA = QStringLiteral("理科");
        p.NO_BU = QStringLiteral("A1");
        p.BUNRUI = QStringLiteral("計測");
        p.NAME_D = QStringLiteral("上皿てんびん");
        P_ZEMLO_COUNT = 1;
        LOADED.P_ZEMLO = true;
        ASSERT_EQ(P_ZEMLO_SAVE(), 1);
        resetAsAtStart();
    }
    QString note() const { return reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("UNATTENDED")); }
    // Replaces a data file as another program does (a new file renamed in).
    void replaceOutside(const char* name, const QStringList& lines) {
        writeSjisLines(dataPath(QString::fromUtf8(name) + QStringLiteral(".new")), lines);
        QFile::remove(dataPath(name));
        ASSERT_TRUE(QFile::rename(dataPath(QString::fromUtf8(name) + QStringLiteral(".new")), dataPath(name)));
    }
};

// 振興備品集計 open (modally) with a base amount typed, BASE.ZMD replaced
// by another computer, then the logout's SIGTERM.
TEST_F(EndOfSession, TheModalReportClosesItsFiguresAreKeptBesideTheChangedFileAndTheNextStartTells) {
    writeRegister(3);
    writeSjisLines(dataPath("BASE.ZMD"), {"2024,6000,0,0,0,4,1,\"\",120,\"\",\"\",\"\",\"\",\"\",\"\",\"\""});
    ASSERT_TRUE(startCatching());
    const QStringList outside = {"2024,7777,0,0,0,4,1,\"\",120,\"\",\"\",\"\",\"\",\"\",\"\",\"\""};
    bool shown = false;
    gui::whenShown<TOTAL_FS>([&](TOTAL_FS* t) {
        shown = true;
        // ① of the last column: 1,234,567.
        gui::clickAt(t->D_LIST[0], QPoint((1400 * 5 - 700) / 15, 120 / 15));
        ASSERT_TRUE(t->R_BASE[5]->isVisible());
        gui::type(t->R_BASE[5], QStringLiteral("1,234,567"));
        gui::key(t->R_BASE[5], Qt::Key_Return);
        ASSERT_EQ(t->BASE_REC[5].R_BASE, 1234567);
        replaceOutside("BASE.ZMD", outside);
        ::raise(SIGTERM);
    });
    w->MENU_TOTAL_S->trigger();  // returns once the end has closed the report
    waitForTheEnd();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(w->ended());
    EXPECT_EQ(msg.boxCount(), 0);  // nobody was asked
    EXPECT_EQ(readSjisLines(dataPath("BASE.ZMD")), outside);
    const QString ours = dataPath(store::besideName("BASE.ZMD", QStringLiteral("本プログラム"), fixedNow()));
    EXPECT_TRUE(readSjisLines(ours).join('\n').contains(QStringLiteral("1234567"))) << ours.toStdString();
    EXPECT_TRUE(reg::GetSetting(REG_APP, QStringLiteral("SCHOOL"), QStringLiteral("RUN_FLAG")).isEmpty());

    // The next start, from the state main() begins with, says what was done.
    msg.expect(QStringLiteral("前回、ゼムロ２は、ログオフやシャットダウンなどで終了を求められたため、"
                              "「終了」と同じように開いていた画面を閉じ、データを保存して終了しました。"));
    msg.expect(QStringLiteral("BASE.ZMD → ") + QFileInfo(ours).fileName());
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
    // Told once.
    w->close();
    ASSERT_TRUE(w->ended());
    msg.clear();
    ASSERT_TRUE(restart());
    EXPECT_EQ(msg.boxCount(), 0);
}

// A question already up when the signal comes (the real message box of
// 備品区分変更's close): answered as the end answers it, はい, so the
// conversion is saved; the next start lists the answer.
TEST_F(EndOfSession, AQuestionUpWhenTheSignalComesIsAnsweredSoThatNothingIsLost) {
    writeRegister(3);
    ASSERT_TRUE(startCatching());
    platform::QtBackend real;
    ui::Backend* script = ui::setBackend(&real);
    int boxes = 0;
    gui::whenShownRaw(
        gui::shownMessageBox,
        [&](QWidget* box) {
            ++boxes;
            EXPECT_TRUE(static_cast<QMessageBox*>(box)->text().contains(QStringLiteral("データを保存しますか？")));
            ::raise(SIGHUP);  // the terminal or session goes away; nobody clicks
        },
        QStringLiteral("question"), 5000);
    gui::whenShown<KUBUN_CHGF>([](KUBUN_CHGF* f) {
        ZEMLO_DATA[0].MSG = QStringLiteral("変換後");  // what the conversion left in memory
        f->CHG_FLAG = 1;
        gui::click(f->B_CLOSE);
    });
    FORM_CHANGE(12);
    waitForTheEnd();
    ui::setBackend(script);
    EXPECT_EQ(boxes, 1);
    ASSERT_TRUE(w->ended());
    EXPECT_TRUE(readSjisLines(dataPath("ZEMLO.ZMD")).join('\n').contains(QStringLiteral("変換後")));

    msg.expect(QStringLiteral("「データを保存しますか？」→ はい"));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
}

// Ctrl+C with the item list holding a change whose save fails (a full
// disk): the end tries once more, as 終了's question offers, and ends.
TEST_F(EndOfSession, AFailingSaveIsTriedOnceMoreAndTheEndDoesNotWaitForever) {
    writeRegister(3);
    ASSERT_TRUE(startCatching());
    w->MENU_ALL->trigger();
    ZEMLO_DATA[0].MSG = QStringLiteral("変更");
    ZEMLO_CHANGED = 1;
    files::failWritesForTests(QStringLiteral("ZEMLO.ZMD"));
    ::raise(SIGINT);
    waitForTheEnd();
    ASSERT_TRUE(w->ended());
    files::failWritesForTests(QString());
    EXPECT_EQ(msg.boxCount(), 0);
    const QString note = reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("UNATTENDED"));
    EXPECT_TRUE(note.contains(QRegularExpression(QStringLiteral("保存をやり直しますか？[^|]*」→ はい")))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("保存に失敗しました"))) << note.toStdString();
}

// The session manager's end where it lets the program ask: asked as 終了
// asks; where it does not, as the signals.
TEST_F(EndOfSession, TheSessionManagersEndAsksWhereItMay) {
    writeRegister(3);
    ASSERT_TRUE(start());
    w->MENU_ALL->trigger();
    ZEMLO_CHANGED = 1;
    files::failWritesForTests(QStringLiteral("ZEMLO.ZMD"));
    msg.expect(QStringLiteral("保存に失敗しました"));
    msg.expect(QStringLiteral("保存をやり直しますか？"), ui::vbNo);
    // (The same seam refuses the file's name in the rescue folder too.)
    msg.expect(QStringLiteral("データフォルダに保存できなかったデータがあります。\r\r備品データ（ZEMLO.ZMD）（2024/06/15 10:00）"
                              "：どこにも保存できませんでした"));
    bool cancelled = false;
    w->END_OF_SESSION(true, [&] { cancelled = true; });
    files::failWritesForTests(QString());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(w->ended());
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("UNATTENDED")).isEmpty());

    msg.expect(QStringLiteral("前回の終了のとき、データフォルダに保存できなかったデータがありました。"));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
    w->END_OF_SESSION(false, {});
    waitForTheEnd();
    EXPECT_TRUE(w->ended());
    EXPECT_EQ(reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("UNATTENDED")), QStringLiteral("-"));
}

// The program's questions as the clerk sees them, each with the answer it
// must get when the logout comes while it is up, from what its yes does: no
// (キャンセル where the box has it) where yes deletes, replaces, renumbers,
// discards or starts long work (a print, a backup, a restore); yes where yes
// saves what was typed, tries a failed save again, keeps both versions of a
// file changed outside, or lets the program end.
struct AskedAtTheEnd {
    const char16_t* question;
    int style;
    int answer;
    const char* because;
};
constexpr int kYesNo = int(ui::vbYesNo) | int(ui::vbQuestion);
const AskedAtTheEnd kAskedAtTheEnd[] = {
    // ---- yes deletes, replaces, renumbers or discards
    {u"1件のデータを削除します", kYesNo, ui::vbNo, "yes deletes items, plans or master entries"},
    {u"1件のデータを廃棄処理します", kYesNo, ui::vbNo, "yes disposes of items"},
    {u"1件のデータの保管場所を変更します", kYesNo, ui::vbNo, "yes replaces the items' places"},
    {u"保管場所を削除します", kYesNo, ui::vbNo, "yes removes a place"},
    {u"備品番号を再設定します\r\n設定後は元に戻せません", kYesNo, ui::vbNo, "yes renumbers the register for good"},
    {u"備品データを備品区分順に並び替えます", kYesNo, ui::vbNo, "yes reorders the register"},
    {u"現有数の再計算を行います。", kYesNo, ui::vbNo, "yes replaces the plans' counts"},
    {u"備品区分の数字ｶﾀｶﾅ等を半角にしますか？", kYesNo, ui::vbNo, "yes rewrites the master's texts"},
    {u"新区分の品名は、すでに登録されてますので\r\n備品区分以外のデータの変更を行います", kYesNo, ui::vbNo,
     "yes merges an entry into another"},
    {u"1 上皿てんびん が備品区分に有りません\r\n備品区分に追加しますか", kYesNo, ui::vbNo, "yes changes the master"},
    {u"レジストリデータを削除します。", int(ui::vbYesNo), ui::vbNo, "yes deletes the settings"},
    {u"データフォルダーには、リストア前のファイルとリストアしたファイルが混在しています\r\nもう一度リストアしますか？",
     int(ui::vbYesNo) | int(ui::vbExclamation), ui::vbNo, "yes replaces the register by a backup"},
    {u"データ用フォルダーを作成しますか？", kYesNo, ui::vbNo, "yes moves the register to a new folder"},
    {u"パスワードを設定しません、いいですか？", kYesNo, ui::vbNo, "yes removes the password"},
    {u"パスワードは「 ABCD1234 」でいいですか？", kYesNo, ui::vbNo, "yes replaces the password"},
    {u"ラベルデータをクリックボードにコピーしますか？", kYesNo, ui::vbNo, "yes replaces what the clipboard holds"},
    {u"購入年月日順にしますか？", kYesNo, ui::vbNo, "yes reorders the list before its print"},
    // ---- yes starts long work
    {u"リストアを始めます", int(ui::vbOKCancel), ui::vbCancel, "OK replaces the register by a backup"},
    {u"バックアップを始めます", int(ui::vbOKCancel), ui::vbCancel, "OK starts a backup"},
    {u"振興備品集計を印刷します", int(ui::vbYesNo), ui::vbNo, "yes starts a print"},
    {u"データの印刷をします", int(ui::vbYesNo), ui::vbNo, "yes starts a print"},
    {u"保管場所別データを印刷しますか？", kYesNo, ui::vbNo, "yes starts a print"},
    // ---- yes saves what was typed or tries a failed save again
    {u"データを保存しますか？", kYesNo, ui::vbYes, "yes saves the changes"},
    {u"変更データを保存しますか", kYesNo, ui::vbYes, "yes saves the changes"},
    {u"未入力データが有ります　このまま保存しますか", kYesNo, ui::vbYes, "yes saves what was typed"},
    {u"購入年度と購入年月日が違います、継続しますか？", kYesNo, ui::vbYes, "yes registers what was typed"},
    {u"備品番号が重複しています、このまま保存しますか？", kYesNo, ui::vbYes, "yes saves what was typed"},
    {u"データが登録されていません、登録しますか？", kYesNo, ui::vbYes, "yes registers what was typed"},
    {u"備品データが保存されていません。\r保存をやり直しますか？", int(ui::vbYesNo) | int(ui::vbExclamation), ui::vbYes,
     "yes tries the failed save once more"},
    // ---- either answer keeps the entry open: as its close box
    {u"購入年月日が正しくありません", kYesNo, ui::vbNo, "a message asked as a question: its close box"},
    // ---- yes keeps both versions of a file changed outside
    {u"備品データ（ZEMLO.ZMD）は、このプログラムが読み込んだ後に、ほかのプログラムやファイルのコピーで変更されています。"
     u"\r/data/ZEMLO.ZMD",
     int(ui::vbYesNo) | int(ui::vbExclamation), ui::vbYes, "yes keeps the file there and the program's version beside"},
    {u"備品データ（ZEMLO.ZMD）は、このプログラムがまだ読み込んでいないファイルです。\r/data/ZEMLO.ZMD",
     int(ui::vbYesNo) | int(ui::vbExclamation), ui::vbYes, "yes keeps the file there and the program's version beside"},
    // ---- yes lets the program end, or stops a start before it writes anything
    {u"入力した基準額などを保存せずに閉じますか？", kYesNo | ui::vbDefaultButton2, ui::vbYes,
     "yes closes the window; the end keeps the figures no save could write"},
    {u"ゼムロ２を終了します。", kYesNo, ui::vbYes, "yes lets the program end"},
    {u"ゼムロ２は複数実行しないでください、実行を中止しますか？", kYesNo, ui::vbYes,
     "yes stops the start before anything is written"},
};

// Each of those questions up when the logout comes gets its answer, and the
// note for the next start says so. Every row of the program's table of
// questions answers one of them.
TEST_F(EndOfSession, EveryQuestionUpWhenTheLogoutComesGetsTheAnswerItsMeaningGives) {
    writeRegister(3);
    std::set<const unattended::Row*> answered;
    for (const AskedAtTheEnd& q : kAskedAtTheEnd) {
        const QString question = QString::fromUtf16(q.question);
        SCOPED_TRACE(question.toStdString() + " (" + q.because + ")");
        answered.insert(unattended::rowFor(question));
        if (w) {
            endsignals::uninstall();
            reg::DeleteSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("UNATTENDED"));
            delete w;
            w = nullptr;
            resetAsAtStart();
        }
        ASSERT_TRUE(startCatching());
        platform::QtBackend real;
        ui::Backend* script = ui::setBackend(&real);
        int shown = 0;
        gui::whenShownRaw(
            gui::shownMessageBox,
            [&](QWidget*) {
                ++shown;
                ::raise(SIGTERM);
            },
            QStringLiteral("question"), 5000);
        const int answer = ui::MsgBox(question, q.style, ui::kTitle);
        ui::setBackend(script);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(ui::answerText(answer), ui::answerText(q.answer));
        waitForTheEnd();
        ASSERT_TRUE(w->ended());
        const QString lastLine = question.split(QRegularExpression(QStringLiteral("\r\n?"))).last();
        EXPECT_TRUE(note().contains(lastLine + QStringLiteral("」→ ") + ui::answerText(q.answer))) << note().toStdString();
    }
    for (const unattended::Row& row : unattended::rows())
        EXPECT_TRUE(answered.count(&row)) << "no question above is answered by the row of "
                                          << row.fragment.toStdString();
}

// 削除 pressed in the item list, the plan list and the master, then the
// logout while 「1件のデータを削除します」 is up: nothing is deleted, in memory
// or in the files, and the next start lists the answer いいえ.
TEST_F(EndOfSession, ADeleteUpWhenTheLogoutComesDeletesNothing) {
    struct Case {
        qint16 kind;
        const char* file;
        int row;  // the screen line clicked (line 0 is the header)
    };
    for (const Case& c : {Case{3, "ZEMLO.ZMD", 1}, Case{1, "P_ZEMLO.ZMD", 1}, Case{5, "KUBUN.ZMD", 3}}) {
        SCOPED_TRACE(c.file);
        if (w) {
            endsignals::uninstall();
            delete w;
            w = nullptr;
        }
        writeRegister(3);
        addUnusedEntryAndAPlan();
        // (The first line holds the file's marks, which the start may write.)
        const QStringList before = readSjisLines(dataPath(QString::fromUtf8(c.file))).mid(1);
        ASSERT_TRUE(startCatching());
        FORM_CHANGE(c.kind);
        gui::settle();
        platform::Form* list = nullptr;
        for (platform::Form* f : platform::Form::loadedForms())
            if (f->isVisible() && gui::find<QWidget>(f, QStringLiteral("B_DEL"))) list = f;
        ASSERT_NE(list, nullptr);
        if (list->findChild<QAbstractButton*>(QStringLiteral("B_PICUP")))
            gui::click(list, QStringLiteral("B_PICUP"));  // the item list lists what its search finds
        gui::clickAt(gui::find<QWidget>(list, QStringLiteral("D_NO")), QPoint(20, (250 * c.row + 125) / 15));
        platform::QtBackend real;
        ui::Backend* script = ui::setBackend(&real);
        QString asked;
        gui::whenShownRaw(
            gui::shownMessageBox,
            [&](QWidget* box) {
                asked = static_cast<QMessageBox*>(box)->text();
                ::raise(SIGTERM);
            },
            QStringLiteral("question"), 5000);
        gui::click(list, QStringLiteral("B_DEL"));
        waitForTheEnd();
        ui::setBackend(script);
        EXPECT_TRUE(asked.contains(QStringLiteral("1件のデータを削除します"))) << asked.toStdString();
        ASSERT_TRUE(w->ended());
        EXPECT_EQ(readSjisLines(dataPath(QString::fromUtf8(c.file))).mid(1), before);
        EXPECT_EQ(ZEMLO_COUNT, 3);
        EXPECT_EQ(P_ZEMLO_COUNT, 1);
        EXPECT_EQ(KUBUN_COUNT, 3);

        msg.expect(QStringLiteral("「1件のデータを削除します」→ いいえ"));
        ASSERT_TRUE(restart());
        EXPECT_TRUE(msg.done());
        w->close();
        ASSERT_TRUE(w->ended());
    }
}

// A list print of many pages under way when the logout comes: it stops as
// its 中止 would (no document printed), and the end runs whole: the save
// owed from an earlier failure is written, the note is written and the
// running mark cleared.
TEST_F(EndOfSession, ALongPrintUnderWayStopsAsItsStopWouldAndTheEndRunsWhole) {
    writeRegister(300);
    ASSERT_TRUE(startCatching());
    prn::Recorder* rec = prn::useRecorderForTests();
    w->MENU_ALL->trigger();
    // A change whose save failed (the stick was full a moment ago).
    ZEMLO_DATA[0].MSG = QStringLiteral("書いたもの");
    files::failWritesForTests(QStringLiteral("ZEMLO.ZMD"));
    msg.expect(QStringLiteral("保存に失敗しました"));
    store::saveChanged(store::ITEMS);
    files::failWritesForTests(QString());
    ASSERT_TRUE(TABLES_UNSAVED & store::ITEMS);
    int pagesWhenAsked = 0;
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (prn::printer().Page() < 2 || pagesWhenAsked) return;
        pagesWhenAsked = prn::printer().Page();
        ::raise(SIGTERM);
    });
    gui::whenShown<ZEMLO_PRT>([&](ZEMLO_PRT* d) {
        during.start();
        gui::click(d->B_PRT);
    });
    gui::click(FormInstance<A_ZEMLO_LIST>::peek()->B_PRT);
    waitForTheEnd();
    during.stop();
    ASSERT_GE(pagesWhenAsked, 2);
    ASSERT_TRUE(w->ended());
    EXPECT_TRUE(rec->documents.empty());
    EXPECT_EQ(rec->killed, 1);
    EXPECT_TRUE(readSjisLines(dataPath("ZEMLO.ZMD")).join('\n').contains(QStringLiteral("書いたもの")));
    EXPECT_TRUE(reg::GetSetting(REG_APP, QStringLiteral("SCHOOL"), QStringLiteral("RUN_FLAG")).isEmpty());
    EXPECT_FALSE(note().isEmpty());
    EXPECT_FALSE(note().contains(QStringLiteral("!cut")));

    msg.expect(QStringLiteral("データを保存して終了しました。"));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
}

// Work that does not stop (a medium that does not answer, a driver that
// hangs) is cut at the end's time limit; the end's own work is still done
// whole, and the next start says the work was cut.
TEST_F(EndOfSession, WorkThatDoesNotStopIsCutAtTheLimitAndTheEndStillRunsWhole) {
    writeRegister(3);
    ASSERT_TRUE(startCatching());
    MAIN_F::setUnattendedPatienceForTests(300);
    w->MENU_ALL->trigger();
    ZEMLO_DATA[0].MSG = QStringLiteral("書いたもの");
    ZEMLO_CHANGED = 1;
    // A window that will not close while the work runs.
    struct Stubborn : platform::Form {
        Stubborn() : Form(QStringLiteral("STUBBORN")) {}
        void Form_QueryUnload(int& Cancel, int) override { Cancel = 1; }
    };
    auto* stubborn = new Stubborn;
    stubborn->Show();
    ::raise(SIGTERM);
    // Long work that lets events in but never looks at 中止.
    QElapsedTimer working;
    working.start();
    {
        ui::BusyPointer busy;
        while (!PROGRAM_ENDED() && working.elapsed() < 5000) {
            ui::DoEvents();
            QThread::msleep(5);
        }
    }
    ASSERT_TRUE(PROGRAM_ENDED());
    ASSERT_TRUE(w->ended());
    EXPECT_TRUE(readSjisLines(dataPath("ZEMLO.ZMD")).join('\n').contains(QStringLiteral("書いたもの")));
    EXPECT_TRUE(reg::GetSetting(REG_APP, QStringLiteral("SCHOOL"), QStringLiteral("RUN_FLAG")).isEmpty());
    const QStringList locks = QDir(DATA_DIR).entryList(QDir::Files).filter(QRegularExpression(QStringLiteral("\\.LCK$")));
    EXPECT_TRUE(locks.isEmpty()) << locks.join(' ').toStdString();  // the lock given up

    msg.expect(QStringLiteral("時間内に終わらなかった処理は、途中で打ち切りました。"));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
}

// A data folder that still refuses the save when the logout comes (made
// read-only): the program's version goes to the rescue folder, and the next
// start says that something could not be saved and where it went.
TEST_F(EndOfSession, WhatTheFolderRefusesAtTheLogoutGoesToTheRescueFolderAndTheNextStartNamesIt) {
    writeRegister(3);
    ASSERT_TRUE(startCatching());
    w->MENU_ALL->trigger();
    const QByteArray before = readBytes(dataPath("ZEMLO.ZMD"));
    ZEMLO_DATA[0].MSG = QStringLiteral("書いたもの");
    ZEMLO_CHANGED = 1;
    const QFile::Permissions was = QFile::permissions(DATA_DIR);
    QFile::setPermissions(DATA_DIR, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    ::raise(SIGTERM);
    waitForTheEnd();
    QFile::setPermissions(DATA_DIR, was);
    ASSERT_TRUE(w->ended());
    EXPECT_EQ(readBytes(dataPath("ZEMLO.ZMD")), before);
    const QString rescued = store::RESCUE_ROOT() + QStringLiteral("/20240615-100000/ZEMLO.ZMD");
    ASSERT_TRUE(QFile::exists(rescued));
    EXPECT_TRUE(readSjisLines(rescued).join('\n').contains(QStringLiteral("書いたもの")));

    msg.expect(QStringLiteral("開いていた画面を閉じて終了しましたが、保存できなかったデータがあります。\r\r"
                              "備品データ（ZEMLO.ZMD）（2024/06/15 10:00）\r\u3000\u3000→ ") +
               QDir::toNativeSeparators(rescued));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(msg.lastBox().text.contains(QStringLiteral("データを保存して終了しました")));
    EXPECT_FALSE(msg.lastBox().text.contains(QStringLiteral("どこにも保存できませんでした")));  // it was kept
}

// 終了 with a save the folder refuses: the question offers the rescue
// folder as いいえ, where the program's version goes (no loop whose only way
// out loses the change); the clerk is told at once and at the next start.
TEST_F(EndOfSession, TheEndsRetryQuestionOffersTheRescueFolderInsteadOfLosingTheChange) {
    writeRegister(3);
    ASSERT_TRUE(start());
    w->MENU_ALL->trigger();
    ZEMLO_DATA[0].MSG = QStringLiteral("書いたもの");
    ZEMLO_CHANGED = 1;
    const QFile::Permissions was = QFile::permissions(DATA_DIR);
    QFile::setPermissions(DATA_DIR, QFile::ReadOwner | QFile::ExeOwner);
    msg.expect(QStringLiteral("保存に失敗しました"));
    msg.expect(QStringLiteral("保存をやり直しますか？"), ui::vbYes);
    msg.expect(QStringLiteral("保存に失敗しました"));
    msg.expect(QStringLiteral("いいえ：データフォルダには保存しないで、このプログラムでの内容を次のフォルダに残します。\r\u3000\u3000\u3000") +
                   QDir::toNativeSeparators(store::RESCUE_ROOT()),
               ui::vbNo);
    msg.expect(QStringLiteral("データフォルダに保存できなかったデータがあります。"));
    w->close();
    QFile::setPermissions(DATA_DIR, was);
    EXPECT_TRUE(msg.done());
    ASSERT_TRUE(w->ended());
    const QString rescued = store::RESCUE_ROOT() + QStringLiteral("/20240615-100000/ZEMLO.ZMD");
    EXPECT_TRUE(readSjisLines(rescued).join('\n').contains(QStringLiteral("書いたもの")));
    EXPECT_TRUE(msg.lastBox().text.contains(QDir::toNativeSeparators(rescued)));

    msg.expect(QStringLiteral("前回の終了のとき、データフォルダに保存できなかったデータがありました。"));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.lastBox().text.contains(QDir::toNativeSeparators(rescued)));
}

// 終了 with a save the folder refuses, where a plain file stands where the
// rescue folder should be: the file is left as it is, and the program's
// version still goes somewhere safe, to the next free name beside it, which
// the question names and the clerk is told.
TEST_F(EndOfSession, AFileWhereTheRescueFolderShouldBeLeavesTheChangeBesideIt) {
    writeRegister(3);
    ASSERT_TRUE(start());
    w->MENU_ALL->trigger();
    ZEMLO_DATA[0].MSG = QStringLiteral("書いたもの");
    ZEMLO_CHANGED = 1;
    const QString inTheWay = store::RESCUE_ROOT();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(inTheWay).path()));
    writeBytes(inTheWay, "a file of the user's");
    const QString beside = inTheWay + QStringLiteral("_2");
    const QFile::Permissions was = QFile::permissions(DATA_DIR);
    QFile::setPermissions(DATA_DIR, QFile::ReadOwner | QFile::ExeOwner);
    msg.expect(QStringLiteral("保存に失敗しました"));
    msg.expect(QStringLiteral("いいえ：データフォルダには保存しないで、このプログラムでの内容を次のフォルダに残します。\r\u3000\u3000\u3000") +
                   QDir::toNativeSeparators(beside),
               ui::vbNo);
    const QString rescued = beside + QStringLiteral("/20240615-100000/ZEMLO.ZMD");
    msg.expect(QStringLiteral("データフォルダに保存できなかったデータがあります。\r\r備品データ（ZEMLO.ZMD）（2024/06/15 10:00）\r\u3000\u3000→ ") +
               QDir::toNativeSeparators(rescued));
    w->close();
    QFile::setPermissions(DATA_DIR, was);
    EXPECT_TRUE(msg.done());
    ASSERT_TRUE(w->ended());
    EXPECT_TRUE(readSjisLines(rescued).join('\n').contains(QStringLiteral("書いたもの")));
    EXPECT_EQ(readBytes(inTheWay), "a file of the user's");
}

}  // namespace
