/*
 * Tests the item-register list window A_ZEMLO_LIST against a small register built in the global
 * tables. The fixture builds a six-entry category master and fourteen items, then saves both. Each
 * test opens the single form instance and drives it with the gui helpers. It then checks the
 * global index (ZEMLO_INDEX, INDEX_COUNT), the count and total labels, which buttons are enabled,
 * the drawn cell texts and the bytes of the data files. Windows the list would open are replaced
 * by hooks in ZEMLO_LIST_WINDOWS, which tests reset to {} afterwards. Every expected message box
 * is announced with msg.expect before the click that raises it.
 */
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "printing/list_print_jobs.h"
#include "register/item_list.h"
#include "store/amounts.h"
#include "store/category_file.h"
#include "store/items_file.h"
#include "support/app_fixture.h"
#include "support/gui.h"
#include "support/records.h"

namespace {

// One fixture item: the number parts era-year-no-branch, the expense type, the place, the price
// and tax kind, and an optional disposal year.
struct Item {
    qint16 era, year, no, branch;
    const char16_t* keihi;
    int master;  // category-master entry the names come from
    const char16_t* keep;
    qint32 price;
    // As the expected totals show, kind 1 adds the 10 % tax on top (10,000 becomes 11,000), while
    // kinds 2 and 3 count the price as it stands.
    qint16 taxK;
    // A nonzero year gives the item a disposal date of 31 March of that year, and a disposed item
    // drops out of the held total (the 80,000 item of 4-30-5).
    qint16 outYear = 0;
};

// A small register: a category master of six item names and fourteen items.
class ItemListTest : public AppFixture {
protected:
    // Builds the register in memory and writes it out, so that every test starts from files that
    // match the tables.
    void SetUp() override {
        AppFixture::SetUp();
        platform::setupFonts();
        // 1280 × 800 pixels: the list gets 23 rows.
        platform::setScreenSizeForTests(19200, 9000);
        schoolNames();
        // Two known places; the items also use 職員室 and 理科準備室, which are not in this list.
        KEEP_LIST[0] = QStringLiteral("理科室");
        KEEP_LIST[1] = QStringLiteral("音楽室");
        KEEP_COUNT = 2;
        struct M {
            qint16 idx, noKy;
            const char16_t *kyouka, *noBu, *bunrui, *name;
        };
        // The first entry is category 1 (listed as 管理), the rest category 2 (教材). The two 理科 runs
        // share subject number 1 and differ after the blank (第１分野, 第２分野), which the cascade test
        // relies on.
        const M masters[] = {
            {1, 1, u"事務用品", u"K01", u"机", u"事務机"},
            {2, 1, u"理科 第１分野", u"K01", u"計測器", u"電流計"},
            {2, 1, u"理科 第１分野", u"K01", u"計測器", u"電圧計"},
            {2, 1, u"理科 第２分野", u"K02", u"模型", u"人体模型"},
            {2, 2, u"音楽", u"K01", u"楽器", u"木琴"},
            {2, 2, u"音楽", u"K01", u"楽器", u"ｵﾙｶﾞﾝ"},
        };
        for (const M& m : masters)
            addMasterEntry(m.idx, m.noKy, m.kyouka, m.noBu, m.bunrui, m.name).NAME_NO = KUBUN_COUNT;
        KUBUN_SORTED = KUBUN_COUNT - 1;
        KUBUN_FLAGS = 1;
        // Runs after all six master entries are in, so the index it builds covers every one of
        // them.
        KYOUKA_INDEX_MAKE();
        // Records 0 to 13 in this order; `master` indexes KUBUN_DATA from 0, so 1 is 電流計 and 4 is
        // 木琴.
        const Item items[] = {
            {4, 30, 1, 1, u"公費", 1, u"理科室", 10000, 1},
            {4, 30, 1, 2, u"公費", 1, u"理科室", 10000, 1},
            {4, 30, 2, 1, u"振興", 2, u"理科室", 9500, 2},
            {4, 30, 3, 1, u"寄贈", 3, u"", 0, 1},
            {4, 30, 4, 1, u"公費", 4, u"音楽室", 120000, 3},
            {4, 30, 5, 1, u"公費", 5, u"音楽室", 80000, 1, 2020},
            {5, 1, 1, 1, u"振興", 0, u"職員室", 30000, 2},
            {5, 1, 2, 1, u"公費", 1, u"理科室", 5000, 1},
            {5, 1, 3, 1, u"公費", 2, u"理科準備室", 7000, 1},
            {5, 2, 1, 1, u"寄贈", 3, u"", 20000000, 1},
            {5, 2, 2, 1, u"公費", 4, u"音楽室", 3000, 2},
            {5, 2, 3, 1, u"振興", 5, u"音楽室", 4000, 3},
            {5, 3, 1, 1, u"公費", 1, u"理科室", 6000, 1},
            {5, 3, 2, 1, u"公費", 2, u"理科室", 6500, 1},
        };
        for (const Item& it : items) addItem(it);
        ZEMLO_SORTED = ZEMLO_COUNT;
        ZEMLO_SORT_FLAG = 1;
        // All four tables count as loaded, so opening the window reads nothing from disk.
        LOADED = {true, true, true, true};
        // Stops the fixture if either save does not return 1; later tests compare file bytes
        // against these writes.
        ASSERT_EQ(KUBUN_SAVE(), 1);
        ASSERT_EQ(ZEMLO_SAVE(), 1);
    }

    static void addItem(const Item& it) {
        // Appends at ZEMLO_COUNT and raises the count, so the table stays packed in insertion
        // order.
        ZEMLO_REC& z = ZEMLO_DATA[ZEMLO_COUNT++];
        const KUBUN_REC& m = KUBUN_DATA[it.master];
        z.BY_W = it.era;
        z.BY_Y = it.year;
        z.B_NO = it.no;
        z.B_NOS = it.branch;
        z.KEIHI = QString::fromUtf16(it.keihi);
        // Era 4 counts from 1988 and every other era from 2018: 4-30 gives 2018 (drawn "H 30/
        // 5/20"), 5-1 gives 2019.
        z.BIN_Y = qint16((it.era == 4 ? 1988 : 2018) + it.year);
        z.BIN_M = 5;
        z.BIN_D = 20;
        z.B_MONY = it.price;
        z.TAX_K = it.taxK;
        z.TAX = 10;
        z.KEEP = QString::fromUtf16(it.keep);
        // The item's names come from master entry m through placeUnder.
        placeUnder(z, m);
        if (it.outYear) {
            z.BOUT_Y = it.outYear;
            z.BOUT_M = 3;
            z.BOUT_D = 31;
        }
        // A fixed change date, drawn as "R  6/ 4/ 1" in the first row.
        z.CHG_Y = 2024;
        z.CHG_M = 4;
        z.CHG_D = 1;
    }

