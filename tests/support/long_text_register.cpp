/*
 * Builds a test register in the program's global tables, then reshapes it. buildLongTextRegister
 * fills the school name, name lists, a five-entry category master, and item and plan records whose
 * fields cycle through long texts and large prices by index. buildLimitTextRegister runs it first
 * and rewrites the master names and list texts to a set length with atLimit. It then carries those
 * renames into every item and plan by matching their old texts. readRegisterBackFromFiles saves
 * both record tables, clears them and reads them back, and buildOverlongTextRegister chains these
 * steps and checks that the lengths survived.
 */
#include "support/long_text_register.h"

#include <stdexcept>
#include <vector>

#include "store/category_file.h"
#include "store/items_file.h"
#include "store/link.h"
#include "store/plans_file.h"
#include "store/state.h"
#include "support/records.h"

namespace long_text {

// Built once on first call; the reference stays valid, and Master::name indexes into it.
const QStringList& itemNames() {
    static const QStringList names{
        QStringLiteral("理科実験用直流電流計（デジタル表示式）型"), QStringLiteral("デジタル顕微鏡（四十倍から千倍電源付き）"),
        QStringLiteral("人体解剖模型（トルソー型八十五センチ）型"), QStringLiteral("電子オルガン（八十八鍵盤タッチ感応付き）"),
        QStringLiteral("移動式書架（スチール製両面六段書棚付き）")};
    return names;
}

const QStringList& expenseTypes() {
    static const QStringList types{KEIHI, QStringLiteral("公費予算"), QStringLiteral("寄贈備品"),
                                   QStringLiteral("算数振興")};
    return types;
}

}  // namespace long_text

namespace {

// One source row of the category master; `name` is an index into itemNames(), and `func`/`funcNo`
// are copied into the entry and into every item and plan placed under it.
struct Master {
    qint16 idx, noKy;
    const char16_t *kyouka, *noBu, *bunrui;
    int name;  // in itemNames()
    const char16_t* func;
    qint16 funcNo;
};

// In the master's order: category, subject number, classification code.
const Master kMasters[] = {
    {1, 1, u"事務用品（机・椅子・書架類）", u"K01", u"書架・書庫・保管庫類", 4, u"", 0},
    {2, 3, u"理科第１分野（物理・化学）", u"A01", u"計測器・測定器具類", 0, u"実験", 3},
    {2, 3, u"理科第１分野（物理・化学）", u"A02", u"顕微鏡・観察器具類", 1, u"観察", 3},
    {2, 4, u"理科第２分野（生物・地学）", u"B01", u"模型・標本類", 2, u"実験観察・体験", 3},
    {2, 5, u"音楽（器楽・鑑賞・創作）", u"C01", u"鍵盤楽器類", 3, u"発表", 1},
};

}  // namespace

