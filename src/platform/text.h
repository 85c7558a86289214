// Japanese text services: width conversion and upper case as the register
// uses them, and the number a text box holds.
#pragma once
#include <QString>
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
// stored or counted ("24,000" reads 24 here): those are read by figure() and
// readFigure() below.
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

// The whole number a figure box holds, read strictly: blanks around it, an
// optional minus, half- or full-width digits, commas only where they group
// the digits in threes (1,200,000), and a fraction after a point, rounded
// half to even. Blanks alone read as 0. Anything else (letters, a stray
// comma, a second point, more than 18 digits) gives nullopt, so the caller
// can refuse it instead of storing a part of it.
std::optional<qint64> figure(const QString& s);
// The same reading with the fraction kept (a length in millimetres, an
// amount shown while it is typed): "1,234.5" is 1234.5.
std::optional<double> figureValue(const QString& s);

// What is wrong with a figure box's text.
enum class FigureFault { None, NotAFigure, OutOfRange };
struct FigureRead {
    qint64 value = 0;  // the figure when fault is None, else 0
    FigureFault fault = FigureFault::None;
    bool ok() const { return fault == FigureFault::None; }
};
// A figure box read for a field that holds min..max: figure()'s reading
// (commas grouping threes, full-width digits, comma and minus), with a
// fraction refused when `whole` is set (a count). Blanks alone read 0, which
// the caller tests against min like any other figure.
FigureRead readFigure(const QString& s, qint64 min, qint64 max, bool whole = false);
// The message for a refused box, naming it: "<box>が正しくありません" for a
// text that is no figure, "<box>の値が範囲を超えています" for one outside the range.
QString figureMessage(const QString& box, FigureFault fault);

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
qint64 roundHalfEven(double v);

}  // namespace text
