/*
 * Prints the purchase records as a landscape table, 35 rows to a page, with positions in
 * millimetres. NOTE_S_PRT picks the rows of one category or of all of them. It gives PRT_RUN a job
 * whose callbacks start a page before every 35th row, draw each page's frame and headings with
 * NOTE_S_FRAME_PRT, and draw each row with NOTE_S_ROW_PRT. Both helpers derive their columns from
 * the same NOTE_S_PRINT, so frame and rows agree on the mode and the every-category choice.
 */
#include "totals/purchase_record_print.h"

#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "common/print_cells.h"
#include "common/printer_setup.h"
#include "store/helpers.h"
#include "store/state.h"
#include "totals/totals_common.h"

namespace {

// Row n (counting from 1) lies at 21 + 5·(n mod 35). Every 35th row wraps to 0 and is put at 196,
// the last slot below the rule at 195: row 1 prints at 26 and row 34 at 191.
constexpr int kLinesPerPage = 35;
const QString kMincho = QStringLiteral("ＭＳ 明朝");

// The left and right edges of the table.
double leftEdge(const NOTE_S_PRINT& how) { return how.everyCategory ? 15 : 35; }
// The right edge is 234 when mode 1 prints only its six counts (174–234); otherwise it is 264, for
// the remarks column or for the nine counts of mode 0.
double rightEdge(const NOTE_S_PRINT& how) { return how.mode == 1 && !how.remarks ? 234 : 264; }

// Sets the font size for every text drawn after it.
void size(double points) { prn::printer().FontSize = points; }

void NOTE_S_FRAME_PRT(const NOTE_S_PRINT& how) {
    const double L = leftEdge(how);
    const double R = rightEdge(how);
    PRT_BOX(174, 15, R, 20, PRT_PEN_HEAVY);
    PRT_BOX(L, 20, R, 200, PRT_PEN_HEAVY);
    PRT_LINE(L, 25, R, 25, PRT_PEN_HEAVY);
    // Divides the count headings: after the first column in mode 1, and after the first group of
    // three in mode 0.
    PRT_LINE(how.mode == 1 ? 184 : 204, 15, how.mode == 1 ? 184 : 204, 20, PRT_PEN_LIGHT);
    PRT_LINE(234, 15, 234, 20, PRT_PEN_LIGHT);
    // The extra rule at 25 closes the category column, which only the every-category print has.
    if (how.everyCategory) PRT_LINE(25, 20, 25, 200, PRT_PEN_LIGHT);
    for (double x : {45, 85, 125, 165}) PRT_LINE(x, 20, x, 200, PRT_PEN_LIGHT);
    const int numberRules = how.mode == 1 ? 6 : 9;
    // Count rules every 10 mm from 174: up to 234 in mode 1 and up to 264 in mode 0.
    for (int c = 0; c <= numberRules; ++c) PRT_LINE(174 + 10 * c, 20, 174 + 10 * c, 200, PRT_PEN_LIGHT);
    // Rules 30 to 195 give 35 rows of 5 mm. The values k = 4, 9, … make every fifth rule heavy, so
    // the rows fall into groups of five.
    for (int k = 0; k <= 33; ++k)
        PRT_LINE(L, 30 + 5 * k, R, 30 + 5 * k, k % 5 == 4 ? PRT_PEN_HEAVY : PRT_PEN_LIGHT);

    size(15);
    PRT_TEXT(35, 10, QStringLiteral("備品購入実績"));
    if (!how.everyCategory) {
        // The category the page lists, on its line before the date's column;
        // a long one gives way before its closing parenthesis.
        size(12);
        PRT_TEXT_UPTO(70, 11, QStringLiteral("(") + how.category, 172, PRT_HEAD_LOWEST, QStringLiteral(")"));
    }
    size(8);
    PRT_TEXT(138, 16, QStringLiteral("印刷日 ") + ERA_DATE_LONG(clk::today()));

    const QString yearLabel = QString::number(how.eraYear) + QStringLiteral("年度");
    if (how.mode == 1) {
        size(9);
        PRT_TEXT_CENTER(174, 184, 16, QStringLiteral("前年度"));
        size(10);
        PRT_TEXT_CENTER(184, 234, 16, yearLabel);
        if (how.remarks) PRT_TEXT_CENTER(234, 264, 16, QStringLiteral("備 考"));
    } else {
        size(10);
        PRT_TEXT_CENTER(174, 204, 16, QStringLiteral("前年度末累計"));
        PRT_TEXT_CENTER(204, 234, 16, yearLabel);
        PRT_TEXT_CENTER(234, 264, 16, QStringLiteral("合　計"));
    }

    size(10);
    PRT_TEXT(L + 2, 21, QStringLiteral("ＮＯ"));
    if (how.everyCategory) PRT_TEXT_CENTER(25, 45, 21, QStringLiteral("備品区分"));
    PRT_HEAD_TEXT(PRT_CELL_ROOM(45, 85, 20, 25), PRT_SIDE::Centre, 21, KUBUN_LEVEL_NAME[0]);
    PRT_HEAD_TEXT(PRT_CELL_ROOM(85, 125, 20, 25), PRT_SIDE::Centre, 21, KUBUN_LEVEL_NAME[1]);
    PRT_TEXT_CENTER(125, 165, 21, QStringLiteral("品  名"));
    PRT_TEXT_CENTER(165, 174, 21, QStringLiteral("機能"));
    size(9);
    if (how.mode == 1) {
        const char16_t* heads[] = {u"現有数", u"登録数", u"移設増", u"廃棄数", u"移設減", u"現有数"};
        // Each count heading fits between 0.5 mm after its left rule and its right rule.
        for (int c = 0; c < 6; ++c) PRT_TEXT_BEFORE(174.5 + 10 * c, 21, QString::fromUtf16(heads[c]), 184 + 10 * c);
    } else {
        for (int g = 0; g < 3; ++g) {
            PRT_TEXT_BEFORE(174.5 + 30 * g, 21, QStringLiteral("登録数"), 184 + 30 * g);
            PRT_TEXT_BEFORE(184.5 + 30 * g, 21, QStringLiteral("廃棄数"), 194 + 30 * g);
            PRT_TEXT_BEFORE(194.5 + 30 * g, 21, QStringLiteral("  計"), 204 + 30 * g);
        }
    }
    size(8);
    // The school name goes below the frame, whose bottom is at 200.
    PRT_FOOT_TEXT(L, R, 201, SCHOOL_NAME);
    size(10);
    ui::DoEvents();
}

// A name in its cell from `left` to `right`, starting 1 mm right of the
// left rule: on one line from 10 points down to 5 in steps of 0.2, else on
// two lines; cut at its rules, and marked, only where two lines at 5
// points do not hold it.
void fitted(double left, double right, double y, const QString& text) {
    PRT_ROW_CELL(left, right, left + 1, y, text, 10, right - left);
    // The size goes back to 10 so that each cell starts from the same size.
    size(10);
}

void NOTE_S_ROW_PRT(const NOTE_S_PRINT& how, int line, const NOTE_S_REC& r) {
    const int onPage = line % kLinesPerPage;
    const double y = onPage == 0 ? 196 : 21 + 5 * onPage;
    size(10);
    // The row number is right-aligned in the number column, whose right rule is at 25 or 45.
    PRT_FIGURE_FIELD(leftEdge(how), how.everyCategory ? 25 : 45, leftEdge(how), y, QString::number(line), 5, 5);
    if (how.everyCategory) fitted(25, 45, y, r.KUBUN_NAME);
    fitted(45, 85, y, QString::number(r.KYOUKA_NO) + QLatin1Char(' ') + r.KYOUKA_NAME);
    fitted(85, 125, y, r.BUNRUI_CODE + QLatin1Char(' ') + r.BUNRUI_NAME);
    fitted(125, 165, y, r.ITEM_NAME);
    fitted(165, 174, y, r.FUNC_TEXT);
    // Each count ends 1 mm before the rule on its right, 10 mm from the one on its left.
    auto figure = [y](double right, int n) { PRT_FIGURE_RIGHT(right - 9, right + 1, right, y, NOTE_S_COUNT_TEXT(n), 5); };
    if (how.mode == 1) {
        // figure(183, …) ends 1 mm before the rule at 184; NOTE_S_COUNT_TEXT leaves zeros blank.
        figure(183, r.heldPrev());
        figure(193, r.IN_YEAR);
        figure(203, r.MOVE_IN_YEAR);
        figure(213, r.OUT_YEAR);
        figure(223, r.MOVE_OUT_YEAR);
        figure(233, r.heldEnd());
    } else {
        const int values[] = {r.regPrev(), r.outPrev(), r.heldPrev(), r.regYear(), r.outYear(),
                              r.changeYear(), r.regAll(), r.outAll(), r.heldEnd()};
        for (int c = 0; c < 9; ++c) figure(183 + 10 * c, values[c]);
    }
}

}  // namespace

