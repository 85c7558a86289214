// The plan list print "備品購入計画": one row per plan of the plan list's view,
// at 10 pt, in a table that ends at x 282 and is not shifted.
#include <algorithm>
#include <array>

#include "platform/printer.h"
#include "printing/list_print_frame.h"
#include "printing/list_print_jobs.h"
#include "common/grid_text.h"
#include "store/amounts.h"
#include "store/state.h"

namespace {

// The x positions of the column rules. Column k runs from kColumns[k - 1], or 15 for k = 0, to
// kColumns[k], or 282 for k = 11, which gives 12 columns.
constexpr std::array<double, 11> kColumns{24, 36, 45, 80, 115, 158, 198, 230, 238, 255, 265};

// Sets the size and leaves it in force for the heads that follow.
void head(double x, double y, double size, const QString& text) {
    prn::printer().FontSize = size;
    LIST_TEXT(x, y, text);
}

}  // namespace

void P_ZEMLO_LIST_COND_PRT() {
    const LIST_PRT_SRC& s = P_LIST_SRC;
    QString filter;
    // The filter text is printed only when the view's count differs from the plan count; otherwise
    // only the total is printed.
    if (P_VIEW_COUNT != P_ZEMLO_COUNT) {
        filter += LIST_YEAR_PART(s.CH_Y, s.DP_W, QStringLiteral("年度 "));
        filter += LIST_FILTER_PART(QStringLiteral("経費区分"), s.KEIHI);
        filter += LIST_FILTER_PART(QStringLiteral("備品区分"), s.KUBUN);
        filter += LIST_FILTER_PART(KUBUN_LEVEL_NAME[0], s.KYOUKA);
        filter += LIST_FILTER_PART(KUBUN_LEVEL_NAME[1], s.BUNRUI);
    }
    LIST_COND_LINE(filter, s.TOTAL);
}

void P_ZEMLO_LIST_FRAME_PRT() {
    // The title stands at y 8, above the box's top at 20.
    LIST_PAGE_FRAME(282, kColumns, QStringLiteral("備品購入計画"), 8, [] {
        head(16, 21, 10, QStringLiteral("年度"));
        prn::printer().FontSize = 8;
        PRT_TEXT_BEFORE(24.5, 21, QStringLiteral("経費区分"), 36);
        head(37.5, 20.5, 8, QStringLiteral("備品"));
        head(37.5, 23.5, 8, QStringLiteral("区分"));
        // The level columns run from 45 to 80 and from 80 to 115, matching the column rules at
        // kColumns 2 to 4.
        LIST_LEVEL_HEADS({.left = 45, .middle = 80, .right = 115, .x1 = 55, .x2 = 88, .y2 = 21, .size2 = 10});
        head(133, 21, 10, QStringLiteral("品名"));
        head(170, 21, 10, QStringLiteral("規格・品質"));
        head(210, 21, 10, QStringLiteral("備考"));
        head(230.5, 20.5, 10, QStringLiteral("数量"));
        // The head for the count held now sits under 数量 at 7 pt, where the row prints that count.
        head(230.3, 24.3, 7, QStringLiteral("(現有)"));
        head(243, 21, 10, QStringLiteral("単価"));
        prn::printer().FontSize = 9;
        PRT_TEXT_BETWEEN(255, 265, 255, 21, QStringLiteral("消費税"));
        head(270, 21, 10, QStringLiteral("金額"));
    });
}

