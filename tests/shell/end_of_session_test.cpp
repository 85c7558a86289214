// A logout, a shutdown or a terminal's Ctrl+C ends the program as 終了
// does: the real signal reaches the event loop, the windows that are open
// are closed as their close boxes would, a question that is up or comes is
// answered so that nothing is lost, files changed outside keep both
// versions, and the next start says what was done.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

#include "category/category_change.h"
#include "platform/end_signals.h"
#include "platform/files.h"
#include "platform/pane.h"
#include "platform/qt_backend.h"
#include "platform/settings_store.h"
#include "shell/start_fixture.h"
#include "totals/subsidy_report.h"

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
    EXPECT_TRUE(note.contains(QStringLiteral("保存をやり直しますか？」→ はい"))) << note.toStdString();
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
    bool cancelled = false;
    w->END_OF_SESSION(true, [&] { cancelled = true; });
    files::failWritesForTests(QString());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(w->ended());
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("UNATTENDED")).isEmpty());

    ASSERT_TRUE(restart());
    w->END_OF_SESSION(false, {});
    waitForTheEnd();
    EXPECT_TRUE(w->ended());
    EXPECT_EQ(reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("UNATTENDED")), QStringLiteral("-"));
}

}  // namespace