    A_ZEMLO_LIST* open() {
        A_ZEMLO_LIST* w = platform::FormInstance<A_ZEMLO_LIST>::get();
        // Both panes record what they draw, so that drawnTexts() can be checked without reading
        // pixels.
        w->D_NO->setRecordTexts(true);
        w->D_LIST->setRecordTexts(true);
        w->Show();
        // Lets the show and the first paint finish before the test reads the window.
        gui::settle();
        return w;
    }

    // A press on screen row r of the number pane.
    static void clickRow(A_ZEMLO_LIST* w, int r, Qt::KeyboardModifiers mods = Qt::NoModifier,
                         Qt::MouseButton button = Qt::LeftButton) {
        // Rows are 250 twips high at 15 twips to the pixel, and y is the middle of row r: r = 10
        // gives (2500 + 125) / 15 = 175. Row 0 is the header, so screen row r is index position r
        // - 1.
        gui::clickAt(w->D_NO, QPoint(20, (250 * r + 125) / 15), button, mods);
    }

    // The numbers and item names of the rows drawn now.
    static QStringList rowNames(A_ZEMLO_LIST* w) {
        QStringList out;
        for (const auto& t : w->D_LIST->drawnTexts())
            if (t.x == 9530) out << t.text;
        return out;
    }
    // Index positions whose SEL flag is set. This walks the whole ZEMLO_INDEX rather than
    // INDEX_COUNT, so a flag left past the listed rows still shows up.
    static QStringList flagged() {
        QStringList out;
        for (qint32 p = 0; p < qint32(ZEMLO_INDEX.size()); ++p)
            if (ZEMLO_INDEX[p].SEL) out << QString::number(p);
        return out;
    }
    // Every record's number as "era-year-no-branch", in table order.
    static QStringList numbers() {
        QStringList out;
        for (qint32 i = 0; i < ZEMLO_COUNT; ++i) {
            const ZEMLO_REC& z = ZEMLO_DATA[i];
            out << QStringLiteral("%1-%2-%3-%4").arg(z.BY_W).arg(z.BY_Y).arg(z.B_NO).arg(z.B_NOS);
        }
        return out;
    }
};

TEST_F(ItemListTest, OpensWithEveryItemListedAndTheHeldTotal) {
    // Opening lists every record, with no filter applied.
    A_ZEMLO_LIST* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("備品データリスト"));
    EXPECT_EQ(INDEX_COUNT, 14);
    EXPECT_EQ(w->C_COUNT->text(), QStringLiteral("14/14"));
    // Held items only; 外税 at 10 %, 64-bit (22,000,000 for the 20,000,000 price).
    const qint64 total = 11000 + 11000 + 9500 + 0 + 120000 + 30000 + 5500 + 7700 + 22000000 + 3000 + 4000 + 6600 + 7150;
    EXPECT_EQ(w->TOTAL->text(), MONEY_TEXT(total));
    // With every item listed, "全表示" has nothing to undo; delete needs a selection.
    EXPECT_FALSE(w->ALL_H->isEnabled());
    EXPECT_TRUE(w->B_IN->isEnabled());
    EXPECT_FALSE(w->B_DEL->isEnabled());
    // With 14 items, fewer than 23 rows, there is nothing to scroll, so the vertical bar stays
    // hidden.
    EXPECT_EQ(w->GRID_ROWS(), 23);
    EXPECT_TRUE(w->SCB_V->isHidden());

    // The cells of the first rows.
    QStringList first;
    for (const auto& t : w->D_LIST->drawnTexts())
        if (t.y == 250 + 30) first << t.text;
    EXPECT_EQ(first.mid(0, 4), (QStringList{QStringLiteral("H 30年度"), QStringLiteral("H30-1-1"),
                                            QStringLiteral("H 30/ 5/20"), QStringLiteral("公費")}));
    EXPECT_TRUE(first.contains(QStringLiteral("外10%")));
    EXPECT_TRUE(first.contains(QStringLiteral("   10,000")));  // price, nine wide
    EXPECT_TRUE(first.contains(QStringLiteral("   11,000")));  // amount
    EXPECT_TRUE(first.contains(QStringLiteral("R  6/ 4/ 1")));
    // The 64-bit amount is shown whole, fitted into its column.
    bool whole = false;
    for (const auto& t : w->D_LIST->drawnTexts())
        if (t.text == QStringLiteral("22,000,000") && t.x == 22130) whole = t.points < 9.0;
    EXPECT_TRUE(whole);
    gui::shot(w, QStringLiteral("item_list_all"));
}

