// The buttons of the main window that stay live under a question while the
// program keeps the window asked for: a window of the question's own stands
// over each, looking as the button does, and a press on it clicks the
// button; the window under the question itself still refuses the click.
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>

#include "platform/buttons_under_questions.h"
#include "platform/qt_backend.h"
#include "platform/ui.h"
#include "support/app_fixture.h"
#include "support/gui.h"

namespace {

// The window asked for held (the program reads its tables) while it lives.
struct Held {
    explicit Held(bool on) : on(on) {
        if (on) ui::holdWindowsAskedFor(true);
    }
    ~Held() {
        if (on) ui::holdWindowsAskedFor(false);
    }
    bool on;
};

class ButtonsUnderQuestions : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        frame.setObjectName(QStringLiteral("frame"));
        frame.setGeometry(100, 100, 900, 600);
        bar = new QPushButton(QStringLiteral("備品データ"), &frame);
        bar->setObjectName(QStringLiteral("B_ALL"));
        bar->setGeometry(20, 10, 100, 25);
        // A button the whole window wide, under wherever the question stands.
        under = new QPushButton(QStringLiteral("下"), &frame);
        under->setObjectName(QStringLiteral("B_UNDER"));
        under->setGeometry(0, 60, 900, 540);
        frame.show();
        QObject::connect(bar, &QPushButton::clicked, [this] { ++clicks; });
        platform::setButtonsLiveUnderQuestions({bar, under});
    }
    void TearDown() override {
        platform::setButtonsLiveUnderQuestions({});
        AppFixture::TearDown();
    }
    // The stand-ins shown now, by the name of their button.
    static QStringList standIns() {
        QStringList out;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* s = dynamic_cast<platform::ButtonStandIn*>(t); s && s->isVisible())
                out << s->button()->objectName();
        return out;
    }
    // Shows a real message box over the frame; `whileUp` runs while it is up.
    static void ask(const std::function<void()>& whileUp) {
        platform::QtBackend qt;
        gui::whenShown<QMessageBox>([whileUp](QMessageBox* box) {
            whileUp();
            box->buttons().front()->click();
        });
        qt.msgBox(QStringLiteral("登録可能容量が少なくなっています"), ui::vbOKOnly, QStringLiteral("備品リスト"));
    }
    QWidget frame;
    QPushButton* bar = nullptr;
    QPushButton* under = nullptr;
    int clicks = 0;
};

TEST_F(ButtonsUnderQuestions, APressWhereTheButtonShowsClicksItWhileTheWindowAskedForIsHeld) {
    QStringList shown;
    QWidget* clicked = nullptr;
    {
    const Held held(true);
    ask([&] {
        shown = standIns();
        // The question keeps the keyboard.
        gui::settle();
        EXPECT_TRUE(qobject_cast<QMessageBox*>(QApplication::activeWindow()));
        // The frame itself is blocked: a click delivered to it is refused.
        const QImage face = bar->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        gui::clickThroughWindow(bar);
        EXPECT_EQ(clicks, 0);
        clicked = gui::clickOnScreen(bar);
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(qobject_cast<QMessageBox*>(QApplication::activeWindow()));
        // It looks as the button does, where the button is.
        if (clicked) {
            EXPECT_EQ(clicked->geometry(), QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()));
            EXPECT_EQ(clicked->grab().toImage().convertToFormat(QImage::Format_ARGB32), face);
        }
        // The frame moved meanwhile: the stand-in goes with the button.
        frame.move(frame.pos() + QPoint(30, 20));
        gui::settle();
        if (clicked) {
            EXPECT_EQ(clicked->geometry().topLeft(), bar->mapToGlobal(QPoint(0, 0)));
        }
    });
    }
    EXPECT_EQ(shown, QStringList{QStringLiteral("B_ALL")});  // none under the question itself
    EXPECT_NE(clicked, &frame);
    EXPECT_EQ(clicks, 1);
    gui::settle();
    EXPECT_TRUE(standIns().isEmpty());  // gone with the question
}

// Only while the window asked for is held, and only for a button shown and
// enabled.
TEST_F(ButtonsUnderQuestions, NoneStandsInOtherwise) {
    struct Case {
        const char* what;
        bool held;
        bool shown;
        bool enabled;
    };
    const Case cases[] = {
        {"nothing held", false, true, true},
        {"a hidden button", true, false, true},
        {"a disabled button", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Held held(c.held);
        bar->setVisible(c.shown);
        bar->setEnabled(c.enabled);
        QStringList shown;
        ask([&] {
            shown = standIns();
            gui::clickOnScreen(bar);
        });
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(clicks, 0);
        bar->setVisible(true);
        bar->setEnabled(true);
    }
}

}  // namespace
