/*
 * Supplies the pieces that every list print shares. LIST_PRT_JOB turns a LIST_JOB into a PRT_JOB
 * for PRT_RUN, which calls back for each page frame and each row. The list's own routines then
 * draw with LIST_PAGE_FRAME, LIST_LEVEL_HEADS, LIST_COND_LINE and the cell helpers, which clip
 * text at the cell rules and shrink it to fit. All drawing goes through the shared prn::printer(),
 * so a font, size, line width or clip set by one helper stays in force for the next call. The
 * helpers at the end format numbers, dates, tax and function names for the cells.
 */
#include "printing/list_print_frame.h"

#include <QDate>
#include <cmath>

#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "common/grid_text.h"
#include "common/printer_setup.h"
#include "store/amounts.h"
#include "store/helpers.h"
#include "store/state.h"

namespace {
const QString kMincho = QStringLiteral("ＭＳ 明朝");
}  // namespace

int LIST_PRT_JOB(const LIST_JOB& job) {
    PRT_JOB run;
    run.landscape = true;
    run.adjPair = PRT_ADJ_LANDSCAPE;
    run.shiftRight = job.shiftX;
    run.fontName = kMincho;
    run.fontSize = job.bodySize;
    run.errorTitle = QStringLiteral("台帳印刷");
    run.rowCount = int(job.rows.size());
    // A new page starts before every row whose index is a multiple of 25, the first row included.
    run.newPageBefore = [](int r) { return r % LIST_ROWS_PER_PAGE == 0; };
    run.drawPageFrame = [&job](int page) {
        // Only the first page gets the filter and total line, and it is drawn before the frame.
        if (page == 1 && job.condLine) job.condLine();
        if (job.frame) job.frame();
    };
    run.drawRow = [&job](int r) { job.row(job.rows[size_t(r)], r % LIST_ROWS_PER_PAGE + 1); };
    return PRT_RUN(run);
}

void LIST_PAGE_FRAME(double right, std::span<const double> columns, const QString& title, double titleY,
                     const std::function<void()>& headers) {
    prn::Printer& p = prn::printer();
    p.DocName = title;
    p.DrawWidth = 5;
    // The box and the header rule are drawn at width 5; the column rules and most row rules at
    // width 2.
    p.Box(15, 20, right, 190);
    p.Line(15, 27, right, 27);
    p.DrawWidth = 2;
    for (double x : columns) p.Line(x, 20, x, 190);
    // There are 24 inner row rules at 27 + 6.5 i, the last at 183, and the rules for i = 5, 10, 15
    // and 20 are thick.
    for (int i = 1; i < LIST_ROWS_PER_PAGE; ++i) {
        p.DrawWidth = i % 5 == 0 ? 5 : 2;
        const double y = 27 + 6.5 * i;
        p.Line(15, y, right, y);
    }
    p.DrawWidth = 2;
    p.FontName = kMincho;
    p.FontSize = 15;
    LIST_TEXT(15, titleY, title);
    p.FontSize = 8;
    LIST_TEXT(250, 16, QStringLiteral("印刷日 ") + ERA_DATE_LONG(clk::today()));
    // The headers run after the title and the date, so they start at 8 pt and may change the size;
    // the size is set again for the footer.
    if (headers) headers();
    p.FontSize = 8;
    PRT_FOOT_TEXT(15, right, 191, SCHOOL_NAME);
    // Lets the interface handle its events once per page.
    ui::DoEvents();
}

void LIST_LEVEL_HEADS(const LIST_LEVEL_COLUMNS& c) {
    prn::Printer& p = prn::printer();
    const double functionY = 23.5;
    // The first level name has the head down to where "機能別分類" begins.
    PRT_ROOM first = PRT_CELL_ROOM(c.left, c.middle, 20, 27);
    // The first level's head is cut at 23.5, so a long name does not run into the 機能別分類 line below
    // it.
    first.bottom = functionY;
    p.FontSize = 8;
    PRT_HEAD_AT(first, c.x1, 20.5, KUBUN_LEVEL_NAME[0]);
    LIST_TEXT(c.x1, functionY, QStringLiteral("機能別分類"));
    p.FontSize = c.size2;
    PRT_HEAD_AT(PRT_CELL_ROOM(c.middle, c.right, 20, 27), c.x2, c.y2, KUBUN_LEVEL_NAME[1]);
}

void LIST_COND_LINE(const QString& filterText, const QString& total) {
    prn::Printer& p = prn::printer();
    p.FontName = kMincho;
    const QString sum = QStringLiteral("合計金額　") + total + QStringLiteral("円");
    p.FontSize = 15;
    // The total is right-aligned to end at x 280 at 15 pt, and its left edge bounds the filter
    // text.
    const double sumLeft = 280 - p.TextWidth(sum);
    if (!filterText.isEmpty()) {
        // The filter line may reach under the total only where the total
        // leaves room; it ends 2 mm before it.
        const double room = sumLeft - 2 - 15;
        // The fit's result is not needed here, because a text still too wide is cut by the clip
        // below.
        LIST_FIT_FONT(filterText, 10, LIST_MIN_SIZE, room);
        prn::ClipScope cut(p, 15, 14.5, 15 + room, 20);
        LIST_TEXT(15, 15, filterText);
    }
    // The fit above may have lowered the size, so 15 pt is set again.
    p.FontSize = 15;
    LIST_TEXT(sumLeft, 10, sum);
}

