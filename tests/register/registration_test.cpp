// The registration rules without the window: checks, messages, storing,
// number groups, master and name-list upkeep, and the change window's save.
#include <QFile>

#include "platform/clock.h"
#include "register/entry_test_support.h"
#include "register/registration.h"
#include "store/name_lists.h"

namespace {

// Fixture for the registration rules: each test starts from the base fixture's state plus the
// standard category master, and keeps one ZEMLO_IN_VARS that registration and the close-time save
// both read and update.
class Registration : public EntryFixture {
protected:
    // The base SetUp runs first so that standardMaster() fills a prepared store; the dirty flag is
    // then raised as if the clerk had typed something.
    void SetUp() override {
        EntryFixture::SetUp();
        standardMaster();
        vars.IN_DIRTY = 1;
    }
    // A complete entry: 令和6, number 1, branch 1, one beaker at 1000 yen.
    static ZEMLO_IN_FORM beaker() {
        ZEMLO_IN_FORM f;
        // With DP_W 2 the stored record is expected to carry BY_W 5; formOf below reverses this
        // with BY_W - 3.
        f.DP_W = 2;
        f.BY_Y = QStringLiteral("6");
        f.B_NO = QStringLiteral("1");
        f.B_NOS = QStringLiteral("1");
        f.DP_WB = 2;
        // The purchase year is typed within the row DP_WB picks: "6" with row 2 is expected to be
        // stored as 2024, and formOf turns 2024 back into 6 by subtracting 2018.
        f.BIN_Y = QStringLiteral("6");
        f.BIN_M = QStringLiteral("5");
        f.BIN_D = QStringLiteral("20");
        f.KH_KUBUN = QStringLiteral("公費");
        f.KUBUN = QStringLiteral("教材");
        f.KYOUKA = QStringLiteral("理科");
        f.NO_KY = QStringLiteral("1");
        f.BUNRUI = QStringLiteral("実験器具");
        f.NO_BU = QStringLiteral("001");
        f.NAME_D = QStringLiteral("ビーカー");
        // The function is chosen by index: 3 is expected to be stored as FUNC_NO 3 with the text
        // 実験.
        f.FUNC_D = 3;
        f.B_COUNT = QStringLiteral("1");
        f.B_MONY = QStringLiteral("1000");
        f.TAX_K = 1;
        f.TAX = QStringLiteral("10");
        f.KEEP = QStringLiteral("理科室");
        f.SHOP = QStringLiteral("山田商店");
        f.MAKER = QStringLiteral("ナリカ");
        f.MAKER_NO = QStringLiteral("B-100");
        // The selected category index is copied into the record's KUBUN_IDX, which later tests
        // compare with 2.
        f.SEL_KUBUN_IDX = 2;
        return f;
    }
    // Raises IN_DIRTY before every call so that each registration starts from unsaved input, and
    // returns whether any record was stored.
    bool reg(const ZEMLO_IN_FORM& f) {
        vars.IN_DIRTY = 1;
        return ZEMLO_IN_REGISTER(f, vars);
    }
    // Shared with ZEMLO_IN_CLOSE_SAVE: IN_KUBUN_SAVE and IN_ETC_SAVE are set here by registration
    // and decide which files the close writes.
    ZEMLO_IN_VARS vars;
};

// Branch 4 with a count of 3 must give three records with branches 4, 5 and 6, each sharing every
// other field of the form.
TEST_F(Registration, StoresOneRecordPerUnitWithConsecutiveBranches) {
    ZEMLO_IN_FORM f = beaker();
    f.B_NOS = QStringLiteral("4");
    f.B_COUNT = QStringLiteral("3");
    ASSERT_TRUE(reg(f));
    ASSERT_EQ(ZEMLO_COUNT, 3);
    for (int k = 0; k < 3; ++k) {
        const ZEMLO_REC& r = ZEMLO_DATA[k];
        EXPECT_EQ(r.BY_W, 5);
        EXPECT_EQ(r.BY_Y, 6);
        EXPECT_EQ(r.B_NO, 1);
        // Branches rise by one per unit: k = 0, 1, 2 gives 4, 5, 6.
        EXPECT_EQ(r.B_NOS, 4 + k);
        EXPECT_EQ(r.BIN_Y, 2024);
        EXPECT_EQ(r.BIN_M, 5);
        EXPECT_EQ(r.BIN_D, 20);
        EXPECT_EQ(r.FUNC_D, QStringLiteral("実験"));
        EXPECT_EQ(r.FUNC_NO, 3);
        EXPECT_EQ(r.TAX_K, 1);
        EXPECT_EQ(r.B_MONY, 1000);
        EXPECT_EQ(r.KUBUN_IDX, 2);
        EXPECT_EQ(r.BU_KEY, 1);
        EXPECT_EQ(r.CHG_Y, 2024);
        EXPECT_EQ(r.CHG_M, 6);
        EXPECT_EQ(r.CHG_D, 15);
        EXPECT_EQ(r.BOUT_Y, 0);
    }
    // All three records of year 5/6, number 1 form one group spanning records 0 through 2.
    ASSERT_EQ(NO_GROUP_COUNT, 1);
    EXPECT_EQ(NO_GROUP[0].REC_FIRST, 0);
    EXPECT_EQ(NO_GROUP[0].REC_LAST, 2);
    EXPECT_EQ(ZEMLO_CHANGED, 1);
    EXPECT_EQ(vars.IN_KUBUN_SAVE, 0);  // the master knows the beaker
    EXPECT_EQ(vars.IN_DIRTY, 0);
    EXPECT_EQ(msg.boxCount(), 0);
    // A later registration of the same number extends its group.
    f.B_NOS = QStringLiteral("7");
    f.B_COUNT = QStringLiteral("1");
    // Branch 7, count 1 appends record 3, so the existing group is stretched to REC_LAST 3 rather
    // than a second group being made.
    ASSERT_TRUE(reg(f));
    EXPECT_EQ(NO_GROUP_COUNT, 1);
    EXPECT_EQ(NO_GROUP[0].REC_LAST, 3);
    // The next branch is one past the highest branch 7, so 8; the next number in year 6 follows
    // number 1, and year 7, which has no records, starts at 1.
    EXPECT_EQ(ZEMLO_NEXT_NOS(5, 6, 1), 8);
    EXPECT_EQ(ZEMLO_NEXT_NO(5, 6), 2);
    EXPECT_EQ(ZEMLO_NEXT_NO(5, 7), 1);
}

TEST_F(Registration, DuplicateBranchesAreRefusedAgainstEveryRecord) {
    // Three records, number 1, branches 1 to 3, are added directly and bypass registration.
    for (int b = 1; b <= 3; ++b) addItem(5, 6, 1, b);
    // A stale group table (as after a category sort) must not hide them.
    NO_GROUP_COUNT = 0;
    // With no groups and every record marked sorted, the duplicate check cannot rely on the group
    // table and has to scan the records themselves.
    ZEMLO_SORTED = ZEMLO_COUNT;
    ZEMLO_IN_FORM f = beaker();
    f.B_COUNT = QStringLiteral("2");
    // Count 2 from branch 3 asks for branches 3 and 4; branch 3 already exists, so nothing is
    // stored, including branch 4.
    f.B_NOS = QStringLiteral("3");
    msg.expect(QStringLiteral("備品番号が重複してますので登録されません"));
    EXPECT_FALSE(reg(f));
    EXPECT_EQ(ZEMLO_COUNT, 3);
    f.B_NOS = QStringLiteral("4");
    // Starting at 4 gives branches 4 and 5, neither taken, so the count rises from 3 to 5.
    EXPECT_TRUE(reg(f));
    EXPECT_EQ(ZEMLO_COUNT, 5);
    EXPECT_TRUE(msg.done());
}

TEST_F(Registration, EveryRequiredFieldIsTested) {
    // Each field emptied alone; every one is refused with the same message.
    QString ZEMLO_IN_FORM::*required[] = {&ZEMLO_IN_FORM::BY_Y,   &ZEMLO_IN_FORM::B_NO,    &ZEMLO_IN_FORM::B_NOS,
                                          &ZEMLO_IN_FORM::KH_KUBUN, &ZEMLO_IN_FORM::KUBUN, &ZEMLO_IN_FORM::KYOUKA,
                                          &ZEMLO_IN_FORM::NO_KY,  &ZEMLO_IN_FORM::BUNRUI,  &ZEMLO_IN_FORM::NO_BU,
                                          &ZEMLO_IN_FORM::NAME_D, &ZEMLO_IN_FORM::B_COUNT, &ZEMLO_IN_FORM::TAX};
    // Each pass empties a single field through its member pointer; two spaces must count as empty,
    // and the same refusal must follow for each of the twelve fields.
    for (auto field : required) {
        ZEMLO_IN_FORM f = beaker();
        f.*field = QStringLiteral("  ");
        msg.expect(QStringLiteral("未入力データが有ります,登録できません"));
        EXPECT_FALSE(reg(f));
    }
    EXPECT_EQ(ZEMLO_COUNT, 0);
    EXPECT_TRUE(msg.done());
    // Without tax the rate is not required.
    ZEMLO_IN_FORM f = beaker();
    // With tax kind 3 the empty rate is accepted, since the rate is required only with the other
    // kinds.
    f.TAX_K = 3;
    f.TAX.clear();
    EXPECT_TRUE(reg(f));
}

TEST_F(Registration, OptionalFieldsAskOnceAndRequiredOnesStillCount) {
    ZEMLO_IN_FORM f = beaker();
    // Five optional fields are cleared together: the three purchase-date boxes, the shop and the
    // maker.
    f.BIN_Y.clear();
    f.BIN_M.clear();
    f.BIN_D.clear();
    f.SHOP.clear();
    f.MAKER.clear();
    msg.expect(QStringLiteral("未入力データが有ります　このまま保存しますか"), ui::vbNo);
    // Answering No to the question stores nothing and shows one box.
    EXPECT_FALSE(reg(f));
    EXPECT_EQ(msg.boxCount(), 1);
    msg.expect(QStringLiteral("このまま保存しますか"), ui::vbYes);
    ASSERT_TRUE(reg(f));
    EXPECT_EQ(ZEMLO_DATA[0].BIN_Y, 0);
    EXPECT_EQ(ZEMLO_DATA[0].BIN_M, 0);
    EXPECT_EQ(msg.boxCount(), 2);  // one question for five empty optional fields

    // An empty date comes first, yet an empty category still refuses.
    f.B_NO = QStringLiteral("2");
    // The category is required: the optional-field question comes first and is answered Yes, yet
    // the refusal still follows and the store keeps its one record.
    f.KUBUN.clear();
    msg.expect(QStringLiteral("このまま保存しますか"), ui::vbYes);
    msg.expect(QStringLiteral("未入力データが有ります,登録できません"));
    EXPECT_FALSE(reg(f));
    EXPECT_EQ(ZEMLO_COUNT, 1);

    // Option 1: no question at all.
    SET_FLAGS = 1;
    f.KUBUN = QStringLiteral("教材");
    // With SET_FLAGS 1 the entry is stored without any box, so the count stays at the four boxes
    // shown before.
    EXPECT_TRUE(reg(f));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(msg.boxCount(), 4);
}

TEST_F(Registration, PurchaseDatesMustBeWholeAndReal) {
    struct Case {
        const char *y, *m, *d;
    } bad[] = {{"6", "5", ""}, {"6", "13", "1"}, {"3", "2", "30"}, {"", "4", "1"}, {"-1", "4", "1"}};
    for (const Case& c : bad) {
        ZEMLO_IN_FORM f = beaker();
        f.BIN_Y = QString::fromUtf8(c.y);
        f.BIN_M = QString::fromUtf8(c.m);
        f.BIN_D = QString::fromUtf8(c.d);
        // Answering Yes to the date message does not let the entry through; each case must still
        // be refused.
        msg.expect(QStringLiteral("購入年月日が正しくありません"), ui::vbYes);
        EXPECT_FALSE(reg(f)) << c.y << "/" << c.m << "/" << c.d;
    }
    EXPECT_EQ(ZEMLO_COUNT, 0);
    EXPECT_TRUE(msg.done());
}

TEST_F(Registration, PurchaseDateOutsideTheFiscalYearAsks) {
    ZEMLO_IN_FORM f = beaker();
    // Fiscal year 2 with purchase year 3, month 3, day 31 is 2021-03-31, still in that fiscal
    // year, so it is stored without a question.
    f.BY_Y = QStringLiteral("2");
    f.BIN_Y = QStringLiteral("3");
    f.BIN_M = QStringLiteral("3");
    f.BIN_D = QStringLiteral("31");
    EXPECT_TRUE(reg(f));  // 2021-03-31 lies in 令和2
    f.B_NO = QStringLiteral("2");
    // 2021-04-01 falls in the next fiscal year: the mismatch question appears, No refuses and Yes
    // stores.
    f.BIN_M = QStringLiteral("4");
    f.BIN_D = QStringLiteral("1");
    msg.expect(QStringLiteral("購入年度と購入年月日が違います、継続しますか？"), ui::vbNo);
    EXPECT_FALSE(reg(f));
    msg.expect(QStringLiteral("購入年度と購入年月日が違います"), ui::vbYes);
    EXPECT_TRUE(reg(f));
    EXPECT_EQ(ZEMLO_COUNT, 2);
    EXPECT_TRUE(msg.done());
}

TEST_F(Registration, CountsAndValuesBeyondTheirFieldsAreRefused) {
    struct Case {
        QString ZEMLO_IN_FORM::*field;
        const char* text;
        const char* message;
    } bad[] = {{&ZEMLO_IN_FORM::B_COUNT, "0", "数量が正しくありません"},
               {&ZEMLO_IN_FORM::B_COUNT, "-2", "数量が正しくありません"},
               {&ZEMLO_IN_FORM::B_COUNT, "1.5", "数量が正しくありません"},
               {&ZEMLO_IN_FORM::B_COUNT, "2個", "数量が正しくありません"},
               {&ZEMLO_IN_FORM::BY_Y, "40000", "年度の値が範囲を超えています"},
               {&ZEMLO_IN_FORM::B_NO, "70000", "番号の値が範囲を超えています"},
               {&ZEMLO_IN_FORM::B_NOS, "32767", "枝番の値が範囲を超えています"},
               {&ZEMLO_IN_FORM::B_MONY, "3000000000", "単価の値が範囲を超えています"},
               {&ZEMLO_IN_FORM::NO_BU, "ABC", "区分･分類の番号が正しくありません"}};
    // Count 2 is set first so that each case changes only its own field; the B_COUNT cases
    // overwrite it.
    for (const Case& c : bad) {
        ZEMLO_IN_FORM f = beaker();
        f.B_COUNT = QStringLiteral("2");
        // Each figure lies outside its field's range or is not a whole number, and the expected
        // message names the box that fails.
        f.*(c.field) = QString::fromUtf8(c.text);
        msg.expect(QString::fromUtf8(c.message));
        EXPECT_FALSE(reg(f)) << c.text;
    }
    EXPECT_EQ(ZEMLO_COUNT, 0);
    EXPECT_TRUE(msg.done());
    // Full-width digits read as digits.
    ZEMLO_IN_FORM f = beaker();
    // The full-width ３ is read as 3, so three records are stored.
    f.B_COUNT = QStringLiteral("３");
    ASSERT_TRUE(reg(f));
    EXPECT_EQ(ZEMLO_COUNT, 3);
}

// What a clerk types into each figure box of the entry, and what is stored
// or which message refuses it: grouping commas and full-width digits read as
// the whole figure; fractions, letters, stray commas, negatives and figures beyond the
// box's field or rule are refused with the box's name, and nothing is stored.
TEST_F(Registration, FigureBoxesStoreTheWholeFigureOrRefuseWithTheBoxName) {
    struct Case {
        QString ZEMLO_IN_FORM::*field;
        const char16_t* typed;
        qint64 stored;        // the record's field when registered
        const char* refused;  // else the message
    } cases[] = {
        {&ZEMLO_IN_FORM::B_MONY, u"24,000", 24000, nullptr},
        {&ZEMLO_IN_FORM::B_MONY, u"1,234,567", 1234567, nullptr},
        {&ZEMLO_IN_FORM::B_MONY, u"２４，０００", 24000, nullptr},
        {&ZEMLO_IN_FORM::B_MONY, u"24000", 24000, nullptr},
        {&ZEMLO_IN_FORM::B_MONY, u" 980 ", 980, nullptr},
        {&ZEMLO_IN_FORM::B_MONY, u"1200.5", 0, "単価が正しくありません"},  // never rounded
        {&ZEMLO_IN_FORM::B_MONY, u"38.500", 0, "単価が正しくありません"},
        {&ZEMLO_IN_FORM::B_MONY, u"24,00", 0, "単価が正しくありません"},
        {&ZEMLO_IN_FORM::B_MONY, u"24.000.5", 0, "単価が正しくありません"},
        {&ZEMLO_IN_FORM::B_MONY, u"2万4千", 0, "単価が正しくありません"},
        {&ZEMLO_IN_FORM::B_MONY, u"24000円", 0, "単価が正しくありません"},
        {&ZEMLO_IN_FORM::B_MONY, u"abc", 0, "単価が正しくありません"},
        {&ZEMLO_IN_FORM::B_MONY, u"2,147,483,648", 0, "単価の値が範囲を超えています"},
        {&ZEMLO_IN_FORM::B_COUNT, u"1,000", 1000, nullptr},
        {&ZEMLO_IN_FORM::B_COUNT, u"１２", 12, nullptr},
        {&ZEMLO_IN_FORM::B_COUNT, u"abc", 0, "数量が正しくありません"},
        {&ZEMLO_IN_FORM::B_COUNT, u"-3", 0, "数量が正しくありません"},
        {&ZEMLO_IN_FORM::B_COUNT, u"－３", 0, "数量が正しくありません"},
        {&ZEMLO_IN_FORM::B_COUNT, u"40,000", 0, "数量の値が範囲を超えています"},
        {&ZEMLO_IN_FORM::TAX, u"１０", 10, nullptr},
        {&ZEMLO_IN_FORM::TAX, u"8", 8, nullptr},
        {&ZEMLO_IN_FORM::TAX, u"100", 100, nullptr},
        {&ZEMLO_IN_FORM::TAX, u"101", 0, "消費税率の値が範囲を超えています"},
        {&ZEMLO_IN_FORM::TAX, u"99999999999", 0, "消費税率の値が範囲を超えています"},
        {&ZEMLO_IN_FORM::TAX, u"-8", 0, "消費税率の値が範囲を超えています"},
        {&ZEMLO_IN_FORM::TAX, u"10%", 0, "消費税率が正しくありません"},
        {&ZEMLO_IN_FORM::TAX, u"10.4", 0, "消費税率が正しくありません"},
        {&ZEMLO_IN_FORM::BIN_M, u"5.5", 0, "購入年月日が正しくありません"},
        {&ZEMLO_IN_FORM::BY_Y, u"６", 6, nullptr},
        {&ZEMLO_IN_FORM::BY_Y, u"6年", 0, "年度が正しくありません"},
        {&ZEMLO_IN_FORM::B_NO, u"1,2", 0, "番号が正しくありません"},
        {&ZEMLO_IN_FORM::B_NOS, u"x", 0, "枝番が正しくありません"},
        {&ZEMLO_IN_FORM::BIN_D, u"2O", 0, "購入年月日が正しくありません"},  // a letter O
        // The subject number: what the category master takes, two digits at
        // most, refused in the master window's words.
        {&ZEMLO_IN_FORM::NO_KY, u"１", 1, nullptr},
        {&ZEMLO_IN_FORM::NO_KY, u" 99", 99, nullptr},
        {&ZEMLO_IN_FORM::NO_KY, u"1.5", 0, "分類･教科番号が不正です"},
        {&ZEMLO_IN_FORM::NO_KY, u"abc", 0, "分類･教科番号が不正です"},
        {&ZEMLO_IN_FORM::NO_KY, u"100", 0, "分類･教科番号が不正です"},
        {&ZEMLO_IN_FORM::NO_KY, u"-1", 0, "分類･教科番号が不正です"},
    };
    // The store is emptied before every case, so "stored" always looks at record 0 and a refusal
    // must leave the count at 0; SCOPED_TRACE attaches the typed text to any failure.
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        ZEMLO_COUNT = 0;
        ZEMLO_IN_FORM f = beaker();
        f.*(c.field) = typed;
        // Refusals are answered Yes, so this checks that answering does not turn a refusal into a
        // registration.
        if (c.refused) msg.expect(QString::fromUtf8(c.refused), ui::vbYes);
        const bool stored = reg(f);
        if (c.refused) {
            EXPECT_FALSE(stored);
            EXPECT_EQ(ZEMLO_COUNT, 0);
            EXPECT_TRUE(msg.done());
            continue;
        }
        ASSERT_TRUE(stored);
        const ZEMLO_REC& r = ZEMLO_DATA[0];
        // Only the record field that matches the box is checked; for the count the stored figure
        // is the number of records, so "1,000" must give 1000 records.
        if (c.field == &ZEMLO_IN_FORM::B_MONY) {
            EXPECT_EQ(r.B_MONY, c.stored);
        }
        if (c.field == &ZEMLO_IN_FORM::B_COUNT) {
            EXPECT_EQ(ZEMLO_COUNT, c.stored);
        }
        if (c.field == &ZEMLO_IN_FORM::TAX) {
            EXPECT_EQ(r.TAX, c.stored);
        }
        if (c.field == &ZEMLO_IN_FORM::BY_Y) {
            EXPECT_EQ(r.BY_Y, c.stored);
        }
        if (c.field == &ZEMLO_IN_FORM::NO_KY) {
            EXPECT_EQ(r.NO_KY, c.stored);
        }
    }
}

