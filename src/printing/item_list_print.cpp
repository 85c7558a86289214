// The item list print "備品リスト" and the disposed list print "廃棄備品リスト":
// one 14-column row per item record on the item-list page.
#include <algorithm>
#include <array>

#include "platform/printer.h"
#include "printing/list_print_frame.h"
#include "printing/list_print_jobs.h"
#include "store/amounts.h"
#include "store/state.h"

namespace {

// Right edges of the first 13 cells. Cell 0 starts at 15 and the last cell ends at 285, the row
// clip's edges.
constexpr std::array<double, 13> kColumns{31, 46, 55, 62, 94, 126, 158, 188, 208, 228, 243, 251, 266};

// Checks both ZEMLO_COUNT and the vector's size, so a count larger than the data cannot index past
// it.
bool validRecord(qint32 rec) { return rec >= 0 && rec < ZEMLO_COUNT && rec < qint32(ZEMLO_DATA.size()); }

void head(double x, double y, double size, const QString& text) {
    prn::printer().FontSize = size;
    LIST_TEXT(x, y, text);
}

}  // namespace

// Relies on the order of the PrintKind enumerators: a kind added between the boundaries gets that
// range's source.
LIST_PRT_SRC& LIST_PRT_SRC_OF(PrintKind kind) {
    if (kind < PrintKind::HISTORY_LIST) return ZEMLO_LIST_SRC;
    if (kind < PrintKind::PLAN_LIST) return IN_LIST_SRC;
    if (kind < PrintKind::DISPOSED_LIST) return P_LIST_SRC;
    return OUT_LIST_SRC;
}

// Unselected gives the whole range; count 0 gives {0, -1}, an empty loop. A reversed selection is
// swapped and clamped: 8..3 with count 5 gives {3, 4}. One wholly past the end (7..9) gives {7,
// 4}, also empty.
LIST_RANGE LIST_RANGE_OF(bool selected, qint32 selFirst, qint32 selLast, qint32 count) {
    if (!selected) return {0, count - 1};
    if (selLast < selFirst) std::swap(selFirst, selLast);
    return {std::max(selFirst, 0), std::min(selLast, count - 1)};
}

// ---------------------------------------------------------------- the row and the frame

void ZEMLO_LIST_FRAME_PRT() {
    const PrintKind kind = PRT_KIND;
    // Any kind from HISTORY_LIST on that reaches this frame (OUT_LIST_PRT uses it too) gets the
    // disposed title.
    const bool itemList = kind < PrintKind::HISTORY_LIST;
    LIST_PAGE_FRAME(285, kColumns, itemList ? QStringLiteral("備品リスト") : QStringLiteral("廃棄備品リスト"), 8, [kind] {
        if (kind == PrintKind::DISPOSED_TOTALS) {
            head(17, 20.5, 8, QStringLiteral("備品番号"));
            head(17, 23.5, 8, QStringLiteral(" 廃棄数"));
        } else {
            head(17, 21.5, 8, QStringLiteral("備品番号"));
        }
        head(31.5, 20.5, 8, QStringLiteral("購入年月日"));
        head(31.5, 23.5, 8, QStringLiteral("廃棄年月日"));
        head(47.5, 20.5, 8, QStringLiteral("経費"));
        head(47.5, 23.5, 8, QStringLiteral("区分"));
        head(56, 20.5, 8, QStringLiteral("備品"));
        head(56, 23.5, 8, QStringLiteral("区分"));
        LIST_LEVEL_HEADS({.left = 62, .middle = 94, .right = 126, .x1 = 70, .x2 = 102, .y2 = 21, .size2 = 9});
        head(139, 21, 9, QStringLiteral("品名"));
        head(165, 21, 9, QStringLiteral("規格・品質"));
        head(195, 21, 9, QStringLiteral("購入先"));
        head(211, 21, 9, QStringLiteral("保管場所"));
        head(232, 21, 9, QStringLiteral("単価"));
        head(244, 20.5, 8, QStringLiteral("消費"));
        head(244, 23.5, 8, QStringLiteral(" 税"));
        head(255, 21, 9, QStringLiteral("金額"));
        head(272, 21, 9, QStringLiteral("備考"));
    });
}

