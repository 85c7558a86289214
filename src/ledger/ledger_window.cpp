/*
 * Ledger print window. It holds a MasterList with change and print date columns, a date condition
 * and a required-print box that the list's search applies through the searchStart and searchTest
 * hooks, and a count of ticked sheets over all sheets. Print selected and Print all set PRT_KIND
 * and LEDGER_OPT from the two check boxes and show the NOTE_PRT dialog modally. After the dialog
 * they recompute the sheets, redraw and call KUBUN_SAVE. The breakdown button hands its job to the
 * category print dialog. Form_Load fills the era and comparison lists and the master list before
 * LEDGER_WINDOW_SHOW lays it out.
 */
#include "ledger/ledger_window.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>

#include "category/category_print_dialog.h"
#include "ledger/ledger_list_print.h"
#include "ledger/ledger_pages.h"
#include "ledger/ledger_print.h"
#include "ledger/ledger_print_dialog.h"
#include "common/window_back.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "common/form_kind.h"
#include "store/category_file.h"

namespace {

constexpr quint32 kBack = 0xFFC0C0;  // light blue (&HFFC0C0)
constexpr int kWidth = 13250;
const QString kTitle = QStringLiteral("備品台帳印刷");
const QString kBadDate = QStringLiteral("検索年月日が正しくありません");

using ctl::place;

}  // namespace