TEST_F(ItemListTest, SearchNarrowsTheViewCountsAndTotal) {
    A_ZEMLO_LIST* w = open();
    // 令和 year 1 matches 5-1-1, 5-1-2 and 5-1-3: 30,000 + 5,500 + 7,700 = 43,200.
    gui::choose(w->DP_W, QStringLiteral("令和"));
    gui::type(w->CH_Y, QStringLiteral("1"));
    // Print stays off while typed filter text has not yet been applied by a search.
    EXPECT_FALSE(w->B_PRT->isEnabled());  // typed filter text
    gui::click(w->B_PICUP);
    EXPECT_EQ(INDEX_COUNT, 3);
    EXPECT_EQ(w->C_COUNT->text(), QStringLiteral("3/14"));
    EXPECT_EQ(w->TOTAL->text(), QStringLiteral("43,200"));
    EXPECT_TRUE(w->ALL_H->isEnabled());
    // "追加" is only enabled while every item is listed.
    EXPECT_FALSE(w->B_IN->isEnabled());
    EXPECT_TRUE(w->B_PRT->isEnabled());

    // Expense types, two at once, with the year cleared.
    gui::type(w->CH_Y, QString());
    gui::click(w->B_KEIHI);
    EXPECT_TRUE(w->KEIHI_L->isVisible());
    gui::chooseRow(w->KEIHI_L, 1);
    // Five hits can only be the three 振興 and two 寄贈 items, so list rows 1 and 2 are those two
    // types.
    gui::chooseRow(w->KEIHI_L, 2);
    EXPECT_EQ(w->KEIHI_T->text(), QStringLiteral("選択有り"));
    gui::click(w->B_PICUP);
    // The search closes the open expense list.
    EXPECT_FALSE(w->KEIHI_L->isVisible());
    EXPECT_EQ(INDEX_COUNT, 5);
    gui::shot(w, QStringLiteral("item_list_filtered"));
    gui::click(w->B_KEIHI);
    // Choosing the same rows again deselects them, which leaves no expense filter.
    gui::chooseRow(w->KEIHI_L, 1);
    gui::chooseRow(w->KEIHI_L, 2);
    EXPECT_EQ(w->KEIHI_T->text(), QStringLiteral("選択無し"));

    // An item-name pattern (half-width katakana name, full-width pattern)
    // and the amount frame.
    gui::type(w->NAME_D, QStringLiteral("オル＊"));
    gui::click(w->B_PICUP);
    // Both ｵﾙｶﾞﾝ items match, 4-30-5-1 (disposed) and 5-2-3-1 (4,000).
    EXPECT_EQ(rowNames(w), (QStringList{QStringLiteral("ｵﾙｶﾞﾝ"), QStringLiteral("ｵﾙｶﾞﾝ")}));
    EXPECT_EQ(w->TOTAL->text(), QStringLiteral("4,000"));  // the disposed one is not counted
    gui::type(w->NAME_D, QString());
    gui::type(w->M_MAX, QStringLiteral("10000"));
    gui::click(w->M_DOWN);
    gui::click(w->B_PICUP);
    // The limit is compared with the amount after tax. The eight at or under 10,000 are 9,500, 0,
    // 5,500, 7,700, 3,000, 4,000, 6,600 and 7,150; the disposed 80,000 item, at 88,000, fails.
    EXPECT_EQ(INDEX_COUNT, 8);  // 外税 9,500 would be 10,450; 内税 9,500 stays

    // The number frame shows after the double-click on "金額".
    EXPECT_TRUE(w->Frame2->isHidden());
    // Double-clicking the "金額" label reveals the hidden number frame.
    gui::doubleClickAt(w->Label10, QPoint(5, 5));
    EXPECT_FALSE(w->Frame2->isHidden());
    gui::type(w->M_MAX, QString());
    gui::type(w->N_SET, QStringLiteral("2"));
    gui::click(w->N_DOWN);
    gui::click(w->B_PICUP);
    // Numbers at or under 2 give 9: three of H30 and two each of R1, R2 and R3.
    EXPECT_EQ(INDEX_COUNT, 9);

    // Hits that are every item disable "全表示" and enable "追加".
    gui::type(w->N_SET, QString());
    gui::click(w->B_PICUP);
    EXPECT_EQ(INDEX_COUNT, 14);
    EXPECT_FALSE(w->ALL_H->isEnabled());
    EXPECT_TRUE(w->B_IN->isEnabled());
}

TEST_F(ItemListTest, NoHitsCountNothingAndOddTextNeverBreaks) {
    // No item is named 顕微鏡, so the search finds nothing.
    A_ZEMLO_LIST* w = open();
    gui::type(w->NAME_D, QStringLiteral("顕微鏡"));
    msg.expect(QStringLiteral("該当データが有りません"));
    gui::click(w->B_PICUP);
    EXPECT_EQ(msg.lastBox().title, QStringLiteral("備品登録リスト"));
    EXPECT_EQ(INDEX_COUNT, 0);
    // The count and the total describe the rows shown: none.
    EXPECT_EQ(w->C_COUNT->text(), QStringLiteral("0/14"));
    // With no rows shown, the total is left blank rather than showing 0.
    EXPECT_EQ(w->TOTAL->text(), QString());
    EXPECT_TRUE(rowNames(w).isEmpty());
    // The filter is still applied, so "全表示" stays on.
    EXPECT_TRUE(w->ALL_H->isEnabled());

    struct Odd {
        const char16_t *year, *amount, *name;
        int hits;
    };
    const Odd odd[] = {
        {u"３", u"", u"", 2},                        // full-width digits read as the year they are
        {u"99999", u"", u"", 0},                     // an era year out of range
        {u"", u"99999999999999999999999", u"", 0},   // a huge amount
        {u"", u"-5", u"", 14},                       // a negative amount is no filter
        {u"", u"", u"   ", 0},                       // blanks: only blank names would match
        {u"abc", u"xyz", u"", 14},                   // text without digits reads 0
    };
    // The filters carry over between cases; each case sets all three boxes before it searches.
    for (const Odd& o : odd) {
        gui::type(w->CH_Y, QString::fromUtf16(o.year));
        gui::type(w->M_MAX, QString::fromUtf16(o.amount));
        gui::type(w->NAME_D, QString::fromUtf16(o.name));
        // Only a case with no hits raises the message, so it is expected only then.
        if (o.hits == 0) msg.expect(QStringLiteral("該当データが有りません"));
        gui::click(w->B_PICUP);
        EXPECT_EQ(INDEX_COUNT, o.hits) << QString::fromUtf16(o.year).toStdString();
    }
    // The double-click on "保管場所" puts NOT into the place box: the items
    // without a place.
    gui::type(w->NAME_D, QString());
    gui::type(w->CH_Y, QString());
    gui::type(w->M_MAX, QString());
    // Calls the handler directly to list everything, which makes print available again.
    w->ALL_H_Click();
    EXPECT_TRUE(w->B_PRT->isEnabled());
    gui::doubleClickAt(w->Label8, QPoint(5, 5));
    EXPECT_EQ(w->KEEP->currentText(), QStringLiteral("NOT"));
    // Text put into a filter box disables print until the next search.
    EXPECT_FALSE(w->B_PRT->isEnabled());
    gui::click(w->B_PICUP);
    // The two items with an empty place: 4-30-3-1 and 5-2-1-1.
    EXPECT_EQ(INDEX_COUNT, 2);
    // Every message announced in the test has been shown.
    EXPECT_TRUE(msg.done());
}

