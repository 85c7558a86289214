/*
 * Prints the category master as ruled portrait list pages, one row per record, through the shared
 * print-job runner. KUBUN_LIST_PRT and FUNC_LIST_PRT pick records by PRT_KIND, using the dialog's
 * choice read through KUBUN_PRT_CHOSEN. KUBUN_PRT_GROUPS turns that choice into groups of master
 * indexes. KUBUN_LIST_RUN flattens the groups into numbered rows and hands PRT_RUN three
 * callbacks: a page break test, a page frame from KUBUN_LIST_HEAD_PRT with the group's selection
 * line, and a row from KUBUN_LIST_ROW_PRT.
 */
#include "category/category_list_print.h"

#include <algorithm>

#include "category/category_print_dialog.h"
#include "category/master_commands.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "printing/list_print_frame.h"
#include "common/print_cells.h"
#include "common/printer_setup.h"
#include "store/category_lists.h"
#include "store/helpers.h"
#include "store/state.h"

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");

// Right ends of the columns between the outer box's sides.
constexpr double kColumnRules[] = {25, 40, 80, 121, 166, 175, 185};

// Chooses by the order of the PrintKind values: kinds before ITEM_LIST get the first title, kinds
// before FUNCTION_LIST_BAND the second, and every later kind the third; it is used only when the
// caller passes no title.
QString pageTitle(PrintKind kind) {
    if (kind < PrintKind::ITEM_LIST) return QStringLiteral("備品区分リスト");
    if (kind < PrintKind::FUNCTION_LIST_BAND) return QStringLiteral("備品台帳内訳リスト");
    return QStringLiteral("機能別分類内訳リスト");
}

// A count in a five-character field at the left rule of its 10-mm cell,
// only when above 0.
void countCell(double x, double y, qint32 v) {
    if (v > 0) PRT_FIGURE_FIELD(x, x + 10, x, y, QString::number(v), 5, 5);
}

// The usable master size: KUBUN_COUNT held within 0 and the vector's size, so every index below it
// can be read from KUBUN_DATA.
qint32 masterEnd() { return std::clamp<qint32>(KUBUN_COUNT, 0, qint32(KUBUN_DATA.size())); }

}  // namespace

// Row n's remainder by KUBUN_LIST_ROWS picks its line; remainder 3 gives 26 + 15 = 41, inside the
// band from 40 to 45, and remainder 0 is the page's last row, drawn at 276 in the band from 275 to
// 280.
double KUBUN_LIST_ROW_Y(qint32 n) {
    const qint32 line = n % KUBUN_LIST_ROWS;
    return line == 0 ? 276.0 : 26.0 + 5.0 * line;
}

void KUBUN_LIST_HEAD_PRT(const QString& title) {
    prn::Printer& p = prn::printer();
    p.DrawWidth = 5;
    p.Box(15, 25, 195, 280);
    p.Line(15, 30, 195, 30);
    p.DrawWidth = 2;
    for (double x : kColumnRules) p.Line(x, 25, x, 280);
    // Rules at 35 to 275 in 5-mm steps, one per row band; every fifth (k = 4 gives y = 55) is
    // drawn thicker, so five rows are grouped between heavy rules.
    for (int k = 0; k <= 48; ++k) {
        p.DrawWidth = k % 5 == 4 ? 5 : 2;
        const double y = 35 + 5 * k;
        p.Line(15, y, 195, y);
    }
    p.DrawWidth = 2;
    p.FontName = kMincho;
    p.FontSize = 15;
    // An empty title falls back to the title for the current PRT_KIND.
    LIST_TEXT(15, 10, title.isEmpty() ? pageTitle(PRT_KIND) : title);
    p.FontSize = 8;
    LIST_TEXT(160, 21, QStringLiteral("印刷日 ") + ERA_DATE_LONG(clk::today()));
    p.FontSize = 10;
    LIST_TEXT(17, 26, QStringLiteral("ＮＯ"));
    LIST_TEXT(25.5, 26, QStringLiteral("備品区分"));
    PRT_HEAD_AT(PRT_CELL_ROOM(40, 80, 25, 30), 53, 26, KUBUN_LEVEL_NAME[0]);
    PRT_HEAD_AT(PRT_CELL_ROOM(80, 121, 25, 30), 96, 26, KUBUN_LEVEL_NAME[1]);
    LIST_TEXT(142, 26, QStringLiteral("品名"));
    LIST_TEXT(167, 26, QStringLiteral("機能"));
    p.FontSize = 9;
    PRT_TEXT_BEFORE(175.5, 26, QStringLiteral("登録数"), 185);
    PRT_TEXT_BEFORE(185.5, 26, QStringLiteral("廃棄数"), 195);
    p.FontSize = 8;
    PRT_FOOT_TEXT(15, 195, 281, SCHOOL_NAME);
    // Lets pending window events run once for each page frame drawn.
    ui::DoEvents();
}