NOTE_P::NOTE_P() : platform::Form(QStringLiteral("NOTE_P")) {
    setFrameChild(true);
    setCaption(kTitle);
    BACK_COLOR_SET(this, kBack);
    setFont(ctl::dialogFont());

    B_ESC = new ctl::CommandButton(QStringLiteral("閉じる"), this, QStringLiteral("B_ESC"));
    B_PRT_H = new ctl::CommandButton(QStringLiteral("内訳印刷"), this, QStringLiteral("B_PRT_H"));
    B_PRT_SEL = new ctl::CommandButton(QStringLiteral("選択印刷"), this, QStringLiteral("B_PRT_SEL"));
    B_PRT_ALL = new ctl::CommandButton(QStringLiteral("全印刷"), this, QStringLiteral("B_PRT_ALL"));
    C_OUTPRT = new ctl::CheckBox(QStringLiteral("廃棄備品印刷なし"), this, QStringLiteral("C_OUTPRT"));
    CHK_P = new ctl::CheckBox(QStringLiteral("２ページ以降差し替え分"), this, QStringLiteral("CHK_P"));
    P_COUNT_L = new ctl::Label(QStringLiteral("印刷枚数"), this, QStringLiteral("P_COUNT_L"));
    P_COUNT = new ctl::FigureLabel(this, QStringLiteral("P_COUNT"));
    P_COUNT->setAlignment(Qt::AlignCenter);
    P_COUNT->setFrameStyle(QFrame::Box | QFrame::Plain);
    BACK_COLOR_SET(P_COUNT, 0xFFFFFF);
    Label4 = new ctl::Label(QStringLiteral("変更年月日"), this, QStringLiteral("Label4"));
    Frame1 = new ctl::Frame(QString(), this, QStringLiteral("Frame1"));
    OPT_CHG = new ctl::OptionButton(QStringLiteral("変更日"), Frame1, QStringLiteral("OPT_CHG"));
    OPT_PRT = new ctl::OptionButton(QStringLiteral("印刷日"), Frame1, QStringLiteral("OPT_PRT"));
    OPT_CHG->setChecked(true);
    OPT_CHG->Click = [this] { Label4->setCaption(QStringLiteral("変更年月日")); };
    OPT_PRT->Click = [this] { Label4->setCaption(QStringLiteral("印刷年月日")); };
    // The era is chosen from the list: a typed era could name none.
    DP_W = new ctl::ComboBox(this, QStringLiteral("DP_W"), ctl::ComboBox::DropDownList);
    CH_Y = new ctl::TextBox(this, QStringLiteral("CH_Y"));
    CH_M = new ctl::TextBox(this, QStringLiteral("CH_M"));
    CH_D = new ctl::TextBox(this, QStringLiteral("CH_D"));
    for (ctl::TextBox* b : {CH_Y, CH_M, CH_D}) {
        b->setAlignment(Qt::AlignRight);
        b->installEventFilter(this);
    }
    CHK_YMD = new ctl::ComboBox(this, QStringLiteral("CHK_YMD"), ctl::ComboBox::DropDownList);
    CHK_PRT = new ctl::CheckBox(QStringLiteral("要印刷"), this, QStringLiteral("CHK_PRT"));

    // true adds the change and print date columns; the widgets the list creates are copied into
    // this window's members below so the window can place and reach them.
    list = new MasterList(this, true, KEPT);
    KUBUN = list->KUBUN;
    KYOUKA = list->KYOUKA;
    BUNRUI = list->BUNRUI;
    NAME_D = list->NAME_D;
    ALL_H = list->ALL_H;
    BT_PICUP = list->BT_PICUP;
    B_PRT_SET = list->B_PRT_SET;
    grid = list->grid;
    D_NO = list->D_NO;
    D_LIST = list->D_LIST;
    SCB_V = list->SCB_V;
    // After Tick all, focus moves to Print selected.
    list->focusAfterTickAll = B_PRT_SEL;
    // The list calls these hooks: searchStart before a search, where false stops it; searchTest on
    // each entry that passed the box filters; changed after every relisting and tick, which
    // refreshes the sheet count.
    list->searchStart = [this] { return searchDateRead(); };
    list->searchTest = [this](const KUBUN_REC& e) { return searchTest(e); };
    list->changed = [this] { P_COUNT_SET(); };

    place(B_ESC, 120, 120, 855, 375);
    place(B_PRT_H, 1320, 120, 975, 375);
    place(B_PRT_SEL, 2520, 120, 975, 375);
    place(B_PRT_ALL, 3720, 120, 975, 375);
    place(C_OUTPRT, 4920, 120, 1695, 255);
    place(CHK_P, 4920, 360, 2295, 255);
    place(P_COUNT_L, 7440, 120, 855, 255);
    place(P_COUNT, 7320, 360, 975, 255);
    place(ALL_H, 8460, 60, 855, 255);
    place(BT_PICUP, 8520, 360, 735, 255);
    // The date condition: which date, the era date and the comparison.
    place(Frame1, 9360, 0, 1935, 360);
    place(OPT_CHG, 90, 90, 855, 255);
    place(OPT_PRT, 990, 90, 855, 255);
    place(Label4, 11400, 90, 1000, 255);
    place(DP_W, 9360, 390, 735, 300);
    const char16_t* units[] = {u"年", u"月", u"日"};
    ctl::TextBox* boxes[] = {CH_Y, CH_M, CH_D};
    for (int i = 0; i < 3; ++i) {
        place(boxes[i], 10140 + 640 * i, 405, 375, 270);
        auto* unit = new ctl::Label(QString::fromUtf16(units[i]), this);
        place(unit, 10140 + 640 * i + 405, 420, 220, 255);
    }
    // Between the date boxes (to 675) and the list (from 960), over neither.
    place(CHK_YMD, 10140, 680, 1695, 280);
    place(CHK_PRT, 12000, 695, 975, 255);
    place(KUBUN, 720, 600, 855, 300);
    place(KYOUKA, 720 + 855, 600, 2300, 300);
    place(BUNRUI, 720 + 855 + 2300, 600, 2530, 300);
    place(NAME_D, 720 + 855 + 2300 + 2530, 600, 2600, 300);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    B_ESC->Click = [this] { B_ESC_Click(); };
    B_PRT_H->Click = [this] { B_PRT_H_Click(); };
    B_PRT_SEL->Click = [this] { B_PRT_SEL_Click(); };
    B_PRT_ALL->Click = [this] { B_PRT_ALL_Click(); };
    // Replacement-only changes how many sheets each item name needs, so the totals are recomputed,
    // not only the count label.
    CHK_P->Click = [this] { NOTE_PAGE_CALC(); };
    // The sheets follow the option at once.
    C_OUTPRT->Click = [this] { NOTE_PAGE_CALC(); };
}

