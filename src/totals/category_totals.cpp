/*
 * Builds and shows the category and subject totals window for a chosen fiscal year. TOTAL_FA_ROWS
 * makes one row per distinct index entry, plus a trailing catch-all entry. TOTAL_FA_SUM adds each
 * record's amount to the row of its category and subject, as bought within the year, bought
 * earlier, or left within it, and then folds the rows into three group lines. The window keeps the
 * result in TOTALS. Choosing a year rebuilds and re-sums it, while the check boxes and the scroll
 * bar only change which rows are drawn. The same rowShown filter decides which rows the print
 * lists.
 */
#include "totals/category_totals.h"

#include <QHash>
#include <QSet>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/clock.h"
#include "platform/pane.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "store/amounts.h"
#include "common/form_position.h"
#include "store/state.h"
#include "totals/totals_common.h"

namespace {

// The newest fiscal year offered: until the end of April the year that
// ended on 31 March.
constexpr int kFirstMonth = 5;

constexpr int kRowH = TOTAL_ROW_H;
// Columns of the panes (twips): the name to 2500, then five of 1400.
constexpr int kNameW = 2500;
constexpr int kColW = TOTAL_COL5_W;
// The widest a name (from x 20 to the first column) and a figure may be on
// screen before they are shrunk.
constexpr double kNameRoom = kNameW - 40;
constexpr double kFigureRoom = TOTAL_COL5_ROOM;

const QString kHeadings[5] = {QStringLiteral("購入金額"), QStringLiteral("廃棄金額"), QStringLiteral("差  額"),
                              QStringLiteral("前年度金額"), QStringLiteral("今年度金額")};

// The five figures of a row in column order.
std::array<qint64, 5> figuresOf(const KYOUKA_TOTAL_ROW& r) {
    // The order matches kHeadings: purchases, disposals, difference, previous year, this year.
    return {r.IN_MONY, r.OUT_MONY, r.diff(), r.PREV_MONY, r.now()};
}

// The 0x1F separator keeps pairs such as "AB" + "C" and "A" + "BC" from giving the same key.
QString rowKey(const QString& kubun, const QString& kyouka) { return kubun + QChar(0x1F) + kyouka; }

}  // namespace

// ---------------------------------------------------------------- the table

KYOUKA_TOTALS TOTAL_FA_ROWS() {
    KYOUKA_TOTALS t;
    // Reads no further than the smaller of the stated count and the vector's size, so a count
    // larger than the vector cannot index past its end.
    const qint32 n = std::min<qint32>(KYOUKA_COUNT, qint32(KYOUKA_INDEX.size()));
    t.rows.reserve(size_t(n) + 1);
    QSet<QString> seen;
    seen.reserve(n);
    for (qint32 i = 0; i < n; ++i) {
        const KYOUKA_INDEX_REC& e = KYOUKA_INDEX[i];
        // The number is part of this key, so entries that share category and subject but differ in
        // NO_KY each get a row; only an exact repeat of all three is skipped.
        const QString key = rowKey(e.KUBUN, e.KYOUKA) + QChar(0x1F) + QString::number(e.NO_KY);
        if (seen.contains(key)) continue;
        seen.insert(key);
        KYOUKA_TOTAL_ROW r;
        r.KUBUN = e.KUBUN;
        r.KYOUKA = e.KYOUKA;
        r.NO_KY = e.NO_KY;
        t.rows.push_back(std::move(r));
    }
    // R counts the real rows; the entry pushed after them sits at index R.
    t.R = int(t.rows.size());
    t.rows.emplace_back();  // the unmatched entry
    return t;
}