// count multiplies the amount and, for DISPOSED_TOTALS, is printed under the number; both list
// prints here pass 1.
void ZEMLO_LIST_ROW_PRT(qint32 rec, int line, int count) {
    if (!validRecord(rec)) return;
    const ZEMLO_REC& z = ZEMLO_DATA[size_t(rec)];
    const bool totals = PRT_KIND == PrintKind::DISPOSED_TOTALS;
    // The item list strikes a disposed item out (where the settings ask for it).
    const bool itemList = PRT_KIND != PrintKind::DISPOSED_LIST && PRT_KIND != PrintKind::DISPOSED_LIST_SELECTED && !totals;
    prn::Printer& p = prn::printer();
    p.FontName = QStringLiteral("ＭＳ 明朝");
    const double y = LIST_ROW_Y(line);
    // Every cell cuts its texts at its rules; the clip ends with the row.
    prn::ClipScope row(p, 15, LIST_ROW_TOP(line), 285, LIST_ROW_BOTTOM(line));
    // Column k spans kColumns[k-1] to kColumns[k]: column 2 is 46 to 55, and column 13 is 266 to
    // 285.
    auto left = [](int column) { return column == 0 ? 15 : kColumns[size_t(column - 1)]; };
    auto right = [](int column) { return column == int(kColumns.size()) ? 285 : kColumns[size_t(column)]; };
    auto cell = [&](int column) { LIST_CELL(left(column), right(column), line); };
    // The two lines of a cell, the second from y `split` on.
    auto upper = [&](int column, double split) { LIST_CELL_UPPER(left(column), right(column), line, split); };
    auto lower = [&](int column, double split) { LIST_CELL_LOWER(left(column), right(column), line, split); };

    // Number: with its branch, or (totals) without it over the count.
    if (totals) upper(0, y + 2.5);
    else cell(0);
    // Totals leave B_NOS out of the number.
    const QString number = totals ? LIST_NUMBER_TEXT(z.BY_W, z.BY_Y, z.B_NO)
                                  : LIST_NUMBER_TEXT(z.BY_W, z.BY_Y, z.B_NO, z.B_NOS);
    // Numbers longer than 10 characters drop to 7.2 to fit the 15–31 cell.
    p.FontSize = number.size() > 10 ? 7.2 : 8;
    // With totals, the number sits 0.3 higher, like the date on the upper line.
    LIST_FIGURE_LEFT(15, 31, 15.5, totals ? y - 0.3 : y, number);
    p.FontSize = 8;
    if (totals) {
        lower(0, y + 2.5);
        LIST_FIGURE_RIGHT(15, 31, 30.5, y + 2.5, QString::number(count));
    }

    // Purchase date over the out date; a disposed item struck out in the
    // item list when the settings ask for it.
    upper(1, y + 2.5);
    LIST_FIGURE_LEFT(31, 46, 31.5, y - 0.3, LIST_DATE_TEXT(z.BIN_Y, z.BIN_M, z.BIN_D));
    // The lower date line, and any strike-out, are drawn only when BOUT_Y is above 1900.
    if (z.BOUT_Y > 1900) {
        lower(1, y + 2.5);
        LIST_FIGURE_LEFT(31, 46, 31.5, y + 2.5, LIST_DATE_TEXT(z.BOUT_Y, z.BOUT_M, z.BOUT_D));
        // Needs the value-8 bit of SET_FLAGS and an item-list print. The double line runs from 15
        // to 266, so the remarks cell is not crossed.
        if ((SET_FLAGS & 8) && itemList) {
            p.Line(15, y + 0.9, 266, y + 0.9);
            p.Line(15, y + 1.9, 266, y + 1.9);
        }
    }

    cell(2);
    // The font is capped both by 8.5 and by the room between 46.5 and 55.
    LIST_FIT_FONT(z.KEIHI, 8, LIST_MIN_SIZE, std::min(8.5, PRT_TEXT_ROOM(46.5, 55)));
    LIST_TEXT(46.5, y, z.KEIHI);
    cell(3);
    p.FontSize = 8;
    LIST_KUBUN_CELL(55.5, y, z.KUBUN);

    // The second line is filled only when FUNC_D is not empty.
    LIST_SUBJECT_CELL(62, 94, line, 62.5, QString::number(z.NO_KY) + QChar(u' ') + z.KYOUKA,
                      z.FUNC_D.isEmpty() ? QString() : LIST_FUNC_NAME(z.FUNC_NO), 9, 31, 8);

    LIST_WRAP_CELL(94, 126, line, 94.5, z.NO_BU + QChar(u' ') + z.BUNRUI, 9, 31);

    // Name, supplier and place: on one line where it fits, else on two.
    LIST_WRAP_CELL(126, 158, line, 126.5, z.NAME_D, 9, 32);

    LIST_MAKER_CELL(158, 188, line, 158.5, z.MAKER, z.MAKER_NO, 9, 29);

    LIST_WRAP_CELL(188, 208, line, 188.5, z.SHOP, 9, 19);
    // The call is skipped entirely when KEEP is empty.
    if (!z.KEEP.isEmpty()) LIST_WRAP_CELL(208, 228, line, 208.5, z.KEEP, 9, 19);

    p.FontSize = 9;
    cell(10);
    // The unit price is printed only when positive; the amount cell below is always printed.
    if (z.B_MONY > 0) LIST_FIGURE_RIGHT(228, 243, 242, y, MONEY_TEXT(z.B_MONY));
    cell(11);
    LIST_FIGURE_LEFT(243, 251, 243.5, y, LIST_TAX_TEXT(z.TAX_K, z.TAX));
    cell(12);
    // Widened to qint64 before multiplying, so count times the amount is computed in 64 bits.
    LIST_FIGURE_RIGHT(251, 266, 265, y, MONEY_TEXT(qint64(count) * ZEMLO_AMOUNT(z, false)));

    // The remarks, with the disposal's or relocation's place under them.
    const QString moved = z.MOVE_N2.isEmpty() ? QString()
                          : ((z.MOVE_F & 2) ? QStringLiteral("移転 ") : QStringLiteral("廃棄 ")) + z.MOVE_N2;
    LIST_SUBJECT_CELL(266, 285, line, 266.5, z.MSG, moved, 9, 18, LIST_TWO_LINE_SIZE);
}

