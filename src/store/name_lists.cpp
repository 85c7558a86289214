/*
 * Loads and saves three parallel name lists, one line per index holding a shop, a maker and a
 * keeping-place text. ETC_READ empties all three lists before reading, so a missing or unreadable
 * file leaves them empty. The LOADED.ETC flag it sets is what ETC_SAVE passes to store::mayWrite.
 */
#include "store/name_lists.h"

#include <QFileInfo>

#include "platform/files.h"
#include "platform/csv.h"
#include "platform/ui.h"
#include "store/data_files.h"
#include "store/save_changed.h"
#include "store/state.h"

namespace {

const QString kNameFile = QStringLiteral("ETC.ZMD");

// The count is the index of the first empty slot among 0 to 200, or 201 if none is empty. An empty
// slot in the middle hides every entry after it from the count.
qint16 countOf(const std::array<QString, NAME_LIST_SLOTS>& list) {
    for (int i = 0; i <= 200; ++i)
        if (list[i].isEmpty()) return qint16(i);
    return 201;
}

}  // namespace

qint16 ETC_READ() {
    SHOP_LIST.fill(QString());
    MAKER_LIST.fill(QString());
    KEEP_LIST.fill(QString());
    SHOP_COUNT = MAKER_COUNT = KEEP_COUNT = 0;
    LOADED.ETC = false;
    store::noteWritten(store::NAME_LISTS, true);  // the lists are the file's from here on

    const QString path = store::dataPath(kNameFile);
    if (DATA_DIR.isEmpty() || !QFileInfo(path).isFile()) {
        if (!DATA_DIR.isEmpty()) store::noteMissing(path);
        // Returns 0 when the file is missing, -1 when it is unreadable, and 1 after a read.
        LOADED.ETC = true;  // new lists may start here
        return 0;
    }
    try {
        QByteArray bytes;
        if (!store::readWhole(path, &bytes, true)) throw csv::ReadError("cannot read");
        csv::Reader r = csv::Reader::fromBytes(bytes);
        // Each line fills index k of all three lists.
        for (int k = 0; !r.atEnd(); ++k) {
            if (k >= NAME_LIST_SLOTS) throw csv::ReadError("too many lines");
            SHOP_LIST[k] = r.readString();
            MAKER_LIST[k] = r.readString();
            KEEP_LIST[k] = r.readString();
        }
    } catch (const std::exception&) {
        // LOADED.ETC stays false here, and that is the value store::mayWrite later gets.
        store::noteUnreadable(path);
        ui::MsgBox(QStringLiteral("その他の設定ファイルの読込に失敗しました"), ui::vbOKOnly, ui::kTitle);
        return -1;
    }
    SHOP_COUNT = countOf(SHOP_LIST);
    MAKER_COUNT = countOf(MAKER_LIST);
    KEEP_COUNT = countOf(KEEP_LIST);
    LOADED.ETC = true;
    return 1;
}

qint16 ETC_SAVE() {
    if (!store::mayWrite(LOADED.ETC, DATA_DIR, kNameFile)) return -1;
    csv::Writer w;
    for (int k = 0; k <= 200; ++k) {
        if (SHOP_LIST[k].isEmpty() && MAKER_LIST[k].isEmpty() && KEEP_LIST[k].isEmpty()) break;
        w.text(SHOP_LIST[k]).text(MAKER_LIST[k]).text(KEEP_LIST[k]).endLine();
    }
    const bool ok = store::writeFile(DATA_DIR, kNameFile, w.bytes());
    store::noteWritten(store::NAME_LISTS, ok);
    if (ok) LOADED.ETC = true;  // the file now holds these lists (a new one included)
    if (!ok) {
        ui::MsgBox(files::withReason(QStringLiteral("その他の設定ファイルの保存に失敗しました")), ui::vbOKOnly, ui::kTitle);
        return -1;
    }
    return 1;
}

bool NAME_LIST_ADD(const QString& name, std::array<QString, NAME_LIST_SLOTS>& list, qint16& count) {
    if (name.isEmpty()) return false;
    // A negative count is treated as 0. An empty or duplicate name is rejected.
    if (count < 0) count = 0;
    if (count >= NAME_LIST_MAX) return false;  // a full list takes no more
    for (qint16 i = 0; i < count; ++i)
        if (list[i] == name) return false;
    list[count] = name;
    ++count;
    return true;
}
