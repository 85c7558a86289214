/*
 * Shows a year's equipment records as a paged grid and lets the user narrow it down. Typing the
 * era year, or ticking 全区分表示, runs REBUILD. REBUILD builds ROWS and their counts, refills the
 * category lists and shows every row. NOTE_S_VIEW then holds indices into ROWS, and the grid draws
 * its lines from it through the count and drawRow callbacks set in the constructor. The four
 * cascading lists move the scroll position with NOTE_S_JUMP, which records in JUMP_START the first
 * matching row of each level so that the next level scans from there; a search replaces the view
 * with the matching indices, and printing hands ROWS and the window's choices to the print
 * routine.
 */
#include "totals/purchase_record.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QSignalBlocker>
#include <algorithm>

#include "common/window_back.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "common/list_window.h"
#include "common/form_kind.h"
#include "store/category_lists.h"
#include "store/state.h"
#include "totals/purchase_record_print.h"

namespace {

// Used for the window itself and, while the window is loaded, for the frame behind it; Form_Unload
// sets the frame back to 0xFFFFFF.
constexpr quint32 kBack = 0xFFFFC0;      // the window's light blue
constexpr quint32 kHeadBack = 0xC0C0C0;  // the group headings
// Grid position in twips; kGridTop also enters layoutGrid's line count, which takes it and a
// further 200 off the height.
constexpr int kGridLeft = 240;
constexpr int kGridTop = 1080;
constexpr int kNumberWidth = 550;
// Count column c (counting from 1) has its right stop at kCountsLeft + 500·c, so the six counts of
// mode 1 end at 11600 and the nine of mode 0 at 13100.
constexpr int kCountsLeft = 8600;        // the first count column in D_LIST
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

using ctl::place;

}  // namespace

