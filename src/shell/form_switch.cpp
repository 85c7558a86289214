/*
 * Maps each function-window kind to a title, a modal flag, a preparation step and a show/unload
 * pair, and does the same for the menu dialogs. FORM_CHANGE finds the kind's row, unloads the open
 * kind's window, sets the title line, runs the preparation and shows the new window. Test
 * overrides in g_testWindows and g_testDialogs are looked up before the tables and are cleared on
 * a seams reset. While any FormChangeHold lives, FORM_CHANGE only records the kind asked for, and
 * the outermost release hands that kind back to the caller.
 */
#include "shell/form_switch.h"

#include <map>

#include "category/category_change.h"
#include "category/unknown_category.h"
#include "category/function_class_list.h"
#include "category/master_editor.h"
#include "ledger/item_totals.h"
#include "ledger/ledger_window.h"
#include "lists/disposed_list.h"
#include "lists/place_list.h"
#include "lists/purchase_history.h"
#include "platform/seams.h"
#include "platform/ui.h"
#include "plans/plan_list.h"
#include "printing/label_layout.h"
#include "register/item_list.h"
#include "register/renumber_list.h"
#include "settings/backup_window.h"
#include "settings/migration_window.h"
#include "settings/name_list_window.h"
#include "settings/settings_window.h"
#include "settings/password.h"
#include "settings/version_windows.h"
#include "store/item_sorts.h"
#include "store/link.h"
#include "store/plans_file.h"
#include "store/rows.h"
#include "store/state.h"
#include "totals/purchase_record.h"
#include "totals/expense_totals.h"
#include "totals/category_totals.h"
#include "totals/function_class_totals.h"
#include "totals/subsidy_report.h"
#include "totals/expense_purchase_totals.h"

