/*
 * Checks a recorded print document for layout faults and reports them as "page N: ..." strings,
 * capped at a limit. For each page, printFaults first gathers the visible texts with the boxes
 * their ink covers, and the straight rules drawn by lines and unfilled rectangles. It then tests
 * each text against its nearest rules, the paper, the other texts and the rules it crosses, with
 * extra tests for figures and for texts expected to flow onto a second line. shownOn tells whether
 * a text appears whole, cut with the mark, or not at all on a page. cutNameFaults checks how names
 * were cut between lines, measuring with the shared printer, whose font it sets and restores.
 */
#include "support/print_check.h"

#include "common/print_cells.h"

#include <QRectF>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A straight horizontal or vertical rule on a page, in millimetres; half its width is kept so that
// gaps can be measured to its edge.
struct Rule {
    bool vertical;
    double at, from, to;  // x (or y) of the rule and its extent along it
    double half;          // half its width (mm)
};

// Only lines within 0.01 mm of vertical or horizontal become rules, and slanted lines are dropped.
// A width of 3 printer pixels gives half = 3 × 25.4 / 600 / 2 ≈ 0.064 mm, and a width of 0 counts
// as 1.
void addRule(std::vector<Rule>& rules, double x1, double y1, double x2, double y2, int lineWidth) {
    // Line widths are printer pixels of the recorder's 600 dpi.
    const double half = std::max(lineWidth, 1) * 25.4 / 600 / 2;
    if (std::abs(x1 - x2) < 0.01) rules.push_back({true, x1, std::min(y1, y2), std::max(y1, y2), half});
    else if (std::abs(y1 - y2) < 0.01) rules.push_back({false, y1, std::min(x1, x2), std::max(x1, x2), half});
}

// What of a text reaches the paper: its box less the blanks it begins and
// ends with (they carry no ink: a heading indented with blanks may start
// left of a rule it does not reach), cut at its clip.
QRectF inkOf(const prn::Item& it, bool cut = true) {
    // For "  Total " from stops at 2 and to at 7, so core is "Total", moved right by the width of
    // the two leading blanks.
    qsizetype from = 0, to = it.text.size();
    while (from < to && it.text[from].isSpace()) ++from;
    while (to > from && it.text[to - 1].isSpace()) --to;
    // A text without leading or trailing blanks is measured as it stands.
    if (from == 0 && to == it.text.size()) return cut ? prn::inkBox(it) : prn::textBox(it);
    prn::Item lead = it;
    lead.text = it.text.left(from);
    prn::Item core = it;
    core.text = it.text.mid(from, to - from);
    // Only leading blanks move the start; trailing ones just shorten the box.
    core.px = it.px + (from > 0 ? prn::textBox(lead).width() : 0);
    return cut ? prn::inkBox(core) : prn::textBox(core);
}

// Fault messages name a text by its first 24 characters in quotes.
QString quote(const QString& text) { return QStringLiteral("\"") + text.left(24) + QStringLiteral("\""); }

// The nearest vertical rules left and right of a text's ink that run beside
// its middle (nullptr where there is none).
std::pair<const Rule*, const Rule*> rulesBeside(const std::vector<Rule>& rules, const QRectF& ink) {
    const Rule* left = nullptr;
    const Rule* right = nullptr;
    const double mid = ink.center().y(), centre = ink.center().x();
    for (const Rule& r : rules) {
        // Only vertical rules whose extent includes the ink's vertical middle count; a rule
        // exactly at the horizontal centre counts as the left one.
        if (!r.vertical || r.from > mid || r.to < mid) continue;
        if (r.at <= centre && (!left || r.at > left->at)) left = &r;
        if (r.at > centre && (!right || r.at < right->at)) right = &r;
    }
    return {left, right};
}

// NaN for a missing rule makes any room computed from it NaN, which printFaults tests with isnan.
double atOf(const Rule* r) { return r ? r->at : std::numeric_limits<double>::quiet_NaN(); }

// A text as wide as it would be at `size` points.
double widthAt(const prn::Item& it, double size) {
    prn::Item at = it;
    // Blanks are trimmed so that only inked characters count toward the width.
    at.text = it.text.trimmed();
    at.fontSize = size;
    return prn::textBox(at).width();
}

}  // namespace

bool isPrintFigure(const QString& text) {
    // A figure is an optional single prefix character from the listed set, then digits, blanks and
    // the listed separators with at least one digit: "1,234.5" and "(12)" match, while "-" and "12
    // kg" do not.
    static const QRegularExpression figure(
        QStringLiteral("^(?:[SHR]|外|内)?[ 0-9,./%％\\-～()]*[0-9][ 0-9,./%％\\-～()]*$"));
    const QString t = text.trimmed();
    return !t.isEmpty() && figure.match(t).hasMatch();
}