// Builds every control, lets the grid read its rows from NOTE_S_VIEW and wires the events; the
// values shown are set only by Form_Load.
NOTE_S::NOTE_S() : platform::Form(QStringLiteral("NOTE_S")) {
    setFrameChild(true);
    setCaption(QStringLiteral("備品購入実績"));
    BACK_COLOR_SET(this, kBack);
    QFont f(kGothic);
    f.setPointSizeF(9);
    setFont(f);

    // (Placed below, with the rest of the window.)
    auto button = [this](const char* name, const QString& caption) {
        return ctl::button<ctl::CommandButton>(this, QLatin1String(name), caption, 0, 0, 0, 0);
    };
    auto check = [this](const char* name, const QString& caption) {
        return new ctl::CheckBox(caption, this, QLatin1String(name));
    };
    auto list = [this](const char* name) {
        auto* c = new ctl::ComboBox(this, QLatin1String(name), ctl::ComboBox::DropDownList);
        c->setMaxVisibleItems(20);
        return c;
    };

    // The era is chosen from its list, the era year typed as one or two digits.
    DP_W = list("DP_W");
    CHK_Y = new ctl::TextBox(this, QStringLiteral("CHK_Y"));
    // The length limit and the validator together allow at most two digits; an empty text passes,
    // and CHOSEN_YEAR then returns 0, so nothing is rebuilt.
    CHK_Y->setMaxLength(2);
    // Two digits, half- or full-width (as a Japanese input method types them).
    CHK_Y->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9０-９]{0,2}")), CHK_Y));
    Label1 = new ctl::Label(QStringLiteral("年度"), this, QStringLiteral("Label1"));
    Frame1 = new ctl::Frame(QStringLiteral("移設データ表示"), this, QStringLiteral("Frame1"));
    OPT_M[0] = new ctl::OptionButton(QStringLiteral("無し"), Frame1, QStringLiteral("OPT_M0"));
    OPT_M[1] = new ctl::OptionButton(QStringLiteral("有り"), Frame1, QStringLiteral("OPT_M1"));
    // Checked so that it agrees with NOTE_S_MODE 1, which Form_Load sets; OPT_M_Click keeps the
    // mode and the buttons in step afterwards.
    OPT_M[1]->setChecked(true);
    CHK_ALL = check("CHK_ALL", QStringLiteral("全区分表示"));
    // REBUILD passes this box's state to NOTE_S_ROW_MAKE.
    CHK_ALL->setChecked(true);
    CHK_A = check("CHK_A", QStringLiteral("指定年度増減有り\nデータを表示"));
    ALL_H = button("ALL_H", QStringLiteral("全表示"));
    BT_PICUP = button("BT_PICUP", QStringLiteral("検索"));
    B_PRT_LIST = button("B_PRT_LIST", QStringLiteral("一覧表印刷"));
    CHK_PRT = check("CHK_PRT", QStringLiteral("全区分連続印刷"));
    KUBUN_P = list("KUBUN_P");
    CHK_ETC = check("CHK_ETC", QStringLiteral("備考欄作成"));
    B_ESC = button("B_ESC", QStringLiteral("閉じる"));
    KUBUN = list("KUBUN");
    KYOUKA = list("KYOUKA");
    BUNRUI = list("BUNRUI");
    NAME_D = list("NAME_D");

    grid = new ListGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    D_NO = grid->D_NO;
    D_LIST = grid->D_LIST;
    SCB_V = grid->SCB_V;
    // The grid asks for its length and for each line's content, so whatever NOTE_S_VIEW holds is
    // what it shows and scrolls through; drawRow ignores positions outside the view and passes on
    // the ROWS index stored there.
    grid->count = [this] { return qint32(NOTE_S_VIEW.size()); };
    grid->drawRow = [this](qint32 pos, int line) {
        if (pos >= 0 && pos < qint32(NOTE_S_VIEW.size())) NOTE_S_GRID_ROW(line, NOTE_S_VIEW[size_t(pos)]);
    };
    D_LISTH = new Pane(this);
    D_LISTH->setObjectName(QStringLiteral("D_LISTH"));
    D_LISTH->setBackColor(bgrColor(kHeadBack));
    D_LISTH->setFontName(kGothic);
    D_LISTH->setFontSize(9);
    D_LISTH->setRecordTexts(true);
    D_LIST->setRecordTexts(true);
    D_NO->setRecordTexts(true);
    // Scratch text reused by NOTE_S_GRID_ROW to join a number or code with its name.
    cellBuf_.reserve(64);
    layoutControls();

    // Fires on each change of the text, Form_Load's SetText included, so each edit that yields a
    // valid year rebuilds the table at once.
    CHK_Y->Change = [this] { CHK_Y_Change(); };
    CHK_ALL->Click = [this] { CHK_ALL_Click(); };
    // Ticking or clearing the filter reruns the search with the lists' current choices.
    CHK_A->Click = [this] { BT_PICUP_Click(); };
    BT_PICUP->Click = [this] { BT_PICUP_Click(); };
    ALL_H->Click = [this] { ALL_H_Click(); };
    KUBUN->Click = [this] { KUBUN_Click(); };
    KYOUKA->Click = [this] { KYOUKA_Click(); };
    BUNRUI->Click = [this] { BUNRUI_Click(); };
    NAME_D->Click = [this] { NAME_D_Click(); };
    OPT_M[0]->Click = [this] { OPT_M_Click(0); };
    OPT_M[1]->Click = [this] { OPT_M_Click(1); };
    CHK_PRT->Click = [this] { CHK_PRT_Click(); };
    B_PRT_LIST->Click = [this] { B_PRT_LIST_Click(); };
    B_ESC->Click = [this] { B_ESC_Click(); };
}

NOTE_S::~NOTE_S() = default;

