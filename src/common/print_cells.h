// The cells of the printed tables: how a figure and a text that runs on two
// lines are put between the rules of their cell. Every print uses these, so
// that no print ever cuts a figure or lets one touch a rule, and no remark
// loses words between its two lines.
//
// Positions are the print's millimetres; texts are placed by their top-left
// corner in the printer's font in force.
#pragma once
#include <QRectF>
#include <QString>
#include <utility>

// A text with its top-left corner at (x, y), in the printer's font in
// force; an empty text draws nothing.
void PRT_TEXT(double x, double y, const QString& text);
// The same, returning the box the text takes (a page's title, which the
// texts of the head keep clear of).
QRectF PRT_TEXT_BOX(double x, double y, const QString& text);

// The least room between a figure and the rules of its cell (mm).
inline constexpr double PRT_FIGURE_GAP = 0.5;

// Where a figure that had to shrink stands on its line: its top at y, or
// its middle where the middle of the size in force would be (for tables
// whose figures sit in the middle of their rows).
enum class PRT_FIGURE_LINE { Top, Middle };

// A figure (amount, price, count, percentage, date of digits) in the cell
// between the vertical rules at `ruleLeft` and `ruleRight`. It is printed
// whole and keeps PRT_FIGURE_GAP from both rules: in the size in force when
// it fits, else in the largest size from there down by 0.2 pt to `lowest`
// (the print's smallest size) at which it fits, and where not even `lowest`
// holds it, in a smaller size still. The size in force is left as it was;
// the size printed is returned.
//
// PRT_FIGURE_RIGHT ends the figure at `right` (no nearer the right rule
// than the gap); PRT_FIGURE_LEFT begins it at x (no nearer the left rule
// than the gap).
double PRT_FIGURE_RIGHT(double ruleLeft, double ruleRight, double right, double y, const QString& text, double lowest,
                        PRT_FIGURE_LINE line = PRT_FIGURE_LINE::Top);
double PRT_FIGURE_LEFT(double ruleLeft, double ruleRight, double x, double y, const QString& text, double lowest,
                       PRT_FIGURE_LINE line = PRT_FIGURE_LINE::Top);
// A figure in a field of `chars` characters at x, as the fixed-pitch
// columns line their figures up: the text padded with blanks on the left to
// the field's width where that keeps the gaps; otherwise, and for a text
// longer than the field, as PRT_FIGURE_RIGHT ending where the field ends.
double PRT_FIGURE_FIELD(double ruleLeft, double ruleRight, double x, double y, const QString& text, int chars,
                        double lowest, PRT_FIGURE_LINE line = PRT_FIGURE_LINE::Top);

// The white a text keeps before the rule on its right: its last character
// ends this far (mm) from the rule's middle, which leaves 0.3 mm of paper
// past half the thickest rule.
inline constexpr double PRT_TEXT_GAP = 0.45;
// The room of a text at x before the rule at x2 (mm).
inline double PRT_TEXT_ROOM(double x, double x2) { return x2 - PRT_TEXT_GAP - x; }

// A heading or other text at (x, y) before the rule at `ruleRight`: in the
// size in force where it keeps PRT_TEXT_GAP before the rule, else in the
// largest size, by tenths of a point, that does. The size in force is left
// as it was.
void PRT_TEXT_BEFORE(double x, double y, const QString& text, double ruleRight);

// A heading in its cell between the rules at x1 and x2, at x where that
// keeps PRT_TEXT_GAP from the left rule (else that far from it), then as
// PRT_TEXT_BEFORE the right rule: white on both sides.
void PRT_TEXT_BETWEEN(double x1, double x2, double x, double y, const QString& text);

// ---- headings, names in a page's head or foot, signatures

// The smallest size of a heading before it is cut.
inline constexpr double PRT_HEAD_LOWEST = 5;
// The white between two texts of one head line (mm).
inline constexpr double PRT_HEAD_GAP = 3;
// How far a text stands above a heavy rule under it at the least (mm):
// half the rule's width.
inline constexpr double PRT_RULE_HALF = 0.11;