void TOTAL_FA_SUM(KYOUKA_TOTALS& t, int year) {
    // The first row of each category and subject name (the number is not compared).
    QHash<QString, int> rowOf;
    rowOf.reserve(t.R);
    // Walking from the last row down lets lower indexes overwrite higher ones. With rows 3 and 7
    // sharing a key, 7 is stored first and then replaced by 3, so a later duplicate row never
    // receives amounts.
    for (int i = t.R - 1; i >= 0; --i) rowOf[rowKey(t.rows[size_t(i)].KUBUN, t.rows[size_t(i)].KYOUKA)] = i;

    // Records are counted against the range [S, E): S is the first day of the chosen year and E
    // the first day of the next.
    const qint32 S = FY_FIRST_DAY(year), E = FY_FIRST_DAY(year + 1);
    const qint32 n = std::min<qint32>(ZEMLO_COUNT, qint32(ZEMLO_DATA.size()));
    QString key;
    for (qint32 i = 0; i < n; ++i) {
        const ZEMLO_REC& z = ZEMLO_DATA[i];
        const qint32 in = TOTAL_DAY(z.BIN_Y, z.BIN_M, z.BIN_D);
        if (in >= E) continue;  // bought after the year
        const qint64 amount = ZEMLO_AMOUNT(z, false);
        key = rowKey(z.KUBUN, z.KYOUKA);
        // A key missing from rowOf falls back to index R, so that entry collects every record
        // whose category and subject match no row.
        KYOUKA_TOTAL_ROW& r = t.rows[size_t(rowOf.value(key, t.R))];
        if (in >= S)
            r.IN_MONY += amount;
        else
            r.PREV_MONY += amount;
        // A disposal year of 1900 or less is taken as not disposed. For example, an item bought
        // before S and disposed within the year adds its amount to both PREV_MONY and OUT_MONY.
        if (z.BOUT_Y > 1900) {
            const qint32 out = TOTAL_DAY(z.BOUT_Y, z.BOUT_M, z.BOUT_D);
            if (out < S)
                r.PREV_MONY -= amount;  // left before the year
            else if (out < E)
                r.OUT_MONY += amount;
            // Leaving after the year: still held at its end.
        }
    }
    // The group lines are reset here, but row figures are only ever added to, so the rows must
    // start fresh, as TOTAL_FA_ROW_MAKE provides.
    t.groups = {};
    for (int i = 0; i < t.R; ++i) {
        const KYOUKA_TOTAL_ROW& r = t.rows[size_t(i)];
        // Each row goes into group 0 or 1 by TOTAL_FA_FIRST_GROUP, and always into group 2, the
        // overall line. The catch-all entry at index R stays out of all three.
        for (int g : {TOTAL_FA_FIRST_GROUP(r) ? 0 : 1, 2}) {
            t.groups[g].PREV_MONY += r.PREV_MONY;
            t.groups[g].IN_MONY += r.IN_MONY;
            t.groups[g].OUT_MONY += r.OUT_MONY;
        }
    }
}

// ---------------------------------------------------------------- the window