// Positions are in twips; the row of lists begins at 720 and the grid below it at kGridTop.
void NOTE_S::layoutControls() {
    place(DP_W, 120, 240, 735, 300);
    place(CHK_Y, 840, 240, 375, 300);
    place(Label1, 1320, 270, 375, 255);
    place(Frame1, 1800, 60, 1575, 555);
    place(OPT_M[0], 120, 270, 735, 225);
    place(OPT_M[1], 840, 270, 700, 225);
    place(CHK_ALL, 3600, 240, 1335, 255);
    place(CHK_A, 5160, 120, 1770, 435);
    place(ALL_H, 6960, 240, 975, 300);
    place(BT_PICUP, 8040, 240, 975, 300);
    place(B_PRT_LIST, 9480, 120, 1215, 375);
    place(CHK_PRT, 9480, 600, 1695, 210);
    place(KUBUN_P, 10920, 180, 855, 300);
    place(CHK_ETC, 11280, 600, 1215, 210);
    place(B_ESC, 12240, 120, 855, 375);
    // The four lists side by side, each where the one before it ends.
    place(KUBUN, 720, 720, 855, 300);
    place(KYOUKA, 720 + 855, 720, 2300, 300);
    place(BUNRUI, 720 + 855 + 2300, 720, 2530, 300);
    place(NAME_D, 720 + 855 + 2300 + 2530, 720, 2600, 300);

    grid->setNumberWidth(kNumberWidth);
    place(grid, kGridLeft, kGridTop);
    // The group headings stand over the count columns.
    place(D_LISTH, kGridLeft + kNumberWidth + kCountsLeft, 840, 3030, 255);
}

// ---------------------------------------------------------------- loading

void NOTE_S::Form_Load() {
    // Held at 0 until the era list is filled, so resize and window-state events do not lay out the
    // grid in between.
    LOADED = 0;
    ui::setBusy(true);
    list_window::frameless(*this);

    DP_W->Clear();
    for (const ERA_ROW& e : ERA_TABLE) DP_W->AddItem(e.ERA_NAME);
    // Entry 2 is also the one whose ERA_BASE turns the fiscal year into the era year below.
    DP_W->setCurrentIndex(2);

    // Its height follows the frame, its width stays.
    LOADED = 1;
    fitToFrame(0, 1600, 17250);
    setTop(0);
    setLeft(0);
    layoutGrid();

    for (ctl::ComboBox* c : {KUBUN, KYOUKA, BUNRUI, NAME_D, KUBUN_P}) c->Clear();
    K_NO_LIST.clear();
    // Mode 1 (six counts) matches the checked 有り button and the visible 備考欄作成 box.
    NOTE_S_MODE = 1;
    OPT_M[1]->setChecked(true);
    CHK_ETC->setVisible(true);

    // This fiscal year in the era chosen; the change of the text rebuilds.
    const QDate today = clk::today();
    // The fiscal year starts in April: in February of year Y this gives Y − 1, and from April of Y
    // it gives Y. CHOSEN_YEAR adds ERA_BASE back, so the table that is built is for that fiscal
    // year.
    const int fiscal = today.year() - (today.month() < 4 ? 1 : 0);
    CHK_Y->SetText(QString::number(fiscal - ERA_TABLE[2].ERA_BASE));

    FRAME_BACK_SET(kBack);
    ui::setBusy(false);
}

void NOTE_S::Form_Resize() {
    // Ignored until Form_Load has filled the lists and set LOADED.
    if (LOADED != 1) return;
    layoutGrid();
}

void NOTE_S::changeEvent(QEvent* e) {
    platform::Form::changeEvent(e);
    // A change of window state also lays out the grid again once the window is loaded, besides
    // Form_Resize.
    if (e->type() == QEvent::WindowStateChange && LOADED == 1) layoutGrid();
}

