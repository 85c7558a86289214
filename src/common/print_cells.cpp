#include "common/print_cells.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "common/printer_setup.h"
#include "platform/printer.h"

void PRT_TEXT(double x, double y, const QString& text) {
    if (text.isEmpty()) return;  // nothing to see
    prn::Printer& p = prn::printer();
    p.CurrentX = x;
    p.CurrentY = y;
    p.Print(text, false);
}

QRectF PRT_TEXT_BOX(double x, double y, const QString& text) {
    PRT_TEXT(x, y, text);
    const prn::Printer& p = prn::printer();
    return QRectF(x, y, p.TextWidth(text), p.TextHeight(text));
}

namespace {

// Below this a figure would no longer be a mark on the paper; a cell too
// narrow even for it is a fault of the print's layout.
constexpr double kSmallestSize = 1;
// Measures closer than this are taken as equal.
constexpr double kEdge = 1e-6;

// The size at which `text` is at most `room` mm wide: the size in force
// when it is, else down by 0.2 pt to `lowest` (PRT_FONT_FIT), else smaller
// still, in tenths of a point. The size found is left in force.
void shrinkInto(const QString& text, double room, double lowest) {
    prn::Printer& p = prn::printer();
    if (p.TextWidth(text) <= room + kEdge) return;
    if (p.FontSize > lowest) PRT_FONT_FIT(text, p.FontSize, lowest, room);
    for (double w = p.TextWidth(text); w > room + kEdge && p.FontSize > kSmallestSize; w = p.TextWidth(text)) {
        // A text grows with its size: go straight to the size its width
        // suggests, then on by tenths.
        const double guess = std::floor(p.FontSize * std::max(room, 0.0) / w * 10) / 10;
        p.FontSize = std::max(kSmallestSize, std::min(p.FontSize - 0.1, guess));
    }
}

double figure(double ruleLeft, double ruleRight, double anchor, bool alignRight, double y, const QString& text,
              double lowest, PRT_FIGURE_LINE line) {
    prn::Printer& p = prn::printer();
    const double size = p.FontSize;
    if (text.isEmpty()) return size;
    const double first = alignRight ? ruleLeft + PRT_FIGURE_GAP : std::max(anchor, ruleLeft + PRT_FIGURE_GAP);
    const double last = alignRight ? std::min(anchor, ruleRight - PRT_FIGURE_GAP) : ruleRight - PRT_FIGURE_GAP;
    const double height = p.TextHeight(text);
    shrinkInto(text, last - first, lowest);
    // Where the print's smallest size does not hold it at its place, the
    // figure first takes the whole room of its cell.
    double from = first, to = last;
    if (p.FontSize < std::min(size, lowest) - kEdge) {
        if (alignRight) to = ruleRight - PRT_FIGURE_GAP;
        else from = ruleLeft + PRT_FIGURE_GAP;
        p.FontSize = std::min(size, lowest);
        shrinkInto(text, to - from, lowest);
    }
    const double printed = p.FontSize;
    const double lower = line == PRT_FIGURE_LINE::Middle ? (height - p.TextHeight(text)) / 2 : 0;
    PRT_TEXT(alignRight ? to - p.TextWidth(text) : from, y + lower, text);
    p.FontSize = size;
    return printed;
}

}  // namespace

double PRT_FIGURE_RIGHT(double ruleLeft, double ruleRight, double right, double y, const QString& text, double lowest,
                        PRT_FIGURE_LINE line) {
    return figure(ruleLeft, ruleRight, right, true, y, text, lowest, line);
}

double PRT_FIGURE_LEFT(double ruleLeft, double ruleRight, double x, double y, const QString& text, double lowest,
                       PRT_FIGURE_LINE line) {
    return figure(ruleLeft, ruleRight, x, false, y, text, lowest, line);
}

double PRT_FIGURE_FIELD(double ruleLeft, double ruleRight, double x, double y, const QString& text, int chars,
                        double lowest, PRT_FIGURE_LINE line) {
    prn::Printer& p = prn::printer();
    const QString blanks(std::max<qsizetype>(chars - text.size(), 0), QChar(u' '));
    if (text.size() <= chars) {
        const double begins = x + p.TextWidth(blanks);
        const double ends = x + p.TextWidth(blanks + text);
        if (begins >= ruleLeft + PRT_FIGURE_GAP - kEdge && ends <= ruleRight - PRT_FIGURE_GAP + kEdge) {
            PRT_TEXT(x, y, blanks + text);
            return p.FontSize;
        }
    }
    return figure(ruleLeft, ruleRight, x + p.TextWidth(QString(chars, QChar(u' '))), true, y, text, lowest, line);
}