TEST_F(Registration, ItemLimitAllowsThirtyThousandAndOne) {
    // 29999 existing records, all marked sorted, plus a count of 2 reach 30001, which is accepted;
    // one more item is refused and the count stays unchanged.
    ZEMLO_COUNT = 29999;
    ZEMLO_SORTED = ZEMLO_COUNT;
    ZEMLO_IN_FORM f = beaker();
    f.B_COUNT = QStringLiteral("2");
    ASSERT_TRUE(reg(f));
    EXPECT_EQ(ZEMLO_COUNT, 30001);
    f.B_NO = QStringLiteral("2");
    f.B_COUNT = QStringLiteral("1");
    msg.expect(QStringLiteral("登録件数を超えてますので登録されません"));
    EXPECT_FALSE(reg(f));
    EXPECT_EQ(ZEMLO_COUNT, 30001);
}

TEST_F(Registration, NewItemNameGoesIntoTheMasterAndIsSortedAtClose) {
    // The master file is removed first, so its presence after the close proves that the close
    // wrote it.
    QFile::remove(dataPath(QStringLiteral("KUBUN.ZMD")));
    ZEMLO_IN_FORM f = beaker();
    f.NAME_D = QStringLiteral("試験管");
    f.FUNC_D = 0;
    f.B_COUNT = QStringLiteral("2");
    // The new name's master entry is expected at the old count, that is, appended at the end.
    const qint32 before = KUBUN_COUNT;
    ASSERT_TRUE(reg(f));
    ASSERT_EQ(KUBUN_COUNT, before + 1);
    const KUBUN_REC& k = KUBUN_DATA[before];
    EXPECT_EQ(k.NAME_D, QStringLiteral("試験管"));
    EXPECT_EQ(k.NAME_NO, 3);  // after ビーカー 1 and フラスコ 2
    EXPECT_EQ(k.IN_CNT, 2);
    EXPECT_EQ(k.KUBUN_IDX, 2);
    EXPECT_EQ(k.BU_KEY, 1);
    // A new name marks the master for saving at close.
    EXPECT_EQ(vars.IN_KUBUN_SAVE, 1);
    // The subject index lists the appended entry.
    bool listed = false;
    // The loop keeps the result of the last 理科 entry, which must list exactly one added master
    // index, the appended one.
    for (qint32 i = 0; i < KYOUKA_COUNT; ++i)
        if (KYOUKA_INDEX[i].KYOUKA == QStringLiteral("理科"))
            listed = KYOUKA_INDEX[i].ADD_COUNT == 1 && KYOUKA_INDEX[i].ADD_IDX[0] == before;
    EXPECT_TRUE(listed);

    // The close writes the master and sorts it: the sorted watermark becomes count - 1 and bit 1
    // of KUBUN_FLAGS is set.
    ZEMLO_IN_CLOSE_SAVE(vars);
    EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("KUBUN.ZMD"))));
    EXPECT_EQ(KUBUN_SORTED, KUBUN_COUNT - 1);
    EXPECT_EQ(KUBUN_FLAGS & 1, 1);
    // Sorted in key order: the new name follows the other instruments.
    const qint32 at = masterIndexOf(QStringLiteral("試験管"));
    // After sorting, the new instrument follows フラスコ in key order.
    EXPECT_EQ(KUBUN_DATA[at - 1].NAME_D, QStringLiteral("フラスコ"));

    // A name the master has writes no master file.
    QFile::remove(dataPath(QStringLiteral("KUBUN.ZMD")));
    f.B_NO = QStringLiteral("2");
    ASSERT_TRUE(reg(f));
    // A name the master already holds raises no save flag, so the close writes no file.
    EXPECT_EQ(vars.IN_KUBUN_SAVE, 0);
    ZEMLO_IN_CLOSE_SAVE(vars);
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("KUBUN.ZMD"))));
}

