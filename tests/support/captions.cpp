/*
 * Checker walks a window's labels, buttons and group boxes; for each one shown it takes the text
 * as drawn, measures it in the control's font, and finds the room the style or the label's
 * contents rectangle gives it. check compares the text rectangle with that room, then moves it
 * parent by parent and compares it with each parent up to the window, stopping at the first fault.
 * Each measured caption is also recorded in `seen` with the part left visible, in window
 * coordinates. shownCaptions returns those records; cutCaptions returns the fault lines, adding
 * any window title wider than its bar.
 */
#include "support/captions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>

#include "platform/controls.h"
#include "platform/forms.h"

namespace gui {
namespace {

// The text as a control shows it: "&&" is "&", a lone "&" marks a mnemonic.
QString shown(const QString& text, bool mnemonics) {
    // Without mnemonics, as for a label with no buddy, the text is shown as it stands, ampersands
    // included.
    if (!mnemonics) return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&x" keeps x and drops the mark, so "Save &As" gives "Save As" and "A && B" gives "A &
        // B"; an ampersand as the last character has nothing after it and is kept.
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Width of the widest line and ink height of the lines.
QSize measure(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
    // One line is as high as its ink; n lines take n line spacings less one leading, so three
    // lines at spacing 16 and leading 1 need 47 px.
    int h = lines.size() == 1 ? fm.tightBoundingRect(text).height() : fm.lineSpacing() * int(lines.size()) - fm.leading();
    return {w, h};
}

QString where(QWidget* window, QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty()) name = QString::fromLatin1(w->metaObject()->className());
    return window->objectName() + u'/' + name;
}

class Checker {
public:
    explicit Checker(QWidget* window) : window_(window) {}
    QStringList faults;
    QList<ShownCaption> seen;

    // `text` drawn at `textRect` (widget coordinates) must lie inside `room`
    // and, across, inside every parent up to the window.
    void check(QWidget* w, const QString& text, QRect textRect, const QRect& room, int inkHeight,
               const QFont& font) {
        record(w, text, textRect, room, font);
        // Width is checked first; a caption too wide for its room is reported once, without a
        // height check or a check against its parents.
        if (textRect.left() < room.left() || textRect.right() > room.right()) {
            fault(w, text, textRect.width(), room.width());
            return;
        }
        // One pixel of slack: ink 14 px high passes in room 13 px high, ink 15 px does not.
        if (inkHeight > room.height() + 1) {
            faults << QStringLiteral("%1 \"%2\": needs %3 px high, has %4 px")
                          .arg(where(window_, w), text)
                          .arg(inkHeight)
                          .arg(room.height());
            return;
        }
        for (QWidget* c = w; c && c != window_; c = c->parentWidget()) {
            QWidget* p = c->parentWidget();
            if (!p) break;
            // The rectangle moves into the parent's coordinates before the comparison: text at x 5
            // to 60 in a child placed at x 100 becomes 105 to 160.
            textRect.translate(c->pos());
            const QRect inside = p->rect();
            if (textRect.left() < inside.left() || textRect.right() > inside.right()) {
                // The room reported is the width the text shares with the parent, or 0 when the
                // text lies wholly outside it.
                fault(w, text, textRect.width(), std::max(0, std::min(textRect.right(), inside.right()) -
                                                                 std::max(textRect.left(), inside.left()) + 1));
                return;
            }
        }
    }
    // The caption as shown: its text's rectangle cut by the control and by
    // every parent up to the window, in the window's coordinates.
    void record(QWidget* w, const QString& text, const QRect& textRect, const QRect& room, const QFont& font) {
        // record runs before any check and never fails, so `seen` holds cut captions as well, with
        // the part each parent leaves visible.
        QRect visible = textRect.intersected(w->rect());
        for (QWidget* c = w; c && c != window_ && c->parentWidget(); c = c->parentWidget()) {
            visible.translate(c->pos());
            visible = visible.intersected(c->parentWidget()->rect());
        }
        // The window's own captions are already in its coordinates.
        const QPoint at = w == window_ ? QPoint() : w->mapTo(window_, QPoint());
        seen.append({w, text, font, visible, room.translated(at)});
    }
    void fault(QWidget* w, const QString& text, int needs, int has) {
        faults << QStringLiteral("%1 \"%2\": needs %3 px, has %4 px").arg(where(window_, w), text).arg(needs).arg(has);
    }

    // A hidden control, one wholly under a control stacked above it and one
    // placed wholly outside its parent are not shown: windows hide a section
    // by their size (the settings window's municipality part, the version
    // window's lower line).
    bool shownAt(QWidget* w) const {
        if (!w->isVisibleTo(window_)) return false;
        for (QWidget* c = w; c && c != window_; c = c->parentWidget()) {
            QWidget* p = c->parentWidget();
            if (!p) break;
            // A control placed wholly outside its parent's rectangle counts as not shown.
            if (!p->rect().intersects(c->geometry())) return false;
            const QObjectList& siblings = p->children();
            // Siblings later in children() are stacked above c; a visible one whose geometry fully
            // contains c hides it.
            for (qsizetype i = siblings.indexOf(c) + 1; i < siblings.size(); ++i) {
                auto* above = qobject_cast<QWidget*>(siblings[i]);
                if (above && !above->isWindow() && above->isVisibleTo(window_) &&
                    above->geometry().contains(c->geometry()))
                    return false;
            }
        }
        return true;
    }