void PRT_TEXT_BEFORE(double x, double y, const QString& text, double ruleRight) {
    prn::Printer& p = prn::printer();
    const double size = p.FontSize;
    shrinkInto(text, PRT_TEXT_ROOM(x, ruleRight), size);
    PRT_TEXT(x, y, text);
    p.FontSize = size;
}

void PRT_TEXT_BETWEEN(double x1, double x2, double x, double y, const QString& text) {
    PRT_TEXT_BEFORE(std::max(x, x1 + PRT_TEXT_GAP), y, text, x2);
}

std::pair<double, double> PRT_TEXT_UPTO(double x, double y, const QString& text, double end, double lowest,
                                        const QString& kept) {
    PRT_ROOM line{x, end, y, y + prn::printer().TextHeight(text)};
    line.lines = 1;
    return PRT_HEAD_TEXT(line, PRT_SIDE::Left, y, text, lowest, kept);
}

void PRT_FOOT_TEXT(double left, double right, double y, const QString& text) {
    prn::Printer& p = prn::printer();
    const double size = p.FontSize;
    p.FontSize = PRT_HEAD_LOWEST;
    const double twoLines = 2 * p.TextHeight(text);
    p.FontSize = size;
    PRT_HEAD_TEXT({left, right, y, y + std::max(twoLines, p.TextHeight(text))}, PRT_SIDE::Right, y, text);
}

std::pair<QString, QString> LIST_TWO_LINE_SPLIT(const QString& text, double width) {
    const qsizetype n = prn::printer().fitLength(text, width);
    return {text.left(n), text.mid(n)};
}

void PRT_TWO_LINE_CELL(double x1, double top, double x2, double bottom, double x, double y1, double y2,
                       const QString& text) {
    prn::Printer& p = prn::printer();
    const auto [first, second] = LIST_TWO_LINE_SPLIT(text, PRT_TEXT_ROOM(x, x2));
    {
        const prn::ClipScope upper(p, x1, top, x2 - PRT_TEXT_GAP, y2);
        PRT_TEXT(x, y1, first);
    }
    if (second.isEmpty()) return;
    const prn::ClipScope lower(p, x1, y2, x2 - PRT_TEXT_GAP, bottom);
    PRT_TEXT(x, y2, second);
}

namespace {

// Whether two lines of `room` mm hold the text whole in the font in force.
bool twoLinesHold(const QString& text, double room) {
    return prn::printer().TextWidth(LIST_TWO_LINE_SPLIT(text, room).second) <= room + kEdge;
}

}  // namespace

namespace {

// Sizes are counted in tenths of a point, so that the steps stay exact.
int tenthsOf(double size) { return int(std::lround(size * 10)); }

// One line of a cell: the text fitted from `start` down by `step` to
// `lowest`, printed where it is narrower than `width`. Returns whether it
// was.
bool oneLine(double x1, double top, double x2, double bottom, double x, double y, const QString& text, double start,
             double lowest, double width, double step, bool centred) {
    prn::Printer& p = prn::printer();
    PRT_FONT_FIT(text, start, lowest, width, step);
    if (p.TextWidth(text) >= width) return false;
    const prn::ClipScope cell(p, x1, top, x2 - PRT_TEXT_GAP, bottom);
    PRT_TEXT(x, centred ? top + (bottom - top - p.TextHeight(text)) / 2 : y, text);
    return true;
}

}  // namespace

