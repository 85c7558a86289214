/*
 * Shared helpers for the totals reports: fiscal-year arithmetic on yyyymmdd day numbers, a list of
 * row keys kept in first-seen order with hashed lookup, framed drawing panes, text fitted on panes
 * and on paper, and the frame of a printed document. The pane size functions reach the QFrame that
 * TOTAL_PANE makes as the pane's parent, so they only work on panes made there. Both fitting paths
 * shrink the font and then lower the text by half the height it lost, which keeps it centred on
 * its line. TOTAL_PRT_RUN sets up the page before it calls draw, and TOTAL_PRT_NEW_PAGE is meant
 * to be called inside that draw.
 */
#include "totals/totals_common.h"

#include <QComboBox>
#include <QFrame>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <exception>

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/pane.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "common/print_cells.h"
#include "common/printer_setup.h"
#include "store/state.h"

namespace {
// The border round a pane, one pixel each side.
constexpr int kBorderPx = 1;
// The smallest size a text is shrunk to.
constexpr double kLowestSize = 6;

// The frame round a pane is the pane's parent; qobject_cast gives null for a parent that is not a
// QFrame.
QFrame* borderOf(const Pane* pane) { return qobject_cast<QFrame*>(pane->parentWidget()); }
}  // namespace

// ---------------------------------------------------------------- fiscal years

int TOTAL_YEAR_DEFAULT(const QDate& today, int firstMonth) {
    // With firstMonth 4, 2024-03-15 gives 2023 and 2024-04-01 gives 2024.
    return today.month() < firstMonth ? today.year() - 1 : today.year();
}

QString TOTAL_YEAR_TEXT(int year) {
    if (year > 2019) return QStringLiteral("令和%1年度").arg(year - 2018);
    return QStringLiteral("平成%1年度").arg(year - 1988);
}

void TOTAL_YEAR_LIST_SET(QComboBox* list, int newest) {
    // Clearing first means a repeated call replaces the list instead of adding to it.
    list->clear();
    for (int y = newest; y >= newest - 5; --y) list->addItem(QString::number(y));
    list->setCurrentIndex(-1);
}

TOTAL_PERIODS::TOTAL_PERIODS(int newest) {
    // Row 0 starts on a fixed day and ends on the day before row 1 starts. For newest 2024, row 0
    // runs to 20200331 and rows 1 to 5 cover the years 2020 to 2024.
    first[0] = TOTAL_DAY(1950, 4, 1);
    last[0] = FY_LAST_DAY(newest - 5);
    for (int i = 1; i <= 5; ++i) {
        year[i] = qint16(newest - 5 + i);
        first[i] = FY_FIRST_DAY(year[i]);
        last[i] = FY_LAST_DAY(year[i]);
    }
}

int TOTAL_PERIODS::rowOf(qint32 day) const {
    // The loop walks from the newest row down, so the first row whose first day is not after the
    // day wins. The rows are contiguous, so that row also contains the day. With newest 2024,
    // 20230615 stops at row 4, and 0 passes every row and gives 0.
    if (day > last[5]) return -1;
    for (int i = 5; i >= 1; --i)
        if (day >= first[i]) return i;
    return 0;
}

// ---------------------------------------------------------------- row keys

QString KYOUKA_NORM(const QString& name) {
    static const QString heads[7] = {QStringLiteral("理科"), QStringLiteral("理振"), QStringLiteral("算数"),
                                     QStringLiteral("算振"), QStringLiteral("数学"), QStringLiteral("数振"),
                                     QStringLiteral("総合")};
    // Each head is two characters and all seven differ, so at most one can be a prefix and the
    // scan order does not change the result.
    for (const QString& h : heads)
        if (name.startsWith(h, Qt::CaseSensitive)) return h;
    return name;
}

// A key already present returns its old row and changes nothing, so a duplicate never adds a row.
// A new key's row is the vector size before the push, which keeps keys_[row] and at_[key] in step.
int TOTAL_KEYS::add(const QString& key) {
    const auto it = at_.constFind(key);
    if (it != at_.constEnd()) return it.value();
    const int row = int(keys_.size());
    keys_.push_back(key);
    at_.insert(key, row);
    return row;
}

void TOTAL_KEYS::clear() {
    keys_.clear();
    at_.clear();
}

// ---------------------------------------------------------------- panes