// Where a heading may stand: from x1 to x2 across (where the paper, a rule
// or the text beside it begins, the white before it already taken off),
// from `top` to `bottom` down. `above` is the box of a text printed over
// part of the room (the title): a line that reaches under it stands below
// its foot. An empty box: none.
struct PRT_ROOM {
    double x1, x2, top, bottom;
    QRectF above = {};
    // The most lines the heading may take (2: where the room has the height).
    int lines = 2;
};

// Whether a heading begins at the room's left side, ends at its right, or
// stands in its middle (a column's heading).
enum class PRT_SIDE { Left, Right, Centre };

// A heading, a name in a page's head or foot, or a signature, whose line
// is at y in the font in force, begun at x1 or ended at x2 of its room:
//  - at its place in the size in force where it fits there;
//  - else on one line in the largest size, down by 0.2 pt to `lowest`,
//    that fits, its middle kept on the line's middle;
//  - else, where the room is high enough, on two lines (centred on the
//    line's middle, the second going on where the first stopped, both at
//    one x) in the largest size from the size in force down to `lowest`
//    that holds it whole;
//  - else at `lowest`, filling the room, cut after a whole character and
//    marked with the cut mark ("…"), on the second line where there are two.
// `kept` follows the text and says what the page lists (" 管理外"): it is
// never cut and never split between the lines; only the text before it
// gives way. The size in force is left as it was. Returns where the
// printed lines begin and end across.
std::pair<double, double> PRT_HEAD_TEXT(const PRT_ROOM& room, PRT_SIDE side, double y, const QString& text,
                                        double lowest = PRT_HEAD_LOWEST, const QString& kept = QString());

// The room of a heading in its cell between the rules at x1 and x2 and the
// rules (or texts) at `top` and `bottom`: the white before the side rules
// and half a heavy rule above and below taken off.
PRT_ROOM PRT_CELL_ROOM(double x1, double x2, double top, double bottom);

// A heading whose words the clerk chooses (the level names of the
// settings), designed at (x, y) in the size in force in the cell whose room
// is `room`: at its place where it ends before the room's right side there,
// as the design puts a name of the design's length; else, without the
// blanks around it, as PRT_HEAD_TEXT puts a heading on the room's `side`:
// smaller down to PRT_HEAD_LOWEST, on two lines where the room has the
// height, and only then cut after a whole character and marked. The size in
// force is left as it was.
void PRT_HEAD_AT(const PRT_ROOM& room, double x, double y, const QString& text, PRT_SIDE side = PRT_SIDE::Centre);

// A heading or other text of one line at (x, y) that ends before x `end`
// (a rule, or the start of a text beside it): in the size in force or
// smaller, down to `lowest`, its middle kept on the line's; where not even
// `lowest` holds it, cut after a whole character and marked, `kept` whole
// after it (PRT_HEAD_TEXT on one line). The size in force is left as it was.
// Returns where the printed line begins and ends across.
std::pair<double, double> PRT_TEXT_UPTO(double x, double y, const QString& text, double end, double lowest,
                                        const QString& kept = QString());

// A name at the foot of a page (the school name) on the line at y in the
// font in force, ending at `right` and never left of `left`: PRT_HEAD_TEXT
// with the room of two lines at the smallest size under y.
void PRT_FOOT_TEXT(double left, double right, double y, const QString& text);

// Splits a text in two lines at the printer's font in force: the first line
// is the longest beginning of the text that is at most `width` mm wide, the
// second the rest (empty when the whole text is within the width). Breaks
// fall between characters.
std::pair<QString, QString> LIST_TWO_LINE_SPLIT(const QString& text, double width);