QStringList printFaults(const prn::Document& doc, const PrintCheck& check, int limit) {
    QStringList faults;
    auto fault = [&](int page, const QString& what) {
        // Pages are reported counting from 1; faults beyond the limit are dropped but checking
        // goes on.
        if (faults.size() < limit) faults << QStringLiteral("page %1: %2").arg(page + 1).arg(what);
    };
    const double s = check.slack;
    for (int pg = 0; pg < int(doc.pages.size()); ++pg) {
        struct Text {
            const prn::Item* item;
            QRectF ink;
        };
        std::vector<Text> texts;
        std::vector<Rule> rules;
        for (const prn::Item& it : doc.pages[size_t(pg)].items) {
            if (it.kind == prn::Item::Text) {
                // Blank texts, and texts whose clip leaves no ink, are left out of every check,
                // overlap included.
                if (it.isBlank()) continue;
                const QRectF ink = inkOf(it);
                if (ink.isEmpty()) continue;  // cut away whole
                texts.push_back({&it, ink});
            } else if (it.kind == prn::Item::Line) {
                // Lines that the strikeOut predicate accepts do not become rules, so texts may
                // cross them.
                if (check.strikeOut && check.strikeOut(it)) continue;
                addRule(rules, it.px, it.py, it.px2, it.py2, it.lineWidth);
            } else if (!it.filled) {
                addRule(rules, it.px, it.py, it.px2, it.py, it.lineWidth);
                addRule(rules, it.px, it.py2, it.px2, it.py2, it.lineWidth);
                addRule(rules, it.px, it.py, it.px, it.py2, it.lineWidth);
                addRule(rules, it.px2, it.py, it.px2, it.py2, it.lineWidth);
            }
        }
        const QRectF paper(0, 0, doc.paperWidthMm, doc.paperHeightMm);
        for (size_t i = 0; i < texts.size(); ++i) {
            const Text& a = texts[i];
            const QString name = quote(a.item->text);
            // A figure cut at its cell ends with the cut mark.
            const QString& shown = a.item->text;
            const bool figure =
                isPrintFigure(shown.endsWith(prn::cutMark()) ? shown.chopped(prn::cutMark().size()) : shown);
            const auto [leftRule, rightRule] = rulesBeside(rules, a.ink);
            const double ruleLeft = atOf(leftRule), ruleRight = atOf(rightRule);
            // A text's marks from the rules' lines (a figure's gaps) and
            // from their edges (the white before the right rule).
            const auto [inkLeft, inkRight] = prn::inkSpan(*a.item);
            // A side without a rule gets 1e9, so its gap checks never fire. Figure gaps are
            // measured to the rule's centre line, text gaps to its edge by taking off half its
            // width.
            const double fromLeft = leftRule ? inkLeft - ruleLeft : 1e9;
            const double fromRight = rightRule ? ruleRight - inkRight : 1e9;
            const double whiteRight = rightRule ? fromRight - rightRule->half : 1e9;
            const double tol = 0.005;
            if (check.minFontSize > 0 && a.item->fontSize < check.minFontSize - 1e-6) {
                // A figure goes below the smallest size only where that size
                // would not hold it between its rules.
                const double room = ruleRight - ruleLeft - 2 * check.figureGap;
                if (!figure || std::isnan(room) || widthAt(*a.item, check.minFontSize) <= room)
                    fault(pg, name + QStringLiteral(" at %1 pt").arg(a.item->fontSize));
            }
            // Figures test both sides against figureGap; other texts report at most one side
            // against textGap, the left side first.
            if (figure) {
                const QRectF whole = inkOf(*a.item, false);
                // A clip counts as cutting a figure only when the unclipped ink reaches past the
                // clip's left or right edge.
                const bool clippedAcross = a.item->clipped && (whole.left() < a.item->clipX1 - 1e-6 ||
                                                               whole.right() > a.item->clipX2 + 1e-6);
                if (a.item->cutBefore > 0 || a.item->cutAfter > 0 || clippedAcross)
                    fault(pg, name + QStringLiteral(" is a figure cut at its cell"));
                if (fromLeft < check.figureGap - tol)
                    fault(pg, name + QStringLiteral(" is %1 mm from the rule at x %2 mm")
                                         .arg(fromLeft, 0, 'f', 2)
                                         .arg(ruleLeft, 0, 'f', 1));
                if (fromRight < check.figureGap - tol)
                    fault(pg, name + QStringLiteral(" is %1 mm from the rule at x %2 mm")
                                         .arg(fromRight, 0, 'f', 2)
                                         .arg(ruleRight, 0, 'f', 1));
            } else if (leftRule && fromLeft - leftRule->half < check.textGap - tol) {
                fault(pg, name + QStringLiteral(" keeps %1 mm of white after the rule at x %2 mm")
                                     .arg(fromLeft - leftRule->half, 0, 'f', 2)
                                     .arg(ruleLeft, 0, 'f', 1));
            } else if (whiteRight < check.textGap - tol) {
                fault(pg, name + QStringLiteral(" keeps %1 mm of white before the rule at x %2 mm")
                                     .arg(whiteRight, 0, 'f', 2)
                                     .arg(ruleRight, 0, 'f', 1));
            }
            for (const QString& t : check.flowing) {
                const QString& shown = a.item->text;
                // Only flowing texts that are longer than this line and begin with it are taken as
                // flowing onto a further line.
                if (shown.isEmpty() || shown.size() >= t.size() || !t.startsWith(shown)) continue;
                // The line under it in the same cell that holds more of the text.
                const prn::Item* below = nullptr;
                // A continuation is a text at the same x within 0.05 mm, 0.5 to 5 mm lower, and
                // contained in t; when several qualify, the last one found is used.
                for (const Text& b : texts)
                    if (std::abs(b.item->px - a.item->px) < 0.05 && b.item->py > a.item->py + 0.5 &&
                        b.item->py < a.item->py + 5 && t.contains(b.item->text))
                        below = b.item;
                if (!below) continue;
                // A first line that was cut, or a second line that does not carry on exactly where
                // the first stops, means characters were dropped between them.
                if (a.item->cutAfter > 0 || !t.mid(shown.size()).startsWith(below->text)) {
                    fault(pg, name + QStringLiteral(" loses characters before its second line ") + quote(below->text));
                    continue;
                }
                // Filled: one more character would have come nearer the
                // rule than a text may (PRT_TEXT_GAP).
                prn::Item longer = *a.item;
                longer.text = t.left(shown.size() + 1);
                // If the line with one more character still ends at or before ruleRight −
                // PRT_TEXT_GAP, the first line broke too early. Without a right rule there is
                // nothing to measure against and no fault is raised.
                if (rightRule && prn::textBox(longer).right() <= ruleRight - PRT_TEXT_GAP + 1e-6)
                    fault(pg, name + QStringLiteral(" leaves room on its line before ") + quote(below->text));
            }
            // Ink may stick out of the paper by up to the slack s on each side.
            if (!paper.adjusted(-s, -s, s, s).contains(a.ink)) fault(pg, name + QStringLiteral(" leaves the paper"));
            // A text cut at its cell shows that something is missing.
            if (a.item->cutAfter > 0 && !a.item->text.endsWith(prn::cutMark()))
                fault(pg, name + QStringLiteral(" is cut without the mark"));
            // Each pair is tested once, j after i, and reported under the earlier text's name;
            // overlaps no wider or no taller than the slack are ignored.
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const QRectF both = a.ink.intersected(texts[j].ink);
                if (both.width() > s && both.height() > s)
                    fault(pg, name + QStringLiteral(" over ") + quote(texts[j].item->text));
            }
            for (const Rule& r : rules) {
                const QRectF& b = a.ink;
                if (r.vertical) {
                    // A text crosses a vertical rule only if its ink reaches more than s past it
                    // on both sides and shares more than s of height with the rule's extent.
                    const bool across = b.left() < r.at - s && b.right() > r.at + s;
                    const bool beside = std::min(b.bottom(), r.to) - std::max(b.top(), r.from) > s;
                    if (across && beside) fault(pg, name + QStringLiteral(" across the rule at x %1 mm").arg(r.at, 0, 'f', 1));
                } else {
                    const bool across = b.top() < r.at - s && b.bottom() > r.at + s;
                    const bool under = std::min(b.right(), r.to) - std::max(b.left(), r.from) > s;
                    // A horizontal rule through the middle of the ink, clear of a strikeBand share
                    // of its height at top and bottom, is a strike-through. With 4 mm of height
                    // and strikeBand 0.25, the rule must lie more than 1 mm inside both edges.
                    const double band = b.height() * check.strikeBand;
                    const bool strike = r.at > b.top() + band && r.at < b.bottom() - band;
                    if (across && under && !strike)
                        fault(pg, name + QStringLiteral(" across the rule at y %1 mm").arg(r.at, 0, 'f', 1));
                }
            }
        }
    }
    return faults;
}