void NOTE_S::layoutGrid() {
    // A minimised window keeps its panes; any other keeps at least one line.
    if (isMinimized() || (subWindow() && subWindow()->isMinimized())) return;
    // The number of lines that fit below kGridTop with a 200-twip margin: (ScaleHeight − 1280) ÷
    // kRowHeight, rounded half to even, then held between 2 and kMaxRows.
    const qint64 bands = text::roundHalfEven((double(ScaleHeight()) - kGridTop - 200) / ListGrid::kRowHeight);
    const int lines = int(std::clamp<qint64>(bands, 2, ListGrid::kMaxRows));
    // Returns early when the line count equals P() and the list pane already has listWidth(), so a
    // resize that changes neither redraws nothing.
    if (lines == P() && grid->D_LIST->width() == platform::twipsToPx(int(listWidth()))) return;
    // The scroll position is kept and cut to the new maximum; signals are blocked so that setting
    // it does not redraw before the panes have their new size.
    const int v = SCB_V->value();
    {
        QSignalBlocker block(SCB_V);
        grid->setFixedLayout(listWidth(), lines);
        if (!NOTE_S_VIEW.empty()) {
            grid->updateBars();
            SCB_V->setValue(std::min(v, SCB_V->maximum()));
        }
    }
    // What is listed stays in view on the new panes.
    grid->clear();
    NOTE_S_GRID_HEAD();
    grid->page();
}

void NOTE_S::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel);
    // Restores the frame's white background, which Form_Load replaced with kBack.
    FRAME_BACK_SET(0xFFFFFF);
}

void NOTE_S::B_ESC_Click() {
    FORM_CLOSE_SELF(this);
}

// ---------------------------------------------------------------- the table

int NOTE_S::CHOSEN_YEAR() const {
    // Returns 0, which REBUILD treats as no year, when no era is chosen or when the figure read is
    // not above 0.
    const int era = DP_W->ListIndex();
    if (era < 0 || era >= int(ERA_TABLE.size())) return 0;
    // An era year as written; a text that is no whole figure ("5.5", "５年")
    // chooses no year, so the table stays as it is.
    const qint64 n = text::readFigure(CHK_Y->Text(), 0, 9999).value;
    if (n <= 0) return 0;
    // The era year plus the era's base: era year 5 gives ERA_BASE + 5.
    return int(n + ERA_TABLE[size_t(era)].ERA_BASE);
}

void NOTE_S::CHK_Y_Change() { REBUILD(); }

void NOTE_S::CHK_ALL_Click() { REBUILD(); }

void NOTE_S::REBUILD() {
    // A text with no valid year leaves ROWS, the lists and the grid as they were.
    const int year = CHOSEN_YEAR();
    if (year <= 0) return;
    ui::BusyPointer busy;
    // The order matters. The counts are made on the new ROWS for the chosen year, and the year is
    // recorded for the headings and the print. Only then are the category lists and the view
    // rebuilt from the new rows.
    ROWS = NOTE_S_ROW_MAKE(CHK_ALL->Value() == 1);
    NOTE_S_COUNT(ROWS, year);
    TABLE_YEAR = year;
    // DP_W's index is in range here, because CHOSEN_YEAR returns a year only for a valid index.
    TABLE_ERA_YEAR = year - ERA_TABLE[size_t(DP_W->ListIndex())].ERA_BASE;
    NOTE_S_KUBUN_SET();
    NOTE_S_GRID_ALL();
}

// ---------------------------------------------------------------- the lists

void NOTE_S::NOTE_S_KUBUN_SET() {
    // KUBUN gets a leading empty entry, whose empty text means no category filter in the search;
    // KUBUN_P, used for printing, does not. Each name is listed once, in the order it first
    // appears in ROWS.
    KUBUN->Clear();
    KUBUN_P->Clear();
    KUBUN->AddItem(QString());
    QSet<QString> seen;
    for (int i = 0; i < R(); ++i) {
        const QString& k = ROWS[size_t(i)].KUBUN_NAME;
        if (seen.contains(k)) continue;
        seen.insert(k);
        KUBUN->AddItem(k);
        KUBUN_P->AddItem(k);
    }
    // No entry is chosen, so the text stays empty until the user picks one.
    KUBUN->setCurrentIndex(-1);
    KUBUN_P->setCurrentIndex(-1);
}