Pane* TOTAL_PANE(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    // The frame is made and placed first, and the pane becomes its child; borderOf and the size
    // functions below depend on that parentage.
    auto* border = new QFrame(parent);
    border->setObjectName(name + QStringLiteral("_border"));
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    border->setLineWidth(kBorderPx);
    QPalette pal = border->palette();
    pal.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    border->setPalette(pal);
    ctl::place(border, left, top, width, height);
    auto* pane = new Pane(border);
    pane->setObjectName(name);
    pane->setBackColor(Qt::white);
    pane->setFontName(QStringLiteral("ＭＳ 明朝"));
    pane->setFontSize(9);
    pane->setRecordTexts(true);
    // Pane geometry is in pixels inside the frame: a 100-pixel-wide frame gives a 98-pixel pane
    // starting at (1, 1).
    pane->setGeometry(kBorderPx, kBorderPx, border->width() - 2 * kBorderPx, border->height() - 2 * kBorderPx);
    pane->cls();
    return pane;
}

// The size is measured on the frame, so the border pixels are counted, and then converted to
// twips.
int TOTAL_PANE_HEIGHT(const Pane* pane) { return platform::pxToTwips(borderOf(pane)->height()); }
int TOTAL_PANE_WIDTH(const Pane* pane) { return platform::pxToTwips(borderOf(pane)->width()); }

void TOTAL_PANE_SET_HEIGHT(Pane* pane, int height) {
    QFrame* b = borderOf(pane);
    // The frame takes the new height in pixels and the pane follows it, less the two border
    // pixels. std::max stops a frame under 2 pixels from giving the pane a negative height.
    b->resize(b->width(), platform::twipsToPx(height));
    pane->resize(pane->width(), std::max(0, b->height() - 2 * kBorderPx));
}

void TOTAL_PANE_SET_WIDTH(Pane* pane, int width) {
    QFrame* b = borderOf(pane);
    b->resize(platform::twipsToPx(width), b->height());
    pane->resize(std::max(0, b->width() - 2 * kBorderPx), pane->height());
}

double TOTAL_FIT_SIZE(double from, double lowest, double room, const std::function<double(double)>& width) {
    for (int k = 0;; ++k) {
        // Each step is computed from k rather than by repeated subtraction, so rounding does not
        // pile up. From 9 with lowest 6, the sizes 9, 8.8, 8.6 and so on are tried. Once the size
        // reaches 6 within the 1e-9 tolerance, 6 is returned without calling width, whether or not
        // it fits.
        const double size = from - 0.2 * k;
        if (size <= lowest + 1e-9) return lowest;
        if (width(size) < room) return size;
    }
}

void TOTAL_PANE_COLUMNS(Pane* pane, double first, double width, int count) {
    // Earlier stops are cleared first, so a repeated call replaces the columns instead of adding
    // to them.
    pane->clearTextStops();
    for (int i = 0; i < count; ++i) pane->addTextStop(first + width * i);
}

namespace {
// The smallest size a figure shrinks to where 6 points do not hold it.
constexpr double kLowestFigureSize = 2;
// Where a text too wide to be centred starts, past its column's left rule.
constexpr double kCentredInset = 30;

// Draws with the size shrunk to fit `room` (any room when it is 0), the
// text's middle kept on its line's middle; a figure goes on shrinking below
// the lowest size of a text until it fits.
template <class Place>
void paneFitted(Pane* pane, double y, const QString& text, double room, bool figure, Place place) {
    const double size = pane->fontSize();
    double fit = size;
    // Shrinking is tried only when a room is given and the text at the pane's size reaches it;
    // otherwise fit equals size and the text is not lowered.
    if (room > 0 && pane->textWidth(text) >= room) {
        auto width = [&](double pt) { return pane->textWidthAtSize(text, pt); };
        fit = TOTAL_FIT_SIZE(size, kLowestSize, room, width);
        // A figure still too wide at 6 points is shrunk again from there, in the same 0.2 steps,
        // down to 2 points.
        if (figure && width(fit) >= room) fit = TOTAL_FIT_SIZE(fit, kLowestFigureSize, room, width);
    }
    // This is half the height lost, taking the line height to scale with the size: a 240-twip line
    // shrunk from 9 to 6 points is lowered 240 × (1 − 6/9) / 2 = 40 twips.
    const double lower = pane->textHeight() * (1 - fit / size) / 2;
    pane->textAtSize(place(pane->textWidthAtSize(text, fit)), y + lower, text, fit);
}
}  // namespace