namespace {
// ---------------------------------------------------------------- preparations
// Each returns false when the window must not show.
bool PREP_NONE() { return true; }

// Returns true whatever P_ZEMLO_READ reports, so the window opens even when the plans could not be
// read.
bool PREP_PLANS() {
    P_ZEMLO_READ();  // a failure reports itself; the window still opens
    return true;
}

bool PREP_SORT_NO() {
    ui::setBusy(true);
    ui::DoEvents();
    // The reload leaves the item-name serials unset, and the purchase-date
    // and category orders of the history sort by them: link again, silently.
    if (ZEMLO_SORT_NO() == 1) KUBUN_LINK(2);
    ui::setBusy(false);
    ui::DoEvents();
    return true;
}

// Builds the disposed list first, because its count decides whether the window opens; when the
// count is zero the clerk gets a message and the window is not shown.
bool PREP_OUT_LIST() {
    ui::setBusy(true);
    OUT_LIST_MAKE();
    ui::setBusy(false);
    if (OUT_COUNT > 0) return true;
    ui::MsgBox(QStringLiteral("廃棄備品は、有りません"), ui::vbOKOnly, ui::kTitle);
    return false;
}

// title is decoded by FORM_TITLE and by FORM_CHANGE; modal is read only by FORM_MODAL; prepare
// runs after the title is set and before show.
struct KindRow {
    qint16 kind;
    const char* title;  // UTF-8
    bool modal;
    bool (*prepare)();
    FORM_WINDOW window;
};

// The kind table: one line per function window.
const std::vector<KindRow>& kindTable() {
    // Built once, on first use; kinds 8 and 15–20 have no row, so rowOf returns null for them.
    static const std::vector<KindRow> table = {
        {1, "備品購入計画", false, PREP_PLANS, CHILD_WINDOW<P_ZEMLO_LIST>()},
        {2, "備品購入履歴", false, PREP_SORT_NO, CHILD_WINDOW<L_ZEMLO_LIST>()},
        {3, "備品データ", false, PREP_PLANS, CHILD_WINDOW<A_ZEMLO_LIST>()},
        {4, "備品台帳印刷", false, PREP_NONE, CHILD_WINDOW<NOTE_P>()},
        {5, "備品区分", false, PREP_NONE, CHILD_WINDOW<KUBUN_F>()},
        {6, "廃棄備品リスト", false, PREP_OUT_LIST, CHILD_WINDOW<C_ZEMLO_LIST>()},
        {7, "保管場所別リスト", false, PREP_NONE, CHILD_WINDOW<KEEP_ROOM>()},
        {9, "備品番号再設定", false, PREP_NONE, CHILD_WINDOW<A_ZEMLO_L2>()},
        {10, "機能別リスト", false, PREP_NONE, CHILD_WINDOW<FUNC_F>()},
        {11, "備品別集計印刷", false, PREP_NONE, CHILD_WINDOW<NOTE_L>()},
        {12, "備品区分変更", true, PREP_NONE, MODAL_WINDOW<KUBUN_CHGF>()},
        {13, "備品区分設定", true, PREP_NONE, MODAL_WINDOW<KUBUN_CHGF2>()},
        {14, "備品購入数実績", false, PREP_NONE, CHILD_WINDOW<NOTE_S>()},
        {21, "集計 振興備品", true, PREP_NONE, MODAL_WINDOW<TOTAL_FS>()},
        {22, "集計 経費", true, PREP_NONE, MODAL_WINDOW<TOTAL_F>()},
        {23, "集計 教科", true, PREP_NONE, MODAL_WINDOW<TOTAL_FA>()},
        {24, "集計 機能別", true, PREP_NONE, MODAL_WINDOW<TOTAL_FK>()},
        {25, "集計 経費別", true, PREP_NONE, MODAL_WINDOW<TOTAL_FY>()},
    };
    return table;
}

// The dialogs of the menus: one line per window.
const std::map<MENU_DIALOG, std::function<void()>>& dialogTable() {
    // Every entry except BACKUP_DATA waits in ShowModal until its dialog closes.
    static const std::map<MENU_DIALOG, std::function<void()>> table = {
        {MENU_DIALOG::USER_SET, [] { platform::FormInstance<USER_SET>::get()->ShowModal(); }},
        {MENU_DIALOG::ETC_SET, [] { platform::FormInstance<ETC_SET>::get()->ShowModal(); }},
        {MENU_DIALOG::LABEL_SET, [] { LABEL_SET_SHOW(); }},
        {MENU_DIALOG::PASS_SET, [] { platform::FormInstance<PASS_SET>::get()->ShowModal(); }},
        {MENU_DIALOG::VER_FORM, [] { platform::FormInstance<VER_FORM>::get()->ShowModal(); }},
        {MENU_DIALOG::START_F, [] { platform::FormInstance<START_F>::get()->ShowModal(); }},
        // The backup window stands beside the open function window.
        {MENU_DIALOG::BACKUP_DATA, [] { platform::FormInstance<BACKUP_DATA>::get()->Show(); }},
        {MENU_DIALOG::F1_2, [] { platform::FormInstance<F1_2>::get()->ShowModal(); }},
    };
    return table;
}

// The holds under way and the kind asked for meanwhile (-1 none).
int g_formHolds = 0;
// Each request made during a hold overwrites this, so the last one wins: asking for 3 and then 4
// keeps 4.
qint16 g_formHeldKind = -1;

std::map<qint16, FORM_WINDOW> g_testWindows;
std::map<MENU_DIALOG, std::function<void()>> g_testDialogs;
[[maybe_unused]] const bool formSwitchSeamReset = seams::onReset([] {
    g_testWindows.clear();
    g_testDialogs.clear();
});

// Linear search; returns null for 0 and for any kind without a row.
const KindRow* rowOf(qint16 kind) {
    for (const KindRow& r : kindTable())
        if (r.kind == kind) return &r;
    return nullptr;
}

// An override takes precedence over the table, and an empty FORM_WINDOW (false) means not built.
FORM_WINDOW windowOf(qint16 kind) {
    auto t = g_testWindows.find(kind);
    if (t != g_testWindows.end()) return t->second;
    const KindRow* r = rowOf(kind);
    return r ? r->window : FORM_WINDOW{};
}

void unloadKind(qint16 kind) {
    const FORM_WINDOW w = windowOf(kind);
    if (w.unload) w.unload();
}
}  // namespace

