#pragma once
// Whether a window shows every caption whole with the installed fonts: each
// label's, button's, check box's, option button's and frame's text is
// measured in the control's own font and compared with the room the control
// (and every control around it, up to the window) gives it; a window's title
// is compared with its width.
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace gui {

// A caption as its window shows it: the control, its text as drawn (the
// mnemonic marks taken out), the font it is drawn in, and, in the window's
// coordinates, where its text stands (as far as the control and the
// controls around it show it) and the room the control gives the text.
struct ShownCaption {
    QWidget* control = nullptr;
    QString text;
    QFont font;
    QRect drawn;
    QRect room;
};

// Every caption the window shows (labels, buttons, check boxes, option
// buttons, frames), measured as cutCaptions measures them.
QList<ShownCaption> shownCaptions(QWidget* window);

// One line per caption that is cut ("WINDOW/CONTROL "text": needs N px, has M px");
// empty when everything shows whole. Hidden controls and controls placed wholly
// outside their parent (shown only by a gesture) are not looked at.
QStringList cutCaptions(QWidget* window);

}  // namespace gui