TOTAL_FA::TOTAL_FA() : platform::Form(QStringLiteral("TOTAL_FA")) {
    setCaption(QStringLiteral("教科集計"));
    setFont(ctl::dialogFont());
    setFixedSize(platform::twipsToPx(11700), platform::twipsToPx(8760));

    TXT_Y = new ctl::ComboBox(this, QStringLiteral("TXT_Y"));
    ctl::place(TXT_Y, 10200, 120, 975, 315);
    Label3 = new ctl::Label(QStringLiteral("年度"), this, QStringLiteral("Label3"));
    ctl::place(Label3, 10560, 480, 615, 255);
    B_CLOSE = new ctl::CommandButton(QStringLiteral("閉じる"), this, QStringLiteral("B_CLOSE"));
    ctl::place(B_CLOSE, 10320, 840, 855, 375);
    B_PRT = new ctl::CommandButton(QStringLiteral("印刷"), this, QStringLiteral("B_PRT"));
    ctl::place(B_PRT, 10320, 1440, 855, 375);
    for (ctl::CommandButton* b : {B_CLOSE, B_PRT}) b->setAutoDefault(false);
    CHK_1 = new ctl::CheckBox(QStringLiteral("管理"), this, QStringLiteral("CHK_1"));
    ctl::place(CHK_1, 10320, 2040, 975, 255);
    CHK_2 = new ctl::CheckBox(QStringLiteral("管理以外"), this, QStringLiteral("CHK_2"));
    ctl::place(CHK_2, 10320, 2280, 1215, 255);
    CHK_3 = new ctl::CheckBox(QStringLiteral("0円非表示"), this, QStringLiteral("CHK_3"));
    ctl::place(CHK_3, 10320, 2640, 1215, 255);
    CHK_1->setChecked(true);
    CHK_2->setChecked(true);
    Label2 = new ctl::Label(QStringLiteral("備品区分に無いデータが有ります"), this, QStringLiteral("Label2"));
    ctl::place(Label2, 10200, 3000, 1215, 1215);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Stays hidden until TOTAL_FA_CALC finds a positive amount in the unmatched entry.
    Label2->hide();

    K_LIST = TOTAL_PANE(this, QStringLiteral("K_LIST"), 240, 120, 9560, 260);
    D_LIST2 = TOTAL_PANE(this, QStringLiteral("D_LIST2"), 240, 360, 9615, 735);
    D_LIST = TOTAL_PANE(this, QStringLiteral("D_LIST"), 240, 1080, 9555, 7455);
    SCR_V = new ctl::ScrollBar(Qt::Vertical, this, QStringLiteral("SCR_V"));
    ctl::place(SCR_V, 9840, 1080, 255, 7455);
    // The scroll bar starts empty and hidden; TOTAL_FA_DRAW sets its maximum and shows it once
    // more rows are shown than fit.
    SCR_V->setRange(0, 0);
    SCR_V->setSmallChange(1);
    SCR_V->setLargeChange(kViewRows);
    SCR_V->hide();
    TOTAL_WHEEL_SCROLL(D_LIST, SCR_V);

    TXT_Y->Click = [this] { TXT_Y_Click(); };
    for (ctl::CheckBox* c : {CHK_1, CHK_2, CHK_3}) c->Click = [this] { CHK_Click(); };
    SCR_V->Change = [this] { SCR_V_Change(); };
    B_PRT->Click = [this] { B_PRT_Click(); };
    B_CLOSE->Click = [this] { B_CLOSE_Click(); };
}

void TOTAL_FA::Form_Load() {
    setWindowIcon(platform::programIcon());
    FORM_POS_READ(this);
    // A level name too long for the title bar is cut there and marked; " 集計"
    // stays whole.
    const QString tail = QStringLiteral(" 集計");
    const auto fits = [this, &tail](const QString& name) { return platform::titleWidthPx(name + tail) <= width(); };
    const QString& level = KUBUN_LEVEL_NAME[0];
    setCaption((fits(level) ? level : text::cutWithMark(level, fits)) + tail);
    CHK_2->setText(CITY_MODE ? QStringLiteral("管理以外") : QStringLiteral("教材"));
    TOTAL_FA_ROW_MAKE();
    TOTAL_FA_HEAD();
    TOTAL_YEAR_LIST_SET(TXT_Y, TOTAL_YEAR_DEFAULT(clk::today(), kFirstMonth));
    // Cleared so that the next activation runs the first-time step in Form_Activate.
    ACTIVATED = 0;
}

void TOTAL_FA::Form_Activate() {
    if (ACTIVATED == 1) return;
    ACTIVATED = 1;
    // With no index rows there is nothing to total, so a message appears instead of a year being
    // selected.
    if (TOTALS.R > 0)
        TXT_Y->setListIndex(0);
    else
        ui::MsgBox(QStringLiteral("備品区分データが有りません"), ui::vbOKOnly, ui::kTitle);
}

