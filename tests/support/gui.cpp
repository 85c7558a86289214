/*
 * Drives Qt widgets in tests the way a user would: clicks, typing, pasting, combo choices, keys,
 * mouse and wheel turns are sent straight to widgets, then settle lets queued work run.
 * whenShownRaw polls every 10 ms for a window to appear and hands each showing to one step only,
 * keeping the pending timers so the fixture can cancel them at the end of a test. Other helpers
 * inspect a window: input controls covered by others, whether focus is marked, the shown message
 * box, and a screenshot saved to disk. A disabled control or a missing entry adds a gtest failure
 * instead of acting.
 */
#include "support/gui.h"

#include <QMessageBox>
#include <QStyle>
#include <QStyleOption>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <algorithm>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPixmap>
#include <QPointer>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>
#include <QtTest/QTest>

#include "common/mouse_label.h"

namespace gui {

// Two passes: events posted while the first pass runs are handled in the second.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void click(QAbstractButton* b) {
    if (!b) return;
    if (!b->isEnabled()) {
        ADD_FAILURE() << "button " << b->objectName().toStdString() << " is disabled";
        return;
    }
    // click() goes through the button's own click, so checkable buttons toggle and the clicked and
    // toggled signals fire as for a user.
    b->click();
    settle();
}

void click(QWidget* window, const QString& name) { click(find<QAbstractButton>(window, name)); }

// The room is the style's edit field less a 2 px inset on each side and the line edit's text
// margins; for a box that is not editable, less 2 px. A field 100 px wide with no margins gives 96
// and 98.
int textRoom(const QComboBox* box) {
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.frame = box->hasFrame();
    opt.currentText = box->currentText();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    if (QLineEdit* e = box->lineEdit()) return field.width() - 2 * 2 - e->textMargins().left() - e->textMargins().right();
    return field.width() - 2;
}