void KUBUN_LIST_ROW_PRT(qint32 e, qint32 n, double kubunX) {
    prn::Printer& p = prn::printer();
    p.FontName = kMincho;
    p.FontSize = 10;
    // The font is set before the index check, so it is set even when an out-of-range index prints
    // nothing.
    if (e < 0 || e >= masterEnd()) return;
    const KUBUN_REC& k = KUBUN_DATA[size_t(e)];
    const double y = KUBUN_LIST_ROW_Y(n);
    // Each name is fitted into its cell, 10 points down to 5, and goes on
    // a second line where one does not hold it; only a name two lines do
    // not hold is cut, and marked.
    PRT_FIGURE_FIELD(15, 25, 15, y, QString::number(n), 5, 5);
    // kubunX is where the category text starts, and its width is what is left before the column's
    // rule; kubunX = 26 gives 40 - 26 - 0.5 = 13.5.
    PRT_ROW_CELL(25, 40, kubunX, y, k.KUBUN, 10, 40 - kubunX - 0.5);
    PRT_ROW_CELL(40, 80, 41, y, QString::number(k.NO_KY) + QChar(u' ') + k.KYOUKA, 10, 39);
    PRT_ROW_CELL(80, 121, 81, y, k.NO_BU + QChar(u' ') + k.BUNRUI, 10, 40);
    PRT_ROW_CELL(121, 166, 122, y, k.NAME_D, 10, 44);
    PRT_ROW_CELL(166, 175, 167, y, k.FUNC_D, 10, 8);
    // The fitting above may leave a smaller size, so the counts go back to 10 points.
    p.FontSize = 10;
    countCell(175, y, k.IN_CNT);
    countCell(185, y, k.OUT_CNT);
}

// Returns PRT_RUN's result. The job's callbacks capture rows, groups, next, title and kubunX by
// reference, so they are used only while PRT_RUN runs.
int KUBUN_LIST_RUN(const std::vector<KUBUN_LIST_GROUP>& groups, const QString& errorTitle, const QString& title,
                   double kubunX) {
    // The rows of every group in print order: master index, row number and
    // the group they belong to.
    struct Row {
        qint32 entry;
        qint32 n;
        size_t group;
    };
    std::vector<Row> rows;
    size_t total = 0;
    for (const KUBUN_LIST_GROUP& g : groups) total += g.entries.size();
    rows.reserve(total);
    // Numbering restarts at 1 for each group, so each group's first row satisfies the page-break
    // test below as long as KUBUN_LIST_ROWS is above 1.
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        qint32 n = 0;
        for (qint32 e : groups[gi].entries) rows.push_back({e, ++n, gi});
    }

    PRT_JOB job;
    job.landscape = false;
    job.adjPair = PRT_ADJ_PORTRAIT;
    job.fontName = kMincho;
    job.fontSize = 10;
    job.errorTitle = errorTitle;
    job.rowCount = int(rows.size());
    // A page starts at row numbers 1, ROWS + 1, 2 * ROWS + 1 and so on, the rows that
    // KUBUN_LIST_ROW_Y puts on the first line.
    job.newPageBefore = [&rows](int r) { return rows[size_t(r)].n % KUBUN_LIST_ROWS == 1; };
    // The frame is drawn just before the row that opens the page.
    size_t next = 0;
    job.drawPageFrame = [&](int) {
        KUBUN_LIST_HEAD_PRT(title);
        // next is the row after the last one drawn, which is the row about to open this page, so
        // its group's selection line goes above the table.
        const QString& line = groups[rows[next].group].selLine;
        if (!line.isEmpty()) {
            prn::Printer& p = prn::printer();
            p.FontName = kMincho;
            p.FontSize = 10;
            PRT_TEXT_UPTO(20, 17, line, 195 - PRT_TEXT_GAP, 5);
        }
    };
    job.drawRow = [&](int r) {
        const Row& row = rows[size_t(r)];
        KUBUN_LIST_ROW_PRT(row.entry, row.n, kubunX);
        // This only holds if PRT_RUN draws rows in order, each once.
        next = size_t(r) + 1;
    };
    return PRT_RUN(job);
}

