/*
 * Loads, saves and orders the purchase-plan table P_ZEMLO_DATA through a CSV file in the data
 * folder. P_ZEMLO_READ empties every slot and reads a header line whose first value is the sort
 * watermark P_ZEMLO_SORTED, then one line per plan through readPlan. P_ZEMLO_SAVE writes the same
 * header and lines through writePlan, so the two field orders must stay matched. LOADED.P_ZEMLO,
 * which the read sets only when it ends in a known state, is handed to store::mayWrite before each
 * save. P_ZEMLO_SORT sets each plan's expense index and then orders only the plans past the
 * watermark.
 */
#include "store/plans_file.h"

#include <QFileInfo>
#include <tuple>

#include "platform/files.h"
#include "platform/csv.h"
#include "platform/ui.h"
#include "store/category_file.h"
#include "store/data_files.h"
#include "store/save_changed.h"
#include "store/ordered_insert.h"
#include "store/state.h"

namespace {

const QString kPlanFile = QStringLiteral("P_ZEMLO.ZMD");

// The record is reset first so that memory-only fields such as KEIHI_IDX and MONY_T keep nothing
// from the slot's earlier plan. Unused values are still read, so the reader stays on the columns
// writePlan produced. CATEGORY_KEYS_SET runs only once every stored field is in place.
void readPlan(csv::Reader& r, P_ZEMLO_REC& p) {
    p = P_ZEMLO_REC{};
    p.BY_W = r.readInt32();
    p.BY_Y = r.readInt32();
    p.B_COUNT = r.readInt32();
    p.KH_KUBUN = r.readString();
    p.B_MONY = r.readInt32();
    p.TAX_K = r.readInt32();
    p.TAX = r.readInt32();
    p.SHOP = r.readString();
    p.MAKER = r.readString();
    p.MAKER_NO = r.readString();
    p.KUBUN = r.readString();
    p.NO_KY = r.readInt32();
    p.KYOUKA = r.readString();
    p.NO_BU = r.readString();
    p.BUNRUI = r.readString();
    p.NAME_D = r.readString();
    p.NAME_NO = r.readInt32();
    p.MSG = r.readString();
    p.KEEP = r.readString();
    p.CATALOG = r.readString();
    p.CATALOG_P = r.readString();
    p.FUNC_D = r.readString();
    r.readString();  // kept empty
    p.COUNT_NOW = r.readInt16();
    // The saver writes zeros into these four columns.
    for (int i = 0; i < 4; ++i) r.readInt32();  // kept 0
    CATEGORY_KEYS_SET(p);
}

void writePlan(csv::Writer& w, const P_ZEMLO_REC& p) {
    w.integer(p.BY_W).integer(p.BY_Y).integer(p.B_COUNT).text(p.KH_KUBUN);
    w.integer(p.B_MONY).integer(p.TAX_K).integer(p.TAX);
    w.text(p.SHOP).text(p.MAKER).text(p.MAKER_NO).text(p.KUBUN);
    w.integer(p.NO_KY).text(p.KYOUKA).text(p.NO_BU).text(p.BUNRUI).text(p.NAME_D);
    w.integer(p.NAME_NO).text(p.MSG).text(p.KEEP).text(p.CATALOG).text(p.CATALOG_P).text(p.FUNC_D);
    // An empty text and four zeros fill the columns readPlan skips, so each line keeps the same
    // number of columns.
    w.text(QString()).integer(p.COUNT_NOW).integer(0).integer(0).integer(0).integer(0);
    w.endLine();
}

using PlanKey = std::tuple<qint32, qint32, qint32, qint32, qint32, qint32>;

}  // namespace