TEST_F(Registration, NineteenNamesInOneSubjectSortTheMasterAtOnce) {
    ZEMLO_IN_FORM f = beaker();
    // Nineteen new names under one subject: the nineteenth must bring the sort message and an
    // immediate sort.
    for (int i = 1; i <= 19; ++i) {
        f.B_NO = QString::number(i);
        f.NAME_D = QStringLiteral("器具%1").arg(i);
        if (i == 19) msg.expect(QStringLiteral("一度備品区分データをソートします"));
        ASSERT_TRUE(reg(f)) << i;
    }
    EXPECT_TRUE(msg.done());
    // After that sort nothing is pending: no master save flag, the watermark at count - 1, and no
    // added entries left in any subject index.
    EXPECT_EQ(vars.IN_KUBUN_SAVE, 0);
    EXPECT_EQ(KUBUN_SORTED, KUBUN_COUNT - 1);
    for (qint32 i = 0; i < KYOUKA_COUNT; ++i) EXPECT_EQ(KYOUKA_INDEX[i].ADD_COUNT, 0);
    // The nineteenth record's name number must match its master entry after the sort.
    EXPECT_EQ(ZEMLO_DATA[18].NAME_NO, KUBUN_DATA[masterIndexOf(QStringLiteral("器具19"))].NAME_NO);
}