// ---------------------------------------------------------------- the switch
QString FORM_TITLE(qint16 kind) {
    const KindRow* r = rowOf(kind);
    return r ? QString::fromUtf8(r->title) : QString();
}
bool FORM_IN_TABLE(qint16 kind) { return rowOf(kind) != nullptr; }
// Goes through windowOf, so a test override can make even a kind outside the table count as built.
bool FORM_BUILT(qint16 kind) { return bool(windowOf(kind)); }
bool FORM_MODAL(qint16 kind) {
    const KindRow* r = rowOf(kind);
    return r && r->modal;
}

// An empty window erases the override, so the table's entry applies again.
void FORM_WINDOW_SET_FOR_TESTS(qint16 kind, const FORM_WINDOW& w) {
    if (w)
        g_testWindows[kind] = w;
    else
        g_testWindows.erase(kind);
}

// FORM_KIND is left as it is, so END_STEPS can store it for the next start.
void FORM_CLOSE_CURRENT() {
    if (FORM_KIND != 0) unloadKind(FORM_KIND);
}

FormChangeHold::FormChangeHold() { ++g_formHolds; }

// The destructor discards release's result, so a kind kept by the last hold is dropped.
FormChangeHold::~FormChangeHold() { release(); }

bool FormChangeHold::holding() { return g_formHolds > 0; }

// Does anything only once per hold, and only before release.
void FormChangeHold::keepClicks() {
    if (!held_ || clicksKept_) return;
    clicksKept_ = true;
    ui::holdWindowsAskedFor(true);
}

// A second call returns -1. Example with nested holds: kind 3 is asked for, the inner release
// returns -1 and the outer release returns 3 and resets the stored kind to -1.
qint16 FormChangeHold::release() {
    if (!held_) return -1;
    held_ = false;
    if (clicksKept_) ui::holdWindowsAskedFor(false);
    if (--g_formHolds > 0) return -1;
    const qint16 kind = g_formHeldKind;
    g_formHeldKind = -1;
    return kind;
}

void FORM_CHANGE(qint16 kind) {
    // Records the kind even when it equals FORM_KIND; the caller decides what to do with it after
    // release.
    if (g_formHolds > 0) {
        g_formHeldKind = kind;
        return;
    }
    if (kind == FORM_KIND) return;
    const KindRow* row = rowOf(kind);
    // A window that is not built yet: its menu entry and button do nothing.
    if (row && !FORM_BUILT(kind)) return;

    MAIN_TITLE_SET(QString());
    if (FORM_KIND != 0) unloadKind(FORM_KIND);
    // Lets the events of the unload finish before the new window is prepared.
    ui::DoEvents();
    FORM_KIND = kind;
    if (!row) return;

    MAIN_TITLE_SET(QString::fromUtf8(row->title));
    // FORM_KIND and the title are already set when the preparation refuses, and the window is
    // simply not shown.
    if (!row->prepare()) return;
    const FORM_WINDOW w = windowOf(kind);
    w.show();
}

// ---------------------------------------------------------------- dialogs
bool MENU_DIALOG_BUILT(MENU_DIALOG d) {
    // Presence in the test map wins; a stored empty function would make the dialog count as not
    // built.
    if (g_testDialogs.count(d)) return bool(g_testDialogs[d]);
    auto it = dialogTable().find(d);
    return it != dialogTable().end() && bool(it->second);
}

// Returns false only when neither map has a callable for d.
bool MENU_DIALOG_SHOW(MENU_DIALOG d) {
    std::function<void()> show;
    if (g_testDialogs.count(d))
        show = g_testDialogs[d];
    else if (auto it = dialogTable().find(d); it != dialogTable().end())
        show = it->second;
    if (!show) return false;
    show();
    return true;
}

void MENU_DIALOG_SET_FOR_TESTS(MENU_DIALOG d, std::function<void()> show) {
    if (show)
        g_testDialogs[d] = std::move(show);
    else
        g_testDialogs.erase(d);
}