void P_ZEMLO_LIST_ROW_PRT(qint32 plan, int line) {
    // A plan index outside the plan count or the data is skipped, so its line stays empty.
    if (plan < 0 || plan >= P_ZEMLO_COUNT || plan >= qint32(P_ZEMLO_DATA.size())) return;
    const P_ZEMLO_REC& r = P_ZEMLO_DATA[size_t(plan)];
    prn::Printer& p = prn::printer();
    p.FontName = QStringLiteral("ＭＳ 明朝");
    p.FontSize = 10;
    const double y = LIST_ROW_Y(line);
    // Every cell cuts its texts at its rules; the clip ends with the row.
    prn::ClipScope row(p, 15, LIST_ROW_TOP(line), 282, LIST_ROW_BOTTOM(line));
    auto left = [](size_t k) { return k == 0 ? 15.0 : kColumns[k - 1]; };
    auto right = [](size_t k) { return k == kColumns.size() ? 282.0 : kColumns[k]; };
    auto cell = [&](size_t k) { LIST_CELL(left(k), right(k), line); };
    // The two lines of a cell, the second from y `split` on.
    auto upper = [&](size_t k, double split) { LIST_CELL_UPPER(left(k), right(k), line, split); };
    auto lower = [&](size_t k, double split) { LIST_CELL_LOWER(left(k), right(k), line, split); };

    cell(0);
    // Era codes outside 3 to 5 are passed as 0, and the year is padded to three places, so year 5
    // gets two blanks before it.
    const qint16 era = qint16(r.BY_W >= 3 && r.BY_W <= 5 ? r.BY_W : 0);
    LIST_FIGURE_LEFT(left(0), right(0), 16, y, grid_text::eraLetter(era) + QString::number(r.BY_Y).rightJustified(3, QChar(u' ')));
    cell(1);
    // The expense class is shrunk to the room from x 25 to its right rule before it is printed.
    LIST_FIT_FONT(r.KH_KUBUN, 10, LIST_MIN_SIZE, PRT_TEXT_ROOM(25, right(1)));
    LIST_TEXT(25, y, r.KH_KUBUN);
    cell(2);
    // The fit above may have lowered the size, so 10 pt is set before the category.
    p.FontSize = 10;
    LIST_KUBUN_CELL(37, y, r.KUBUN);

    // The function class name goes under the subject only when the plan has a function text; in
    // that case both lines fit from 8 pt down.
    LIST_SUBJECT_CELL(left(3), right(3), line, 45.5, QString::number(r.NO_KY) + QChar(u' ') + r.KYOUKA,
                      r.FUNC_D.isEmpty() ? QString() : LIST_FUNC_NAME(r.FUNC_NO), 10, 34, 8);

    LIST_WRAP_CELL(left(4), right(4), line, 80.5, r.NO_BU + QChar(u' ') + r.BUNRUI, 10, 34);

    LIST_WRAP_CELL(left(5), right(5), line, 115.5, r.NAME_D, 10, 42);

    // Maker and model on one line while they fit above 6 pt, else on two.
    PRT_MAKER_CELL(left(6), LIST_ROW_TOP(line), right(6), LIST_ROW_BOTTOM(line), 158.5, y, y + 2.8, r.MAKER,
                   r.MAKER_NO, {10, LIST_MIN_SIZE, 39, 6.5, 0.2, 0, 6.2});

    // The remarks on one line down to 6 pt, else on two from 6 pt down.
    PRT_WRAP_CELL(left(7), LIST_ROW_TOP(line), right(7), LIST_ROW_BOTTOM(line), 198.5, y, y + 2.8, r.MSG,
                  {10, LIST_MIN_SIZE, 31, 6, 0.2, 0, 6});

    p.FontSize = 10;
    // With a held count the cell splits at y + 3.5, with the planned count above and the held
    // count in brackets below; without one, the whole cell holds the planned count.
    if (r.COUNT_NOW >= 1) upper(8, y + 3.5);
    else cell(8);
    // A planned count of 0 leaves the upper part blank.
    if (r.B_COUNT > 0) LIST_FIGURE_FIELD(left(8), right(8), 228, y, QString::number(r.B_COUNT), 5);
    if (r.COUNT_NOW >= 1) {
        lower(8, y + 3.5);
        p.FontSize = 7;
        // The count held now between brackets, which stand in for its rules.
        const QString now = QString::number(r.COUNT_NOW);
        // The closing bracket keeps its white before the rule at 238.
        LIST_TEXT(230.3, y + 3.5, QStringLiteral("("));
        const double open = 230.3 + p.TextWidth(QStringLiteral("("));
        // The closing bracket starts at 237, or further left when its width would take it past the
        // room before the rule at 238.
        const double close = std::min(237.0, PRT_TEXT_ROOM(0, 238) - p.TextWidth(QStringLiteral(")")));
        // The held count is right-aligned to the closing bracket, inside the brackets' edges
        // widened by PRT_FIGURE_GAP.
        PRT_FIGURE_RIGHT(open - PRT_FIGURE_GAP, close + PRT_FIGURE_GAP, close, y + 3.5, now, LIST_MIN_SIZE);
        LIST_TEXT(close, y + 3.5, QStringLiteral(")"));
    }
    // Back to 10 pt after the 7 pt held count.
    p.FontSize = 10;
    cell(9);
    // A unit price of 0 leaves its cell blank, but the amount is still printed.
    if (r.B_MONY > 0) LIST_FIGURE_FIELD(left(9), right(9), 238.5, y, MONEY_TEXT(r.B_MONY), 9);
    cell(10);
    LIST_FIGURE_LEFT(left(10), right(10), 257, y, LIST_TAX_TEXT(r.TAX_K, r.TAX));
    cell(11);
    // The amount comes from the price, the count, whether the tax mode is 1, and the rate.
    LIST_FIGURE_FIELD(left(11), right(11), 265.5, y, MONEY_TEXT(ITEM_AMOUNT_WIDE(r.B_MONY, r.B_COUNT, r.TAX_K == 1, r.TAX)), 9);
}

void P_ZEMLO_LIST_PRT() {
    const PrintKind kind = PRT_KIND;
    // The view count is capped at the view's size, so a larger count never reads past it.
    const qint32 count = std::min<qint32>(P_VIEW_COUNT, qint32(P_LIST_VIEW.size()));
    const LIST_RANGE r = LIST_RANGE_OF(kind == PrintKind::PLAN_LIST_SELECTED, P_SEL_FIRST, P_SEL_LAST, count);
    LIST_JOB job;
    // The table is not shifted and the body starts at 10 pt, unlike the job's defaults of 2 mm and
    // 9 pt.
    job.shiftX = 0;
    job.bodySize = 10;
    // Rows are handed over as plan indexes, which the row routine looks up in P_ZEMLO_DATA.
    for (qint32 pos = r.first; pos <= r.last; ++pos) job.rows.push_back(P_LIST_VIEW[size_t(pos)].P_IDX);
    // Only the plain PLAN_LIST kind gets the first-page filter and total line.
    if (kind == PrintKind::PLAN_LIST) job.condLine = P_ZEMLO_LIST_COND_PRT;
    job.frame = P_ZEMLO_LIST_FRAME_PRT;
    job.row = P_ZEMLO_LIST_ROW_PRT;
    LIST_PRT_JOB(job);
}