void buildLongTextRegister(int items, int plans) {
    using namespace long_text;
    SCHOOL_NAME = QStringLiteral("北日本市立第三中学校");
    schoolNames();
    // Fills KEIHI_NAMES slots 0 to 3; slot 4 stays free for addLongExpenseType.
    for (int k = 0; k < expenseTypes().size(); ++k) KEIHI_NAMES[size_t(k)] = expenseTypes()[k];
    FUNC_NAME = {QString(), QStringLiteral("発表・表示用教材"), QStringLiteral("道具・実習用具教材"),
                 QStringLiteral("実験観察・体験用教材"), QStringLiteral("情報記録用教材")};
    // Appends at the current counts, so a second call without a reset state adds the names again.
    for (const QString& s : {SHOP, SHOP2, QStringLiteral("北文具店")}) SHOP_LIST[size_t(SHOP_COUNT++)] = s;
    for (const QString& s : {MAKER, QStringLiteral("ヤマノ")}) MAKER_LIST[size_t(MAKER_COUNT++)] = s;
    for (const QString& s : {KEEP, KEEP2, KEEP3, KEEP4}) KEEP_LIST[size_t(KEEP_COUNT++)] = s;

    for (const Master& m : kMasters) {
        KUBUN_REC& k = addMasterEntry(m.idx, m.noKy, QString::fromUtf16(m.kyouka), QString::fromUtf16(m.noBu),
                                      QString::fromUtf16(m.bunrui), itemNames()[m.name]);
        k.FUNC_D = QString::fromUtf16(m.func);
        k.FUNC_NO = m.funcNo;
        // Takes KUBUN_COUNT as it stands after addMasterEntry has run for this entry.
        k.NAME_NO = KUBUN_COUNT;
    }
    KUBUN_SORTED = KUBUN_COUNT - 1;
    KUBUN_FLAGS = 1;

    const QString places[] = {KEEP, KEEP2, KEEP3, KEEP4};
    const qint16 taxModes[] = {1, 2, 3, 0};
    // Worked example for i = 7: i / 3 is 2, so it gets B_NO 12347, month 6, PRICE7, tax mode 3 and
    // KEEP3; i % 3 is 1, so it gets SHOP2 and MSG40; i % 6 is 1, so it is held, neither disposed
    // nor relocated.
    for (int i = 0; i < items; ++i) {
        ZEMLO_REC& z = ZEMLO_DATA[size_t(ZEMLO_COUNT++)];
        // (i + 1) % 5 puts item 0 under entry 1; kMasters and KUBUN_DATA must share their order,
        // which holds when the loop above adds the entries to an empty master.
        const Master& m = kMasters[(i + 1) % 5];
        placeUnder(z, KUBUN_DATA[size_t((i + 1) % 5)]);
        z.FUNC_D = QString::fromUtf16(m.func);
        z.FUNC_NO = m.funcNo;
        // Long numbers: 令和5-12345-1, -2, -3 in runs of three.
        z.BY_W = 5;
        z.BY_Y = 5;
        // Each run of three items shares one number, with branches 1, 2 and 3: items 0 to 2 are
        // 12345-1 to 12345-3.
        z.B_NO = qint16(12345 + i / 3);
        z.B_NOS = qint16(1 + i % 3);
        z.KEIHI = expenseTypes()[i % expenseTypes().size()];
        z.BIN_Y = 2023;
        z.BIN_M = qint16(4 + i / 3 % 9);
        z.BIN_D = 28;
        z.B_MONY = i / 3 % 3 == 0 ? PRICE9 : i / 3 % 3 == 1 ? PRICE9B : PRICE7;
        z.TAX_K = taxModes[i / 3 % 4];
        z.TAX = 10;
        z.SHOP = i % 3 == 1 ? SHOP2 : SHOP;
        z.MAKER = MAKER;
        z.MAKER_NO = MODEL;
        z.KEEP = places[i / 3 % 4];
        const int msg = i % 3;
        // The disposed and relocated records (i % 6 == 5) have remarks of 60 and 80.
        z.MSG = msg == 0 ? MSG100 : msg == 1 ? MSG40 : i % 12 == 5 ? MSG80 : i % 12 == 8 ? QString() : MSG60;
        if (i % 6 == 5) {  // disposed, or relocated, with its place
            z.BOUT_Y = 2024, z.BOUT_M = 3, z.BOUT_D = 31;
            z.MOVE_N2 = REASON;
            // Worked example: i = 5 gets MOVE_F 2, and i = 11 gets MOVE_F 1.
            z.MOVE_F = qint16(i % 12 == 5 ? 2 : 1);
        }
    }
    // Linking runs only when there are items to link.
    if (ZEMLO_COUNT > 0) KUBUN_LINK(2);
    KYOUKA_INDEX_MAKE();

    // Plans cycle by i itself, not by runs of three; they copy the master fields straight from the
    // entry instead of being linked.
    for (int i = 0; i < plans; ++i) {
        P_ZEMLO_REC& p = P_ZEMLO_DATA[size_t(P_ZEMLO_COUNT++)];
        const Master& m = kMasters[(i + 1) % 5];
        const KUBUN_REC& k = KUBUN_DATA[size_t((i + 1) % 5)];
        p.BY_W = 5, p.BY_Y = 7;
        p.B_COUNT = 15;
        p.COUNT_NOW = qint16(i % 2 ? 12 : 0);
        p.KH_KUBUN = expenseTypes()[i % expenseTypes().size()];
        p.B_MONY = i % 3 == 0 ? PRICE9 : i % 3 == 1 ? PRICE9B : PRICE7;
        p.TAX_K = taxModes[i % 4], p.TAX = 10;
        p.SHOP = i % 3 == 1 ? SHOP2 : SHOP, p.MAKER = MAKER, p.MAKER_NO = MODEL, p.KEEP = places[i % 4];
        p.KUBUN = k.KUBUN, p.KUBUN_IDX = k.KUBUN_IDX, p.NO_KY = k.NO_KY, p.KYOUKA = k.KYOUKA;
        p.NO_BU = k.NO_BU, p.BU_KEY = k.BU_KEY, p.BUNRUI = k.BUNRUI, p.NAME_D = k.NAME_D, p.NAME_NO = k.NAME_NO;
        p.FUNC_D = QString::fromUtf16(m.func), p.FUNC_NO = m.funcNo;
        // For i % 3 == 2, MSG80 goes to plans with i % 6 == 2 and no remark to plans with i % 6 ==
        // 5.
        p.MSG = i % 3 == 0 ? MSG100 : i % 3 == 1 ? MSG40 : i % 6 == 2 ? MSG80 : QString();
    }
}