void NOTE_S::NOTE_S_KYOUKA_SET() {
    KYOUKA->Clear();
    // K_NO_LIST runs parallel to KYOUKA's entries: entry k shows the heading of subject number
    // K_NO_LIST[k], which KYOUKA_Click reads back.
    K_NO_LIST.clear();
    const QString kubun = KUBUN->Text();
    // Starts at the first row of the chosen category, found by NOTE_S_JUMP(1); subjects are told
    // apart by number, not by name.
    for (int i = std::max(0, JUMP_START[0]); i < R(); ++i) {
        const NOTE_S_REC& r = ROWS[size_t(i)];
        if (r.KUBUN_NAME != kubun || K_NO_LIST.contains(r.KYOUKA_NO)) continue;
        KYOUKA->AddItem(SUBJECT_HEAD(r.KYOUKA_NAME));
        K_NO_LIST.append(r.KYOUKA_NO);
    }
    KYOUKA->setCurrentIndex(-1);
}

void NOTE_S::NOTE_S_BUNRUI_SET() {
    BUNRUI->Clear();
    const QString kubun = KUBUN->Text();
    QSet<QString> seen;
    // Scans from the first row of the chosen subject (JUMP_START[1]) for rows that match both the
    // chosen category and the chosen subject.
    for (int i = std::max(0, JUMP_START[1]); i < R(); ++i) {
        const NOTE_S_REC& r = ROWS[size_t(i)];
        if (r.KUBUN_NAME != kubun || r.KYOUKA_NO != KYOUKA_SEL_NO || seen.contains(r.BUNRUI_NAME)) continue;
        seen.insert(r.BUNRUI_NAME);
        BUNRUI->AddItem(r.BUNRUI_NAME);
    }
    BUNRUI->setCurrentIndex(-1);
}

void NOTE_S::NOTE_S_NAME_SET() {
    NAME_D->Clear();
    const QString kubun = KUBUN->Text(), bunrui = BUNRUI->Text();
    QSet<QString> seen;
    // Also scans from JUMP_START[1], and needs category, subject and classification all to match.
    for (int i = std::max(0, JUMP_START[1]); i < R(); ++i) {
        const NOTE_S_REC& r = ROWS[size_t(i)];
        if (r.BUNRUI_NAME != bunrui || r.KUBUN_NAME != kubun || r.KYOUKA_NO != KYOUKA_SEL_NO ||
            seen.contains(r.ITEM_NAME))
            continue;
        seen.insert(r.ITEM_NAME);
        NAME_D->AddItem(r.ITEM_NAME);
    }
    NAME_D->setCurrentIndex(-1);
}

void NOTE_S::KUBUN_Click() {
    // The jump runs first so that JUMP_START[0] holds the category's first row before the subject
    // list scans from it. The two lower lists are emptied because their entries belonged to the
    // previous choice.
    NOTE_S_JUMP(1);
    NOTE_S_KYOUKA_SET();
    BUNRUI->Clear();
    NAME_D->Clear();
}

void NOTE_S::KYOUKA_Click() {
    const int k = KYOUKA->ListIndex();
    // Index −1 (nothing chosen), or an index past the end of K_NO_LIST, leaves everything as it
    // is.
    if (k < 0 || k >= K_NO_LIST.size()) return;
    KYOUKA_SEL_NO = K_NO_LIST[k];
    NOTE_S_JUMP(2);
    NOTE_S_BUNRUI_SET();
    NAME_D->Clear();
}

void NOTE_S::BUNRUI_Click() {
    NOTE_S_JUMP(3);
    NOTE_S_NAME_SET();
}

void NOTE_S::NAME_D_Click() { NOTE_S_JUMP(4); }

