/*
 * Totals purchase amounts for one fiscal year by category-or-subject key, split into four named
 * function columns, an other column and a total, then shows them in three panes (headings, grand
 * total, scrolling rows) and prints them over as many pages as needed. Form_Load fills the year
 * list and runs TOTAL_FK_CALC, which builds blank rows from the KUBUN_DATA master (TOTAL_FK_ROWS)
 * and then adds each ZEMLO_DATA purchase into them (TOTAL_FK_SUM). The year combo and the check
 * box recompute everything. The scroll bar only redraws the rows from the TABLE already held.
 * READY keeps TOTAL_FK_CALC from running until the year list is set.
 */
#include "totals/function_class_totals.h"

#include <QSignalBlocker>
#include <algorithm>

#include "platform/clock.h"
#include "platform/pane.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "store/amounts.h"
#include "common/form_position.h"
#include "store/state.h"

namespace {

// The newest fiscal year offered: from April on the year that begins then.
constexpr int kFirstMonth = 4;

// Rows of the panes (twips) and the rows a pane shows whole.
constexpr int kRowH = TOTAL_ROW_H;
// Also the bar's large step. TOTAL_ROWS_END draws one row more than this, so a partly shown last
// row still appears.
constexpr int kViewRows = 28;

// Columns of the panes (twips): the name to 2000, then six of 1200, the
// last (合計) to the pane's right edge. A figure ends 30 before its
// column's right edge, the total 100 further right.
constexpr int kNameW = 2000;
constexpr int kColW = TOTAL_COL6_W;
constexpr double kNameRoom = kNameW - TOTAL_COL6_NAME_MARGIN;
constexpr double kFigureRoom = TOTAL_COL6_ROOM;
// The left rule of figure column c, which is also the name column's right edge when c is 0.
double boundary(int c) { return kNameW + kColW * c; }  // c = 0 to 5
// For a column before FUNC_COLUMNS, the figure ends 1170 past that column's left rule; any later
// column ends at the fixed 9270.
double figureEnd(int c) { return c < FUNC_COLUMNS ? boundary(c) + 1170 : 9270; }

// FUNC_COLUMN maps these texts, compared exactly, to columns 0 to 3. Any other function text goes
// to column 4.
const QString kFuncTexts[4] = {QStringLiteral("発表"), QStringLiteral("道具"), QStringLiteral("実験"),
                               QStringLiteral("情報")};

// The six figures of a line: the classes, then the total.
std::array<qint64, 6> figuresOf(const TOTAL_LINE& l) {
    // The same order as the column headings on screen and on paper.
    return {l.CELL[0], l.CELL[1], l.CELL[2], l.CELL[3], l.CELL[4], l.TOTAL};
}

// The print, in millimetres: the name column from 15 to 50, six columns of
// 22 mm to 182; 51 rows of 5 mm under the totals line of the first page,
// 52 under the headings of a later one.
constexpr double kLeft = 15, kNameEnd = 50, kRight = 182, kPaperColW = 22;
// The first page's rows run from 29 to 29 + 5 × 51 = 284 mm, and a later page's run from 22 to 22
// + 5 × 52 = 282 mm.
constexpr int kFirstPageRows = 51;
constexpr int kPageRows = 52;
// Names start at 16 mm and stop 1 mm short of the rule at 50, which leaves 33 mm.
constexpr double kPaperNameRoom = kNameEnd - 16 - 1;
const QString kPaperHeads[6] = {QStringLiteral("発表"), QStringLiteral("道具"), QStringLiteral("実験"),
                                QStringLiteral("情報"), QStringLiteral("その他"), QStringLiteral("合計")};

// Column c spans 50 + 22c to 72 + 22c, and its figure ends 1 mm before the right rule. For the
// total (c = 5) that is 160 to 182, ending at 181.
void paperFigures(const TOTAL_LINE& l, double y) {
    const auto f = figuresOf(l);
    for (int c = 0; c < 6; ++c) {
        const double left = kNameEnd + kPaperColW * c;
        TOTAL_FIGURE(left, left + kPaperColW, left + kPaperColW - 1, y, MONEY_TEXT(f[size_t(c)]));
    }
}

}  // namespace

// ---------------------------------------------------------------- the table

int FUNC_COLUMN(const QString& funcText) {
    for (int c = 0; c < 4; ++c)
        if (funcText == kFuncTexts[c]) return c;
    return 4;
}

// 管理 gives an empty key. For 教材 the row is the subject, and for any other category it is the
// category itself, so all subjects under such a category land on one row.
QString TOTAL_FK_KEY(const QString& kubun, const QString& kyouka) {
    if (kubun == QStringLiteral("管理")) return QString();
    return KYOUKA_NORM(kubun == QStringLiteral("教材") ? kyouka : kubun);
}

