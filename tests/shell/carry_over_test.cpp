// A register carried over from elsewhere whose items name entries the
// category master lacks, read at 環境設定 → ＯＫ as main() starts the
// program: the question of each missing entry comes while the tables are
// read, and a function window the clerk asks for meanwhile (備品データ
// pressed while the program reads, also where the press is taken only as
// one of the reading's messages comes) opens once the reading is done,
// after the answer, never in the middle of the reading and never lost.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "category/master_add_question.h"
#include "category/master_editor.h"
#include "platform/buttons_under_questions.h"
#include "platform/files.h"
#include "register/item_list.h"
#include "start_fixture.h"
#include "store/save_changed.h"

namespace {

class CarryOver : public StartFixture {
protected:
    // The program runs on a register of three items; a register of
    // `items` items is copied into the data folder, as from another
    // computer, whose master holds the first of the two item names only
    // (顕微鏡, every second item, is missing), with `masterEntries` entries
    // in all (the others of item names no item has), and whose item file's
    // last `sortedBehind` items lie past its sorted watermark.
    void startThenCopyIn(int items, int masterEntries = 1, int sortedBehind = 0) {
        writeRegister(items);
        QByteArray carried = readBytes(dataPath("ZEMLO.ZMD"));
        // The watermark is the first value of the file's first line.
        carried.replace(0, carried.indexOf(','), QByteArray::number(items - sortedBehind));
        QFile::remove(dataPath("KUBUN.ZMD"));
        for (int i = 0; i < masterEntries; ++i) {
            KUBUN_REC& k = KUBUN_DATA[size_t(i)];
            k.KUBUN = QStringLiteral("教材");
            k.NO_KY = 1;
            k.KYOUKA = QStringLiteral("理科");
            k.NO_BU = QStringLiteral("A1");
            k.BUNRUI = QStringLiteral("計測");
            k.NAME_NO = i + 1;
            k.NAME_D = i == 0 ? QStringLiteral("上皿てんびん") : QStringLiteral("計測器%1").arg(i);
        }
        KUBUN_COUNT = masterEntries;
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

// While 環境設定 itself is up, the clerk works in it: the bar, blocked under
// it, takes no press (nothing stands in for its buttons), and after
// ｷｬﾝｾﾙ the tables are read again with no window opening.
TEST_F(CarryOver, WhileTheSettingsWindowIsUpTheBarTakesNoPress) {
    ASSERT_NO_FATAL_FAILURE(startThenCopyIn(6));
    QWidget* clicked = nullptr;
    gui::whenShown<KUBUN_ADD_F>([this](KUBUN_ADD_F* f) {
        ++asked;
        gui::click(f, QStringLiteral("B_START_2"));
    });
    gui::whenShown<USER_SET>([&](USER_SET* s) {
        clicked = gui::clickOnScreen(w->B_ALL);
        gui::click(s->ESC);
    });
    w->MENU_SET->trigger();
    for (int i = 0; i < 5; ++i) gui::settle();
    EXPECT_EQ(clicked, w);  // the main window itself, which refuses it
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ZEMLO_COUNT, 6);
    EXPECT_EQ(FORM_KIND, 0);
    EXPECT_FALSE(listShown());
}

// The moments of a long carry-over at which 備品データ may be pressed, each
// with a register that brings it. A click made while the program works
// waits until the program next lets events in, and that may be its progress
// window or only one of its messages (the capacity notices of a register
// near its limit, "登録可能容量が少なくなっています"; the 備品区分追加
// question), which would refuse it, the main window being blocked under it;
// and the button may be pressed while such a message is up. Wherever it is
// pressed and taken, the list opens once, after the answer, on the whole
// register read, and nothing opens in the middle of the reading.
struct Moment {
    const char* name;
    const char* what;
    int masterEntries;  // of the master copied in (above 4,500: its own notice)
    int sortedBehind;   // items past the watermark (above 500: sorted, written, read again)
    int notices;        // capacity notices that come
    enum When {
        AsWritten,       // as `file` is written back in the middle of the reading
        AtSort,          // as the sort of the items begins
        AtRecount,       // as the recount of the master begins
        PressAtRecount,  // pressed then, let go while the question is up
        OnTheNotice,     // pressed on the screen while the first notice is up
        OnTheQuestion,   // pressed on the screen while the question is up
    } when;
    const char* file = nullptr;
};

const Moment kMoments[] = {
    {"BeforeTheItemsNotice",
     "made as the master is written back at its reading: nothing lets it in until the item file's notice comes", 1, 0,
     1, Moment::AsWritten, "KUBUN.ZMD"},
    {"BeforeTheMastersNotice",
     "made as the master is written back after its sort: nothing lets it in until the master's own notice comes",
     4501, 0, 2, Moment::AsWritten, "KUBUN.ZMD"},
    {"BeforeTheSecondNotice",
     "made as the sorted item file is written: nothing lets it in until the item file's second notice comes", 1, 501,
     2, Moment::AsWritten, "ZEMLO.ZMD"},
    {"DuringTheSort", "made as the sort of the items begins: its progress lets it in, between the two notices", 1, 501,
     2, Moment::AtSort},
    {"BeforeTheQuestion", "made as the recount begins: nothing lets it in until the question comes", 1, 0, 1,
     Moment::AtRecount},
    {"PressedBeforeTheQuestion",
     "pressed as the recount begins, let go while the question is up (which refuses the letting go)", 1, 0, 1,
     Moment::PressAtRecount},
    {"WhileTheNoticeIsUp", "pressed where the button shows while the item file's notice is up", 1, 0, 1,
     Moment::OnTheNotice},
    {"WhileTheQuestionIsUp", "pressed where the button shows while the question is up", 1, 0, 1,
     Moment::OnTheQuestion},
};

class CarryOverMoment : public CarryOver, public ::testing::WithParamInterface<Moment> {
protected:
    // The press or the letting go of the left button on `b` as the window
    // system delivers it (refused while a modal window blocks b's window).
    static void mouseOn(QPushButton* b, bool press) {
        QWidget* window = b->window();
        const QPoint at = b->mapTo(window, b->rect().center());
        if (press)
            QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        else
            QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }
};

TEST_P(CarryOverMoment, TheListAskedForOpensOnceTheReadingIsDone) {
    const Moment& m = GetParam();
    SCOPED_TRACE(m.what);
    const int items = 30000;
    ASSERT_NO_FATAL_FAILURE(startThenCopyIn(items, m.masterEntries, m.sortedBehind));
    int listShows = 0;
    platform::Form::setShowHookForTests([&listShows](platform::Form* f) {
        if (f->Name() == QStringLiteral("A_ZEMLO_LIST")) ++listShows;
    });
    const auto nothingOpen = [this] {
        EXPECT_EQ(FORM_KIND, 0);
        EXPECT_FALSE(listShown());
    };
    msg.setRealBoxes(true);
    bool made = false;
    for (int i = 0; i < m.notices; ++i)
        msg.expect(QStringLiteral("登録可能容量が少なくなっています"), ui::vbOK, [&, i] {
            nothingOpen();
            if (i > 0 || m.when != Moment::OnTheNotice) return;
            made = true;
            EXPECT_NE(gui::clickOnScreen(w->B_ALL), w);  // a window over the button takes it
        });
    files::setMomentHookForTests([&](files::Moment, const QString& path) {
        if (made || m.when != Moment::AsWritten || QFileInfo(path).fileName() != QLatin1String(m.file)) return;
        made = true;
        clickWhenLetIn(w->B_ALL);
    });
    msg.onProgressShow = [&](const QString& title) {
        if (made) return;
        if (m.when == Moment::AtSort && title == QStringLiteral("備品ソート")) {
            made = true;
            clickWhenLetIn(w->B_ALL);
        } else if (m.when == Moment::AtRecount && title == QStringLiteral("データ処理中")) {
            made = true;
            clickWhenLetIn(w->B_ALL);
        } else if (m.when == Moment::PressAtRecount && title == QStringLiteral("データ処理中")) {
            made = true;
            QTimer::singleShot(0, w, [this] { mouseOn(w->B_ALL, true); });
        }
    };
    settingsOk([] {}, 2, [&] {
        nothingOpen();
        if (m.when == Moment::PressAtRecount) mouseOn(w->B_ALL, false);
        if (m.when == Moment::OnTheQuestion) {
            made = true;
            EXPECT_NE(gui::clickOnScreen(w->B_ALL), w);
            nothingOpen();
        }
    });
    EXPECT_TRUE(made);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(asked, 1);  // 全て追加: no question after it
    EXPECT_EQ(FORM_KIND, 3);
    EXPECT_TRUE(listShown());
    EXPECT_EQ(listShows, 1);
    EXPECT_EQ(ZEMLO_COUNT, items);
    EXPECT_EQ(INDEX_COUNT, items);  // the list shows the register read, all of it
    EXPECT_FALSE(w->B_ALL->isDown());
    // Nothing stands over the buttons once the messages are gone.
    for (QWidget* t : QApplication::topLevelWidgets())
        EXPECT_FALSE(dynamic_cast<platform::ButtonStandIn*>(t) && t->isVisible()) << t->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Moments, CarryOverMoment, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& i) { return std::string(i.param.name); });

}  // namespace