QStringList items(const QComboBox* box) {
    QStringList out;
    if (box)
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

QStringList items(const QListWidget* list) {
    QStringList out;
    if (list)
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

namespace {
// Both events are sent synchronously, so the widget has handled the press and the release before
// this returns.
void sendKey(QWidget* w, int k, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(w, &release);
}

void typeChars(QWidget* target, const QString& text) {
    // One key event per character (a surrogate pair travels as one).
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString ch = text.mid(i, 1);
        // A high surrogate and the low half after it are sent as one two-unit string, and i skips
        // the low half; a high surrogate at the end goes alone.
        if (text[i].isHighSurrogate() && i + 1 < text.size()) ch = text.mid(i++, 2);
        sendKey(target, Qt::Key_unknown, Qt::NoModifier, ch);
    }
}
}  // namespace

void type(QWidget* box, const QString& text) {
    if (!box) return;
    if (!box->isEnabled()) {
        ADD_FAILURE() << "text box " << box->objectName().toStdString() << " is disabled";
        return;
    }
    QWidget* target = box;
    if (auto* cb = qobject_cast<QComboBox*>(box)) {
        if (!cb->isEditable()) {
            ADD_FAILURE() << "combo box " << box->objectName().toStdString() << " takes no typing";
            return;
        }
        // An editable combo box takes typing through its line edit; one that is not editable fails
        // the test above.
        target = cb->lineEdit();
    }
    if (auto* sp = qobject_cast<QAbstractSpinBox*>(box)) {
        // The spin box's text is selected so the typed characters replace it.
        sp->selectAll();
        target = sp;
    }
    target->setFocus();
    if (auto* le = qobject_cast<QLineEdit*>(target)) {
        le->selectAll();
        // Typing replaces the selection, but empty text types nothing, so Delete clears a line
        // edit that holds text.
        if (text.isEmpty() && !le->text().isEmpty()) sendKey(le, Qt::Key_Delete, Qt::NoModifier, QString());
    } else if (auto* te = qobject_cast<QTextEdit*>(target)) {
        te->selectAll();
        if (text.isEmpty()) sendKey(te, Qt::Key_Delete, Qt::NoModifier, QString());
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(target)) {
        pe->selectAll();
        if (text.isEmpty()) sendKey(pe, Qt::Key_Delete, Qt::NoModifier, QString());
    }
    typeChars(target, text);
    settle();
}

void type(QWidget* window, const QString& name, const QString& text) { type(find<QWidget>(window, name), text); }

void paste(QWidget* box, const QString& text) {
    if (!box) return;
    if (!box->isEnabled()) {
        ADD_FAILURE() << "text box " << box->objectName().toStdString() << " is disabled";
        return;
    }
    QLineEdit* target = qobject_cast<QLineEdit*>(box);
    // Only a line edit takes a paste, an editable combo box's included; any other widget, or a
    // combo box with no line edit, fails the test.
    if (auto* cb = qobject_cast<QComboBox*>(box)) target = cb->lineEdit();
    if (!target) {
        ADD_FAILURE() << box->objectName().toStdString() << " takes no paste";
        return;
    }
    target->setFocus();
    target->selectAll();
    QGuiApplication::clipboard()->setText(text);
    // Ctrl+V runs the line edit's own paste over the selected text, so the pasted text replaces
    // it.
    sendKey(target, Qt::Key_V, Qt::ControlModifier, QString());
    settle();
}

void choose(QComboBox* box, int index) {
    if (!box) return;
    if (!box->isEnabled()) {
        ADD_FAILURE() << "combo box " << box->objectName().toStdString() << " is disabled";
        return;
    }
    if (index < 0 || index >= box->count()) {
        ADD_FAILURE() << "combo box " << box->objectName().toStdString() << " has no entry " << index;
        return;
    }
    // setCurrentIndex signals only a change; activated and textActivated are emitted as well so
    // handlers for a user's choice run even when the entry was already current.
    box->setCurrentIndex(index);
    emit box->activated(index);
    emit box->textActivated(box->itemText(index));
    settle();
}

void choose(QComboBox* box, const QString& text) {
    if (!box) return;
    const int i = box->findText(text);
    if (i < 0) {
        ADD_FAILURE() << "combo box " << box->objectName().toStdString() << " has no entry " << text.toStdString();
        return;
    }
    choose(box, i);
}

void choose(QWidget* window, const QString& name, const QString& text) { choose(find<QComboBox>(window, name), text); }

void chooseRow(QListWidget* list, int row, Qt::KeyboardModifiers mods) {
    if (!list) return;
    QListWidgetItem* item = list->item(row);
    if (!item) {
        ADD_FAILURE() << "list " << list->objectName().toStdString() << " has no row " << row;
        return;
    }
    // The row is scrolled into view first so its rectangle lies inside the viewport and the click
    // lands on it.
    list->scrollToItem(item);
    const QRect r = list->visualItemRect(item);
    clickAt(list->viewport(), r.center(), Qt::LeftButton, mods);
}

void key(QWidget* w, int k, Qt::KeyboardModifiers mods, const QString& text) {
    if (!w) return;
    sendKey(w, k, mods, text);
    settle();
}

namespace {
void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    const QPointF local(p);
    const QPointF global(w->mapToGlobal(p));
    // On release no button is held any more; on press and double click the pressed button is held.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, local, local, global, button, buttons, mods);
    QApplication::sendEvent(w, &e);
}
}  // namespace

void pressAt(QWidget* w, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    if (!w) return;
    mouse(w, QEvent::MouseButtonPress, p, button, mods);
    settle();
}
void releaseAt(QWidget* w, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    if (!w) return;
    mouse(w, QEvent::MouseButtonRelease, p, button, mods);
    settle();
}
void clickAt(QWidget* w, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    if (!w) return;
    mouse(w, QEvent::MouseButtonPress, p, button, mods);
    mouse(w, QEvent::MouseButtonRelease, p, button, mods);
    settle();
}
QWidget* clickThroughWindow(QWidget* w, QPoint p) {
    if (!w) return nullptr;
    // The point (-1, -1) stands for the widget's centre.
    if (p == QPoint(-1, -1)) p = w->rect().center();
    QWidget* top = w->window();
    QWindow* handle = top->windowHandle();
    if (!handle) {
        ADD_FAILURE() << "window of " << w->objectName().toStdString() << " is not shown";
        return nullptr;
    }
    // Unlike mouse(), QTest::mouseClick goes through the top-level QWindow, so Qt delivers the
    // click to whichever widget is at the point, which may not be w; that widget is looked up
    // first and returned.
    const QPoint at = w->mapTo(top, p);
    QWidget* under = top->childAt(at);
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
    settle();
    return under;
}