// A text on two lines in the cell from the rule at x1 to the rule at x2,
// between `top` and `bottom`, in the font in force: the first line at
// (x, y1) filled to its room before the right rule (PRT_TEXT_ROOM), the
// second at (x, y2) going on where the first stopped. Only what lies past
// the end of the second line is left off, between two characters, and
// keeps PRT_TEXT_GAP before the rule. The upper line is cut at the cell
// from `top` to y2, the lower one from y2 to `bottom`.
void PRT_TWO_LINE_CELL(double x1, double top, double x2, double bottom, double x, double y1, double y2,
                       const QString& text);

// How a text cell that has room for a second line sizes its text: one line
// from `start` down by `step` to `oneLine` (0: to `lowest`) while the text
// is not narrower than `limit` mm (nor than its room before the rule);
// where no such size fits, two lines at the largest size from `twoLines`
// down by `step` to `lowest` whose two lines hold it whole.
// Two lines begin `lift` mm above the one line's place. A `centred` cell
// (a header box) puts one line in the middle between its top and bottom.
struct PRT_WRAP {
    double start, lowest, limit, twoLines;
    double step = 0.2;
    double lift = 0;
    double oneLine = 0;
    bool centred = false;
};

// A name, supplier, place, remark or other text in its cell from the rule
// at x1 to the rule at x2, between `top` and `bottom`, sized by `wrap`: on
// one line at (x, y1), or on two at (x, y1 - lift) and (x, y2) as
// PRT_TWO_LINE_CELL puts them, so that a text two lines at the lowest size
// hold always prints whole; only a longer text is cut, after a whole
// character, and ends with the cut mark ("…").
// The size printed is left in force; returns the number of lines.
int PRT_WRAP_CELL(double x1, double top, double x2, double bottom, double x, double y1, double y2,
                  const QString& text, const PRT_WRAP& wrap);

// Two texts of one cell, one over the other: `upper` at (x, y1) cut at the
// cell from `top` to y2, `lower` at (x, y2) cut from y2 to `bottom`, both
// in the largest size from `from` down by `step` to `lowest` at which each
// is narrower than `limit` mm and than its room before the rule; where not
// even `lowest` holds one of them, it is cut after a whole character and
// marked. The size printed is left in force.
void PRT_OVER_CELL(double x1, double top, double x2, double bottom, double x, double y1, double y2,
                   const QString& upper, const QString& lower, double from, double lowest, double limit,
                   double step = 0.2);

// A subject with its function class under it: where the item has no
// function class (`below` empty) the subject takes both lines as
// PRT_WRAP_CELL puts a text; else the subject on the first line and the
// class on the second (PRT_OVER_CELL from `overFrom` pt down to the lowest
// size). Also the remark with the disposal's place under it. Returns the
// number of lines.
int PRT_SUBJECT_CELL(double x1, double top, double x2, double bottom, double x, double y1, double y2,
                     const QString& subject, const QString& below, const PRT_WRAP& wrap, double overFrom);

// A maker and its model: "maker model" on one line where `wrap`'s one-line
// sizes hold it, else the maker on the first line and the model on the
// second (PRT_OVER_CELL from `wrap.twoLines` down to `wrap.lowest`; the
// first line `lift` mm above the one line's place). Returns the number of
// lines.
int PRT_MAKER_CELL(double x1, double top, double x2, double bottom, double x, double y1, double y2,
                   const QString& maker, const QString& model, const PRT_WRAP& wrap);

// A text cell of a row `height` mm high (from y - 1 to y - 1 + height, its
// line at y; 5 mm unless told) between the rules at x1 and x2, the text at
// x: on one line from `start` pt down to `lowest` while narrower than
// `limit` mm, else on two lines from 6 pt down to `lowest`, centred in the
// row (PRT_WRAP_CELL). Returns the number of lines.
int PRT_ROW_CELL(double x1, double x2, double x, double y, const QString& text, double start, double limit,
                 double lowest = 5, double height = 5);