TEST_F(Registration, FullMasterRefusesANewNameButNotAKnownOne) {
    // The master is filled to KUBUN_SLOTS with copies of entry 0, leaving no room for a new name.
    for (qint32 i = KUBUN_COUNT; i < KUBUN_SLOTS; ++i) KUBUN_DATA[i] = KUBUN_DATA[0];
    KUBUN_COUNT = KUBUN_SLOTS;
    ZEMLO_IN_FORM f = beaker();
    f.NAME_D = QStringLiteral("試験管");
    msg.expect(QStringLiteral("備品区分の登録件数を超えてますので登録されません"));
    EXPECT_FALSE(reg(f));
    EXPECT_EQ(ZEMLO_COUNT, 0);
    EXPECT_EQ(KUBUN_COUNT, KUBUN_SLOTS);
    // The plain beaker is already in the master, so a full master does not stop it from being
    // stored.
    EXPECT_TRUE(reg(beaker()));
}

TEST_F(Registration, NameListsGrowUpToTwoHundredAndAreWrittenAtClose) {
    SHOP_LIST[0] = QStringLiteral("山田商店");
    SHOP_COUNT = 1;
    ZEMLO_IN_FORM f = beaker();
    // The padded shop name is stored trimmed, as the second list entry.
    f.SHOP = QStringLiteral(" 佐藤商会 ");
    ASSERT_TRUE(reg(f));
    EXPECT_EQ(SHOP_COUNT, 2);
    EXPECT_EQ(SHOP_LIST[1], QStringLiteral("佐藤商会"));
    // The maker and the storage place are added to their own lists during the same registration.
    EXPECT_EQ(MAKER_COUNT, 1);
    EXPECT_EQ(KEEP_LIST[0], QStringLiteral("理科室"));
    EXPECT_EQ(vars.IN_ETC_SAVE, 1);
    ZEMLO_IN_CLOSE_SAVE(vars);
    // ETC.ZMD is read back as Shift-JIS lines: the second line holds the new shop with empty maker
    // and storage fields.
    const QStringList lines = readSjisLines(dataPath(QStringLiteral("ETC.ZMD")));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("\"佐藤商会\",\"\",\"\""));

    // A full list takes no more, silently; the item keeps the name.
    for (int i = 0; i < NAME_LIST_MAX; ++i) SHOP_LIST[i] = QStringLiteral("店%1").arg(i);
    SHOP_COUNT = NAME_LIST_MAX;
    f.B_NO = QStringLiteral("2");
    f.SHOP = QStringLiteral("新しい店");
    ASSERT_TRUE(reg(f));
    EXPECT_EQ(SHOP_COUNT, NAME_LIST_MAX);
    EXPECT_TRUE(SHOP_LIST[NAME_LIST_MAX].isEmpty());
    EXPECT_EQ(ZEMLO_DATA[1].SHOP, QStringLiteral("新しい店"));
    EXPECT_EQ(msg.boxCount(), 0);
}