QWidget* clickOnScreen(QWidget* w) {
    if (!w) return nullptr;
    const QPoint global = w->mapToGlobal(w->rect().center());
    // Counts parents; among the other visible top-level widgets over w's centre, the one with the
    // most ancestors is clicked.
    const auto depth = [](const QWidget* t) {
        int d = 0;
        for (const QWidget* p = t->parentWidget(); p; p = p->parentWidget()) ++d;
        return d;
    };
    QWidget* over = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != w->window() && t->isVisible() && t->geometry().contains(global) && (!over || depth(t) > depth(over)))
            over = t;
    // With no other window over the centre, w is clicked through its own window and that window is
    // returned.
    if (!over) {
        clickThroughWindow(w);
        return w->window();
    }
    clickThroughWindow(over, over->mapFromGlobal(global));
    return over;
}

void doubleClickAt(QWidget* w, QPoint p, Qt::KeyboardModifiers mods) {
    if (!w) return;
    mouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, mods);
    mouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, mods);
    mouse(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, mods);
    mouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, mods);
    settle();
}

void wheel(QWidget* w, QPoint p, int notches, Qt::KeyboardModifiers mods) {
    if (!w) return;
    // Qt passes a wheel turn that a widget leaves to its parents only when it
    // comes from the window system; a user's turn is passed up here the same way.
    const QPointF global(w->mapToGlobal(p));
    for (QWidget* target = w; target; target = target->parentWidget()) {
        const QPointF local(target->mapFromGlobal(global.toPoint()));
        // Each notch is 120 units of angle delta, one standard wheel step; positive notches turn
        // the wheel away from the user.
        QWheelEvent e(local, global, QPoint(), QPoint(0, 120 * notches), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
        // The turn goes up to the first widget that accepts it and never past the window.
        if (e.isAccepted() || target->isWindow()) break;
    }
    settle();
}

namespace {
// Timers of steps still waiting for a window; a step removes its own timer when it runs or times
// out.
QList<QTimer*> g_pending;
}

int cancelPending() {
    // The count still waiting is returned so TearDown can report windows that never showed.
    const int n = int(g_pending.size());
    for (QTimer* t : g_pending) {
        t->stop();
        t->deleteLater();
    }
    g_pending.clear();
    return n;
}

namespace {
// Windows already handed to a waiting step while they are still shown: a
// step that waits for the next showing of a window must not get the one the
// previous step is still working on (its polling runs inside that step's
// event processing).
QList<QPointer<QWidget>> g_handled;
bool alreadyHandled(QWidget* w) {
    // Windows destroyed or hidden since are forgotten, so a later showing of the same window can
    // be handed out again.
    g_handled.removeIf([](const QPointer<QWidget>& p) { return p.isNull() || !p->isVisible(); });
    return g_handled.contains(w);
}
}  // namespace

void whenShownRaw(std::function<QWidget*()> lookup, std::function<void(QWidget*)> act, const QString& what,
                  int timeoutMs) {
    // Parented to qApp so the timer outlives the calling scope; it is freed with deleteLater when
    // it finishes or is cancelled.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    // Shared so that every copy of the lambda counts the same wait.
    auto waited = std::make_shared<int>(0);
    g_pending.append(timer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, lookup, act, what, waited, timeoutMs]() {
        QWidget* w = lookup();
        if (w && alreadyHandled(w)) w = nullptr;  // the same showing is never handed out twice
        if (w) {
            g_pending.removeAll(timer);
            timer->stop();
            timer->deleteLater();
            // Recorded before act runs, since act may process events in which other waiting timers
            // fire and would otherwise find this same window.
            g_handled.append(w);
            act(w);
            return;
        }
        *waited += 10;
        if (*waited > timeoutMs) {
            g_pending.removeAll(timer);
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "window " << what.toStdString() << " did not show";
        }
    });
    timer->start();
}