TEST_F(ItemListTest, ClickAndShiftClickSelectExactlyTheRange) {
    A_ZEMLO_LIST* w = open();
    // Header, right button, Ctrl and a row below the list change nothing.
    clickRow(w, 0);
    clickRow(w, 3, Qt::NoModifier, Qt::RightButton);
    clickRow(w, 3, Qt::ControlModifier);
    clickRow(w, 15);
    EXPECT_TRUE(flagged().isEmpty());
    EXPECT_FALSE(w->B_DEL->isEnabled());

    // Screen row 10 selects position 9 and enables the selection buttons.
    clickRow(w, 10);
    EXPECT_EQ(flagged(), QStringList{QStringLiteral("9")});
    EXPECT_TRUE(w->B_DEL->isEnabled());
    EXPECT_TRUE(w->B_OUT->isEnabled());
    EXPECT_TRUE(w->B_AREA->isEnabled());
    // The range runs from the new row's position 4 to the anchor at 9, so six flags.
    clickRow(w, 5, Qt::ShiftModifier);
    EXPECT_EQ(INDEX_SEL.SEL_FIRST, 4);
    EXPECT_EQ(INDEX_SEL.SEL_LAST, 9);
    EXPECT_EQ(flagged().size(), 6);

    // A shift-click that shrinks the range flags exactly the new range.
    clickRow(w, 3);
    clickRow(w, 8, Qt::ShiftModifier);
    // Shrinking the range from 2..7 to 2..4 clears the flags at 5 to 7.
    clickRow(w, 5, Qt::ShiftModifier);
    EXPECT_EQ(INDEX_SEL.SEL_FIRST, 2);
    EXPECT_EQ(INDEX_SEL.SEL_LAST, 4);
    EXPECT_EQ(flagged(), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    const QColor cyan = bgrColor(GRID_SEL_COLOR);
    // Screen row 5 (position 4) is painted in the selection colour and row 6 is not; 870 is an x
    // inside the grid in twips.
    EXPECT_EQ(w->D_LIST->pixelAt(870, 250 * 5 + 100), cyan);
    EXPECT_NE(w->D_LIST->pixelAt(870, 250 * 6 + 100), cyan);
    gui::shot(w, QStringLiteral("item_list_selected"));

    // After a listing a shift-click enables nothing.
    w->ALL_H_Click();
    EXPECT_FALSE(w->B_DEL->isEnabled());
    EXPECT_TRUE(flagged().isEmpty());
    clickRow(w, 6, Qt::ShiftModifier);
    EXPECT_FALSE(w->B_DEL->isEnabled());
}

TEST_F(ItemListTest, ShowAllAfterAFruitlessSearchFillsNoOldSelection) {
    A_ZEMLO_LIST* w = open();
    clickRow(w, 2);
    clickRow(w, 4, Qt::ShiftModifier);
    gui::type(w->NAME_D, QStringLiteral("無い名前"));
    msg.expect(QStringLiteral("該当データが有りません"));
    // The fruitless search leaves INDEX_COUNT at 0 while the old flags of positions 1 to 3 are
    // still in the table.
    gui::click(w->B_PICUP);
    gui::click(w->ALL_H);
    // Showing all again must not bring back the selection made before the search.
    EXPECT_TRUE(flagged().isEmpty());
    EXPECT_NE(w->D_LIST->pixelAt(870, 250 * 3 + 100), bgrColor(GRID_SEL_COLOR));
}

TEST_F(ItemListTest, DeleteAsksRemovesAndCloseWritesBothFiles) {
    const QByteArray masterBefore = readBytes(dataPath(QStringLiteral("KUBUN.ZMD")));
    A_ZEMLO_LIST* w = open();
    // Filtered: the 理科室 items (positions of records 0, 1, 2, 7, 12, 13).
    gui::type(w->KEEP, QStringLiteral("理科室"));
    gui::click(w->B_PICUP);
    // The six 理科室 records are 0, 1, 2, 7, 12 and 13.
    ASSERT_EQ(INDEX_COUNT, 6);
    clickRow(w, 2);
    // Positions 1 to 3 are records 1, 2 and 7: 4-30-1-2, 4-30-2-1 and 5-1-2-1.
    clickRow(w, 4, Qt::ShiftModifier);

    msg.expect(QStringLiteral("3件のデータを削除します"), ui::vbNo);
    gui::click(w->B_DEL);
    EXPECT_EQ(ZEMLO_COUNT, 14);
    // Answering No deletes nothing and keeps the selection.
    EXPECT_TRUE(w->B_DEL->isEnabled());

    // Every deleted record (1, 2, 7) lies below this mark, so it must drop by three.
    ZEMLO_SORTED = 10;
    msg.expect(QStringLiteral("3件のデータを削除します"), ui::vbYes);
    gui::click(w->B_DEL);
    EXPECT_EQ(msg.lastBox().title, QStringLiteral("備品登録リスト"));
    EXPECT_EQ(ZEMLO_COUNT, 11);
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("4-30-1-1"), QStringLiteral("4-30-3-1"), QStringLiteral("4-30-4-1"),
                                      QStringLiteral("4-30-5-1"), QStringLiteral("5-1-1-1"), QStringLiteral("5-1-3-1"),
                                      QStringLiteral("5-2-1-1"), QStringLiteral("5-2-2-1"), QStringLiteral("5-2-3-1"),
                                      QStringLiteral("5-3-1-1"), QStringLiteral("5-3-2-1")}));
    EXPECT_EQ(ZEMLO_SORTED, 7);  // above the range's last position: lowered by three
    EXPECT_EQ(ZEMLO_CHANGED, 1);
    // The deleted records used 電流計 (records 1 and 7) and 電圧計 (record 2), so both entries take
    // today's change date.
    EXPECT_EQ(KUBUN_DATA[1].CHG_DATE, clk::now());  // 電流計
    EXPECT_EQ(KUBUN_DATA[2].CHG_DATE, clk::now());  // 電圧計
    // Relisted with the same search; the selection buttons are off.
    EXPECT_EQ(INDEX_COUNT, 3);
    EXPECT_EQ(w->C_COUNT->text(), QStringLiteral("3/11"));
    EXPECT_FALSE(w->B_DEL->isEnabled());
    // 電流計 is left with records 0 and 12, now at 0 and 9.
    EXPECT_EQ(KUBUN_DATA[1].IN_CNT, 2);  // the link recounted the master

    // The close while filtered shows all before saving and writes both files.
    gui::click(w->B_ESC);
    EXPECT_FALSE(platform::FormInstance<A_ZEMLO_LIST>::exists());
    EXPECT_EQ(ZEMLO_CHANGED, 0);
    EXPECT_EQ(FORM_KIND, 0);
    ASSERT_EQ(ZEMLO_READ(), 1);
    EXPECT_EQ(ZEMLO_COUNT, 11);
    EXPECT_NE(readBytes(dataPath(QStringLiteral("KUBUN.ZMD"))), masterBefore);
}