namespace {

// Where the top of a heading's lines from x to x + width, `height` mm
// high, stands: at `top` where that keeps them inside the room (and below
// the foot of the text above the room where they reach under it), else as
// near it as the room lets them; nullopt where the room is too low for them.
std::optional<double> headTop(const PRT_ROOM& room, double x, double width, double height, double top) {
    double highest = room.top;
    const QRectF& above = room.above;
    if (!above.isEmpty() && x < above.right() && x + width > above.left()) highest = std::max(highest, above.bottom());
    const double lowest = room.bottom - height;
    if (highest > lowest + kEdge) return std::nullopt;
    return std::clamp(top, highest, std::max(highest, lowest));
}

// The sizes a heading tries in turn: `from`, then down by 0.2 pt while
// above `lowest`, then `lowest`.
std::vector<double> headSizes(double from, double lowest) {
    std::vector<double> sizes{from};
    for (int t = tenthsOf(from) - 2; t > tenthsOf(lowest); t -= 2) sizes.push_back(t / 10.0);
    if (tenthsOf(from) > tenthsOf(lowest)) sizes.push_back(lowest);
    return sizes;
}

}  // namespace

std::pair<double, double> PRT_HEAD_TEXT(const PRT_ROOM& room, PRT_SIDE side, double y, const QString& text,
                                        double lowest, const QString& kept) {
    prn::Printer& p = prn::printer();
    const double size = p.FontSize;
    const QString whole = text + kept;
    const double width = room.x2 - room.x1;
    const double middle = y + p.TextHeight(whole) / 2;
    auto begin = [&](double w) {
        if (side == PRT_SIDE::Left) return room.x1;
        return side == PRT_SIDE::Right ? room.x2 - w : room.x1 + (width - w) / 2;
    };
    auto printed = [&](double x, double w) {
        p.FontSize = size;
        return std::pair{x, x + w};
    };
    const std::vector<double> sizes = headSizes(size, std::min(size, lowest));
    // One line: at its place where it fits, else smaller, its middle kept.
    for (size_t k = 0; k < sizes.size(); ++k) {
        p.FontSize = sizes[k];
        const double w = p.TextWidth(whole);
        if (w > width + kEdge) continue;
        const double h = p.TextHeight(whole);
        const auto top = headTop(room, begin(w), w, h, k == 0 ? y : middle - h / 2);
        if (!top) continue;
        PRT_TEXT(begin(w), *top, whole);
        return printed(begin(w), w);
    }
    // Two lines, the kept words whole on the second.
    auto split = [&]() {
        auto lines = LIST_TWO_LINE_SPLIT(whole, width);
        if (lines.first.size() >= text.size() && !lines.second.isEmpty()) lines = {text, kept.trimmed()};
        return lines;
    };
    if (room.lines > 1) {
        for (double s : sizes) {
            p.FontSize = s;
            const auto [first, second] = split();
            const double w = std::max(p.TextWidth(first), p.TextWidth(second));
            if (w > width + kEdge) continue;
            const double h = p.TextHeight(whole);
            const auto top = headTop(room, begin(w), w, 2 * h, middle - h);
            if (!top) continue;
            PRT_TEXT(begin(w), *top, first);
            PRT_TEXT(begin(w), *top + h, second);
            return printed(begin(w), w);
        }
    }
    // Cut at the smallest size: the text fills the room and gives way to
    // the kept words at its end.
    p.FontSize = sizes.back();
    const double h = p.TextHeight(whole);
    const double keptWidth = p.TextWidth(kept);
    const auto twoTop = room.lines > 1 ? headTop(room, room.x1, width, 2 * h, middle - h) : std::nullopt;
    const bool two = twoTop.has_value();
    // One line stands in the room where it can, else on its own line.
    double top = two ? *twoTop : headTop(room, room.x1, width, h, middle - h / 2).value_or(middle - h / 2);
    QString rest = text;
    if (two) {
        const qsizetype n = p.fitLength(text, width);
        PRT_TEXT(room.x1, top, text.left(n));
        rest = text.mid(n);
        top += h;
    }
    {
        const prn::ClipScope cut(p, room.x1, top, room.x2 - keptWidth, top + h);
        PRT_TEXT(room.x1, top, rest);
    }
    PRT_TEXT(room.x2 - keptWidth, top, kept);
    return printed(room.x1, width);
}

PRT_ROOM PRT_CELL_ROOM(double x1, double x2, double top, double bottom) {
    return {x1 + PRT_TEXT_GAP, x2 - PRT_TEXT_GAP, top + PRT_RULE_HALF, bottom - PRT_RULE_HALF};
}