FUNC_TOTALS TOTAL_FK_ROWS() {
    FUNC_TOTALS t;
    // Bounded by both the count and the vector's size, so a count larger than the data cannot
    // index past its end.
    const qint32 n = std::min<qint32>(KUBUN_COUNT, qint32(KUBUN_DATA.size()));
    for (qint32 i = 0; i < n; ++i) {
        const KUBUN_REC& k = KUBUN_DATA[i];
        // 管理 records add no key. TOTAL_FK_SUM skips 管理 purchases too.
        if (k.KUBUN == QStringLiteral("管理")) continue;
        t.KEYS.add(TOTAL_FK_KEY(k.KUBUN, k.KYOUKA));
    }
    // One blank line per key; R() gives the number of keys.
    t.ROWS.assign(size_t(t.R()), TOTAL_LINE{});
    return t;
}

void TOTAL_FK_SUM(FUNC_TOTALS& t, int year, bool toYearEnd) {
    // Cleared first, so calling again for another year does not add onto the last result.
    t.ROWS.assign(size_t(t.R()), TOTAL_LINE{});
    t.SUM = TOTAL_LINE{};
    // Day numbers on the same scale as TOTAL_DAY, so purchase dates compare directly.
    const qint32 S = FY_FIRST_DAY(year), E = FY_LAST_DAY(year);
    const qint32 n = std::min<qint32>(ZEMLO_COUNT, qint32(ZEMLO_DATA.size()));
    for (qint32 i = 0; i < n; ++i) {
        const ZEMLO_REC& z = ZEMLO_DATA[i];
        if (z.KUBUN == QStringLiteral("管理")) continue;
        const qint32 day = TOTAL_DAY(z.BIN_Y, z.BIN_M, z.BIN_D);
        // Purchases after the year's last day are always dropped. Earlier ones are kept only when
        // toYearEnd is set, which gives totals up to the year's end instead of that year's
        // purchases alone.
        if (day > E || (day < S && !toYearEnd)) continue;
        // The key is built with the same function as the master rows, so a purchase finds its row
        // only if its category and subject appear in the master.
        const int row = t.KEYS.find(TOTAL_FK_KEY(z.KUBUN, z.KYOUKA));
        if (row < 0) continue;  // no such category and subject in the master
        t.ROWS[size_t(row)].add(FUNC_COLUMN(z.FUNC_D), ZEMLO_AMOUNT(z, false));
    }
    // The grand total is summed from the rows, so it excludes purchases that found no row.
    for (const TOTAL_LINE& l : t.ROWS) t.SUM.add(l);
}

// ---------------------------------------------------------------- rows in view

int TOTAL_ROWS_SCROLL(Pane* pane, ctl::ScrollBar* bar, int count) {
    // The bar first: a lower maximum moves its value, and the rows are drawn
    // from where it ends up.
    if (count > kViewRows - 1) {
        // Keeps the bar's change signals from firing while it is adjusted; the caller draws
        // afterwards. With 40 rows the max is 12, and value 12 shows rows 12 to 39.
        const QSignalBlocker quiet(bar);
        bar->setMax(count - kViewRows);
        bar->show();
    } else {
        // With 27 rows or fewer, everything fits, so the view goes back to the first row.
        const QSignalBlocker quiet(bar);
        bar->setValue(0);
        bar->hide();
    }
    const int first = bar->Value();
    // Rows are drawn at kRowH × i, and moving the pane's top by first rows brings row first to the
    // top.
    pane->setScaleTop(first * kRowH);
    return first;
}

// For example, first 12 and count 40 give min(40, 41) = 40.
int TOTAL_ROWS_END(int first, int count) { return std::min(count, first + kViewRows + 1); }

// ---------------------------------------------------------------- the window