TEST_F(ItemListTest, CloseWithoutChangesWritesNothingAndAFailedSaveKeepsTheFlag) {
    const QByteArray itemsBefore = readBytes(dataPath(QStringLiteral("ZEMLO.ZMD")));
    // With the master file gone, any write to it during the close would make it reappear.
    QFile::remove(dataPath(QStringLiteral("KUBUN.ZMD")));
    A_ZEMLO_LIST* w = open();
    gui::click(w->B_ESC);
    EXPECT_EQ(readBytes(dataPath(QStringLiteral("ZEMLO.ZMD"))), itemsBefore);
    // Closing with nothing changed writes neither file.
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("KUBUN.ZMD"))));

    w = open();
    gui::click(w->B_SORT);  // sorts, writes and reads back; changed from here on
    EXPECT_EQ(ZEMLO_CHANGED, 1);
    // From here on, writes to ZEMLO.ZMD fail.
    files::failWritesForTests(QStringLiteral("ZEMLO.ZMD"));
    msg.expect(QStringLiteral("備品リストファイルの保存に失敗しました"));
    gui::click(w->B_ESC);
    // The failed save keeps the flag, so a later save is still due.
    EXPECT_EQ(ZEMLO_CHANGED, 1);
    EXPECT_TRUE(msg.done());
}

// A crash or a power cut after an action loses nothing of it: every action
// writes the item file (and the master, whose change dates it sets) at once,
// and an action whose write failed is written with the next one.
TEST_F(ItemListTest, EveryActionWritesItsTablesAtOnce) {
    A_ZEMLO_LIST* w = open();
    auto stored = [this] { return readSjisLines(dataPath(QStringLiteral("ZEMLO.ZMD"))); };
    // Wraps a change into a hook that applies it to each selected row's record through the index.
    auto onSelected = [](const std::function<void(ZEMLO_REC&)>& f) {
        return [f] {
            for (qint32 p = 0; p < INDEX_COUNT; ++p)
                if (ZEMLO_INDEX[p].SEL) f(ZEMLO_DATA[ZEMLO_INDEX[p].IDX]);
        };
    };
    ZEMLO_LIST_WINDOWS.A_AREA_SET = onSelected([](ZEMLO_REC& z) { z.KEEP = QStringLiteral("図書室"); });
    ZEMLO_LIST_WINDOWS.A_OUT_DAY_F = onSelected([](ZEMLO_REC& z) {
        z.BOUT_Y = 2024, z.BOUT_M = 6, z.BOUT_D = 10;
        z.MOVE_N2 = QStringLiteral("破損");
    });

    clickRow(w, 1);
    msg.expect(QStringLiteral("1件のデータの保管場所を変更します"), ui::vbYes);
    gui::click(w->B_AREA);
    EXPECT_TRUE(stored()[1].contains(QStringLiteral("\"図書室\"")));

    clickRow(w, 2);
    msg.expect(QStringLiteral("1件のデータを廃棄処理します"), ui::vbYes);
    gui::click(w->B_OUT);
    EXPECT_TRUE(stored()[2].contains(QStringLiteral("\"破損\"")));

    // The delete: the master is written; the item file cannot be.
    const QByteArray master = readBytes(dataPath(QStringLiteral("KUBUN.ZMD")));
    files::failWritesForTests(QStringLiteral("ZEMLO.ZMD"));
    clickRow(w, 3);
    msg.expect(QStringLiteral("1件のデータを削除します"), ui::vbYes);
    msg.expect(QStringLiteral("備品リストファイルの保存に失敗しました"));
    gui::click(w->B_DEL);
    // The delete has happened in memory, while the file still holds 14 records (15 lines).
    EXPECT_EQ(ZEMLO_COUNT, 13);
    EXPECT_EQ(stored().size(), 15);
    EXPECT_NE(readBytes(dataPath(QStringLiteral("KUBUN.ZMD"))), master);

    // The next action (a place dialog left without a change) writes it.
    files::failWritesForTests(QString());
    ZEMLO_LIST_WINDOWS.A_AREA_SET = [] {};
    clickRow(w, 1);
    msg.expect(QStringLiteral("1件のデータの保管場所を変更します"), ui::vbYes);
    gui::click(w->B_AREA);
    ZEMLO_LIST_WINDOWS = {};
    // The pending write lands with this action: 13 records, 14 lines.
    EXPECT_EQ(stored().size(), 14);
    EXPECT_EQ(TABLES_UNSAVED, 0u);
    EXPECT_TRUE(msg.done());
}

TEST_F(ItemListTest, CategoryCascadeAndTheSubSubjectFilter) {
    A_ZEMLO_LIST* w = open();
    gui::choose(w->KUBUN, QStringLiteral("教材"));
    // 教材 is category 2, the one holding the 理科 and 音楽 entries.
    EXPECT_EQ(w->cascade.CUR_KUBUN, 2);
    // The box holds one more item than the two subjects, and 理科 comes at index 1.
    ASSERT_EQ(w->KYOUKA->count(), 3);
    EXPECT_EQ(w->KYOUKA->itemText(1), QStringLiteral("理科"));
    // Two runs share the subject number: the box narrows and the parts
    // after the blank are offered beside it.
    gui::choose(w->KYOUKA, QStringLiteral("理科"));
    // Widths in twips: 800 while the sub-subject box is beside it, 2000 without it.
    EXPECT_NEAR(w->KYOUKA->width() * 15, 800, 15);
    EXPECT_EQ(w->KYOUKA2->count(), 2);
    // The classification box stays empty until a sub-subject is chosen.
    EXPECT_EQ(w->BUNRUI->count(), 0);
    gui::choose(w->KYOUKA2, QStringLiteral("第２分野"));
    EXPECT_EQ(w->BUNRUI->count(), 2);
    gui::click(w->B_PICUP);
    // The 人体模型 items 4-30-3-1 and 5-2-1-1.
    EXPECT_EQ(INDEX_COUNT, 2);  // the two 人体模型 items
    gui::choose(w->BUNRUI, QStringLiteral("模型"));
    EXPECT_EQ(w->NAME_D->count(), 2);
    EXPECT_EQ(w->NAME_D->itemText(1), QStringLiteral("人体模型"));

    // Choosing a category again leaves no unseen sub-subject filter.
    gui::choose(w->KUBUN, QStringLiteral("管理"));
    // The sub-subject choice is cleared, so it cannot narrow the next search unseen.
    EXPECT_EQ(w->KYOUKA2->currentText(), QString());
    EXPECT_NEAR(w->KYOUKA->width() * 15, 2000, 15);
    gui::click(w->B_PICUP);
    EXPECT_EQ(INDEX_COUNT, 1);  // the 事務机
}

