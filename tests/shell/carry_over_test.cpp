// A register carried over from elsewhere whose items name entries the
// category master lacks, read at 環境設定 → ＯＫ as main() starts the
// program: the question of each missing entry comes while the tables are
// read, and a function window the clerk asks for meanwhile (備品データ
// pressed while the program reads) opens once the reading is done, after
// the answer, never in the middle of the reading and never lost.
#include <QAction>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "category/master_add_question.h"
#include "category/master_editor.h"
#include "register/item_list.h"
#include "start_fixture.h"
#include "store/save_changed.h"

namespace {

class CarryOver : public StartFixture {
protected:
    // The program runs on a register of three items; a register of
    // `items` items is copied into the data folder, as from another
    // computer, whose master holds the first of the two item names only
    // (顕微鏡, every second item, is missing).
    void startThenCopyIn(int items) {
        writeRegister(items);
        const QByteArray carried = readBytes(dataPath("ZEMLO.ZMD"));
        QFile::remove(dataPath("KUBUN.ZMD"));
        KUBUN_COUNT = 1;
        ASSERT_EQ(KUBUN_SAVE(), 1);
        const QByteArray master = readBytes(dataPath("KUBUN.ZMD"));
        writeRegister(3);
        ASSERT_TRUE(start());
        for (const char* n : {"ZEMLO.ZMD", "KUBUN.ZMD"}) QFile::remove(dataPath(n));
        writeBytes(dataPath("ZEMLO.ZMD"), carried);
        writeBytes(dataPath("KUBUN.ZMD"), master);
    }
    // 環境設定 → ＯＫ; `then` runs as the settings window closes (what the
    // clerk does while the program reads). Each 備品区分追加 question is
    // answered with `answer` (its button's number); `atQuestion` runs
    // first.
    void settingsOk(const std::function<void()>& then, int answer, const std::function<void()>& atQuestion) {
        std::function<void(KUBUN_ADD_F*)> ask = [&](KUBUN_ADD_F* f) {
            ++asked;
            gui::whenShown<KUBUN_ADD_F>(ask);  // a question after it is answered too
            atQuestion();
            gui::click(f, QStringLiteral("B_START_%1").arg(answer));
        };
        gui::whenShown<KUBUN_ADD_F>(ask);
        gui::whenShown<USER_SET>([&](USER_SET* s) {
            gui::click(s->OK);
            then();
        });
        w->MENU_SET->trigger();
        for (int i = 0; i < 5; ++i) gui::settle();
        gui::cancelPending();  // the wait for one more question
    }
    static bool masterHas(const QString& name) {
        for (qint32 i = 0; i < KUBUN_COUNT; ++i)
            if (KUBUN_DATA[size_t(i)].NAME_D == name) return true;
        return false;
    }
    // A click of the left button on `b`, taken when the program next lets
    // events in (as a click made while it works is).
    static void clickLater(QPushButton* b) {
        const QPointF at = QRectF(b->rect()).center();
        QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton,
                                                       Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonRelease, at, b->mapToGlobal(at),
                                                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    // A click of the left button on `b` as the window system delivers it
    // (refused to a window that a modal window blocks), at the next moment
    // the program lets events in: a click made while it works.
    static void clickWhenLetIn(QPushButton* b) {
        QTimer::singleShot(0, b, [b] {
            QWidget* window = b->window();
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              b->mapTo(window, b->rect().center()));
        });
    }
    static bool listShown() {
        const A_ZEMLO_LIST* l = platform::FormInstance<A_ZEMLO_LIST>::peek();
        return l && l->isVisible() && !l->isUnloaded();
    }
    int asked = 0;
};

TEST_F(CarryOver, TheListAskedForWhileTheRegisterIsReadOpensAfterTheQuestion) {
    ASSERT_NO_FATAL_FAILURE(startThenCopyIn(6));
    settingsOk([this] { clickLater(w->B_ALL); }, 2, [this] {
        // Nothing opens in the middle of the reading.
        EXPECT_EQ(FORM_KIND, 0);
        EXPECT_FALSE(listShown());
    });
    EXPECT_EQ(asked, 1);  // 全て追加: no question after it
    EXPECT_TRUE(masterHas(QStringLiteral("顕微鏡")));
    EXPECT_EQ(FORM_KIND, 3);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(ZEMLO_COUNT, 6);
    EXPECT_EQ(INDEX_COUNT, 6);  // the list shows the register read, all of it
    gui::shot(platform::FormInstance<A_ZEMLO_LIST>::peek(), QStringLiteral("carry_over_list"));
}

// The button pressed while the program reads the register, before its
// question shows: the click is taken before the question, which would
// refuse it, and the list opens after the answer.
TEST_F(CarryOver, TheButtonPressedBeforeTheQuestionShowsOpensTheListAfterTheAnswer) {
    ASSERT_NO_FATAL_FAILURE(startThenCopyIn(6));
    int pressed = 0;
    QObject::connect(w->B_ALL, &QPushButton::clicked, w, [&pressed] { ++pressed; });
    bool once = false;
    msg.onProgressShow = [&](const QString& title) {
        // The recount of the master's entries begins: 備品データ is pressed.
        if (once || title != QStringLiteral("データ処理中")) return;
        once = true;
        clickWhenLetIn(w->B_ALL);
    };
    settingsOk([] {}, 2, [&] {
        EXPECT_EQ(pressed, 1);
        EXPECT_EQ(FORM_KIND, 0);
        EXPECT_FALSE(listShown());
    });
    EXPECT_TRUE(once);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(FORM_KIND, 3);
    EXPECT_TRUE(listShown());
    EXPECT_EQ(INDEX_COUNT, 6);
}

// The register replaced outside while the program runs is read again at a
// quiet moment, with the question of the entries its master lacks; 備品区分
// pressed while it reads opens once the reading is done, in place of the
// list that was open, and not in the middle of the reading.
TEST_F(CarryOver, AWindowAskedForWhileTheRegisterIsReadAgainOpensAfterTheQuestion) {
    ASSERT_NO_FATAL_FAILURE(startThenCopyIn(6));
    // (Copied in while the list was open: the item file is read again.)
    gui::click(w->B_ALL);
    ASSERT_EQ(FORM_KIND, 3);
    EXPECT_TRUE(store::saveChanged(store::ITEMS));
    ASSERT_EQ(TABLES_TO_READ, unsigned(store::ITEMS));
    bool once = false;
    msg.onProgressShow = [&](const QString& title) {
        if (once || title != QStringLiteral("データ処理中")) return;
        once = true;
        clickWhenLetIn(w->B_KUBUN);
    };
    std::function<void(KUBUN_ADD_F*)> ask = [&](KUBUN_ADD_F* f) {
        ++asked;
        EXPECT_EQ(FORM_KIND, 0);
        EXPECT_FALSE(platform::FormInstance<KUBUN_F>::exists());
        gui::click(f, QStringLiteral("B_START_2"));
    };
    gui::whenShown<KUBUN_ADD_F>(ask);
    EXPECT_TRUE(QTest::qWaitFor([] { return TABLES_TO_READ == 0 && FORM_KIND != 0; }, 10000));
    EXPECT_TRUE(once);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ZEMLO_COUNT, 6);
    EXPECT_EQ(FORM_KIND, 5);
    EXPECT_TRUE(platform::FormInstance<KUBUN_F>::exists());
    EXPECT_FALSE(listShown());
}

// Without a click meanwhile no function window is open afterwards, and
// 備品データ opens the list at its first press.
TEST_F(CarryOver, AfterTheQuestionsTheFirstPressOfTheButtonOpensTheList) {
    ASSERT_NO_FATAL_FAILURE(startThenCopyIn(6));
    settingsOk([] {}, 3, [] {});
    EXPECT_EQ(asked, 1);  // 全て追加しない: no question after it
    EXPECT_FALSE(masterHas(QStringLiteral("顕微鏡")));
    EXPECT_EQ(FORM_KIND, 0);
    EXPECT_FALSE(listShown());
    gui::click(w->B_ALL);
    EXPECT_EQ(FORM_KIND, 3);
    EXPECT_TRUE(listShown());
}

}  // namespace