void NOTE_S::NOTE_S_JUMP(int level) {
    // When the view is filtered (ALL_H enabled), every row is shown first. The scroll value set
    // below is a ROWS index, and it matches a view position only when the view holds all rows in
    // order.
    ui::BusyPointer busy;
    if (ALL_H->isEnabled()) NOTE_S_GRID_ALL();
    const QString kubun = KUBUN->Text(), bunrui = BUNRUI->Text(), name = NAME_D->Text();
    // Level 1 searches from row 0, and level L from JUMP_START[L−2], the first row found for the
    // level above. For example, a classification jump with JUMP_START[1] = 40 scans from row 40; a
    // first match at row 47 stores JUMP_START[2] = 47 and scrolls to 47.
    const int from = level == 1 ? 0 : std::max(0, JUMP_START[size_t(level - 2)]);
    int t = -1;
    for (int i = from; i < R() && t < 0; ++i) {
        const NOTE_S_REC& r = ROWS[size_t(i)];
        if (r.KUBUN_NAME != kubun) continue;
        if (level >= 2 && r.KYOUKA_NO != KYOUKA_SEL_NO) continue;
        if (level >= 3 && r.BUNRUI_NAME != bunrui) continue;
        if (level >= 4 && r.ITEM_NAME != name) continue;
        t = i;
    }
    // With no match the grid goes to the top, and JUMP_START keeps its earlier value.
    if (t >= 0)
        JUMP_START[size_t(level - 1)] = t;
    else
        t = 0;
    SCB_V->setValue(std::min(t, SCB_V->maximum()));
}

// ---------------------------------------------------------------- search and grid

void NOTE_S::BT_PICUP_Click() {
    // An empty list text means no filter at that level; the subject is compared through
    // KYOUKA_SEL_NO, set when the subject was chosen, not through its text.
    const QString kubun = KUBUN->Text(), kyouka = KYOUKA->Text(), bunrui = BUNRUI->Text(), name = NAME_D->Text();
    const bool changed = CHK_A->Value() == 1;
    setEnabled(false);  // the search yields: no other action meanwhile
    {
        ui::Progress progress(QStringLiteral("データ検索中"), true);
        // Lets the progress window paint before the scan starts.
        ui::DoEvents();
        grid->setVValueQuiet(0);
        NOTE_S_VIEW.clear();
        const int R = this->R();
        for (int i = 0; i < R; ++i) {
            const NOTE_S_REC& r = ROWS[size_t(i)];
            const bool passes = (kubun.isEmpty() || kubun == r.KUBUN_NAME) &&
                                (kyouka.isEmpty() || r.KYOUKA_NO == KYOUKA_SEL_NO) &&
                                (bunrui.isEmpty() || bunrui == r.BUNRUI_NAME) &&
                                (name.isEmpty() || name == r.ITEM_NAME) && (!changed || r.movedInYear());
            if (passes) {
                NOTE_S_VIEW.push_back(qint16(i));
                // The first page shows while the scan goes on.
                const int line = int(NOTE_S_VIEW.size());
                // Rows are drawn as they are found, for as long as they fit within P(). The first
                // match clears the grid and redraws its heading, so no old lines remain.
                if (line < P()) {
                    if (line == 1) {
                        grid->clear();
                        NOTE_S_GRID_HEAD();
                    }
                    grid->row(line - 1, line);
                }
            }
            progress.step(i, R);
        }
        progress.close();
    }
    setEnabled(true);
    // With no match the grid is left empty with its heading; 全表示 stays available whenever ROWS is
    // not empty, so the full list can be brought back.
    if (NOTE_S_VIEW.empty()) {
        grid->clear();
        NOTE_S_GRID_HEAD();
        grid->updateBars();
        ALL_H->setEnabled(R() != 0);
        ui::MsgBox(QStringLiteral("該当データが有りません"), ui::vbOKOnly, QStringLiteral("備品登録リスト"));
        return;
    }
    grid->updateBars();
    // 全表示 is offered only when the view leaves some rows out; NOTE_S_JUMP relies on this to know
    // whether the view is complete.
    ALL_H->setEnabled(int(NOTE_S_VIEW.size()) != R());
}