TEST_F(ItemListTest, MissingFromMasterSearch) {
    A_ZEMLO_LIST* w = open();
    msg.expect(QStringLiteral("該当データが有りません"));
    // Every item name is in the master, so the search finds nothing.
    gui::click(w->B_PICUP2);
    KUBUN_DATA[4].NAME_D = QStringLiteral("鉄琴");  // 木琴 renamed in the master
    gui::click(w->B_PICUP2);
    // After the rename, 木琴's two items (4-30-4-1 and 5-2-2-1) have no master entry.
    EXPECT_EQ(INDEX_COUNT, 2);
    EXPECT_EQ(rowNames(w), (QStringList{QStringLiteral("木琴"), QStringLiteral("木琴")}));
}

TEST_F(ItemListTest, AddLoopExtendsTheViewUntilTheEntryWindowClosesEmpty) {
    A_ZEMLO_LIST* w = open();
    int shown = 0;
    // The entry window is shown again each time it leaves ZEMLO_IN_STATE at 2. It sees 0 on its
    // first showing and 1 after that, and leaving 0 ends the loop.
    ZEMLO_LIST_WINDOWS.A_ZEMLO_IN = [&] {
        ++shown;
        EXPECT_EQ(ZEMLO_IN_STATE, shown == 1 ? 0 : 1);
        if (shown <= 2) {
            addItem({5, 6, qint16(shown), 1, u"公費", 2, u"理科室", 1000, 1});
            ZEMLO_CHANGED = 1;
            ZEMLO_IN_STATE = 2;
        } else {
            ZEMLO_IN_STATE = 0;
        }
    };
    const QString totalBefore = w->TOTAL->text();
    gui::click(w->B_IN);
    ZEMLO_LIST_WINDOWS = {};
    EXPECT_EQ(shown, 3);
    // The two added items join the view, with no search run in between.
    EXPECT_EQ(INDEX_COUNT, 16);
    EXPECT_EQ(w->C_COUNT->text(), QStringLiteral("16/16"));
    QString t = totalBefore;
    // Two added items of 1,000 at tax kind 1 raise the total by 2 × 1,100.
    EXPECT_EQ(w->TOTAL->text(), MONEY_TEXT(t.remove(u',').toLongLong() + 2200));
    // The first new record, table index 15, is listed last at position 15.
    EXPECT_EQ(ZEMLO_INDEX[15].IDX, 15);

    // "閉じる" on the first showing changes nothing.
    ZEMLO_LIST_WINDOWS.A_ZEMLO_IN = [&] { ++shown; };
    gui::click(w->B_IN);
    ZEMLO_LIST_WINDOWS = {};
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(w->C_COUNT->text(), QStringLiteral("16/16"));
}

TEST_F(ItemListTest, AChangeRecountsTheTotalThatTheScreenAndThePrintShow) {
    A_ZEMLO_LIST* w = open();
    const qint64 all = 11000 + 11000 + 9500 + 0 + 120000 + 30000 + 5500 + 7700 + 22000000 + 3000 + 4000 + 6600 + 7150;
    ASSERT_EQ(w->TOTAL->text(), MONEY_TEXT(all));
    QString printed;
    // The print hook captures the total handed to the print job, so it can be compared with the
    // screen.
    ZEMLO_LIST_WINDOWS.ZEMLO_PRT = [&] { printed = ZEMLO_LIST_SRC.TOTAL; };
    const struct {
        const char* what;
        bool searchR1;
        qint32 rec;
        std::function<void(ZEMLO_REC&)> change;
        qint64 total;
        const char* count;
    } cases[] = {
        {"a held item's price, every item listed", false, 4, [](ZEMLO_REC& r) { r.B_MONY = 2980000; },
         all - 120000 + 2980000, "14/14"},
        {"an out date given", false, 0, [](ZEMLO_REC& r) { r.BOUT_Y = 2024, r.BOUT_M = 4, r.BOUT_D = 1; },
         all - 120000 + 2980000 - 11000, "14/14"},
        {"an out date taken back", false, 5, [](ZEMLO_REC& r) { r.BOUT_Y = 0, r.BOUT_M = 0, r.BOUT_D = 0; },
         all - 120000 + 2980000 - 11000 + 88000, "14/14"},
        {"a price in a search's rows", true, 6, [](ZEMLO_REC& r) { r.B_MONY = 1980000; },
         43200 - 30000 + 1980000, "3/14"},
        {"tax added on top in a search's rows", true, 6, [](ZEMLO_REC& r) { r.TAX_K = 1; },
         43200 - 30000 + 2178000, "3/14"},
    };
    for (const auto& c : cases) {
        if (c.searchR1) {
            gui::choose(w->DP_W, QStringLiteral("令和"));
            gui::type(w->CH_Y, QStringLiteral("1"));
            gui::click(w->B_PICUP);
        }
        ZEMLO_LIST_WINDOWS.A_ZEMLO_CHG = [&] {
            c.change(ZEMLO_DATA[c.rec]);
            ZEMLO_CHANGED = 1;
        };
        // A row must be selected before the change button acts on it.
        clickRow(w, 1);
        gui::click(w->B_CHG);
        EXPECT_EQ(w->TOTAL->text(), MONEY_TEXT(c.total)) << c.what;
        EXPECT_EQ(w->C_COUNT->text(), QString::fromLatin1(c.count)) << c.what;
        gui::click(w->B_PRT);
        EXPECT_EQ(printed, MONEY_TEXT(c.total)) << c.what;
    }
    ZEMLO_LIST_WINDOWS = {};
}