TEST_F(Registration, FiscalYearProposalFollowsTheFiscalYear) {
    struct Case {
        QDate day;
        int row, year;
    } cases[] = {{QDate(2020, 3, 31), 1, 31}, {QDate(2020, 4, 1), 2, 2}, {QDate(2021, 2, 10), 2, 2},
                 {QDate(2021, 4, 1), 2, 3},   {QDate(2018, 6, 1), 1, 30}};
    for (const Case& c : cases) {
        // Both start at -1 so that a call that sets nothing fails the comparison.
        int row = -1, year = -1;
        FISCAL_YEAR_DEFAULT(c.day, &row, &year);
        EXPECT_EQ(row, c.row) << c.day.toString().toStdString();
        EXPECT_EQ(year, c.year) << c.day.toString().toStdString();
    }
}

// ---------------------------------------------------------------- change window's save

class RegistrationChange : public Registration {
protected:
    // Rebuilds the change form from a stored record by reversing the entry's conversions: BY_W 5
    // becomes DP_W 2 and BIN_Y 2024 becomes "6" with row 2; the out-date boxes are left empty.
    static ZEMLO_CHG_FORM formOf(qint32 idx) {
        const ZEMLO_REC& r = ZEMLO_DATA[idx];
        ZEMLO_CHG_FORM f;
        f.DP_W = r.BY_W - 3;
        f.BY_Y = QString::number(r.BY_Y);
        f.B_NO = QString::number(r.B_NO);
        f.B_NOS = QString::number(r.B_NOS);
        f.KH_KUBUN = r.KEIHI;
        f.KUBUN = r.KUBUN;
        f.KYOUKA = r.KYOUKA;
        f.NO_KY = QString::number(r.NO_KY);
        f.BUNRUI = r.BUNRUI;
        f.NO_BU = r.NO_BU;
        f.NAME_D = r.NAME_D;
        f.FUNC_D = r.FUNC_NO;
        f.FUNC_TEXT = r.FUNC_D;
        f.SEL_KUBUN_IDX = r.KUBUN_IDX;
        f.B_MONY = QString::number(r.B_MONY);
        f.TAX_K = r.TAX_K;
        f.TAX = QString::number(r.TAX);
        f.DP_WI = 2;
        f.BIN_Y = QString::number(r.BIN_Y - 2018);
        f.BIN_M = QString::number(r.BIN_M);
        f.BIN_D = QString::number(r.BIN_D);
        f.DP_WO = 2;
        return f;
    }
};