// The outcomes are ranked: Whole is returned at once, and otherwise Marked is kept once seen, else
// the result stays Missing.
Shown shownOn(const prn::Page& page, const QString& text) {
    const QString mark = prn::cutMark();
    // Texts are located by their first six characters, so a line holding more before the text
    // still matches; what follows the match is then compared with the text.
    const QString start = text.left(6);
    Shown best = Shown::Missing;
    for (const prn::Item& a : page.items) {
        if (a.kind != prn::Item::Text) continue;
        const qsizetype at = a.text.indexOf(start);
        if (at < 0) continue;
        const QString first = a.text.mid(at);
        if (first == text) return Shown::Whole;
        // A matched line ending in the cut mark, whose part before the mark begins the text,
        // counts as a marked cut; the search goes on for a whole showing.
        if (first.endsWith(mark) && text.startsWith(first.chopped(mark.size()))) {
            best = Shown::Marked;
            continue;
        }
        if (!text.startsWith(first)) continue;
        const QString rest = text.mid(first.size());
        // Otherwise the line's text begins the wanted text, and its remainder is looked for in the
        // same column, 0.5 to 5 mm lower.
        for (const prn::Item& b : page.items) {
            if (b.kind != prn::Item::Text || std::abs(b.px - a.px) > 0.05 || b.py <= a.py + 0.5 || b.py > a.py + 5)
                continue;
            if (b.text == rest) return Shown::Whole;
            if (b.text.endsWith(mark) && rest.startsWith(b.text.chopped(mark.size()))) best = Shown::Marked;
        }
    }
    return best;
}