void PANE_TEXT_RIGHT(Pane* pane, double right, double y, const QString& text, double room) {
    if (text.isEmpty()) return;
    paneFitted(pane, y, text, room, true, [&](double width) { return right - width; });
}

void PANE_TEXT_FIT(Pane* pane, double x, double y, const QString& text, double room) {
    paneFitted(pane, y, text, room, false, [&](double) { return x; });
}

void PANE_TEXT_CENTER(Pane* pane, double left, double right, double y, const QString& text, double room) {
    paneFitted(pane, y, text, room, false,
               [&](double width) { return std::max(left + kCentredInset, left + (right - left - width) / 2); });
}

void PANE_NAME_CENTER(Pane* pane, double left, double right, double y, const QString& name) {
    // The room leaves the 30-twip inset clear on both sides, so a 1400-twip column gives 1340.
    const double room = right - left - 2 * kCentredInset;
    // A name that fits at 6 points takes the centred path, which shrinks no further than 6 points,
    // so the name fits whole there.
    if (pane->textWidthAtSize(name, kLowestSize) < room) {
        PANE_TEXT_CENTER(pane, left, right, y, name, room);
        return;
    }
    // Otherwise the name is cut by the same 6-point test and drawn at 6 points from the left
    // inset. It is lowered the way paneFitted lowers a shrunk text.
    const QString cut =
        text::cutWithMark(name, [&](const QString& c) { return pane->textWidthAtSize(c, kLowestSize) < room; });
    const double lower = pane->textHeight() * (1 - kLowestSize / pane->fontSize()) / 2;
    pane->textAtSize(left + kCentredInset, y + lower, cut, kLowestSize);
}

namespace {
// Turns the wheel over a pane into steps of its scroll bar.
class WheelToBar : public QObject {
public:
    // The filter is parented to the pane, so it is deleted with the pane. Because it installs
    // itself here, creating it is all TOTAL_WHEEL_SCROLL needs to do.
    WheelToBar(Pane* pane, QScrollBar* bar) : QObject(pane), bar_(bar) { pane->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !bar_->isVisible()) return QObject::eventFilter(watched, event);
        // One notch is 120 units of angleDelta, and a notch up takes 3 from the bar's value;
        // integer division turns a delta under 120 into 0 steps.
        const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
        bar_->setValue(bar_->value() - 3 * steps);
        // Returning true consumes the wheel event, so the pane does not handle it as well.
        return true;
    }

private:
    QScrollBar* bar_;
};
}  // namespace

void TOTAL_WHEEL_SCROLL(Pane* pane, QScrollBar* bar) { new WheelToBar(pane, bar); }

// ---------------------------------------------------------------- paper

namespace {
// Prints with the font shrunk to fit `room` (any room when it is 0), the
// text's middle kept on its line's middle, then restores the size.
template <class Place>
void printFitted(double y, const QString& text, double room, Place place) {
    prn::Printer& p = prn::printer();
    const double size = p.FontSize;
    double lower = 0;
    // The text height is read before and after PRT_FONT_FIT so that the shrunk text can be lowered
    // by half the difference.
    if (room > 0 && p.TextWidth(text) >= room) {
        const double height = p.TextHeight(text);
        PRT_FONT_FIT(text, size, kLowestSize, room);
        lower = (height - p.TextHeight(text)) / 2;
    }
    PRT_TEXT(place(p.TextWidth(text)), y + lower, text);
    // Restoring the size means the next text starts in the size that was in force before this
    // call.
    p.FontSize = size;
}
}  // namespace

void PRT_TEXT_RIGHT(double right, double y, const QString& text) {
    if (text.isEmpty()) return;
    PRT_TEXT(right - prn::printer().TextWidth(text), y, text);
}

void TOTAL_FIGURE(double ruleLeft, double ruleRight, double right, double y, const QString& text) {
    PRT_FIGURE_RIGHT(ruleLeft, ruleRight, right, y, text, kLowestSize, PRT_FIGURE_LINE::Middle);
}