TOTAL_FK::TOTAL_FK() : platform::Form(QStringLiteral("TOTAL_FK")) {
    setCaption(QStringLiteral("機能別購入金額集計"));
    setFont(ctl::dialogFont());
    setFixedSize(platform::twipsToPx(10050), platform::twipsToPx(8265));

    Label1 = new ctl::Label(QStringLiteral("購入年度"), this, QStringLiteral("Label1"));
    ctl::place(Label1, 240, 150, 855, 255);
    TXT_Y = new ctl::ComboBox(this, QStringLiteral("TXT_Y"));
    ctl::place(TXT_Y, 1200, 120, 975, 315);
    CHK_1 = new ctl::CheckBox(QStringLiteral("年度末合計金額"), this, QStringLiteral("CHK_1"));
    ctl::place(CHK_1, 2400, 150, 1815, 255);
    B_PRT = new ctl::CommandButton(QStringLiteral("印刷"), this, QStringLiteral("B_PRT"));
    ctl::place(B_PRT, 4320, 120, 855, 375);
    B_CLOSE = new ctl::CommandButton(QStringLiteral("閉じる"), this, QStringLiteral("B_CLOSE"));
    ctl::place(B_CLOSE, 5400, 120, 855, 375);
    for (ctl::CommandButton* b : {B_PRT, B_CLOSE}) b->setAutoDefault(false);

    K_LIST = TOTAL_PANE(this, QStringLiteral("K_LIST"), 120, 600, 9435, 285);
    K_LIST->setBackColor(bgrColor(0x00E0E0E0));
    T_LIST = TOTAL_PANE(this, QStringLiteral("T_LIST"), 120, 880, 9435, 285);
    T_LIST->setBackColor(bgrColor(0x00C0FFFF));
    D_LIST = TOTAL_PANE(this, QStringLiteral("D_LIST"), 120, 1170, 9435, 6855);
    for (Pane* p : {K_LIST, T_LIST, D_LIST}) {
        p->setFontSize(9.75);
        p->cls();
    }
    SCR_V = new ctl::ScrollBar(Qt::Vertical, this, QStringLiteral("SCR_V"));
    ctl::place(SCR_V, 9600, 1170, 255, 6855);
    // Empty range until the first draw sets its maximum.
    SCR_V->setRange(0, 0);
    SCR_V->setSmallChange(1);
    SCR_V->setLargeChange(kViewRows);
    SCR_V->hide();
    TOTAL_WHEEL_SCROLL(D_LIST, SCR_V);

    TXT_Y->Click = [this] { TXT_Y_Click(); };
    CHK_1->Click = [this] { CHK_1_Click(); };
    SCR_V->Change = [this] { SCR_V_Change(); };
    B_PRT->Click = [this] { B_PRT_Click(); };
    B_CLOSE->Click = [this] { B_CLOSE_Click(); };
}

void TOTAL_FK::Form_Load() {
    setWindowIcon(platform::programIcon());
    FORM_POS_READ(this);
    // READY is 0 while the list is filled and selected, so a Click raised meanwhile computes
    // nothing. One calculation follows once the list is set.
    READY = 0;
    TOTAL_YEAR_LIST_SET(TXT_Y, TOTAL_YEAR_DEFAULT(clk::today(), kFirstMonth));
    TXT_Y->setListIndex(0);
    READY = 1;
    TOTAL_FK_CALC();
}

void TOTAL_FK::Form_Unload(int& Cancel) {
    FORM_POS_SAVE(this);
    FORM_KIND = 0;
}

void TOTAL_FK::TXT_Y_Click() { TOTAL_FK_CALC(); }
void TOTAL_FK::CHK_1_Click() { TOTAL_FK_CALC(); }
void TOTAL_FK::SCR_V_Change() { TOTAL_FK_DRAW(); }

void TOTAL_FK::B_PRT_Click() {
    if (ui::MsgBox(QStringLiteral("データの印刷をします"), ui::vbYesNo, ui::kTitle) == ui::vbNo) return;
    TOTAL_FK_PRT();
}

void TOTAL_FK::B_CLOSE_Click() { Unload(); }

// ---------------------------------------------------------------- computing and drawing

void TOTAL_FK::TOTAL_FK_CALC() {
    if (READY == 0) return;
    ui::BusyPointer busy;
    TABLE = TOTAL_FK_ROWS();
    // An unreadable or out-of-range year text is read within 0 to 9999. A checked box (value 1)
    // asks for totals to the year's end.
    TOTAL_FK_SUM(TABLE, int(text::readFigure(TXT_Y->Text(), 0, 9999).value), CHK_1->Value() == 1);
    TOTAL_FK_DRAW();
    // Draws the grand-total pane from the TABLE just computed.
    TOTAL_FK_HEAD();
}

void TOTAL_FK::TOTAL_FK_DRAW() {
    Pane* p = D_LIST;
    const int R = TABLE.R();
    const int first = TOTAL_ROWS_SCROLL(p, SCR_V, R);
    p->cls();
    TOTAL_PANE_COLUMNS(p, kNameW, kColW, 6);
    const double w = p->twipsWidth();
    // Only the rows in view, plus one, are drawn.
    for (int i = first; i < TOTAL_ROWS_END(first, R); ++i) {
        const double y = kRowH * i;
        PANE_TEXT_FIT(p, 30, y + 20, text::toHalfWidth(TABLE.KEYS[i]), kNameRoom);
        const auto f = figuresOf(TABLE.ROWS[size_t(i)]);
        for (int c = 0; c < 6; ++c) PANE_TEXT_RIGHT(p, figureEnd(c), y + 20, MONEY_TEXT(f[size_t(c)]), kFigureRoom);
        p->line(0, y + kRowH, w, y + kRowH);
    }
    // The vertical rules run the whole table height, so they stay continuous while scrolling.
    for (int c = 0; c <= 5; ++c) p->line(boundary(c), 0, boundary(c), kRowH * R);
}