QStringList cutNameFaults(const prn::Document& doc, const QStringList& names, double smallest, int limit) {
    QStringList faults;
    auto fault = [&](int page, const QString& what) {
        if (faults.size() < limit) faults << QStringLiteral("page %1: %2").arg(page + 1).arg(what);
    };
    const QString mark = prn::cutMark();
    auto marked = [&mark](const QString& shown, const QString& of) {
        return shown.endsWith(mark) && of.startsWith(shown.chopped(mark.size()));
    };
    // The printer's font name and size are changed for measuring below and restored before
    // returning.
    prn::Printer& p = prn::printer();
    const QString fontWas = p.FontName;
    const double sizeWas = p.FontSize;
    for (int pg = 0; pg < int(doc.pages.size()); ++pg) {
        const prn::Page& page = doc.pages[size_t(pg)];
        for (const QString& name : names) {
            const QString start = name.left(6);
            for (const prn::Item& a : page.items) {
                if (a.kind != prn::Item::Text) continue;
                const qsizetype at = a.text.indexOf(start);
                if (at < 0) continue;
                const QString first = a.text.mid(at);
                const QString what = quote(name);
                if (first == name) continue;  // whole on one line
                if (marked(first, name)) {
                    // A name cut on one line is allowed only at the smallest size or below.
                    if (a.fontSize > smallest + 1e-6)
                        fault(pg, what + QStringLiteral(" cut on one line at %1 pt").arg(a.fontSize));
                    continue;
                }
                if (!name.startsWith(first)) continue;  // more than the name on its line (a heading)
                // The line under it in the same cell.
                const QString rest = name.mid(first.size());
                const prn::Item* below = nullptr;
                for (const prn::Item& b : page.items)
                    if (b.kind == prn::Item::Text && std::abs(b.px - a.px) < 0.05 && b.py > a.py + 0.5 &&
                        b.py < a.py + 5 && (b.text == rest || marked(b.text, rest)))
                        below = &b;
                // A first part with no continuation below means the end of the name was lost
                // without the mark.
                if (!below) {
                    fault(pg, what + QStringLiteral(" loses its end without the mark"));
                    continue;
                }
                if (below->text == rest) continue;  // whole on two lines
                if (below->fontSize > smallest + 1e-6)
                    fault(pg, what + QStringLiteral(" cut on two lines at %1 pt").arg(below->fontSize));
                // Two lines of the cell's room at the smallest size.
                if (!below->clipped) continue;
                // The room runs from the first line's x to the right edge of the second line's
                // clip; an unclipped second line has already been skipped above.
                const double room = below->clipX2 - a.px;
                p.FontName = a.fontName;
                p.FontSize = smallest;
                // The text before the name plus the name is split for that room at the smallest
                // size. If the split's second part fits within the room, two lines would have held
                // the name whole, so cutting it is a fault.
                if (p.TextWidth(LIST_TWO_LINE_SPLIT(a.text.left(at) + name, room).second) <= room - 1e-6)
                    fault(pg, what + QStringLiteral(" cut though two lines at %1 pt hold it").arg(smallest));
            }
        }
    }
    p.FontName = fontWas;
    p.FontSize = sizeWas;
    return faults;
}