void listEveryMasterName(PrintKind kind) {
    // Every master entry goes into the view in master order, so the view count equals KUBUN_COUNT.
    for (qint32 i = 0; i < KUBUN_COUNT; ++i) KUBUN_LIST_VIEW[size_t(i)] = {i, 0};
    KUBUN_VIEW_COUNT = KUBUN_COUNT;
    for (qint32 i = 0; i < KUBUN_COUNT; ++i) KUBUN_DATA[size_t(i)].PRT_MARK = 1;
    PRT_KIND = kind;
}

void addLongExpenseType() {
    using namespace long_text;
    // k is 4 here, so the new type takes the slot left free in buildLongTextRegister.
    const int k = expenseTypes().size();
    KEIHI_NAMES[size_t(k)] = KEIHI_LONG;
    // Items and plans 4, 9, 14 and onward take it; this must run after a build, since it reads the
    // counts.
    for (qint32 i = 4; i < ZEMLO_COUNT; i += 5) ZEMLO_DATA[size_t(i)].KEIHI = KEIHI_LONG;
    for (qint32 i = 4; i < P_ZEMLO_COUNT; i += 5) P_ZEMLO_DATA[size_t(i)].KH_KUBUN = KEIHI_LONG;
}

namespace long_text {

// Repeats the long name until it reaches `length`, then cuts it; a length of 0 or less gives an
// empty string.
QString longSchoolName(int length) {
    QString name;
    while (name.size() < length) name += QStringLiteral("学校法人北日本市立ミレナ学園国際教育大学附属第三中学校・高等学校併設型中高一貫教育校北校舎分室");
    name.truncate(length);
    return name;
}

// The pattern is picked by the enum's value. Worked example: atLimit(Full, 50, "品名0") gives the 3
// head characters followed by 47 pattern characters. A head longer than `length` is cut.
QString atLimit(Script script, int length, const QString& head) {
    static const QString patterns[] = {
        QStringLiteral("理科実験用直流電流計デジタル表示式北校舎三階第二準備室保管予備部品附属品一式点検記録簿付"),
        QStringLiteral("ﾘｶｼﾞｯｹﾝﾖｳﾁｮｸﾘｭｳﾃﾞﾝﾘｭｳｹｲﾃﾞｼﾞﾀﾙﾋｮｳｼﾞｼｷﾎｸﾌﾞｺｳｼｬｻﾝｶｲﾀﾞｲﾆｼﾞｭﾝﾋﾞｼﾂ"),
        QStringLiteral("DIGITAL-MICROSCOPE-40X-1000X-WITH-LED-LIGHT-AND-USB-CAMERA-UNIT/"),
        QStringLiteral("理科ﾃﾞｼﾞﾀﾙ顕微鏡MX-2000型（ﾊﾞｯﾃﾘｰ付）北校舎3F準備室ｹｰｽ入り"),
    };
    const QString& pattern = patterns[size_t(script)];
    QString text = head;
    while (text.size() < length) text += pattern;
    text.truncate(length);
    return text;
}

}  // namespace long_text

