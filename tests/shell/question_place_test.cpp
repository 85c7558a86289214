// Where the questions stand: every message box, input box and file dialog
// asked while a window of its own is up stands over that window (it is the
// question's parent, which the window system keeps the question above), and
// the window has the keyboard again when the question closes; the windows
// that stand beside the work stay above the main window. The program starts
// as main() starts it and each window is opened as the menus open it.
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QMenuBar>
#include <QWindow>

#include "common/print_windows.h"
#include "common/progress_windows.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/qt_backend.h"
#include "printing/label_print_dialog.h"
#include "register/item_list.h"
#include "settings/backup_window.h"
#include "settings/folder_lists.h"
#include "settings/password.h"
#include "shell/form_switch.h"
#include "start_fixture.h"
#include "store/state.h"
#include "support/gui.h"

using platform::Form;

namespace {

class QuestionPlace : public StartFixture {
protected:
    void TearDown() override {
        Form::setShowHookForTests({});
        StartFixture::TearDown();
    }
};

QString nameOf(const QWidget* w) {
    if (!w) return QStringLiteral("(none)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Asks the three kinds of question from where the program stands now, as
// real dialogs, and says what was wrong with each: a question that does not
// stand over `asking`, or a window that does not have the keyboard after it.
QStringList askQuestionsOver(QWidget* asking) {
    QStringList faults;
    const auto check = [&](const QString& what, QWidget* dialog) {
        QWidget* parent = dialog->parentWidget();
        if (parent != asking)
            faults << what + QStringLiteral(" stands over ") + nameOf(parent) + QStringLiteral(", not ") + nameOf(asking);
        const QWindow* transient = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
        if (!transient || transient != asking->windowHandle())
            faults << what + QStringLiteral(": the window system does not keep it above ") + nameOf(asking);
    };
    const auto keyboardBack = [&](const QString& what) {
        gui::settle();
        if (QApplication::activeWindow() != asking)
            faults << QStringLiteral("after ") + what + QStringLiteral(" the keyboard is at ") +
                          nameOf(QApplication::activeWindow());
    };
    platform::QtBackend qt;
    ui::Backend* script = ui::setBackend(&qt);
    const dlg::Hooks hooks = dlg::setHooks({});

    gui::whenShown<QMessageBox>([&](QMessageBox* box) {
        check(QStringLiteral("the message box"), box);
        gui::click(box->buttons().front());
    });
    ui::MsgBox(QStringLiteral("バックアップを始めます"), ui::vbOKCancel, QStringLiteral("バックアップ"));
    keyboardBack(QStringLiteral("the message box"));

    gui::whenShown<QInputDialog>([&](QInputDialog* d) {
        check(QStringLiteral("the input box"), d);
        d->reject();
    });
    dlg::InputBox(QStringLiteral("番号"));
    keyboardBack(QStringLiteral("the input box"));

    gui::whenShown<QFileDialog>([&](QFileDialog* d) {
        check(QStringLiteral("the file dialog"), d);
        d->reject();
    });
    dlg::OpenFile(QStringLiteral("開く"), DATA_DIR, QStringLiteral("全ファイル(*.*)|*.*"));
    keyboardBack(QStringLiteral("the file dialog"));

    dlg::setHooks(hooks);
    ui::setBackend(script);
    return faults;
}

// Every window of its own, opened as the clerk opens it: the environment
// settings, the name lists, the label layout, the password windows, the
// backup window, the category change, the totals and the label print; and
// the item list in the main window's frame, whose questions stand over the
// main window.
TEST_F(QuestionPlace, EveryQuestionStandsOverTheWindowThatAsksIt) {
    platform::setScreenSizeForTests(1366 * 15, 768 * 15);
    writeRegister(40);
    ASSERT_TRUE(start());
    msg.setLenient(true);
    struct Row {
        const char* window;
        std::function<void()> open;
    };
    const std::vector<Row> rows = {
        {"USER_SET", [] { MENU_DIALOG_SHOW(MENU_DIALOG::USER_SET); }},
        {"ETC_SET", [] { MENU_DIALOG_SHOW(MENU_DIALOG::ETC_SET); }},
        {"LABEL_SET", [] { MENU_DIALOG_SHOW(MENU_DIALOG::LABEL_SET); }},
        {"PASS_SET", [] { MENU_DIALOG_SHOW(MENU_DIALOG::PASS_SET); }},
        {"PASS_IN", [] { platform::FormInstance<PASS_IN>::get()->ShowModal(); }},
        {"BACKUP_DATA", [] { MENU_DIALOG_SHOW(MENU_DIALOG::BACKUP_DATA); }},
        {"KUBUN_CHGF", [] { FORM_CHANGE(12); }},
        {"TOTAL_FS", [] { FORM_CHANGE(21); }},
        {"TOTAL_F", [] { FORM_CHANGE(22); }},
        {"TOTAL_FA", [] { FORM_CHANGE(23); }},
        {"TOTAL_FK", [] { FORM_CHANGE(24); }},
        {"TOTAL_FY", [] { FORM_CHANGE(25); }},
        {"LABEL_PRT", [] { LABEL_PRT_SHOW(); }},
        {"A_ZEMLO_LIST", [] { FORM_CHANGE(3); }},
    };
    QStringList faults;
    for (const Row& row : rows) {
        const QString name = QString::fromLatin1(row.window);
        bool asked = false;
        const auto askAndClose = [&](Form* f) {
            asked = true;
            QWidget* asking = f->isFrameChild() ? Form::mainFrame() : f;
            for (const QString& fault : askQuestionsOver(asking)) faults << name + QStringLiteral(": ") + fault;
            if (auto* pass = qobject_cast<PASS_IN*>(f)) pass->PASS_STATE = 2;  // let in
            if (f->isFrameChild()) FORM_CHANGE(0);
            else if (!f->Unload()) delete f;
        };
        // A modal window is asked from inside its own loop.
        Form::setShowHookForTests([&](Form* f) {
            if (f->Name() != name) return;
            QPointer<Form> p(f);
            QTimer::singleShot(0, f, [&, p] {
                if (p && !p->isUnloaded() && p->isModalShown()) askAndClose(p);
            });
        });
        row.open();
        gui::settle();
        Form::setShowHookForTests({});
        if (!asked)
            for (Form* f : Form::loadedForms())
                if (f->Name() == name && f->isVisible()) askAndClose(f);
        if (!asked) faults << name + QStringLiteral(": did not open");
        gui::settle();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The windows that stand beside the work, opened as the program opens them:
// the backup window from the menu over the open item list, the copy's
// progress window with its stop button, the progress window of long work
// and the print runs' window. Each is owned by the main window and tells the
// window system to keep it above that window (a dialog or a tool window of
// it: the window system keeps a plain window's owner out of account), so a
// click on the main window does not bury it; the backup window is not modal.
TEST_F(QuestionPlace, TheBackupAndProgressWindowsStandAboveTheMainWindow) {
    writeRegister(40);
    ASSERT_TRUE(start());
    FORM_CHANGE(3);
    gui::settle();
    QStringList faults;
    const auto owned = [&](const QString& name, QWidget* f) {
        if (!f || !f->isVisible()) {
            faults << name + QStringLiteral(": not shown");
            return;
        }
        if (f->parentWidget() != w) faults << name + QStringLiteral(": owned by ") + nameOf(f->parentWidget());
        const QWindow* transient = f->windowHandle() ? f->windowHandle()->transientParent() : nullptr;
        if (!transient || transient != w->windowHandle())
            faults << name + QStringLiteral(": the window system does not keep it above the main window");
        if (f->windowType() != Qt::Dialog && f->windowType() != Qt::Tool)
            faults << name + QStringLiteral(": a plain window, which the window system may put under the main window");
    };

    w->BAK_UP->trigger();
    gui::settle();
    BACKUP_DATA* backup = platform::FormInstance<BACKUP_DATA>::peek();
    owned(QStringLiteral("BACKUP_DATA"), backup);
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(platform::FormInstance<A_ZEMLO_LIST>::exists()) << "the function window stays open beside it";

    QTemporaryDir media;
    ASSERT_TRUE(backup->Dir1->setPath(media.path()));
    bool copying = false;
    BACKUP_DATA::yieldHookForTests = [&] {
        if (copying) return;
        copying = true;
        owned(QStringLiteral("WORK_DISP2"), platform::FormInstance<WORK_DISP2>::peek());
    };
    msg.expect(QStringLiteral("バックアップを始めます"), ui::vbOK).expect(QStringLiteral("ファイルのコピーが終わりました"));
    gui::click(backup->OK);
    BACKUP_DATA::yieldHookForTests = nullptr;
    EXPECT_TRUE(copying);
    EXPECT_TRUE(msg.done());

    msg.forwardProgress(true);
    {
        ui::Progress progress(QStringLiteral("データ処理中"), true);
        progress.step(1, 2);
        owned(QStringLiteral("WORK_DISP"), platform::FormInstance<WORK_DISP>::peek());
    }
    msg.forwardProgress(false);

    PRT_MSG2* printing = platform::FormInstance<PRT_MSG2>::get();
    printing->Show();
    owned(QStringLiteral("PRT_MSG2"), printing);
    printing->Unload();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The capacity notice that the sort of a full register brings up stands over
// the windows as the clerk knows them, as every other question does: the
// main window, its menus and buttons and the item list are not greyed while
// it is up, and yet no click and no key reaches them. Leaving the list
// afterwards shows no notice: it only saves.
TEST_F(QuestionPlace, TheNoticeInTheMiddleOfASortLeavesTheWindowsAsTheyAre) {
    platform::setScreenSizeForTests(1366 * 15, 768 * 15);
    writeRegister(29501);
    msg.setLenient(true);  // (the start shows the notice too)
    ASSERT_TRUE(start());
    FORM_CHANGE(3);
    gui::settle();
    A_ZEMLO_LIST* list = platform::FormInstance<A_ZEMLO_LIST>::peek();
    ASSERT_NE(list, nullptr);
    platform::QtBackend qt;
    ui::Backend* script = ui::setBackend(&qt);
    QString notice;
    QStringList greyed;
    gui::whenShown<QMessageBox>([&](QMessageBox* box) {
        notice = box->text();
        for (QWidget* c : std::initializer_list<QWidget*>{w, w->menuBar(), w->B_ALL, w->B_END, list, list->B_SORT,
                                                          list->B_ESC, list->B_IN})
            if (!c->isEnabled()) greyed << nameOf(c);
        gui::shot(w, QStringLiteral("notice_over_the_item_list"));
        // The clerk clicks "閉じる" of the list and the main window's "終了".
        gui::clickAt(list->B_ESC, list->B_ESC->rect().center());
        gui::clickAt(w->B_END, w->B_END->rect().center());
        gui::click(box->buttons().front());
    });
    gui::click(list->B_SORT);
    ui::setBackend(script);
    EXPECT_EQ(notice, QStringLiteral("登録可能容量が少なくなっています"));
    EXPECT_TRUE(greyed.isEmpty()) << "greyed under the notice: " << greyed.join(u' ').toStdString();
    EXPECT_EQ(platform::FormInstance<A_ZEMLO_LIST>::peek(), list) << "a click under the notice closed the list";
    EXPECT_EQ(ended_, 0) << "a click under the notice ended the program";
    EXPECT_TRUE(list->B_SORT->isEnabled());
    EXPECT_TRUE(w->isEnabled());

    msg.clear();
    FORM_CHANGE(0);
    gui::settle();
    EXPECT_FALSE(msg.saw(QStringLiteral("登録可能容量"))) << "leaving the list showed the notice";
}

}  // namespace
