/*
 * Holds the rules behind the plan list and the plan entry window: amounts and totals, deleting,
 * recounting current counts from the category master, and checking and storing an entry form.
 * P_ZEMLO_MONY_RCALC writes each plan's amount into MONY_T, and P_VIEW_TOTAL sums MONY_T over the
 * view slots the list filled. P_ZEMLO_IN_REGISTER runs the entry path in order: required fields,
 * value checks, the slot limit, additions to the category master and name lists, and then the
 * record itself. The plan, view and master arrays and their counts are shared globals, and each
 * loop over them bounds its count by the array's size.
 */
#include "plans/plan_rules.h"

#include <QHashFunctions>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/text.h"
#include "platform/ui.h"
#include "store/amounts.h"
#include "store/category_file.h"
#include "store/name_lists.h"
#include "store/remove_entries.h"
#include "store/save_changed.h"

namespace {

qint32 planEnd() { return std::clamp<qint32>(P_ZEMLO_COUNT, 0, qint32(P_ZEMLO_DATA.size())); }
qint32 viewEnd() { return std::clamp<qint32>(P_VIEW_COUNT, 0, qint32(P_LIST_VIEW.size())); }

// The names of the category levels; index 0 and 1 are used here.
QString levelName(int i) { return KUBUN_LEVEL_NAME[size_t(i)]; }

void codeMessage(const QString& title) {
    ui::MsgBox(levelName(1) + QStringLiteral("番号が不正です"), int(ui::vbOKOnly) + ui::vbExclamation, title);
}

// The sort key of a code; false when the code gives none.
bool codeKey(const QString& code, qint32* key) {
    // CODE_KEY reports a code that gives no key by throwing; any std::exception counts as no key,
    // and *key is then left as it was.
    try {
        *key = CODE_KEY(code);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

const QString kTitleMaster = QStringLiteral("備品区分登録");

}  // namespace

// ---------------------------------------------------------------- plan list

__int128 P_PLAN_AMOUNT(const P_ZEMLO_REC& p) {
    // With tax kind 1, a price or count of zero or less gives an amount of 0.
    if (p.TAX_K == 1 && (p.B_MONY <= 0 || p.B_COUNT <= 0)) return 0;
    return ITEM_AMOUNT_WIDE(p.B_MONY, p.B_COUNT, p.TAX_K == 1, p.TAX);
}

void P_ZEMLO_MONY_RCALC() {
    for (qint32 i = 0, n = planEnd(); i < n; ++i) P_ZEMLO_DATA[i].MONY_T = P_PLAN_AMOUNT(P_ZEMLO_DATA[i]);
}

__int128 P_VIEW_TOTAL() {
    // At most 1,011 plans of at most about 10^26 yen each: 128 bits hold the sum.
    __int128 total = 0;
    const qint32 plans = planEnd();
    for (qint32 p = 0, n = viewEnd(); p < n; ++p) {
        const qint32 idx = P_LIST_VIEW[p].P_IDX;
        // Slots naming no existing plan add nothing.
        if (idx >= 0 && idx < plans) total += P_ZEMLO_DATA[idx].MONY_T;
    }
    return total;
}

qint32 P_ZEMLO_DELETE(qint32 first, qint32 last) {
    const qint32 shown = viewEnd(), count = planEnd();
    // An empty or reversed range, or one past the shown slots, deletes nothing and returns 0.
    if (first < 0 || last < first || last >= shown) return 0;
    std::vector<qint32> gone;
    gone.reserve(size_t(last - first + 1));
    for (qint32 p = first; p <= last; ++p) {
        const qint32 idx = P_LIST_VIEW[p].P_IDX;
        if (idx >= 0 && idx < count) gone.push_back(idx);
    }
    // Sorted and deduplicated, so each plan is removed once even if two slots name it.
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    if (gone.empty()) return 0;
    // The sorted beginning keeps its order when plans are taken out of it:
    // it ends lower by the plans removed at or below its last one.
    const qint32 belowMark = qint32(std::upper_bound(gone.begin(), gone.end(), P_ZEMLO_SORTED) - gone.begin());
    const qint32 removed = qint32(gone.size());
    P_ZEMLO_COUNT = store::removeEntries(P_ZEMLO_DATA, count, std::move(gone));
    // With the mark at 10 and plans {3, 10, 15} removed, two are at or below it and the mark
    // becomes 8.
    P_ZEMLO_SORTED = std::max<qint32>(P_ZEMLO_SORTED - belowMark, 0);
    return removed;
}

size_t P_MASTER_MATCH::Hash::operator()(const Key& k) const { return qHashMulti(0, k.KYOUKA, k.KUBUN, k.BUNRUI, k.NAME_D); }

// Maps the four names to a master index; emplace keeps the first index when names repeat, so find
// returns the earliest master record.
P_MASTER_MATCH::P_MASTER_MATCH() {
    const qint32 masters = std::clamp<qint32>(KUBUN_COUNT, 0, qint32(KUBUN_DATA.size()));
    first_.reserve(size_t(masters));
    for (qint32 m = 0; m < masters; ++m) {
        const KUBUN_REC& k = KUBUN_DATA[m];
        first_.emplace(Key{k.KYOUKA, k.KUBUN, k.BUNRUI, k.NAME_D}, m);
    }
}

qint32 P_MASTER_MATCH::find(const P_ZEMLO_REC& p) const {
    const auto hit = first_.find(Key{p.KYOUKA, p.KUBUN, p.BUNRUI, p.NAME_D});
    // -1 when no master record has all four names.
    return hit == first_.end() ? -1 : hit->second;
}

void P_ZEMLO_RECOUNT() {
    const P_MASTER_MATCH master;
    for (qint32 i = 0, n = planEnd(); i < n; ++i) {
        P_ZEMLO_REC& p = P_ZEMLO_DATA[i];
        const qint32 m = master.find(p);
        // A plan with no master record keeps its current count.
        if (m < 0) continue;
        const KUBUN_REC& k = KUBUN_DATA[m];
        // Stock in minus stock out, held within 16 bits: in 40,000 and out 0 gives 32,767.
        p.COUNT_NOW = qint16(std::clamp<qint64>(qint64(k.IN_CNT) - k.OUT_CNT, -32768, 32767));
    }
}

QString P_PAGE_TEXT(const QString& page) {
    // Full-width figures are accepted: "２．５" reads as 2.5.
    const QString t = text::toHalfWidth(page).trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A page that is no finite figure is shown as typed.
    if (!ok || !std::isfinite(v)) return page;
    // Bounded first so the rounding fits 64 bits; 2.5 rounds to 2 and 3.5 to 4, and a page of 0
    // shows nothing.
    const qint64 whole = text::roundHalfEven(std::clamp(v, -9.0e15, 9.0e15));
    return whole == 0 ? QString() : QString::number(whole);
}

// ---------------------------------------------------------------- plan entry

QString P_CODE_TEXT(const QString& box) { return text::toUpper(text::toHalfWidth(box.trimmed())); }

// Returns 0 when a required field is missing, 1 to store, and 2 when the user declines to store a
// new plan with blank optional fields.
int P_ZEMLO_IN_CHECK(const P_ZEMLO_IN_FORM& f, bool newPlan) {
    const QString* required[] = {&f.BY_Y, &f.KH_KUBUN, &f.KUBUN, &f.KYOUKA, &f.NO_KY, &f.BUNRUI, &f.NO_BU, &f.NAME_D};
    bool missing = false;
    for (const QString* t : required) missing = missing || t->isEmpty();
    // A name of blanks alone is no name: the plan keeps its names as KEY_NAME gives them.
    for (const QString* t : {&f.KYOUKA, &f.BUNRUI, &f.NAME_D}) missing = missing || KEY_NAME(*t).isEmpty();
    // Tax kinds 1 and 2 need a rate.
    if ((f.TAX_K == 1 || f.TAX_K == 2) && f.TAX.isEmpty()) missing = true;
    if (missing) {
        ui::MsgBox(QStringLiteral("未入力データが有ります,登録できません"), ui::vbOKOnly, kPlanTitle);
        return 0;
    }
    // With the count, price, maker and model all given, the plan is stored without asking.
    if (!f.B_COUNT.isEmpty() && !f.B_MONY.isEmpty() && !f.MAKER.isEmpty() && !f.MAKER_NO.isEmpty()) return 1;
    // A changed plan is stored without asking even when optional fields are blank.
    if (!newPlan) return 1;
    return ui::MsgBox(QStringLiteral("未入力データが有ります　このまま保存しますか"), int(ui::vbYesNo) + ui::vbQuestion,
                      kPlanTitle) == ui::vbYes
               ? 1
               : 2;
}

bool P_ZEMLO_IN_VALUES_OK(const P_ZEMLO_IN_FORM& f) {
    // A count, when given, is what an item's registration takes.
    if (!f.B_COUNT.trimmed().isEmpty() && !COUNT_OK(f.B_COUNT, kPlanTitle)) return false;
    if (!FIGURES_OK({{&f.BY_Y, QStringLiteral("年度"), INT32_MIN, INT32_MAX},
                     {&f.NO_KY, levelName(0) + QStringLiteral("番号"), INT32_MIN, INT32_MAX},
                     {&f.B_MONY, QStringLiteral("単価"), INT32_MIN, INT32_MAX},
                     {&f.TAX, QStringLiteral("消費税率"), 0, kTaxRateMax}},
                    kPlanTitle))
        return false;
    qint32 key = 0;
    // The second-level code must give a sort key, as CODE_KEY decides.
    if (!codeKey(P_CODE_TEXT(f.NO_BU), &key)) {
        codeMessage(kPlanTitle);
        return false;
    }
    return true;
}

namespace {
// A box's figure with its fraction, as the amount shown while typing takes
// it ("24,000" is 24000, "１．５" is 1.5); NaN for an empty text or one
// that is no figure.
double shownFigure(const QString& box) {
    if (box.trimmed().isEmpty()) return std::nan("");
    return text::figureValue(box).value_or(std::nan(""));
}
}  // namespace

QString P_ZEMLO_MONY_TEXT(const QString& count, const QString& price, bool taxOut, const QString& rate) {
    // No amount until both the count and the price are typed.
    if (count.isEmpty() || price.isEmpty()) return QString();
    const double q = shownFigure(count), p = shownFigure(price);
    if (!std::isfinite(q) || !std::isfinite(p)) return QString();
    double amount = p * q;
    double r = 0;
    if (taxOut) {
        r = shownFigure(rate);
        if (!std::isfinite(r)) return QString();
        // The rate is a percentage added on top: price 1,000, count 3 and rate 10 give 110 × 3,000
        // / 100 = 3,300.
        amount = (r + 100) * (p * q) / 100;
    }
    // Whole figures of a plan's fields give the exact amount, however large
    // (the list computes the same).
    const auto whole = [](double v) { return v == std::floor(v) && std::fabs(v) <= 2147483647.0; };
    // Without tax r stays 0, which counts as whole, so only count and price decide this path.
    if (whole(q) && whole(p) && whole(r)) return MONEY_TEXT(ITEM_AMOUNT_WIDE(qint64(p), qint64(q), taxOut, qint64(r)));
    // Shown whole as long as it is an exact whole number of yen.
    if (!std::isfinite(amount) || std::fabs(amount) > 9.0e15) return QString();
    return MONEY_TEXT(text::roundHalfEven(amount));
}

void P_ZEMLO_REC_SET(const P_ZEMLO_IN_FORM& f, qint32 idx) {
    // An index past P_ZEMLO_LAST or past the records writes nothing.
    if (idx < 0 || idx > P_ZEMLO_LAST || idx >= qint32(P_ZEMLO_DATA.size())) return;
    P_ZEMLO_REC& p = P_ZEMLO_DATA[idx];
    // A slot past the plans may still hold a plan deleted earlier.
    if (idx >= P_ZEMLO_COUNT) p = P_ZEMLO_REC{};
    // The era box's position plus 3, e.g. position 1 is stored as 4.
    p.BY_W = f.DP_W + 3;
    p.BY_Y = qint32(BOX_VALUE(f.BY_Y));
    p.KH_KUBUN = f.KH_KUBUN;
    p.KUBUN = f.KUBUN;
    p.KYOUKA = KEY_NAME(f.KYOUKA);
    p.NO_KY = qint32(BOX_VALUE(f.NO_KY));
    p.BUNRUI = KEY_NAME(f.BUNRUI);
    p.NO_BU = P_CODE_TEXT(f.NO_BU);
    p.FUNC_D = f.FUNC_TEXT;
    p.FUNC_NO = qint16(f.FUNC_D);
    p.NAME_D = KEY_NAME(f.NAME_D);
    // A tax kind other than 1, 2 or 3 is stored as 0.
    p.TAX_K = f.TAX_K == 3 ? 3 : f.TAX_K == 1 ? 1 : f.TAX_K == 2 ? 2 : 0;
    p.TAX = qint32(BOX_VALUE(f.TAX));
    p.B_COUNT = qint32(BOX_VALUE(f.B_COUNT));
    p.B_MONY = qint32(BOX_VALUE(f.B_MONY));
    p.KEEP = f.KEEP;
    p.MAKER = f.MAKER;
    p.MAKER_NO = f.MAKER_NO;
    p.MSG = f.MSG;
    p.KUBUN_IDX = KUBUN_IDX_OF(f.KUBUN);
    qint32 key = 0;
    // A code that gives no key is stored with BU_KEY 0.
    p.BU_KEY = codeKey(p.NO_BU, &key) ? key : 0;
    p.CATALOG = f.CATALOG;
    p.CATALOG_P = f.CATALOG_P;
}

void KUBUN_NAME_ADD(const P_ZEMLO_IN_FORM& f, ZEMLO_IN_VARS& v) {
    // A plan kept under a category that is no longer listed adds nothing to
    // the master, whose categories are the listed ones.
    if (KUBUN_IDX_OF(f.KUBUN) == 98) return;
    const qint64 noKy = BOX_VALUE(f.NO_KY);
    // The first-level number must lie in 0..99.
    if (noKy < 0 || noKy > 99) {
        ui::MsgBox(levelName(0) + QStringLiteral("番号が不正です"), int(ui::vbOKOnly) + ui::vbExclamation, kTitleMaster);
        return;
    }
    const QString code = P_CODE_TEXT(f.NO_BU);
    qint32 key = 0;
    // The master takes only a three-character code that gives a key.
    if (code.size() != 3 || !codeKey(code, &key)) {
        codeMessage(kTitleMaster);
        return;
    }
    const QString kyouka = KEY_NAME(f.KYOUKA), bunrui = KEY_NAME(f.BUNRUI), name = KEY_NAME(f.NAME_D);
    qint32 serial = 0;
    const qint32 masters = std::clamp<qint32>(KUBUN_COUNT, 0, qint32(KUBUN_DATA.size()));
    // Scans master records with the same category, numbers, code and names; serial ends as the
    // NAME_NO of the last one in array order.
    for (qint32 i = 0; i < masters; ++i) {
        const KUBUN_REC& k = KUBUN_DATA[i];
        if (k.KUBUN != f.KUBUN || k.NO_KY != noKy || k.KYOUKA != kyouka || k.NO_BU != code || k.BUNRUI != bunrui)
            continue;
        if (k.NAME_D == name) return;  // the master has it
        serial = k.NAME_NO;
    }
    if (KUBUN_COUNT >= KUBUN_SLOTS) {
        ui::MsgBox(QStringLiteral("備品区分の登録件数を超えてますので登録されません"),
                   int(ui::vbOKOnly) + ui::vbExclamation, kTitleMaster);
        return;
    }
    KUBUN_REC k;  // counters and dates start empty
    k.KUBUN_IDX = KUBUN_IDX_OF(f.KUBUN);
    k.KUBUN = f.KUBUN;
    k.NO_KY = qint16(noKy);
    k.KYOUKA = kyouka;
    k.NO_BU = code;
    k.BU_KEY = key;
    k.BUNRUI = bunrui;
    k.FUNC_NO = qint16(f.FUNC_D);
    k.FUNC_D = f.FUNC_TEXT;
    // Records numbered 1, 2 and 3 make this 4; with no matching record it is 1.
    k.NAME_NO = serial + 1;
    k.NAME_D = name;
    const qint32 appended = KUBUN_APPEND(k);
    // A negative result means nothing was appended, so no save is flagged.
    if (appended < 0) return;
    v.IN_KUBUN_SAVE = 1;
    if (appended > 18) {
        // The subject's appended list is nearly full: sort the master now.
        ui::MsgBox(QStringLiteral("一度データをソートします"), ui::vbOKOnly, QStringLiteral("備品区分"));
        ui::BusyPointer busy;
        // Bit 0 of KUBUN_FLAGS is cleared before the master is sorted.
        KUBUN_FLAGS &= ~1;
        KUBUN_SORT();
        // The save flag is cleared after the sort.
        v.IN_KUBUN_SAVE = 0;
    }
}

void P_IN_LIST_ADD(const P_ZEMLO_IN_FORM& f, ZEMLO_IN_VARS& v) {
    // IN_ETC_SAVE is set when either name is added to its list.
    if (NAME_LIST_ADD(f.MAKER, MAKER_LIST, MAKER_COUNT)) v.IN_ETC_SAVE = 1;
    if (NAME_LIST_ADD(f.KEEP, KEEP_LIST, KEEP_COUNT)) v.IN_ETC_SAVE = 1;
}

QStringList P_IN_CATALOGS() {
    QStringList out;
    // Up to 10 distinct catalog names, from the last plan back, so the newest come first.
    for (qint32 i = planEnd() - 1; i >= 0 && out.size() < 10; --i) {
        const QString& c = P_ZEMLO_DATA[i].CATALOG;
        if (!c.isEmpty() && !out.contains(c)) out.append(c);
    }
    return out;
}

P_REGISTER P_ZEMLO_IN_REGISTER(const P_ZEMLO_IN_FORM& f, qint32 listNo, ZEMLO_IN_VARS& v) {
    // listNo counts from 1; a number one past the plans makes a new plan.
    const qint32 idx = listNo - 1;
    const bool newPlan = idx >= P_ZEMLO_COUNT;
    if (P_ZEMLO_IN_CHECK(f, newPlan) != 1) return P_REGISTER::STAY;
    if (!P_ZEMLO_IN_VALUES_OK(f)) return P_REGISTER::STAY;
    // The limit comes first: a refused plan adds nothing anywhere.
    if (idx < 0 || idx > P_ZEMLO_LAST || idx > P_ZEMLO_COUNT) {
        ui::MsgBox(QStringLiteral("登録件数を超えてますので登録されません"), ui::vbOKOnly, kPlanTitle);
        return P_REGISTER::REFUSED;
    }
    KUBUN_NAME_ADD(f, v);
    P_IN_LIST_ADD(f, v);
    ui::BusyPointer busy;
    P_ZEMLO_REC_SET(f, idx);
    P_ZEMLO_CHANGED = 1;
    // The count grows only when the slot just past the last plan was written; changing an existing
    // plan leaves it as it is.
    if (idx == P_ZEMLO_COUNT) ++P_ZEMLO_COUNT;
    store::saveChanged(store::PLANS);
    return P_REGISTER::STORED;
}