// ---------------------------------------------------------------- the item list

void ZEMLO_LIST_COND_PRT() {
    const LIST_PRT_SRC& s = ZEMLO_LIST_SRC;
    QString filter;
    // Filter parts are added only when INDEX_COUNT differs from ZEMLO_COUNT; otherwise the line
    // carries an empty filter and still the total.
    if (INDEX_COUNT != ZEMLO_COUNT) {
        filter += LIST_YEAR_PART(s.CH_Y, s.DP_W, QStringLiteral("年度 "));
        filter += LIST_FILTER_PART(QStringLiteral("備品区分"), s.KUBUN);
        filter += LIST_FILTER_PART(KUBUN_LEVEL_NAME[0], s.KYOUKA);
        filter += LIST_FILTER_PART(KUBUN_LEVEL_NAME[1], s.BUNRUI);
        if (!s.KEEP.isEmpty()) filter += QStringLiteral("保管場所 = ") + s.KEEP;
    }
    LIST_COND_LINE(filter, s.TOTAL);
}

void ZEMLO_LIST_PRT() {
    const PrintKind kind = PRT_KIND;
    // The IN_USE kinds skip records whose BOUT_Y is above 1900.
    const bool withoutDisposed = kind == PrintKind::ITEM_LIST_IN_USE || kind == PrintKind::ITEM_LIST_SELECTED_IN_USE;
    const bool selected = kind == PrintKind::ITEM_LIST_SELECTED || kind == PrintKind::ITEM_LIST_SELECTED_IN_USE;
    // Capped by the index vector's size, so a larger INDEX_COUNT cannot index past it.
    const qint32 count = std::min<qint32>(INDEX_COUNT, qint32(ZEMLO_INDEX.size()));
    const LIST_RANGE r = LIST_RANGE_OF(selected, INDEX_SEL.SEL_FIRST, INDEX_SEL.SEL_LAST, count);
    LIST_JOB job;
    job.rows.reserve(size_t(std::max(0, r.last - r.first + 1)));
    for (qint32 pos = r.first; pos <= r.last; ++pos) {
        // Positions map through ZEMLO_INDEX to record numbers; invalid records are skipped, so the
        // job can hold fewer rows than the range.
        const qint32 rec = ZEMLO_INDEX[size_t(pos)].IDX;
        if (!validRecord(rec)) continue;
        if (withoutDisposed && ZEMLO_DATA[size_t(rec)].BOUT_Y > 1900) continue;
        job.rows.push_back(rec);
    }
    // Only the unselected ITEM_LIST prints the condition line; the selected and in-use kinds print
    // without it.
    if (kind == PrintKind::ITEM_LIST) job.condLine = ZEMLO_LIST_COND_PRT;
    job.frame = ZEMLO_LIST_FRAME_PRT;
    job.row = [](qint32 rec, int line) { ZEMLO_LIST_ROW_PRT(rec, line, 1); };
    LIST_PRT_JOB(job);
}