// Gathers master indexes matching the chosen category into groups: one group for the whole
// category, or one group per chosen subject when bySubject is set.
std::vector<KUBUN_LIST_GROUP> KUBUN_PRT_GROUPS(const KUBUN_PRT_CHOICE& choice, bool bySubject, const qint32* order,
                                               qint32 count, const std::function<bool(qint32)>& take) {
    const qint32 end = masterEnd();
    auto collect = [&](KUBUN_LIST_GROUP& g, bool (*match)(const KUBUN_REC&, const KUBUN_PRT_CHOICE&, qint16),
                       qint16 number) {
        for (qint32 i = 0; i < count; ++i) {
            // With no order, positions 0 to count - 1 are taken as master indexes themselves; with
            // an order, the entries keep that order's sequence.
            const qint32 e = order ? order[i] : i;
            if (e < 0 || e >= end) continue;
            if (!match(KUBUN_DATA[size_t(e)], choice, number)) continue;
            // An empty take keeps every matching index.
            if (take && !take(e)) continue;
            g.entries.push_back(e);
        }
    };
    std::vector<KUBUN_LIST_GROUP> groups;
    if (!bySubject) {
        KUBUN_LIST_GROUP g;
        g.selLine = QStringLiteral("(") + choice.category + QStringLiteral(")");
        collect(g, [](const KUBUN_REC& k, const KUBUN_PRT_CHOICE& c, qint16) { return k.KUBUN == c.category; }, 0);
        groups.push_back(std::move(g));
        return groups;
    }
    // With bySubject set but no subject chosen, no group is made and nothing is printed.
    for (const KUBUN_PRT_SUBJECT& s : choice.subjects) {
        KUBUN_LIST_GROUP g;
        g.selLine = QStringLiteral("(") + choice.category + QChar(u' ') + s.text + QStringLiteral(")");
        collect(
            g, [](const KUBUN_REC& k, const KUBUN_PRT_CHOICE& c, qint16 no) { return k.NO_KY == no && k.KUBUN == c.category; },
            s.number);
        groups.push_back(std::move(g));
    }
    return groups;
}

void KUBUN_LIST_PRT() {
    std::vector<KUBUN_LIST_GROUP> groups;
    switch (PRT_KIND) {
        case PrintKind::CATEGORY_LIST_SELECTED: {
            // The editor's own selected rows, cut to the master; a range left
            // by another window (or none at all) prints nothing.
            KUBUN_LIST_GROUP g;
            // The range is inclusive; this group has no selection line, so no line is printed
            // above its table.
            qint32 top = 0, end = 0;
            if (KUBUN_SEL_OF(KUBUN_F_KIND, masterEnd(), &top, &end))
                for (qint32 e = top; e <= end; ++e) g.entries.push_back(e);
            groups.push_back(std::move(g));
            break;
        }
        case PrintKind::CATEGORY_LIST_CATEGORY:
        case PrintKind::CATEGORY_LIST_SUBJECTS:
            // Master indexes are scanned in their own order up to masterEnd.
            groups = KUBUN_PRT_GROUPS(KUBUN_PRT_CHOSEN(), PRT_KIND == PrintKind::CATEGORY_LIST_SUBJECTS, nullptr,
                                      masterEnd());
            break;
        // Any other kind prints nothing.
        default: return;
    }
    KUBUN_LIST_RUN(groups, QStringLiteral("ゼムロ２"));
}

void FUNC_LIST_PRT() {
    if (PRT_KIND != PrintKind::FUNCTION_LIST_CATEGORY && PRT_KIND != PrintKind::FUNCTION_LIST_SUBJECTS) return;
    // The function list follows KUBUN_INDEX's order, with KUBUN_INDEX_COUNT held within its size;
    // indexes outside the master are dropped in KUBUN_PRT_GROUPS.
    const qint32 count = std::clamp<qint32>(KUBUN_INDEX_COUNT, 0, qint32(KUBUN_INDEX.size()));
    KUBUN_LIST_RUN(KUBUN_PRT_GROUPS(KUBUN_PRT_CHOSEN(), PRT_KIND == PrintKind::FUNCTION_LIST_SUBJECTS, KUBUN_INDEX.data(),
                                    count),
                   QStringLiteral("ゼムロ２"));
}