void PRT_HEAD_AT(const PRT_ROOM& room, double x, double y, const QString& text, PRT_SIDE side) {
    if (x + prn::printer().TextWidth(text) <= room.x2 + kEdge) {
        PRT_TEXT(x, y, text);
        return;
    }
    PRT_HEAD_TEXT(room, side, y, text.trimmed());
}

int PRT_WRAP_CELL(double x1, double top, double x2, double bottom, double x, double y1, double y2,
                  const QString& text, const PRT_WRAP& wrap) {
    prn::Printer& p = prn::printer();
    const double room = PRT_TEXT_ROOM(x, x2);
    const double oneLowest = wrap.oneLine > 0 ? wrap.oneLine : wrap.lowest;
    if (oneLine(x1, top, x2, bottom, x, y1, text, wrap.start, oneLowest, std::min(wrap.limit, room), wrap.step,
                wrap.centred))
        return 1;
    int tenths = tenthsOf(std::max(wrap.twoLines, wrap.lowest));
    const int lowest = tenthsOf(wrap.lowest), step = std::max(1, tenthsOf(wrap.step));
    for (p.FontSize = tenths / 10.0; tenths - step >= lowest && !twoLinesHold(text, room); p.FontSize = tenths / 10.0)
        tenths -= step;
    if (!twoLinesHold(text, room)) p.FontSize = wrap.lowest;
    PRT_TWO_LINE_CELL(x1, top, x2, bottom, x, y1 - wrap.lift, y2, text);
    return 2;
}

void PRT_OVER_CELL(double x1, double top, double x2, double bottom, double x, double y1, double y2,
                   const QString& upper, const QString& lower, double from, double lowest, double limit,
                   double step) {
    prn::Printer& p = prn::printer();
    const double width = std::min(limit, PRT_TEXT_ROOM(x, x2));
    // The wider of the two decides; measured once at the first size, then
    // from the size that width suggests.
    PRT_FONT_FIT(p.TextWidth(upper) >= p.TextWidth(lower) ? upper : lower, from, lowest, width, step);
    const int low = tenthsOf(lowest), by = std::max(1, tenthsOf(step));
    for (int t = tenthsOf(p.FontSize); t - by >= low && std::max(p.TextWidth(upper), p.TextWidth(lower)) >= width;) {
        t -= by;
        p.FontSize = t / 10.0;
    }
    {
        const prn::ClipScope cell(p, x1, top, x2 - PRT_TEXT_GAP, y2);
        PRT_TEXT(x, y1, upper);
    }
    const prn::ClipScope cell(p, x1, y2, x2 - PRT_TEXT_GAP, bottom);
    PRT_TEXT(x, y2, lower);
}

int PRT_SUBJECT_CELL(double x1, double top, double x2, double bottom, double x, double y1, double y2,
                     const QString& subject, const QString& below, const PRT_WRAP& wrap, double overFrom) {
    if (below.isEmpty()) return PRT_WRAP_CELL(x1, top, x2, bottom, x, y1, y2, subject, wrap);
    PRT_OVER_CELL(x1, top, x2, bottom, x, y1 - wrap.lift, y2, subject, below, overFrom, wrap.lowest, wrap.limit,
                  wrap.step);
    return 2;
}

int PRT_MAKER_CELL(double x1, double top, double x2, double bottom, double x, double y1, double y2,
                   const QString& maker, const QString& model, const PRT_WRAP& wrap) {
    const QString both = maker + QChar(u' ') + model;
    const double width = std::min(wrap.limit, PRT_TEXT_ROOM(x, x2));
    if (oneLine(x1, top, x2, bottom, x, y1, both, wrap.start, wrap.oneLine > 0 ? wrap.oneLine : wrap.lowest, width,
                wrap.step, wrap.centred))
        return 1;
    PRT_OVER_CELL(x1, top, x2, bottom, x, y1 - wrap.lift, y2, maker, model, wrap.twoLines, wrap.lowest, wrap.limit,
                  wrap.step);
    return 2;
}

int PRT_ROW_CELL(double x1, double x2, double x, double y, const QString& text, double start, double limit,
                 double lowest, double height) {
    // Two lines stand in the middle of the row.
    const double lower = (height - 5) / 2;
    return PRT_WRAP_CELL(x1, y - 1, x2, y - 1 + height, x, y, y + 1.55 + lower, text,
                         {start, lowest, limit, 6, 0.2, 0.7 - lower});
}