TEST_F(ItemListTest, DisposalAsksRelistsAndMarksChangedEvenWhenCancelled) {
    A_ZEMLO_LIST* w = open();
    clickRow(w, 1);
    clickRow(w, 2, Qt::ShiftModifier);
    std::vector<qint32> acted;
    ZEMLO_LIST_WINDOWS.A_OUT_DAY_F = [&] {
        for (qint32 p = 0; p < INDEX_COUNT; ++p)
            if (ZEMLO_INDEX[p].SEL) acted.push_back(p);
        // The button is off while its dialog runs.
        EXPECT_FALSE(w->B_OUT->isEnabled());
    };
    msg.expect(QStringLiteral("2件のデータを廃棄処理します"), ui::vbYes);
    gui::click(w->B_OUT);
    ZEMLO_LIST_WINDOWS = {};
    EXPECT_EQ(acted, (std::vector<qint32>{0, 1}));
    // The flag is set even though the hook changed nothing.
    EXPECT_EQ(ZEMLO_CHANGED, 1);
    EXPECT_FALSE(w->B_DEL->isEnabled());

    clickRow(w, 3);
    msg.expect(QStringLiteral("1件のデータの保管場所を変更します"), ui::vbNo);
    gui::click(w->B_AREA);
    // Answering No keeps the selection, so the button stays on.
    EXPECT_TRUE(w->B_AREA->isEnabled());

    // A negative label layout gives its message and no dialog.
    LABEL_LAYOUT.L_H_COUNT = -1;
    msg.expect(QStringLiteral("ラベル設定が不正です"));
    gui::click(w->B_LABEL);
    EXPECT_EQ(msg.lastBox().title, QStringLiteral("ラベル印刷"));
    LABEL_LAYOUT.L_H_COUNT = 4;
    LABEL_LAYOUT.L_V_COUNT = 15;
    LABEL_LAYOUT.L_D_COUNT = 5;
    int labels = 0;
    ZEMLO_LIST_WINDOWS.LABEL_PRT = [&] { ++labels; };
    gui::click(w->B_LABEL);
    ZEMLO_LIST_WINDOWS = {};
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(PRT_KIND, PrintKind::LABELS);
}

TEST_F(ItemListTest, LongWorkBlocksTheWindow) {
    // A register above 200 items shows the progress window and yields; the
    // window takes no input meanwhile.
    for (int i = 0; i < 300; ++i) addItem({5, 4, qint16(i + 1), 1, u"公費", 1, u"理科室", 100, 3});
    A_ZEMLO_LIST* w = open();
    // Forwards everything to the scripted backend, but counts the yields and how often the window
    // was enabled during one.
    struct Watch : ui::Backend {
        ui::Backend* inner;
        A_ZEMLO_LIST* w;
        int yields = 0, enabledDuring = 0;
        int msgBox(const QString& p, int s, const QString& t) override { return inner->msgBox(p, s, t); }
        void setBusy(bool b) override { inner->setBusy(b); }
        void doEvents() override {
            ++yields;
            if (w->isEnabled()) ++enabledDuring;
        }
        void progressShow(const QString& t) override { inner->progressShow(t); }
        void progressSet(int p) override { inner->progressSet(p); }
        void progressClose() override { inner->progressClose(); }
    } watch;
    watch.inner = &msg;
    watch.w = w;
    ui::setBackend(&watch);
    gui::type(w->KEEP, QStringLiteral("理科室"));
    gui::click(w->B_PICUP);
    ui::setBackend(&msg);
    // It yields at the first percent and at the close, between them at most
    // every 40 ms (not at each of the hundred).
    EXPECT_GE(watch.yields, 2);
    EXPECT_LT(watch.yields, 100);
    // The window was disabled at every yield.
    EXPECT_EQ(watch.enabledDuring, 0);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(INDEX_COUNT, 306);
    EXPECT_TRUE(msg.progressTitles().contains(QStringLiteral("データ検索中")));
    // Scrolling draws one page from the scroll position.
    w->SCB_V->setValue(100);
    // The last number drawn equals the scroll value plus the grid's row count: 100 + 23 = 123,
    // padded to five wide.
    EXPECT_EQ(w->D_NO->drawnTexts().back().text, QStringLiteral("  123"));
}

TEST_F(ItemListTest, LivesInTheMainFrameWithoutATitleBar) {
    QWidget frame;
    frame.resize(1280, 900);
    auto* mdi = new QMdiArea(&frame);
    mdi->setGeometry(0, 60, 1280, 840);
    // With a main frame set, the form opens as a sub-window of this MDI area.
    platform::Form::setMainFrame(&frame, mdi);
    frame.show();
    gui::settle();
    A_ZEMLO_LIST* w = open();
    ASSERT_NE(w->subWindow(), nullptr);
    EXPECT_TRUE(w->subWindow()->windowFlags() & Qt::FramelessWindowHint);
    // The MDI background turns green while the list is open and white again once it closes.
    EXPECT_EQ(mdi->background().color(), bgrColor(0x00FF00));
    EXPECT_LE(w->subWindow()->height(), mdi->viewport()->height());
    EXPECT_EQ(INDEX_COUNT, 14);
    EXPECT_GT(w->GRID_ROWS(), 20);
    clickRow(w, 2);
    EXPECT_TRUE(w->B_DEL->isEnabled());
    gui::shot(&frame, QStringLiteral("item_list_in_frame"));
    gui::click(w->B_ESC);
    EXPECT_EQ(mdi->background().color(), bgrColor(0xFFFFFF));
    EXPECT_FALSE(platform::FormInstance<A_ZEMLO_LIST>::exists());
    // Unsets the main frame so that later tests open plain windows.
    platform::Form::setMainFrame(nullptr, nullptr);
}

}  // namespace