namespace {
// A control the clerk clicks, types into or scrolls: buttons, check boxes and
// options, text boxes, combo boxes, lists and grids, scroll bars, spin boxes,
// any drawn pane that takes the keyboard on a click, and the captions that
// answer a click (MouseLabel).
bool takesInput(const QWidget* w) {
    // These kinds count whatever their parent is; the checks below apply only to other widgets.
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const MouseLabel*>(w) ||
        qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w))
        return true;
    // The text field of a combo or spin box is a part of that box.
    if (qobject_cast<const QComboBox*>(w->parentWidget()) || qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
        return false;
    if (qobject_cast<const QLineEdit*>(w)) return true;
    // A scroll area's own viewport is reached through the area.
    if (qobject_cast<const QAbstractScrollArea*>(w->parentWidget())) return false;
    // Any other widget counts when a click gives it focus; a top-level window never does.
    return (w->focusPolicy() & Qt::ClickFocus) && !w->isWindow();
}

QString captionOf(const QWidget* w) {
    // Only buttons give a caption for the report; others show empty quotes.
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return QString();
}
}  // namespace

QWidget* shownMessageBox() {
    // The first visible message box among the top-level widgets, or null when none shows.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(t); box && box->isVisible()) return box;
    return nullptr;
}

QStringList coveredControls(QWidget* window) {
    QStringList out;
    auto name = [](const QWidget* w) {
        if (!w) return QStringLiteral("nothing");
        const QString n = w->objectName();
        return (n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n);
    };
    for (QWidget* c : window->findChildren<QWidget*>()) {
        // Controls of another window inside this one (an MDI child) are that window's.
        if (c->window() != window->window() || !c->isVisibleTo(window) || !c->isEnabled() || !takesInput(c)) continue;
        // The face: its centre and a point just inside each edge's middle.
        const QRect r = c->rect();
        // The edge points lie 3 px inside, or a quarter of the size when that is smaller: a
        // control 8 px high gets points 2 px from top and bottom.
        const int inX = std::min(3, r.width() / 4), inY = std::min(3, r.height() / 4);
        const QPoint centre = r.center();
        const QPoint face[] = {centre, {r.left() + inX, centre.y()}, {r.right() - inX, centre.y()},
                               {centre.x(), r.top() + inY}, {centre.x(), r.bottom() - inY}};
        for (const QPoint& at : face) {
            const QPoint p = c->mapTo(window, at);
            // A point cut off by the window's edge or a parent's (a part of the
            // window shown only on demand) is out of sight, not covered.
            bool inSight = true;
            // Walks from the control's parent up to the window itself, requiring the point to lie
            // inside each one's rectangle.
            for (QWidget* q = c->parentWidget(); q && inSight; q = q == window ? nullptr : q->parentWidget())
                inSight = q->rect().contains(q->mapFrom(window, p));
            if (!inSight) continue;
            QWidget* hit = window->childAt(p);
            // Hitting the control or one of its own children means that point is not covered.
            if (hit == c || (hit && c->isAncestorOf(hit))) continue;
            out << name(window) + QStringLiteral(": ") + name(c) + QStringLiteral(" \"") + captionOf(c) +
                       QStringLiteral("\" under ") + name(hit);
            // One line per covered control, from the first covered point found.
            break;
        }
    }
    return out;
}

bool focusMarked(const QWidget* w) {
    if (!w || !w->hasFocus()) return false;
    QStyleOption o;
    o.initFrom(w);
    // True only when the widget has focus and initFrom also set the keyboard-focus-change flag,
    // the state in which the style draws a focus mark.
    return (o.state & QStyle::State_HasFocus) && (o.state & QStyle::State_KeyboardFocusChange);
}

QString shot(QWidget* w, const QString& name) {
    if (!w) return QString();
    // The screenshot folder comes from the ZEMLO_SHOT_DIR macro.
    const QString dir = QStringLiteral(ZEMLO_SHOT_DIR);
    QDir().mkpath(dir);
    QWidget* win = w->window();
    // A window not yet shown is shown and settled so grab draws the widget as laid out.
    if (!win->isVisible()) win->show();
    settle();
    const QString path = dir + u'/' + name + QStringLiteral(".png");
    // The name may hold subfolders; they are made too.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QPixmap pm = w->grab();
    if (!pm.save(path)) ADD_FAILURE() << "cannot save screenshot " << path.toStdString();
    // The path is returned even when saving failed, after the failure is added.
    return path;
}

}  // namespace gui
