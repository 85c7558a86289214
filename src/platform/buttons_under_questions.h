// Buttons of the main window that still take a click while a message or a
// question of the program stands over it, for as long as the program keeps
// the window asked for meanwhile (ui::windowsAskedForHeld: it reads its
// tables, and 備品データ pressed then opens the list once they are read).
// The window system gives no click to a window that a modal window blocks:
// over each such button a small window of its own, which the question does
// not block, shows the button as it is and clicks it when it is pressed.
#pragma once
#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace platform {

// The buttons that stay live under the program's questions (the main
// window's bar); an empty list: none.
void setButtonsLiveUnderQuestions(const std::vector<QAbstractButton*>& buttons);

// Called by a question once it shows (a message box, a modal window): while
// the window asked for is held, puts a stand-in over each live button that
// is shown, enabled and not under the question itself; the stand-ins go when
// the question hides.
void standInsUnder(QWidget* question);

// The stand-in of one button over a question's time.
class ButtonStandIn : public QWidget {
public:
    ButtonStandIn(QAbstractButton* button, QWidget* question);
    QAbstractButton* button() const { return button_; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    // Over the button, where it shows now.
    void place();

    QPointer<QAbstractButton> button_;
    QPixmap face_;
};

}  // namespace platform