// ---------------------------------------------------------------- the disposed list

void OUT_LIST_COND_PRT() {
    const LIST_PRT_SRC& s = OUT_LIST_SRC;
    QString filter;
    if (OUT_VIEW_COUNT != OUT_COUNT) {
        filter += LIST_YEAR_PART(s.CH_Y, s.DP_W, QStringLiteral("年度購入  "));
        filter += LIST_YEAR_PART(s.OUT_Y, s.DP_WO, QStringLiteral("年度廃棄  "));
        filter += LIST_FILTER_PART(QStringLiteral("経費区分"), s.KEIHI);
        filter += LIST_FILTER_PART(QStringLiteral("備品区分"), s.KUBUN);
        filter += LIST_FILTER_PART(KUBUN_LEVEL_NAME[0], s.KYOUKA);
        filter += LIST_FILTER_PART(KUBUN_LEVEL_NAME[1], s.BUNRUI);
    }
    LIST_COND_LINE(filter, s.TOTAL);
}

void OUT_LIST_PRT() {
    const PrintKind kind = PRT_KIND;
    // Capped by the view's size, as with the item list.
    const qint32 count = std::min<qint32>(OUT_VIEW_COUNT, qint32(OUT_LIST_VIEW.size()));
    const LIST_RANGE r = LIST_RANGE_OF(kind == PrintKind::DISPOSED_LIST_SELECTED, OUT_SEL_TOP, OUT_SEL_END, count);
    LIST_JOB job;
    for (qint32 pos = r.first; pos <= r.last; ++pos) {
        const qint32 rec = OUT_LIST_VIEW[size_t(pos)].REC_NO;
        if (validRecord(rec)) job.rows.push_back(rec);
    }
    // Only the unselected DISPOSED_LIST prints the condition line.
    if (kind == PrintKind::DISPOSED_LIST) job.condLine = OUT_LIST_COND_PRT;
    // Shares the item-list frame, which takes its title from PRT_KIND.
    job.frame = ZEMLO_LIST_FRAME_PRT;
    job.row = [](qint32 rec, int line) { ZEMLO_LIST_ROW_PRT(rec, line, 1); };
    LIST_PRT_JOB(job);
}