qint16 P_ZEMLO_READ() {
    if (qsizetype(P_ZEMLO_DATA.size()) != P_ZEMLO_SLOTS) P_ZEMLO_DATA.resize(P_ZEMLO_SLOTS);
    // Every slot is emptied, so a file with fewer plans than the last load leaves none of the old
    // ones past the count.
    P_ZEMLO_DATA.assign(P_ZEMLO_SLOTS, P_ZEMLO_REC{});
    P_ZEMLO_COUNT = 0;
    // This stays false until the read ends without error, so a file that exists but fails to load
    // is not saved over.
    LOADED.P_ZEMLO = false;
    store::noteWritten(store::PLANS, true);  // the plans are the file's from here on

    const QString path = store::dataPath(kPlanFile);
    // With no data folder or no file, an empty table counts as loaded, so a later save may create
    // the file.
    if (DATA_DIR.isEmpty() || !QFileInfo(path).isFile()) {
        if (!DATA_DIR.isEmpty()) store::noteMissing(path);
        LOADED.P_ZEMLO = true;  // a new plan file may start here
        if (FORM_KIND == 1)
            ui::MsgBox(QStringLiteral("備品購入計画ファイルが有りません"), ui::vbOKOnly, ui::kTitle);
        return 0;
    }

    ui::BusyPointer busy;
    qint32 n = 0;
    try {
        QByteArray bytes;
        // A failed read is thrown so it takes the same path as a parse error.
        if (!store::readWhole(path, &bytes, true)) throw csv::ReadError("cannot read");
        csv::Reader r = csv::Reader::fromBytes(bytes);
        P_ZEMLO_SORTED = r.readInt32();
        // The two integers and three texts after the watermark are read and dropped; the saver
        // writes zeros and empty texts there.
        r.readInt32();
        r.readInt32();
        r.readString();
        r.readString();
        r.readString();
        while (!r.atEnd()) {
            // At most P_ZEMLO_SLOTS (1011) plans are taken. One more fails the whole read with -1,
            // and the count and LOADED stay as they were reset.
            if (n >= P_ZEMLO_SLOTS) throw csv::ReadError("too many plans");
            readPlan(r, P_ZEMLO_DATA[n]);
            ++n;
        }
    } catch (const std::exception&) {
        store::noteUnreadable(path);
        ui::MsgBox(QStringLiteral("備品購入計画ファイルの読込に失敗しました"), ui::vbOKOnly, ui::kTitle);
        return -1;
    }
    if (n > 500)
        ui::MsgBox(QStringLiteral("登録可能容量が少なくなっています"), ui::vbOKOnly, QStringLiteral("備品購入計画"));
    // The count is set only after every line was read.
    P_ZEMLO_COUNT = n;
    LOADED.P_ZEMLO = true;
    return 1;
}

qint16 P_ZEMLO_SAVE() {
    if (!store::mayWrite(LOADED.P_ZEMLO, DATA_DIR, kPlanFile)) return -1;
    ui::BusyPointer busy;
    // A count outside the table writes nothing and is reported as a failure.
    bool ok = P_ZEMLO_COUNT >= 0 && P_ZEMLO_COUNT <= qint32(P_ZEMLO_DATA.size());
    if (ok) {
        csv::Writer w;
        w.integer(P_ZEMLO_SORTED).integer(0).integer(0).text(QString()).text(QString()).text(QString());
        w.endLine();
        for (qint32 i = 0; i < P_ZEMLO_COUNT; ++i) writePlan(w, P_ZEMLO_DATA[i]);
        ok = store::writeFile(DATA_DIR, kPlanFile, w.bytes());
    } else {
        files::noteFailure(files::Failure::Other);  // the table could not be put into lines
    }
    // The outcome is recorded whether the save worked or not.
    store::noteWritten(store::PLANS, ok);
    if (ok) LOADED.P_ZEMLO = true;  // the file now holds this table (a new one included)
    if (!ok) {
        ui::MsgBox(files::withReason(QStringLiteral("備品購入計画ファイルの保存に失敗しました")), ui::vbOKOnly, ui::kTitle);
        return -1;
    }
    return 1;
}

void P_ZEMLO_SORT() {
    // The count is bounded to the table size, so a stray count cannot index past the vector.
    const qint32 count = qBound(0, P_ZEMLO_COUNT, qint32(P_ZEMLO_DATA.size()));
    // Two plans out of order are sorted like any more.
    if (count < 2 || P_ZEMLO_SORTED == count - 1) return;
    ui::Progress progress(QStringLiteral("購入計画ソート"), count > 200);
    for (qint32 i = 0; i < count; ++i) {
        P_ZEMLO_REC& p = P_ZEMLO_DATA[i];
        // An expense text not found in KEIHI_NAMES gets 7, so such plans sort after every named
        // type.
        p.KEIHI_IDX = 7;
        for (int k = 0; k < 7; ++k)
            if (KEIHI_NAMES[k] == p.KH_KUBUN) {
                p.KEIHI_IDX = k;
                break;
            }
    }
    ui::BusyPointer busy;
    if (P_ZEMLO_SORTED < 0) P_ZEMLO_SORTED = 0;
    // A watermark past the table cannot be trusted: then every plan is sorted.
    const qint32 start = qint64(P_ZEMLO_SORTED) + 1 > count ? 0 : P_ZEMLO_SORTED + 1;
    store::insertionOrder(
        P_ZEMLO_DATA, start, count,
        [](const P_ZEMLO_REC& p) { return PlanKey(p.BY_W, p.BY_Y, p.KEIHI_IDX, p.NO_KY, p.BU_KEY, p.NAME_NO); },
        [&](int n) { progress.step(n, count); });
    // Every plan is now ordered, so the next call returns at once until plans are added.
    P_ZEMLO_SORTED = count - 1;
    progress.close();
    ui::DoEvents();
}