NOTE_P::~NOTE_P() = default;

// Enter in the year box moves to month, in month to day, and in day to the comparison box, and the
// key is consumed; other keys and other watched objects go to the base filter.
bool NOTE_P::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == CH_Y) CH_M->setFocus();
            else if (watched == CH_M) CH_D->setFocus();
            else if (watched == CH_D) CHK_YMD->setFocus();
            else return platform::Form::eventFilter(watched, e);
            return true;
        }
    }
    return platform::Form::eventFilter(watched, e);
}

// ---------------------------------------------------------------- lifecycle

void NOTE_P::Form_Load() {
    ui::BusyPointer busy;
    // Zero makes Form_Resize do nothing until LEDGER_WINDOW_SHOW sets it to 1 and calls
    // Form_Resize itself, which lays out the grid and lists every entry.
    LOADED_FLAG = 0;
    LEDGER_WINDOW_FRAME(this);
    DP_W->Clear();
    for (const ERA_ROW& e : ERA_TABLE) DP_W->AddItem(e.ERA_NAME);
    // Index 2 of ERA_TABLE is preselected, so a typed year has an era without a choice.
    DP_W->setCurrentIndex(2);
    CHK_YMD->Clear();
    // Indexes 0, 1 and 2 are the cases searchTest tests: on or after, on or before, and the same
    // day.
    for (const char16_t* c : {u"以降", u"以前", u"同日"}) CHK_YMD->AddItem(QString::fromUtf16(c));
    // With no comparison chosen, ListIndex is -1 and searchTest falls to its default, the same
    // day.
    CHK_YMD->setCurrentIndex(-1);

    list->fill();
    // The sheet totals exist before the show's relisting calls P_COUNT_SET through the list's
    // changed hook.
    NOTE_PAGE_CALC();
    LEDGER_WINDOW_SHOW(this, LOADED_FLAG, kWidth, kBack);
}

void NOTE_P::Form_Resize() {
    if (LOADED_FLAG != 1) return;
    LEDGER_WINDOW_RESIZE(this, list);
}

void NOTE_P::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel);
    // Restores the frame's background to white.
    LEDGER_WINDOW_UNLOAD();
}

void NOTE_P::B_ESC_Click() {
    FORM_CLOSE_SELF(this);
}

// ---------------------------------------------------------------- search

bool NOTE_P::searchDateRead() {
    // Cleared first, so a blank year or a date QDate rejects leaves the search with no date
    // condition.
    hasDate_ = false;
    // Read as the other search boxes read: "６" and "1,0" as written, else the
    // number a text begins with.
    const double year = text::searchNumber(CH_Y->Text());
    // A year of zero, a negative year or an unreadable year means no date condition, and the
    // search goes on.
    if (!(year > 0)) return true;
    const int era = DP_W->ListIndex();
    const double month = text::searchNumber(CH_M->Text()), day = text::searchNumber(CH_D->Text());
    // An era year within a hundred; month and day may roll over as a
    // calendar does (month 13 is January of the next year, day 0 the last
    // day of the month before).
    const bool ok = era >= 0 && era < int(ERA_TABLE.size()) && year < 99.5 && std::fabs(month) < 1000 &&
                    std::fabs(day) < 100000;
    if (!ok) {
        ui::MsgBox(kBadDate, int(ui::vbOKOnly) | ui::vbExclamation, kTitle);
        CH_Y->setFocus();
        // False makes SEARCH stop before it filters anything.
        return false;
    }
    // Halves round to even, so year 2.5 reads as 2. Worked example: year 6, month 13, day 0 gives
    // January 1 of the era base plus 6, then twelve months on, then one day back: December 31 of
    // that year.
    const int y = int(text::roundHalfEven(year)) + ERA_TABLE[size_t(era)].ERA_BASE;
    searchDate_ = QDate(y, 1, 1).addMonths(int(text::roundHalfEven(month)) - 1).addDays(text::roundHalfEven(day) - 1);
    hasDate_ = searchDate_.isValid();
    return true;
}