QString LIST_YEAR_PART(const QString& yearText, int era, const QString& suffix) {
    // The year as the list's search read it.
    if (!(text::searchNumber(yearText) > 0)) return QString();
    const QString name = era >= 0 && era < int(ERA_TABLE.size()) ? ERA_TABLE[size_t(era)].ERA_NAME : QString();
    return name + yearText.trimmed() + suffix;
}

QString LIST_FILTER_PART(const QString& label, const QString& text) {
    if (text.isEmpty()) return QString();
    return label + QStringLiteral(" = ") + text + QStringLiteral("  ");
}

bool LIST_FIT_FONT(const QString& text, double start, double lowest, double width) {
    PRT_FONT_FIT(text, start, lowest, width);
    // The width is tested after the fit, so a text still too wide at `lowest` gives false and
    // leaves the size at `lowest`.
    return prn::printer().TextWidth(text) < width;
}

void LIST_CELL(double x1, double x2, int line) {
    // The clip's top and bottom are the row's rules, and its right edge stops PRT_TEXT_GAP short
    // of the right rule.
    prn::printer().SetClip(x1, LIST_ROW_TOP(line), x2 - PRT_TEXT_GAP, LIST_ROW_BOTTOM(line));
}

void LIST_CELL_UPPER(double x1, double x2, int line, double split) {
    prn::printer().SetClip(x1, LIST_ROW_TOP(line), x2 - PRT_TEXT_GAP, split);
}

void LIST_CELL_LOWER(double x1, double x2, int line, double split) {
    prn::printer().SetClip(x1, split, x2 - PRT_TEXT_GAP, LIST_ROW_BOTTOM(line));
}

void LIST_WRAP_CELL(double x1, double x2, int line, double x, const QString& text, double start, double limit) {
    // The second line stands 2.8 mm under the first.
    PRT_WRAP_CELL(x1, LIST_ROW_TOP(line), x2, LIST_ROW_BOTTOM(line), x, LIST_ROW_Y(line), LIST_ROW_Y(line) + 2.8, text,
                  {start, LIST_MIN_SIZE, limit, LIST_TWO_LINE_SIZE});
}

void LIST_SUBJECT_CELL(double x1, double x2, int line, double x, const QString& subject, const QString& below,
                       double start, double limit, double overFrom) {
    PRT_SUBJECT_CELL(x1, LIST_ROW_TOP(line), x2, LIST_ROW_BOTTOM(line), x, LIST_ROW_Y(line), LIST_ROW_Y(line) + 2.8,
                     subject, below, {start, LIST_MIN_SIZE, limit, LIST_TWO_LINE_SIZE}, overFrom);
}

void LIST_MAKER_CELL(double x1, double x2, int line, double x, const QString& maker, const QString& model,
                     double start, double limit) {
    PRT_MAKER_CELL(x1, LIST_ROW_TOP(line), x2, LIST_ROW_BOTTOM(line), x, LIST_ROW_Y(line), LIST_ROW_Y(line) + 2.8,
                   maker, model, {start, LIST_MIN_SIZE, limit, LIST_TWO_LINE_SIZE});
}

void LIST_TEXT(double x, double y, const QString& text) { PRT_TEXT(x, y, text); }

void LIST_TEXT_RIGHT(double xRight, double y, const QString& text) {
    LIST_TEXT(xRight - prn::printer().TextWidth(text), y, text);
}

void LIST_KUBUN_CELL(double x, double y, const QString& name, double below) {
    // A five-character name prints its first two characters, then the third and the cut mark below
    // them; a name of three or four characters prints the rest below in full.
    LIST_TEXT(x, y, name.left(2));
    if (name.size() > 2) LIST_TEXT(x, y + below, name.size() > 4 ? name.mid(2, 1) + prn::cutMark() : name.mid(2, 2));
}

QString LIST_NUMBER_TEXT(qint32 era, qint32 year, qint32 number) {
    // Era codes outside 3 to 5 are passed to eraLetter as 0; code 5, year 5 and number 12 give
    // that code's letter + "5-12".
    QString s = grid_text::eraLetter(qint16(era >= 3 && era <= 5 ? era : 0));
    s += QString::number(year);
    s += QChar(u'-');
    s += QString::number(number);
    return s;
}

QString LIST_NUMBER_TEXT(qint32 era, qint32 year, qint32 number, qint32 branch) {
    QString s = LIST_NUMBER_TEXT(era, year, number);
    s += QChar(u'-');
    s += QString::number(branch);
    return s;
}

QString LIST_DATE_TEXT(qint32 y, qint32 m, qint32 d) {
    // Years up to 1900 mean no date, and years past 9999 are turned away before QDate sees them.
    if (y <= 1900 || y > 9999) return QString();
    const QDate date(y, m, d);
    // A stored day that does not exist, e.g. 31 April, gives an empty text.
    if (!date.isValid()) return QString();
    return ERA_DATE_STR(date, 2);
}

QString LIST_TAX_TEXT(qint32 taxMode, qint32 rate) { return TAX_TEXT(taxMode, rate); }

QString LIST_FUNC_NAME(qint32 funcNo) {
    // A number outside the FUNC_NAME table gives an empty name instead of reading past it.
    if (funcNo < 0 || funcNo >= qint32(FUNC_NAME.size())) return QString();
    return FUNC_NAME[size_t(funcNo)];
}
