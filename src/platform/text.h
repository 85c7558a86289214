// Japanese text services: width conversion and upper case as the register
// uses them, and the number a text box holds.
#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace text {

// Full-width to half-width: full-width Latin letters, digits, symbols, the
// ideographic blank and katakana become their half-width forms (a voiced
// katakana becomes two half-width characters); kanji, hiragana and characters
// that are half-width already stay. The full-width double quote ＂ stays as
// it is (a bare quote would break the data files).
QString toHalfWidth(const QString& s);
// Half-width to full-width (Latin letters, digits, symbols, blank, katakana
// with their voicing marks joined).
QString toFullWidth(const QString& s);
// Upper case of Latin letters, half- and full-width.
QString toUpper(const QString& s);

// The number a text begins with: leading blanks skipped, reading stops at the
// first character that cannot continue a number; empty or non-numeric text
// reads as 0. Only half-width digits count. Never for a box whose figure is
// stored or counted ("24,000" reads 24 here): those are read by readFigure()
// or readMeasure() below.
double val(const QString& s);

// A search box's number (a year, an amount to compare with): the figure as
// written when the text is one ("24,000" is 24000, "５" is 5), else the
// number the text begins with (val). A search stores nothing, so it reads
// what it can instead of refusing.
double searchNumber(const QString& s);

// True when a text holds a control character (a tab, a line break, ...).
bool hasControl(const QString& s);
// The text with each control character a blank (CR LF one blank): what a
// text box keeps of a pasted text, and what an export writes of a stored one.
QString withoutControls(const QString& s);

// A text right-aligned in a field of `width` characters: blanks in front of
// a shorter one; a longer one stays whole, so that no figure is ever cut.
QString rset(const QString& s, int width);
// A count as the pattern "####" shows it: its digits, nothing for 0.
QString countText(qint64 v);

// What is wrong with a figure box's text.
enum class FigureFault { None, NotAFigure, OutOfRange };
struct FigureRead {
    qint64 value = 0;  // the figure when fault is None, else 0
    FigureFault fault = FigureFault::None;
    bool ok() const { return fault == FigureFault::None; }
};
// The one reading of every box whose field holds a whole number (prices,
// counts, tax rates, years, numbers, a date's parts, base amounts, label
// counts), for a field that holds min..max. The figure as it is written:
// blanks around it, an optional minus, half- or full-width digits, and
// commas only where they group the digits in threes (1,200,000). A point,
// half- or full-width, is refused whatever follows it ("24.000", "1.5",
// "5."): such a field holds no fraction, and a figure is never rounded into
// it. Anything else that is no figure (letters, a stray comma, more than 18
// digits) is refused as well, so the caller can name the box instead of
// storing a part of it. Blanks alone read 0, which the caller tests against
// min like any other figure.
FigureRead readFigure(const QString& s, qint64 min, qint64 max);
// The message for a refused box, naming it: "<box>が正しくありません" for a
// text that is no figure, "<box>の値が範囲を超えています" for one outside the range.
QString figureMessage(const QString& box, FigureFault fault);

// A figure with its fraction, as written ("1,234.5" is 1234.5, "１２．５" is
// 12.5; blanks alone read 0): what a figure shown while it is typed (an
// amount, a preview) and a search box read, and the reading under
// readMeasure. Never for a box that stores a whole number. nullopt for a
// text that is no figure.
std::optional<double> figureValue(const QString& s);
// The reading of a box whose field holds a fraction as a Single (a label's
// size and place in millimetres, a print position correction), for a field
// that holds min..max: figureValue's reading, refused as no figure when the
// field could not hold it as written (more digits than a Single keeps, as
// "12.3456789"), so the figure is stored as typed or not at all.
struct MeasureRead {
    double value = 0;  // the figure when fault is None, else 0
    FigureFault fault = FigureFault::None;
    bool ok() const { return fault == FigureFault::None; }
};
MeasureRead readMeasure(const QString& s, double min, double max);
// Such a box's text when it is left: the figure as written, half-width and
// without grouping commas, with at least `decimals` digits after the point
// and every digit typed ("7" is "7.00", "１２．３４５" is "12.345"); nullopt
// for blanks alone or a text that is no figure, which stay as typed.
std::optional<QString> measureText(const QString& s, int decimals);
// A stored Single as such a box shows it: at least `decimals` digits after
// the point and as many more as the Single needs to read back the same (12.345
// is "12.345", not "12.35"; 12 is "12.00").
QString measureText(float v, int decimals);

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
qint64 roundHalfEven(double v);

// The mark that ends a text cut short on the screen: "…".
inline const QString kCutMark = QStringLiteral("\u2026");
// A text too long for its room, cut after a whole character (a pair outside
// the basic plane, or a character with its marks, is never split) and
// marked: the longest beginning of `s` that `fits` takes with the mark after
// it, followed by the mark (blanks before the mark left off); the mark alone
// when not even one character fits. `fits` says whether a cut text has the room (the wider a beginning,
// the less it fits).
QString cutWithMark(const QString& s, const std::function<bool(const QString&)>& fits);

}  // namespace text