void NOTE_S::ALL_H_Click() { NOTE_S_GRID_ALL(); }

void NOTE_S::NOTE_S_GRID_ALL() {
    // Lays out the grid again only when the list pane's width differs from listWidth(), as after a
    // mode change.
    if (grid->D_LIST->width() != platform::twipsToPx(int(listWidth()))) grid->setFixedLayout(listWidth(), P());
    CHK_A->setChecked(false);  // quietly: no search
    // The view becomes 0, 1, 2, …, so view positions equal ROWS indices.
    NOTE_S_VIEW.resize(size_t(R()));
    for (int i = 0; i < R(); ++i) NOTE_S_VIEW[size_t(i)] = qint16(i);
    grid->setVValueQuiet(0);
    grid->clear();
    NOTE_S_GRID_HEAD();
    grid->page();
    grid->updateBars();
    // Disabled, which marks the view as complete.
    ALL_H->setEnabled(false);
}

void NOTE_S::NOTE_S_GRID_PAGE() { grid->page(); }

void NOTE_S::OPT_M_Click(int index) {
    // Index 1 shows six counts for the year and index 0 nine cumulative counts. The remarks box
    // matters only in mode 1, and the grid is redrawn because its columns change.
    NOTE_S_MODE = qint16(index);
    CHK_ETC->setVisible(index == 1);
    NOTE_S_GRID_ALL();
}

void NOTE_S::NOTE_S_GRID_HEAD() {
    QStringList caps{QStringLiteral("備品区分"), KUBUN_LEVEL_NAME[0], KUBUN_LEVEL_NAME[1], QStringLiteral("品 名"),
                     QStringLiteral("機能")};
    // Stops of the five text columns; the count stops follow in 500-twip steps from kCountsLeft,
    // giving 12 stops in mode 1 and 15 in mode 0. COLS is zeroed first so that no stop of the
    // wider mode is left behind.
    std::vector<qint32> stops{0, 800, 3100, 5600, 8100, 8600};
    if (NOTE_S_MODE == 1) {
        caps << QStringLiteral("現有") << QStringLiteral("登録") << QStringLiteral("移増") << QStringLiteral("廃棄")
             << QStringLiteral("移減") << QStringLiteral("現有");
    } else {
        for (int g = 0; g < 3; ++g) caps << QStringLiteral("登録") << QStringLiteral("廃棄") << QStringLiteral(" 計");
    }
    const int counts = NOTE_S_MODE == 1 ? 6 : 9;
    for (int c = 1; c <= counts; ++c) stops.push_back(kCountsLeft + 500 * c);
    grid->COLS.fill(0);
    std::copy(stops.begin(), stops.end(), grid->COLS.begin());
    grid->setCaptions(caps);
    // The count headings all stand where a two-character heading would.
    for (int c = 6; c <= 5 + counts; ++c) grid->setCaptionMeasure(c, QStringLiteral("機能"));
    grid->head();

    // The group headings above the counts.
    const int width = NOTE_S_MODE == 1 ? 3030 : 4530;
    D_LISTH->resize(platform::twipsToPx(width), D_LISTH->height());
    D_LISTH->cls();
    const double h = D_LISTH->twipsHeight();
    const QString year = QString::number(TABLE_ERA_YEAR) + QStringLiteral("年度");
    // Centres a text between left and right: a text 400 wide in the span 0–500 starts at 50.
    auto centred = [this](double left, double right, const QString& t) {
        D_LISTH->text(left + (right - left - D_LISTH->textWidth(t)) / 2, 30, t);
    };
    if (NOTE_S_MODE == 1) {
        // Mode 1 separates the first count column (the previous year's holding) from the five
        // columns of the year; mode 0 splits its nine columns into three groups of three.
        for (double x : {500.0, 3000.0}) D_LISTH->line(x, 0, x, h, Qt::black);
        centred(0, 500, QStringLiteral("前年"));
        centred(500, 3000, year);
    } else {
        for (double x : {1500.0, 3000.0}) D_LISTH->line(x, 0, x, h, Qt::black);
        centred(0, 1500, QStringLiteral("前年度末累計"));
        centred(1500, 3000, year);
        centred(3000, 4500, QStringLiteral("合 計"));
    }
}