TEST_F(RegistrationChange, OutDatesKeepTheOutCountInStep) {
    const qint32 a = addItem(5, 6, 1, 1);
    // link() runs after adding so that the record and the master refer to each other before the
    // out count is read.
    link();
    const qint32 m = masterIndexOf(QStringLiteral("ビーカー"));
    ASSERT_EQ(KUBUN_DATA[m].OUT_CNT, 0);
    ZEMLO_CHG_FORM f = formOf(a);
    f.BOUT_Y = QStringLiteral("6");
    f.BOUT_M = QStringLiteral("7");
    f.BOUT_D = QStringLiteral("1");
    // The form is checked first and then set; setting an out date moves the record's year to 2024,
    // raises the master's out count and stamps the change date.
    ASSERT_TRUE(ZEMLO_CHG_CHECK(f));
    EXPECT_TRUE(ZEMLO_CHG_SET(f, a, false));
    EXPECT_EQ(ZEMLO_DATA[a].BOUT_Y, 2024);
    EXPECT_EQ(KUBUN_DATA[m].OUT_CNT, 1);
    EXPECT_EQ(KUBUN_DATA[m].CHG_DATE, clk::now());
    // Saved again with the out date kept: unchanged.
    EXPECT_TRUE(ZEMLO_CHG_SET(f, a, true));
    EXPECT_EQ(KUBUN_DATA[m].OUT_CNT, 1);
    // The year box emptied: no out date, whatever month and day hold.
    f.BOUT_Y.clear();
    ASSERT_TRUE(ZEMLO_CHG_CHECK(f));
    ZEMLO_CHG_SET(f, a, true);
    // Clearing the year alone removes the whole out date: month and day read 0 and the out count
    // drops back to 0.
    EXPECT_EQ(ZEMLO_DATA[a].BOUT_Y, 0);
    EXPECT_EQ(ZEMLO_DATA[a].BOUT_M, 0);
    EXPECT_EQ(KUBUN_DATA[m].OUT_CNT, 0);
    // An impossible out date is refused.
    f.BOUT_Y = QStringLiteral("6");
    f.BOUT_M = QStringLiteral("2");
    // 30 February of year 6, 2024, does not exist and must be refused by the check.
    f.BOUT_D = QStringLiteral("30");
    msg.expect(QStringLiteral("廃棄移設年月日が正しくありません"));
    EXPECT_FALSE(ZEMLO_CHG_CHECK(f));
}

