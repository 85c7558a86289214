/*
 * Counts blocks on a window through two dynamic properties on the target: one counts every live
 * block, the other only the greyed ones. A greyed block disables the target. An as-it-is block
 * keeps one application-wide event filter installed, which drops input to any window that
 * blocked() reports. The list of greyed windows lets AsItIsMeanwhile enable them for a while, with
 * the filter still refusing their input.
 */
#include "platform/input_block.h"

#include <QApplication>
#include <QEvent>
#include <QVariant>
#include <algorithm>

#include "platform/forms.h"

namespace platform {

namespace {
constexpr const char* kDepth = "zemloInputBlock";
constexpr const char* kGreyed = "zemloInputBlockGreyed";

// Any widget inside the main frame, the frame included, maps to the frame. Other widgets, and
// null, map to themselves.
QWidget* targetOf(QWidget* w) {
    QWidget* frame = Form::mainFrame();
    if (frame && w && (w == frame || frame->isAncestorOf(w))) return frame;
    return w;
}

// Drops the user's input to every widget that a block holds while its
// window keeps its look; installed while such a block lives.
class InputDropper : public QObject {
public:
    // Only user input events are dropped, and only for a widget whose top-level window a block
    // holds. Paint, timer and other events pass.
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
                return o->isWidgetType() && InputBlock::blocked(static_cast<QWidget*>(o)->window());
            default: return false;
        }
    }
};
// Counts the users of the one filter: it is installed on the first and removed on the last, so
// nested as-it-is blocks and AsItIsMeanwhile share it.
int droppers = 0;
InputDropper* dropper() {
    static InputDropper d;
    return &d;
}
void addDropper() {
    if (droppers++ == 0) qApp->installEventFilter(dropper());
}
void removeDropper() {
    if (--droppers == 0) qApp->removeEventFilter(dropper());
}
// The windows greyed by a block now.
std::vector<QPointer<QWidget>>& greyedWindows() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}
bool greyed(const QWidget* w) { return w && w->property(kGreyed).toInt() > 0; }
}  // namespace

InputBlock::InputBlock(QWidget* window, Look look) : target_(targetOf(window)), look_(look) {
    if (!target_) return;
    const int depth = target_->property(kDepth).toInt();
    target_->setProperty(kDepth, depth + 1);
    if (look_ == Look::AsItIs) {
        addDropper();
    } else {
        // Taken before setEnabled(false), which moves the focus out of the window.
        focus_ = target_->window()->focusWidget();
        auto& windows = greyedWindows();
        std::erase_if(windows, [](const QPointer<QWidget>& w) { return !w; });
        // Only the first greyed block on a window lists it, so the list holds each window once.
        if (!greyed(target_)) windows.push_back(target_);
        target_->setProperty(kGreyed, target_->property(kGreyed).toInt() + 1);
        target_->setEnabled(false);
    }
}

InputBlock::~InputBlock() {
    if (look_ == Look::AsItIs) removeDropper();
    if (!target_) return;
    const int depth = target_->property(kDepth).toInt() - 1;
    target_->setProperty(kDepth, depth > 0 ? depth : 0);
    if (look_ == Look::Greyed) {
        const int greyed = target_->property(kGreyed).toInt() - 1;
        target_->setProperty(kGreyed, greyed > 0 ? greyed : 0);
        // Only the last greyed block enables the window again: with two nested greyed blocks the
        // count goes 2 to 1 (still disabled), then 1 to 0 (enabled).
        if (greyed <= 0) {
            auto& windows = greyedWindows();
            windows.erase(std::remove(windows.begin(), windows.end(), target_), windows.end());
            target_->setEnabled(true);
            // Disabling took the focus from the window: it goes back where it was.
            if (focus_ && !target_->window()->focusWidget() && focus_->isVisible() && focus_->isEnabled())
                focus_->setFocus(Qt::OtherFocusReason);
        }
    }
}

InputBlock::AsItIsMeanwhile::AsItIsMeanwhile() {
    // Takes only windows that are still greyed and still disabled.
    for (const QPointer<QWidget>& w : greyedWindows())
        if (greyed(w) && !w->isEnabled()) shown_.push_back(w);
    if (shown_.empty()) return;
    // The dropper keeps refusing what reaches them while they look enabled.
    addDropper();
    for (const QPointer<QWidget>& w : shown_) w->setEnabled(true);
}

InputBlock::AsItIsMeanwhile::~AsItIsMeanwhile() {
    if (shown_.empty()) return;
    // Disables again only the windows still greyed; one whose blocks ended meanwhile stays
    // enabled.
    for (const QPointer<QWidget>& w : shown_)
        if (greyed(w)) w->setEnabled(false);
    removeDropper();
}

bool InputBlock::blocked(const QWidget* w) {
    const QWidget* t = targetOf(const_cast<QWidget*>(w));
    return t && t->property(kDepth).toInt() > 0;
}

}  // namespace platform