void TOTAL_FA::Form_Unload(int& Cancel) {
    FORM_POS_SAVE(this);
    FORM_KIND = 0;
}

void TOTAL_FA::TXT_Y_Click() {
    if (TOTALS.R <= 0) return;
    ui::BusyPointer busy;
    SCR_V->setValue(0);
    // TOTAL_FA_SUM only adds into row figures, so the rows are rebuilt first. Without this, a
    // second year choice would be added on top of the first.
    TOTAL_FA_ROW_MAKE();
    TOTAL_FA_CALC();
    TOTAL_FA_DRAW();
    TOTAL_FA_SUM_DRAW();
}

void TOTAL_FA::CHK_Click() {
    // Ticks change only which rows are listed, not the sums or the group lines in D_LIST2, so only
    // the list is redrawn, from its top.
    SCR_V->setValue(0);
    TOTAL_FA_DRAW();
}

void TOTAL_FA::SCR_V_Change() { TOTAL_FA_DRAW(); }

void TOTAL_FA::B_PRT_Click() {
    // Nothing is printed when neither group is ticked.
    if (CHK_1->Value() + CHK_2->Value() == 0) return;
    if (ui::MsgBox(QStringLiteral("教科集計を印刷します"), ui::vbYesNo, ui::kTitle) == ui::vbNo) return;
    TOTAL_FA_PRT();
}

void TOTAL_FA::B_CLOSE_Click() { Unload(); }

// ---------------------------------------------------------------- computing

void TOTAL_FA::TOTAL_FA_ROW_MAKE() { TOTALS = TOTAL_FA_ROWS(); }

void TOTAL_FA::TOTAL_FA_CALC() {
    // The year is read from the combo box text as a number from 0 to 9999.
    TOTAL_FA_SUM(TOTALS, int(text::readFigure(TXT_Y->Text(), 0, 9999).value));
    Label2->hide();
    const KYOUKA_TOTAL_ROW& u = TOTALS.unmatched();
    const qint64 v = u.now();
    // Only a positive held figure shows the warning; zero or a negative figure leaves it hidden.
    if (v > 0) {
        Label2->setCaption(MONEY_TEXT(v) + QStringLiteral("円\n備品区分に無いデータが含まれてます。"));
        Label2->show();
    }
}

bool TOTAL_FA::rowShown(const KYOUKA_TOTAL_ROW& r) const {
    // A row follows the tick of its own group: CHK_1 for rows that TOTAL_FA_FIRST_GROUP accepts,
    // CHK_2 for the rest.
    if ((TOTAL_FA_FIRST_GROUP(r) ? CHK_1 : CHK_2)->Value() != 1) return false;
    // With CHK_3 ticked, a row is hidden only when its difference, its purchases and its
    // previous-year figure are all zero.
    if (CHK_3->Value() == 1 && r.diff() == 0 && r.IN_MONY == 0 && r.PREV_MONY == 0) return false;
    return true;
}

std::vector<int> TOTAL_FA::shownRows() const {
    std::vector<int> shown;
    for (int i = 0; i < TOTALS.R; ++i)
        if (rowShown(TOTALS.rows[size_t(i)])) shown.push_back(i);
    return shown;
}

// ---------------------------------------------------------------- drawing

void TOTAL_FA::TOTAL_FA_HEAD() {
    Pane* p = K_LIST;
    // The other two panes copy this pane's width, so their columns line up with these headings.
    TOTAL_PANE_SET_WIDTH(p, 9580);
    p->cls();
    TOTAL_PANE_COLUMNS(p, kNameW, kColW, 5);
    PANE_NAME_CENTER(p, 0, kNameW, 20, KUBUN_LEVEL_NAME[0]);
    const double h = p->twipsHeight();
    for (int i = 0; i < 5; ++i) {
        const double x = kNameW + kColW * i;
        PANE_TEXT_CENTER(p, x, x + kColW, 20, kHeadings[i]);
        p->line(x, 0, x, h);
    }
}