void TOTAL_FK::TOTAL_FK_HEAD() {
    // Caption positions in twips, set by hand to sit inside each column.
    static const std::pair<int, QString> heads[6] = {
        {2250, QStringLiteral(" 発表")}, {3450, QStringLiteral(" 道具")}, {4650, QStringLiteral(" 実験")},
        {5850, QStringLiteral(" 情報")}, {7050, QStringLiteral("その他")}, {8300, QStringLiteral(" 合計")}};
    Pane* k = K_LIST;
    TOTAL_PANE_SET_HEIGHT(k, 280);
    k->cls();
    TOTAL_PANE_COLUMNS(k, kNameW, kColW, 6);
    for (int c = 0; c <= 5; ++c) k->line(boundary(c), 0, boundary(c), k->twipsHeight());
    for (const auto& [x, caption] : heads) k->text(x, 20, caption);

    // Keeps the bar against the right edge of the panes, which start at 120.
    SCR_V->move(platform::twipsToPx(120 + TOTAL_PANE_WIDTH(K_LIST)), SCR_V->y());

    Pane* t = T_LIST;
    TOTAL_PANE_SET_HEIGHT(t, 280);
    t->cls();
    TOTAL_PANE_COLUMNS(t, kNameW, kColW, 6);
    t->text(600, 20, QStringLiteral(" 合計"));
    for (int c = 0; c <= 5; ++c) t->line(boundary(c), 0, boundary(c), t->twipsHeight());
    const auto f = figuresOf(TABLE.SUM);
    for (int c = 0; c < 6; ++c) PANE_TEXT_RIGHT(t, figureEnd(c), 20, MONEY_TEXT(f[size_t(c)]), kFigureRoom);
}

// ---------------------------------------------------------------- the print

int TOTAL_FK::TOTAL_FK_PRT() {
    const QString year = TXT_Y->Text() + QStringLiteral("年度");
    const int R = TABLE.R();
    const bool printed = TOTAL_PRT_RUN([&] {
        prn::Printer& p = prn::printer();
        int row = 0;
        // Runs at least once, so an empty table still prints a page with its headings and totals.
        for (int page = 0; page == 0 || row < R; ++page) {
            if (page > 0) TOTAL_PRT_NEW_PAGE();
            const bool first = page == 0;
            // The rows of this page start under the totals line of the
            // first page, under the headings of a later one.
            const double top = first ? 29 : 22;
            // The rows left, capped at the page's capacity.
            const int n = std::min(first ? kFirstPageRows : kPageRows, R - row);
            const double bottom = top + 5 * n;

            p.FontSize = 15;
            const QRectF title = PRT_TEXT_BOX(15, 8, QStringLiteral("機能別購入集計"));
            p.FontSize = 10;
            PRT_TEXT(60, 11, year);
            // The school name takes the room after the year text, up to the right frame.
            TOTAL_SCHOOL_NAME(60 + p.TextWidth(year), kRight, 11, 15, title);

            PRT_BOX(kLeft, 15, kRight, bottom, PRT_PEN_HEAVY);
            // Bottom of the heading row. On the first page, the line at 29 closes the totals row.
            PRT_LINE(kLeft, 22, kRight, 22, PRT_PEN_HEAVY);
            if (first) PRT_LINE(kLeft, 29, kRight, 29, PRT_PEN_HEAVY);
            // Light rules between rows only; the last row's bottom is the heavy frame.
            for (int i = 1; i < n; ++i) PRT_LINE(kLeft, top + 5 * i, kRight, top + 5 * i, PRT_PEN_LIGHT);
            for (int c = 0; c < 6; ++c) {
                const double x = kNameEnd + kPaperColW * c;
                // Column rules at 50, 72, …, 160, through the headings and all rows.
                PRT_LINE(x, 15, x, bottom, PRT_PEN_LIGHT);
            }

            p.FontSize = 12;
            for (int c = 0; c < 6; ++c) {
                const double x = kNameEnd + kPaperColW * c;
                PRT_TEXT_CENTER(x, x + kPaperColW, 17, kPaperHeads[c]);
            }
            if (first) {
                PRT_TEXT_CENTER(kLeft, kNameEnd, 24, QStringLiteral("合計"));
                p.FontSize = 10;
                paperFigures(TABLE.SUM, 24);
            }

            p.FontSize = 10;
            // row advances with j, so the next page resumes where this one stopped.
            for (int j = 0; j < n; ++j, ++row) {
                const double y = top + 1 + 5 * j;
                TOTAL_NAME_CELL(kLeft, kNameEnd, 16, y, text::toHalfWidth(TABLE.KEYS[row]), kPaperNameRoom);
                paperFigures(TABLE.ROWS[size_t(row)], y);
            }
        }
    });
    return printed ? 1 : 0;
}