// The change window's figure boxes read and refuse as the entry's do.
TEST_F(RegistrationChange, FigureBoxesStoreTheWholeFigureOrRefuseWithTheBoxName) {
    const qint32 a = addItem(5, 6, 1, 1);
    link();
    struct Case {
        QString ZEMLO_CHG_FORM::*field;
        const char16_t* typed;
        const char* refused;
    } cases[] = {
        {&ZEMLO_CHG_FORM::B_MONY, u"24,000", nullptr},
        {&ZEMLO_CHG_FORM::B_MONY, u"２４，０００", nullptr},
        {&ZEMLO_CHG_FORM::B_MONY, u"24,00", "単価が正しくありません"},
        {&ZEMLO_CHG_FORM::B_MONY, u"９９９９９９９９９９９", "単価の値が範囲を超えています"},
        {&ZEMLO_CHG_FORM::TAX, u"１０", nullptr},
        {&ZEMLO_CHG_FORM::TAX, u"150", "消費税率の値が範囲を超えています"},
        {&ZEMLO_CHG_FORM::NO_KY, u"1x", "分類･教科番号が正しくありません"},
        {&ZEMLO_CHG_FORM::BOUT_Y, u"six", "廃棄移設年月日が正しくありません"},
        {&ZEMLO_CHG_FORM::BIN_M, u"5月", "購入年月日が正しくありません"},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        ZEMLO_CHG_FORM f = formOf(a);
        f.*(c.field) = typed;
        if (c.refused) msg.expect(QString::fromUtf8(c.refused));
        // The check passes only for cases with no expected message, and msg.done() confirms that
        // an accepted figure shows no box.
        EXPECT_EQ(ZEMLO_CHG_CHECK(f), c.refused == nullptr);
        EXPECT_TRUE(msg.done());
        if (c.refused) continue;
        // Accepted money cases must store 24000 and accepted tax cases 10.
        ZEMLO_CHG_SET(f, a, false);
        if (c.field == &ZEMLO_CHG_FORM::B_MONY) {
            EXPECT_EQ(ZEMLO_DATA[a].B_MONY, 24000);
        }
        if (c.field == &ZEMLO_CHG_FORM::TAX) {
            EXPECT_EQ(ZEMLO_DATA[a].TAX, 10);
        }
    }
}