QString NOTE_S_COUNT_TEXT(int n) { return n == 0 ? QString() : QString::number(n); }

int NOTE_S_PRT(const NOTE_S_ROWS& rows, const NOTE_S_PRINT& how) {
    // PRT_STOP is reset before the job starts.
    PRT_STOP = 0;
    // The rows printed: all of them, or those of the chosen category.
    std::vector<int> printed;
    const int R = NOTE_S_ROW_COUNT(rows);
    printed.reserve(size_t(R));
    // Rows keep their order in ROWS, and their positions in printed number the printed lines.
    for (int i = 0; i < R; ++i)
        if (how.everyCategory || rows[size_t(i)].KUBUN_NAME == how.category) printed.push_back(i);

    PRT_JOB job;
    job.landscape = true;
    job.adjPair = PRT_ADJ_PORTRAIT;
    // Shifted 10 to the left when the table starts at 15 rather than 35.
    job.shiftRight = how.everyCategory ? -10 : 0;
    job.shiftDown = 3;
    job.fontName = kMincho;
    job.fontSize = 10;
    job.errorTitle = QStringLiteral("台帳印刷");
    job.rowCount = int(printed.size());
    // n counts the printed rows from 0, so pages begin before rows 0, 35, 70, …; drawRow passes n
    // + 1, which puts the 35th row of each page at 196.
    job.newPageBefore = [](int n) { return n % kLinesPerPage == 0; };
    job.drawPageFrame = [&how](int) { NOTE_S_FRAME_PRT(how); };
    job.drawRow = [&](int n) { NOTE_S_ROW_PRT(how, n + 1, rows[size_t(printed[size_t(n)])]); };
    return PRT_RUN(job);
}