    void label(QLabel* l) {
        // An empty label or one showing a pixmap has no caption to measure.
        if (!shownAt(l) || l->text().isEmpty() || !l->pixmap().isNull()) return;
        QString text = l->text();
        // Rich text is measured as its plain text, so markup adds nothing to the width.
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        // Mnemonic marks are taken out only for a label with a buddy; without one the ampersands
        // stay in the measured text.
        text = shown(text, l->buddy() != nullptr);
        QFont font = l->font();
        // A FigureLabel is measured at the point size it reports as shown, not at its font's size.
        if (auto* fig = dynamic_cast<ctl::FigureLabel*>(l)) font.setPointSizeF(fig->shownPointSize());
        const QFontMetrics fm(font);
        QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        int indent = l->indent();
        // A negative indent is worked out the way QLabel does: half the width of "x" when the
        // label has a frame, none otherwise.
        if (indent < 0) indent = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        // The indent narrows only the side the text is aligned to; centred text keeps the whole
        // room.
        if (a & Qt::AlignLeft) room.setLeft(room.left() + indent);
        else if (a & Qt::AlignRight) room.setRight(room.right() - indent);
        // Wrapped text is recorded with the whole contents rectangle and judged only by the height
        // it needs at the label's width, with one pixel of slack.
        if (l->wordWrap()) {
            record(l, text, l->contentsRect(), l->contentsRect(), font);
            const int h = l->heightForWidth(l->width());
            if (h > l->height() + 1)
                faults << QStringLiteral("%1 \"%2\": wraps to %3 px high, has %4 px")
                              .arg(where(window_, l), text)
                              .arg(h)
                              .arg(l->height());
            return;
        }
        const QSize need = measure(fm, text);
        // The measured width is aligned within the room at the room's height, so left-aligned text
        // starts at room.left() and any overflow shows on the right.
        check(l, text, QStyle::alignedRect(l->layoutDirection(), a, QSize(need.width(), room.height()), room), room,
              need.height(), font);
    }

    void button(QAbstractButton* b) {
        if (!shownAt(b) || b->text().isEmpty()) return;
        const QString text = shown(b->text(), true);
        const QSize need = measure(b->fontMetrics(), text);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        QRect room;
        // Push buttons centre their text; check boxes and option buttons place it left in the
        // contents rectangle beside the indicator.
        Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter;
        if (qobject_cast<QPushButton*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            a = Qt::AlignCenter;
        } else if (qobject_cast<QCheckBox*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
        } else if (qobject_cast<QRadioButton*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
        } else {
            // Any other kind of button is not measured.
            return;
        }
        check(b, text, QStyle::alignedRect(b->layoutDirection(), a, QSize(need.width(), room.height()), room), room,
              need.height(), b->font());
    }

    void frame(QGroupBox* g) {
        if (!shownAt(g) || g->title().isEmpty()) return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        opt.textAlignment = g->alignment();
        // The style gives the title's rectangle as it would paint it; the text starts at its left
        // edge with its measured width and is compared with the whole group box, with no height
        // check (ink height 0).
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const QString text = shown(g->title(), true);
        const QSize need = measure(g->fontMetrics(), text);
        QRect textRect(label.left(), label.top(), need.width(), label.height());
        check(g, text, textRect, g->rect(), 0, g->font());
    }

    void title(QWidget* w, const QString& text, int width) {
        if (text.isEmpty()) return;
        // The width needed comes from platform::titleWidthPx, which measures the text as a title
        // bar shows it.
        const int need = platform::titleWidthPx(text);
        if (need > width) fault(w, text, need, width);
    }

private:
    // The window whose coordinates every record uses and at which the walk up the parents stops.
    QWidget* window_;
};

}  // namespace

namespace {
// Measures every caption of the window.
void measureAll(Checker& c, QWidget* window) {
    // findChildren searches the whole tree, so nested controls are measured too; `seen` holds
    // labels first, then buttons, then frames.
    for (QLabel* l : window->findChildren<QLabel*>()) c.label(l);
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) c.button(b);
    for (QGroupBox* g : window->findChildren<QGroupBox*>()) c.frame(g);
}
}  // namespace

QList<ShownCaption> shownCaptions(QWidget* window) {
    // A null window has no captions.
    if (!window) return {};
    Checker c(window);
    measureAll(c, window);
    return c.seen;
}

QStringList cutCaptions(QWidget* window) {
    Checker c(window);
    // A null window gives one fault line, so a test expecting an empty list fails.
    if (!window) return {QStringLiteral("no window")};
    measureAll(c, window);
    // The title, where the window has a title bar of its own.
    if (window->isWindow() && !(window->windowFlags() & Qt::FramelessWindowHint))
        c.title(window, window->windowTitle(), window->frameGeometry().width());
    if (auto* f = qobject_cast<platform::Form*>(window)) {
        // A Form shown in an MDI area has its title on the subwindow's bar, compared with the
        // subwindow's width.
        if (QMdiSubWindow* s = f->subWindow(); s && !(s->windowFlags() & Qt::FramelessWindowHint))
            c.title(window, s->windowTitle(), s->width());
    }
    return c.faults;
}

}  // namespace gui