TEST_F(RegistrationChange, ChangedKeyStampsBothEntriesAndNumberLowersTheWatermark) {
    addItem(5, 6, 1, 1);
    const qint32 b = addItem(5, 6, 2, 1);
    link();
    // Two records are marked sorted, so a change to a number must be seen to lower this watermark.
    ZEMLO_SORTED = 2;
    // A fixed clock lets the master's change dates be compared exactly with clk::now().
    clk::setFixed(QDateTime(QDate(2024, 7, 1), QTime(9, 30)));
    ZEMLO_CHG_FORM f = formOf(b);
    f.BUNRUI = QStringLiteral("観察器具");
    f.NO_BU = QStringLiteral("002");
    f.NAME_D = QStringLiteral("顕微鏡");
    // Moving record b to a new category and name stamps both master entries, the new 顕微鏡 and the
    // old ビーカー, and gives the record BU_KEY 2.
    EXPECT_TRUE(ZEMLO_CHG_SET(f, b, false));
    EXPECT_EQ(KUBUN_DATA[masterIndexOf(QStringLiteral("顕微鏡"))].CHG_DATE, clk::now());
    EXPECT_EQ(KUBUN_DATA[masterIndexOf(QStringLiteral("ビーカー"))].CHG_DATE, clk::now());
    EXPECT_EQ(ZEMLO_DATA[b].BU_KEY, 2);
    EXPECT_EQ(ZEMLO_SORTED, 2);  // number unchanged

    // Number 1 branch 1 belongs to the first record: asked, and No keeps it.
    f.B_NO = QStringLiteral("1");
    msg.expect(QStringLiteral("備品番号が重複しています"), ui::vbNo);
    // The duplicate question is asked before saving: No refuses the number change and Yes lets it
    // through.
    EXPECT_FALSE(ZEMLO_CHG_DUP_ASK(f, b));
    msg.expect(QStringLiteral("備品番号が重複しています"), ui::vbYes);
    EXPECT_TRUE(ZEMLO_CHG_DUP_ASK(f, b));
    // Giving record b number 1 lowers the sorted watermark to b, 1, so the records from b on count
    // as unsorted.
    ZEMLO_CHG_SET(f, b, false);
    EXPECT_EQ(ZEMLO_DATA[b].B_NO, 1);
    EXPECT_EQ(ZEMLO_SORTED, b);
    EXPECT_TRUE(msg.done());
}

}  // namespace