void TOTAL_FA::TOTAL_FA_SUM_DRAW() {
    Pane* p = D_LIST2;
    TOTAL_PANE_SET_WIDTH(p, TOTAL_PANE_WIDTH(K_LIST));
    p->cls();
    TOTAL_PANE_COLUMNS(p, kNameW, kColW, 5);
    const double w = p->twipsWidth();
    const QString labels[3] = {QStringLiteral("  管理  　"),
                               CITY_MODE ? QStringLiteral("管理以外　") : QStringLiteral("  教材  　"),
                               QStringLiteral("   全   　")};
    for (int b = 0; b < 3; ++b) {
        p->line(0, kRowH * b + kRowH, w, kRowH * b + kRowH);
        p->text(20, kRowH * b + 20, labels[b] + QStringLiteral("合計"));
        const auto f = figuresOf(TOTALS.groups[b]);
        // 3880 + kColW · c is where the figure ends. With the 1400-wide columns stated above, that
        // is 20 inside the column's right edge 2500 + 1400 · (c + 1); for c = 0, 3880 against
        // 3900.
        for (int c = 0; c < 5; ++c) PANE_TEXT_RIGHT(p, 3880 + kColW * c, kRowH * b + 20, MONEY_TEXT(f[c]), kFigureRoom);
    }
    for (int i = 0; i < 5; ++i) p->line(kNameW + kColW * i, 0, kNameW + kColW * i, 760);
}

void TOTAL_FA::TOTAL_FA_DRAW() {
    Pane* p = D_LIST;
    TOTAL_PANE_SET_WIDTH(p, TOTAL_PANE_WIDTH(K_LIST));
    // Rows are drawn at their absolute position kRowH · n, so moving the pane's top by the scroll
    // value is what scrolls them.
    p->setScaleTop(SCR_V->Value() * kRowH);
    p->cls();
    TOTAL_PANE_COLUMNS(p, kNameW, kColW, 5);
    // With neither group ticked, the pane keeps only its column rules.
    if (CHK_1->Value() == 0 && CHK_2->Value() == 0) return;

    const std::vector<int> shown = shownRows();
    const int count = int(shown.size());
    // The scroll bar first: a lower maximum moves the value, and the rows
    // are drawn from where it ends up.
    if (count > kViewRows) {
        SCR_V->show();
        if (SCR_V->Max() != count - kViewRows) {
            const QSignalBlocker quiet(SCR_V);
            SCR_V->setMax(count - kViewRows);
            p->setScaleTop(SCR_V->Value() * kRowH);
        }
    } else {
        SCR_V->hide();
        p->setScaleTop(0);
    }

    const double w = p->twipsWidth();
    const int top = SCR_V->isVisible() ? SCR_V->Value() : 0;
    // One row past a full view is drawn, so a partly visible last row is not left blank.
    const int end = std::min(count, top + kViewRows + 1);
    for (int n = top; n < end; ++n) {
        const KYOUKA_TOTAL_ROW& r = TOTALS.rows[size_t(shown[size_t(n)])];
        p->line(0, kRowH * n + kRowH, w, kRowH * n + kRowH);
        PANE_TEXT_FIT(p, 20, kRowH * n + 20, r.KUBUN + QStringLiteral(" ") + r.KYOUKA, kNameRoom);
        const auto f = figuresOf(r);
        for (int c = 0; c < 5; ++c) PANE_TEXT_RIGHT(p, 3880 + kColW * c, kRowH * n + 20, MONEY_TEXT(f[c]), kFigureRoom);
    }
    // The column rules run to just below the last row, and are at least one row high when nothing
    // is listed.
    const double bottom = std::max(kRowH * count + 20, kRowH);
    for (int i = 0; i < 5; ++i) p->line(kNameW + kColW * i, 0, kNameW + kColW * i, bottom);
}