void NOTE_S::NOTE_S_GRID_ROW(int screenRow, int row) {
    if (row < 0 || row >= R()) return;
    const NOTE_S_REC& r = ROWS[size_t(row)];
    // Texts begin 30 twips right of their column stop, and the fitted ones get 60 twips less than
    // the column: the column 800–3100 holds text from 830 to 3070.
    grid->cell(30, screenRow, r.KUBUN_NAME);
    QString& s = cellBuf_;
    s = QString::number(r.KYOUKA_NO);
    s += QLatin1Char(' ');
    s += r.KYOUKA_NAME;
    grid->cellFit(830, screenRow, s, 2240, 6);
    s = r.BUNRUI_CODE;
    s += QLatin1Char(' ');
    s += r.BUNRUI_NAME;
    grid->cellFit(3130, screenRow, s, 2500, 6);
    grid->cellFit(5630, screenRow, r.ITEM_NAME, 2500, 6);
    grid->cell(8130, screenRow, r.FUNC_TEXT);

    // A zero count is left blank. Each figure ends 30 twips before its column's right rule: column
    // 0 spans 8600–9100, so its figure ends at 9070 within a width of 440 twips.
    auto count = [&](int column, int n) {
        if (n == 0) return;
        grid->figureRight(kCountsLeft + 500 * (column + 1) - 30, screenRow, QString::number(n), 500 - 60);
    };
    if (NOTE_S_MODE == 1) {
        // Same order as the headings of NOTE_S_GRID_HEAD.
        const int values[] = {r.heldPrev(), r.IN_YEAR, r.MOVE_IN_YEAR, r.OUT_YEAR, r.MOVE_OUT_YEAR, r.heldEnd()};
        for (int c = 0; c < 6; ++c) count(c, values[c]);
    } else {
        const int values[] = {r.regPrev(), r.outPrev(), r.heldPrev(), r.regYear(), r.outYear(),
                              r.changeYear(), r.regAll(), r.outAll(), r.heldEnd()};
        for (int c = 0; c < 9; ++c) count(c, values[c]);
    }
}

// ---------------------------------------------------------------- print

void NOTE_S::CHK_PRT_Click() {
    // With no category listed there is nothing to choose.
    if (CHK_PRT->Value() == 1 && KUBUN_P->ListCount() > 0) KUBUN_P->setListIndex(0);
}

void NOTE_S::B_PRT_LIST_Click() {
    // A category must be chosen unless all categories are printed in sequence.
    if (CHK_PRT->Value() == 0 && KUBUN_P->ListIndex() < 0) {
        ui::MsgBox(QStringLiteral("備品区分をを選択してください"), ui::vbOKOnly, ui::kTitle);
        return;
    }
    if (ui::MsgBox(QStringLiteral("一覧表を印刷します"), ui::vbYesNo + ui::vbQuestion, ui::kTitle) == ui::vbNo) return;
    ui::BusyPointer busy;
    NOTE_S_PRT();
}

int NOTE_S::NOTE_S_PRT() {
    // eraYear is the year of the table last built, which is not always what CHK_Y now shows,
    // namely when its text holds no valid year.
    NOTE_S_PRINT how;
    how.everyCategory = CHK_PRT->Value() == 1;
    how.category = KUBUN_P->Text();
    how.mode = NOTE_S_MODE;
    how.remarks = CHK_ETC->Value() == 1;
    how.eraYear = TABLE_ERA_YEAR;
    // The namespace-scope NOTE_S_PRT of the print code; its result is returned unchanged.
    return ::NOTE_S_PRT(ROWS, how);
}