void buildLimitTextRegister(int items, int plans, int nameLength, int remarkLength) {
    using namespace long_text;
    buildLongTextRegister(items, plans);
    // A name length above NAME_LIMIT selects 3 × 45 = 135 characters; otherwise the name is 45
    // characters.
    SCHOOL_NAME = longSchoolName(nameLength > NAME_LIMIT ? 3 * SCHOOL_LENGTH : SCHOOL_LENGTH);
    // The master: subjects by their number, so that entries of one subject
    // keep one name.
    struct Names {
        QString kyouka, bunrui, name;
    };
    // `old` and `now` are parallel by master index; `rename` relies on that.
    std::vector<Names> old, now;
    for (qint32 m = 0; m < KUBUN_COUNT; ++m) {
        KUBUN_REC& k = KUBUN_DATA[size_t(m)];
        old.push_back({k.KYOUKA, k.BUNRUI, k.NAME_D});
        // Keyed by NO_KY, so entries 1 and 2, both subject 3, get the same subject text in the
        // Mixed script.
        k.KYOUKA = atLimit(scriptOf(k.NO_KY), nameLength, QStringLiteral("教科%1").arg(k.NO_KY));
        k.BUNRUI = atLimit(scriptOf(m + 1), nameLength, QStringLiteral("分類%1").arg(m));
        k.NAME_D = atLimit(scriptOf(m), nameLength, QStringLiteral("品名%1").arg(m));
        now.push_back({k.KYOUKA, k.BUNRUI, k.NAME_D});
    }
    // Matches on the whole old triple, since entries of one subject differ only in classification
    // and name. A record with no match keeps its texts.
    auto rename = [&](QString& kyouka, QString& bunrui, QString& name) {
        for (size_t m = 0; m < old.size(); ++m)
            if (old[m].kyouka == kyouka && old[m].bunrui == bunrui && old[m].name == name) {
                kyouka = now[m].kyouka, bunrui = now[m].bunrui, name = now[m].name;
                return;
            }
    };
    // The name lists, and every record's texts through them.
    auto relist = [nameLength](auto& list, qint32 count, const QString& head) {
        // All entries of a list share one head and differ by script. The build gives three
        // suppliers, two makers and four places, so every new text is distinct.
        std::vector<std::pair<QString, QString>> map;
        for (qint32 k = 0; k < count; ++k) {
            map.emplace_back(list[size_t(k)], atLimit(scriptOf(k), nameLength, head));
            list[size_t(k)] = map.back().second;
        }
        return map;
    };
    const auto shops = relist(SHOP_LIST, SHOP_COUNT, QStringLiteral("購入"));
    const auto makers = relist(MAKER_LIST, MAKER_COUNT, QStringLiteral("ﾒｰｶｰ"));
    const auto places = relist(KEEP_LIST, KEEP_COUNT, QStringLiteral("保管"));
    // Replaces the text with the first old value it equals; a text not in the list is left as it
    // is.
    auto through = [](const std::vector<std::pair<QString, QString>>& map, QString& text) {
        for (const auto& [from, to] : map)
            if (text == from) {
                text = to;
                return;
            }
    };
    // Every third record gets a remark of remarkLength, the next gets one of nameLength, and the
    // third gets none.
    auto remark = [nameLength, remarkLength](int i) {
        return i % 3 == 0   ? atLimit(scriptOf(i), remarkLength, QStringLiteral("備考"))
               : i % 3 == 1 ? atLimit(scriptOf(i + 1), nameLength, QStringLiteral("摘要"))
                            : QString();
    };
    // What items and plans share: names, suppliers, makers, places, models, remarks.
    auto common = [&](auto& r, qint32 i) {
        rename(r.KYOUKA, r.BUNRUI, r.NAME_D);
        through(shops, r.SHOP);
        through(makers, r.MAKER);
        through(places, r.KEEP);
        // Models and remarks are overwritten outright, not mapped from their old values.
        r.MAKER_NO = atLimit(scriptOf(i + 2), nameLength, QStringLiteral("型番"));
        r.MSG = remark(i);
    };
    for (qint32 i = 0; i < ZEMLO_COUNT; ++i) {
        ZEMLO_REC& z = ZEMLO_DATA[size_t(i)];
        common(z, i);
        if (i % 6 == 5) z.MOVE_N2 = atLimit(scriptOf(i), nameLength, QStringLiteral("移設先"));
        if (i % 6 == 2 || i % 6 == 5) {  // came from another school
            // The OR keeps a disposal's 2: i = 5 ends with MOVE_F 3, and i = 11 stays at 1.
            z.MOVE_F = qint16(z.MOVE_F | 1);
            z.MOVE_N = atLimit(scriptOf(i + 1), nameLength, QStringLiteral("移設元"));
        }
    }
    for (qint32 i = 0; i < P_ZEMLO_COUNT; ++i) common(P_ZEMLO_DATA[size_t(i)], i);
    // Rebuilt because the subject texts changed.
    KYOUKA_INDEX_MAKE();
}