bool NOTE_P::searchTest(const KUBUN_REC& e) const {
    if (hasDate_) {
        // The option buttons choose the change date or the print date; an entry without that date
        // never passes a date condition.
        const QDateTime& tested = OPT_CHG->Value() ? e.CHG_DATE : e.PRT_DATE;
        if (!tested.isValid()) return false;
        // Calendar days: a print at 10:15 is a print of that day.
        const QDate d = tested.date();
        switch (CHK_YMD->ListIndex()) {
            case 0: if (d < searchDate_) return false; break;
            case 1: if (d > searchDate_) return false; break;
            default: if (d != searchDate_) return false; break;
        }
    }
    // 要印刷 keeps an entry changed after 1950 only when it has no print date or was printed on an
    // earlier day than the change; an entry without such a change date passes. An entry changed
    // and printed on the same day is left out.
    if (CHK_PRT->Value() == 1 && e.CHG_DATE.isValid() && e.CHG_DATE.date().year() > 1950) {
        if (e.PRT_DATE.isValid() && !(e.PRT_DATE.date() < e.CHG_DATE.date())) return false;
    }
    return true;
}

// ---------------------------------------------------------------- sheets

void NOTE_P::NOTE_PAGE_CALC() {
    ui::BusyPointer busy;
    // The two check boxes decide which pieces and sheets count; the result is the right-hand
    // figure of the count.
    NOTE_PAGE_TOTAL = NOTE_PAGE_CALC_ALL(C_OUTPRT->Value() == 1, CHK_P->Value() == 1);
    P_COUNT_SET();
}

void NOTE_P::P_COUNT_SET() {
    // Only entries in the current list are counted, so ticks outside a search result are not. The
    // label reads ticked/total: 12 ticked sheets of 340 show as 12/340.
    KUBUN_SHEET_SUM = list->tickedSheets();
    P_COUNT->setCaption(QString::number(KUBUN_SHEET_SUM) + QLatin1Char('/') + QString::number(NOTE_PAGE_TOTAL));
}

// ---------------------------------------------------------------- prints

void NOTE_P::printKind(PrintKind kind) {
    PRT_KIND = kind;
    // The print reads its options from LEDGER_OPT, so they are copied before the dialog opens.
    LEDGER_OPT.OUTPRT = C_OUTPRT->Value() == 1;
    LEDGER_OPT.REPLACE = CHK_P->Value() == 1;
    platform::FormInstance<NOTE_PRT>::get()->ShowModal();
    // Runs after every close of the dialog, whether the print ended, stopped, failed or never
    // started.
    afterPrint();
}

void NOTE_P::B_PRT_SEL_Click() {
    // Only ticks in the current list count; ticks on entries outside a search result do not allow
    // a selected print.
    if (!list->anyTicked()) {
        ui::MsgBox(QStringLiteral("選択データが有りません"), ui::vbOKOnly, kTitle);
        return;
    }
    printKind(PrintKind::LEDGER_TICKED);
}

void NOTE_P::B_PRT_ALL_Click() { printKind(PrintKind::LEDGER_ALL); }

void NOTE_P::afterPrint() {
    // The print changed print dates and ticks: the sheets follow them.
    NOTE_PAGE_TOTAL = NOTE_PAGE_CALC_ALL(C_OUTPRT->Value() == 1, CHK_P->Value() == 1);
    if (list->isSearchResult())
        list->GRID_PAGE();
    else
        list->GRID_ALL();
    P_COUNT_SET();
    KUBUN_SAVE();
}

void NOTE_P::B_PRT_H_Click() {
    // The dialog runs the ledger breakdown list for this window.
    NOTE_LIST_PRT_SET([] { NOTE_LIST_PRT_JOB(); });
    KUBUN_PRT_SHOW();
}