void TOTAL_NAME_CELL(double ruleLeft, double ruleRight, double x, double y, const QString& text, double room,
                     double rowHeight, double oneLineLowest) {
    prn::Printer& p = prn::printer();
    // The caller's size is saved and then restored at the end, whichever branch runs.
    const double size = p.FontSize;
    const double height = p.TextHeight(text);
    // The width is the smaller of the given room and the space the column leaves right of x.
    const double width = std::min(room, PRT_TEXT_ROOM(x, ruleRight));
    PRT_FONT_FIT(text, size, oneLineLowest, width);
    // A name that fits on one line after shrinking is printed under a clip of its cell, a row
    // high, ending a text gap before the right rule. Otherwise PRT_ROW_CELL lays it out on two
    // lines.
    if (p.TextWidth(text) < width) {
        const prn::ClipScope cell(p, ruleLeft, y - 1, ruleRight - PRT_TEXT_GAP, y - 1 + rowHeight);
        PRT_TEXT(x, y + (height - p.TextHeight(text)) / 2, text);
    } else {
        PRT_ROW_CELL(ruleLeft, ruleRight, x, y, text, oneLineLowest, width, TOTAL_NAME_TWO_LINE_SIZE, rowHeight);
    }
    p.FontSize = size;
}

void TOTAL_SCHOOL_NAME(double after, double right, double y, double tableTop, const QRectF& title) {
    // The box starts the head gap after the preceding texts, reaches from the higher of the
    // title's top and the line, and ends half a rule above the table.
    PRT_HEAD_TEXT({after + PRT_HEAD_GAP, right, std::min(title.top(), y), tableTop - PRT_RULE_HALF, title},
                  PRT_SIDE::Right, y, SCHOOL_NAME);
}

void PRT_TEXT_CENTER(double left, double right, double y, const QString& text, double room) {
    // A text that even its smallest size does not hold between the rules
    // starts clear of the left rule and is cut before the right one, as a
    // list's cell is: centred, it would run over both rules.
    // It keeps the white before the rules either side of it.
    prn::Printer& p = prn::printer();
    // The clip stops a text gap short of the right rule, so a text that still overflows is cut
    // there.
    const prn::ClipScope cell(p, left, y - 2, right - PRT_TEXT_GAP, y + 2 * p.TextHeight(text) + 2);
    // This is the cell less a text gap on each side, and it caps any room the caller gives.
    const double between = right - left - 2 * PRT_TEXT_GAP;
    printFitted(y, text, room > 0 ? std::min(room, between) : between, [&](double width) {
        // A fitted text wider than the cell less a figure gap on each side starts one figure gap
        // inside the left rule; otherwise it is centred.
        if (width > right - left - 2 * PRT_FIGURE_GAP) return left + PRT_FIGURE_GAP;
        return left + (right - left - width) / 2;
    });
}

void PRT_LINE(double x1, double y1, double x2, double y2, int width) {
    prn::Printer& p = prn::printer();
    // The pen width stays set after this call and applies to later drawing until it is changed.
    p.DrawWidth = width;
    p.Line(x1, y1, x2, y2);
}

void PRT_BOX(double x1, double y1, double x2, double y2, int width) {
    prn::Printer& p = prn::printer();
    p.DrawWidth = width;
    p.Box(x1, y1, x2, y2);
}

bool TOTAL_PRT_RUN(const std::function<void()>& draw, bool landscape, double shiftRight) {
    prn::Printer& p = prn::printer();
    try {
        // The origin correction depends on the orientation, so it is chosen together with the
        // set-up.
        if (landscape) {
            PRT_SETUP_LANDSCAPE();
            PRT_ORIGIN_SET(PRT_ADJ_LANDSCAPE, -shiftRight);
        } else {
            PRT_SETUP_PORTRAIT();
            PRT_ORIGIN_SET(PRT_ADJ_PORTRAIT, -shiftRight);
        }
        PRT_PAGE_INIT();
        p.FontName = QStringLiteral("ＭＳ 明朝");
        draw();
        // EndDoc is reached only if draw returns without throwing, and only then is true returned.
        p.EndDoc();
        return true;
    } catch (const std::exception&) {
        PRT_ERROR_EXIT(ui::kTitle, true);
        return false;
    }
}

void TOTAL_PRT_NEW_PAGE() {
    prn::Printer& p = prn::printer();
    // This needs a document already open by TOTAL_PRT_RUN; the page reset and the font are applied
    // again, as at the start.
    p.NewPage();
    PRT_PAGE_INIT();
    p.FontName = QStringLiteral("ＭＳ 明朝");
}