namespace {

TEST_F(ItemListTest, CountAndTotalShowTheirWholeFigures) {
    // Three items of two thousand million yen and one more: a total that
    // needs every one of its thirteen characters.
    ZEMLO_COUNT = 0;
    for (qint16 i = 0; i < 3; ++i) addItem({5, 6, qint16(10 + i), 1, u"公費", 1, u"理科室", 2000000000, 3});
    // At tax kind 3 the prices add as they are: 3 × 2,000,000,000 + 757,019,233 = 6,757,019,233.
    addItem({5, 6, 13, 1, u"公費", 1, u"理科室", 757019233, 3});
    A_ZEMLO_LIST* w = open();
    EXPECT_EQ(w->TOTAL->text(), QStringLiteral("6,757,019,233"));
    for (QLabel* figure : {w->TOTAL, w->C_COUNT}) {
        auto* f = dynamic_cast<ctl::FigureLabel*>(figure);
        ASSERT_NE(f, nullptr);
        QFont shown = f->font();
        // The size the label actually draws at, which can be smaller than its font's size.
        shown.setPointSizeF(f->shownPointSize());
        // Whole, and clear of the box's edges.
        EXPECT_LE(QFontMetrics(shown).horizontalAdvance(f->text()), f->contentsRect().width() - 4) << f->text().toStdString();
    }
    // The largest count of the register: 30001 of 30001.
    w->C_COUNT->setText(QStringLiteral("30001/30001"));
    auto* count = dynamic_cast<ctl::FigureLabel*>(w->C_COUNT);
    QFont shown = count->font();
    shown.setPointSizeF(count->shownPointSize());
    EXPECT_LE(QFontMetrics(shown).horizontalAdvance(count->text()), count->contentsRect().width() - 4);
    // The amount filter takes the largest amount whole.
    gui::type(w->M_MAX, QStringLiteral("2147483647"));
    EXPECT_LE(w->M_MAX->fontMetrics().horizontalAdvance(w->M_MAX->text()), w->M_MAX->width() - 4);
    gui::shot(w->TOTAL->parentWidget(), QStringLiteral("item_list_whole_figures"));
}

TEST_F(ItemListTest, TheFirstRegistrationsIntoAnEmptyListBringTheHorizontalBar) {
    // Starts from empty tables, naming only one category and one expense type.
    STATE_RESET();
    KUBUN_NAMES[1] = QStringLiteral("教材");
    KEIHI_NAMES[0] = QStringLiteral("公費");
    LOADED = {true, true, true, true};
    A_ZEMLO_LIST* w = open();
    EXPECT_EQ(w->C_COUNT->text(), QStringLiteral("0/0"));
    EXPECT_TRUE(w->SCB_H->isHidden());
    // The table is wider than the pane, yet the bar stays hidden while there are no rows.
    EXPECT_LT(w->D_LIST->twipsWidth(), w->grid->tableWidth());
    int shown = 0;
    ZEMLO_LIST_WINDOWS.A_ZEMLO_IN = [&] {
        if (++shown <= 2) {
            ZEMLO_REC& z = ZEMLO_DATA[ZEMLO_COUNT++];
            z.BY_W = 5, z.BY_Y = 6, z.B_NO = qint16(shown), z.B_NOS = 1;
            z.NAME_D = QStringLiteral("ビーカー");
            ZEMLO_CHANGED = 1;
            ZEMLO_IN_STATE = 2;
        } else {
            ZEMLO_IN_STATE = 0;
        }
    };
    gui::click(w->B_IN);
    ZEMLO_LIST_WINDOWS = {};
    EXPECT_EQ(w->C_COUNT->text(), QStringLiteral("2/2"));
    // The bar is back at once, without reopening the list, and moves it.
    EXPECT_FALSE(w->SCB_H->isHidden());
    w->SCB_H->setValue(3);
    // Each step of the bar moves the view by 1,000 twips.
    EXPECT_DOUBLE_EQ(w->D_LIST->scaleLeft(), 3000);
}

TEST_F(ItemListTest, TheExpenseListDropsBesideItsButtonAndTheButtonClosesIt) {
    A_ZEMLO_LIST* w = open();
    gui::click(w->B_KEIHI);
    ASSERT_TRUE(w->KEIHI_L->isVisible());
    EXPECT_FALSE(w->KEIHI_L->geometry().intersects(w->B_KEIHI->geometry()));
    EXPECT_FALSE(w->KEIHI_L->geometry().intersects(w->KEIHI_T->geometry()));
    EXPECT_EQ(w->KEIHI_L->x(), w->KEIHI_T->x());
    // The list sits just below the button, level with the left edge of the text box.
    EXPECT_EQ(w->KEIHI_L->y(), w->B_KEIHI->geometry().bottom() + 1);
    // A click on the ▼ button reaches the button, not an entry of the list.
    const QPoint centre = w->B_KEIHI->geometry().center();
    EXPECT_EQ(w->childAt(centre), w->B_KEIHI);
    gui::clickAt(w->B_KEIHI, w->B_KEIHI->rect().center());
    EXPECT_FALSE(w->KEIHI_L->isVisible());
    EXPECT_TRUE(w->KEIHI_L->selectedItems().isEmpty());
    EXPECT_EQ(w->KEIHI_T->text(), QStringLiteral("選択無し"));
}

TEST_F(ItemListTest, TheWheelTheTroughAndTheKeysMoveALongList) {
    // 500 more items make 514 rows, far more than one page.
    for (int i = 0; i < 500; ++i) addItem({5, 7, qint16(i + 1), 1, u"公費", 1, u"理科室", 1000, 3});
    A_ZEMLO_LIST* w = open();
    ASSERT_EQ(INDEX_COUNT, 514);
    const int page = w->grid->pageRows();
    // A page is the grid's rows less the header.
    EXPECT_EQ(page, w->GRID_ROWS() - 1);
    gui::wheel(w->D_LIST, QPoint(200, 100), -1);
    // One notch of the wheel scrolls three rows.
    EXPECT_EQ(w->SCB_V->value(), 3);
    EXPECT_EQ(w->D_NO->drawnTexts().back().text.trimmed().toInt(), 3 + w->GRID_ROWS());
    gui::key(w->grid, Qt::Key_PageDown);
    EXPECT_EQ(w->SCB_V->value(), 3 + page);
    gui::key(w->grid, Qt::Key_End);
    EXPECT_EQ(w->SCB_V->value(), w->SCB_V->maximum());
    gui::key(w->grid, Qt::Key_Home);
    EXPECT_EQ(w->SCB_V->value(), 0);
    // A selected row stays selected while the list scrolls.
    clickRow(w, 2);
    gui::wheel(w->D_NO, QPoint(10, 100), -2);
    // Two notches from the top give 6, and the flag on position 1 stays set.
    EXPECT_EQ(w->SCB_V->value(), 6);
    EXPECT_TRUE(w->B_DEL->isEnabled());
    EXPECT_EQ(flagged(), QStringList({"1"}));
}

}  // namespace