void readRegisterBackFromFiles() {
    // Both saves must return 1; on failure this throws before anything is cleared.
    if (ZEMLO_SAVE() != 1 || P_ZEMLO_SAVE() != 1) throw std::runtime_error("the register was not written");
    // Nothing of the tables in memory outlives the reading.
    for (qint32 i = 0; i < ZEMLO_COUNT; ++i) ZEMLO_DATA[size_t(i)] = ZEMLO_REC{};
    for (qint32 i = 0; i < P_ZEMLO_COUNT; ++i) P_ZEMLO_DATA[size_t(i)] = P_ZEMLO_REC{};
    if (ZEMLO_READ() != 1 || P_ZEMLO_READ() != 1) throw std::runtime_error("the register was not read back");
    // Relinks the items read from the files, as the build does.
    if (ZEMLO_COUNT > 0) KUBUN_LINK(2);
    KYOUKA_INDEX_MAKE();
}

void buildOverlongTextRegister() {
    using namespace long_text;
    // Names become 150 characters and remarks 300.
    buildLimitTextRegister(30, 12, 3 * NAME_LIMIT, 3 * REMARK_LIMIT);
    readRegisterBackFromFiles();
    // The files kept the texts whole.
    if (ZEMLO_DATA[0].MSG.size() != 3 * REMARK_LIMIT || P_ZEMLO_DATA[0].NAME_D.size() != 3 * NAME_LIMIT)
        throw std::runtime_error("the register's long texts did not come back whole");
}

QStringList limitTexts() {
    QStringList texts;
    auto add = [&texts](const QString& t) {
        // Any text of at least NAME_LIMIT characters counts, remarks included; a text already
        // taken from the master, items or plans, in that order, is skipped.
        if (t.size() >= long_text::NAME_LIMIT && !texts.contains(t)) texts << t;
    };
    for (qint32 m = 0; m < KUBUN_COUNT; ++m)
        for (const QString* t : {&KUBUN_DATA[size_t(m)].KYOUKA, &KUBUN_DATA[size_t(m)].BUNRUI, &KUBUN_DATA[size_t(m)].NAME_D})
            add(*t);
    for (qint32 i = 0; i < ZEMLO_COUNT; ++i) {
        const ZEMLO_REC& z = ZEMLO_DATA[size_t(i)];
        for (const QString* t : {&z.SHOP, &z.MAKER, &z.MAKER_NO, &z.KEEP, &z.MSG, &z.MOVE_N, &z.MOVE_N2}) add(*t);
    }
    for (qint32 i = 0; i < P_ZEMLO_COUNT; ++i) {
        const P_ZEMLO_REC& p = P_ZEMLO_DATA[size_t(i)];
        for (const QString* t : {&p.SHOP, &p.MAKER, &p.MAKER_NO, &p.KEEP, &p.MSG}) add(*t);
    }
    return texts;
}
