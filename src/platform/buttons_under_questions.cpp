#include "platform/buttons_under_questions.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/forms.h"
#include "platform/ui.h"

namespace platform {

namespace {
std::vector<QPointer<QAbstractButton>> g_live;
}  // namespace

void setButtonsLiveUnderQuestions(const std::vector<QAbstractButton*>& buttons) {
    g_live.assign(buttons.begin(), buttons.end());
}

void standInsUnder(QWidget* question) {
    if (!question || !question->isVisible() || !ui::windowsAskedForHeld()) return;
    const QRect covered = question->frameGeometry();
    for (const QPointer<QAbstractButton>& b : g_live) {
        if (!b || !b->isVisible() || !b->isEnabled() || b->window() == question->window()) continue;
        // A button the question stands over is the question's place.
        if (QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).intersects(covered)) continue;
        (new ButtonStandIn(b, question))->show();
    }
}

ButtonStandIn::ButtonStandIn(QAbstractButton* button, QWidget* question)
    // A window of the question's own (the question does not block it, and
    // the window system keeps it above what the question stands over) that
    // never takes the keyboard from the question.
    : QWidget(question, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      button_(button),
      face_(button->grab()) {
    setObjectName(QStringLiteral("standIn_") + button->objectName());
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    question->installEventFilter(this);
    button->window()->installEventFilter(this);
    place();
}

void ButtonStandIn::place() {
    if (button_) setGeometry(QRect(button_->mapToGlobal(QPoint(0, 0)), button_->size()));
}

bool ButtonStandIn::event(QEvent* e) {
    // The question keeps the keyboard: a window system that gives it to
    // every window as it shows, or to a window clicked, gives it back.
    if (e->type() == QEvent::WindowActivate)
        if (auto* question = qobject_cast<QWidget*>(parent()); question && question->isVisible()) toFront(question);
    return QWidget::event(e);
}

bool ButtonStandIn::eventFilter(QObject* o, QEvent* e) {
    if (o == parent() && (e->type() == QEvent::Hide || e->type() == QEvent::Close)) {
        // The question has gone: so has the stand-in.
        close();
    } else if (button_ && o == button_->window() && (e->type() == QEvent::Move || e->type() == QEvent::Resize)) {
        place();
    }
    return QWidget::eventFilter(o, e);
}

void ButtonStandIn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, face_);
}

void ButtonStandIn::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton || !button_ || !button_->isEnabled()) return;
    button_->click();
}

}  // namespace platform
