// The purchase-history list print, the purchase ledger and the plan list
// print, through the recorder.
#include "common/print_cells.h"
#include "platform/forms.h"
#include "print_fixture.h"
#include "printing/list_print_dialog.h"
#include "common/print_windows.h"

class HistoryPrint : public PrintFixture {
protected:
    void TearDown() override {
        IN_NOTE_PRT_SET({});
        PrintFixture::TearDown();
    }
    void print(PrintKind kind) {
        PRT_KIND = kind;
        IN_LIST_PRT();
    }
    // The column rules of a page (vertical lines from y 20 to 190).
    static std::vector<double> columnRules(const prn::Page& pg) {
        std::vector<double> xs;
        for (const prn::Item& it : pg.items)
            if (it.kind == prn::Item::Line && it.x == it.x2 && it.y == 20 && it.y2 == 190) xs.push_back(it.x);
        return xs;
    }
};

TEST_F(HistoryPrint, ListRowsShowNumberRangesComputedAmountsAndPaddedFields) {
    IN_ROW& a = addRow(12);
    // TAX_K 1 with TAX 10 prints as 外10% and adds the tax, so 1,000 becomes an amount of 1,100.
    a.TAX_K = 1, a.TAX = 10;
    IN_ROW& b = addRow(13, 3);
    b.TAX_K = 1, b.TAX = 10;  // 1,000 × 3 with tax
    IN_ROW& c = addRow(14);
    c.B_MONY = 15, c.TAX_K = 1, c.TAX = 10;  // 16.5 rounds to 16
    IN_ROW& d = addRow(15);
    d.B_MONY = 5, d.TAX_K = 1, d.TAX = 10;  // 5.5 rounds to 6
    IN_ROW& e = addRow(16);
    e.TAX_K = 2, e.TAX = 8;
    // BY_W 2 is an era code with no letter, so the number prints as 5-16-1.
    e.BY_W = 2;
    e.KUBUN = QStringLiteral("教材備品類");
    e.FUNC_D = QStringLiteral("道具");
    e.FUNC_NO = 2;
    IN_ROW& f = addRow(17);
    f.B_MONY = 0, f.ROW_QTY = 0, f.BIN_Y = 2023, f.BIN_M = 2, f.BIN_D = 30;
    IN_LIST_SRC.TOTAL = QStringLiteral("9,999");
    print(PrintKind::HISTORY_LIST);
    const prn::Page& pg = printed().pages[0];

    // Thirteen rules in drawing order; each cell's text starts half a millimetre past its rule,
    // e.g. the date at 30.5 after the rule at 30 and the quantity's field at 212.5 before 213.
    EXPECT_EQ(columnRules(pg), (std::vector<double>{30, 45, 54, 61, 94, 127, 160, 193, 213, 221, 236, 244, 259}));
    EXPECT_EQ(at(pg, QStringLiteral("備品登録リスト")).y, 8);
    EXPECT_EQ(at(pg, QStringLiteral("備品番号")).fontSize, 9);
    EXPECT_EQ(at(pg, QStringLiteral("備品番号")).x, 16.5);
    EXPECT_EQ(at(pg, QStringLiteral("数量")).x, 214);
    EXPECT_EQ(at(pg, QStringLiteral("教科")).x, 69);

    EXPECT_EQ(at(pg, QStringLiteral("R5-12-1")).x, 16.5);
    EXPECT_EQ(at(pg, QStringLiteral("R  5/ 4/ 1"), 27.5).x, 30.5);
    EXPECT_EQ(at(pg, QStringLiteral("公費"), 27.5).x, 45.5);
    // Quantities are padded to five characters and prices and amounts to nine, so the figures end
    // together at the right of their cells.
    EXPECT_EQ(at(pg, QStringLiteral("    1"), 27.5).x, 212.5);
    EXPECT_EQ(at(pg, QStringLiteral("    1,000"), 27.5).x, 221);
    EXPECT_EQ(at(pg, QStringLiteral("外10%"), 27.5).x, 236.5);
    const prn::Item& amount = at(pg, QStringLiteral("    1,100"), 27.5);
    EXPECT_EQ(amount.x, 244);
    EXPECT_EQ(amount.fontSize, 9);
    // Three pieces: the number over the range of branches, 3 mm lower.
    EXPECT_EQ(at(pg, QStringLiteral("R5-13"), 34).x, 16.5);
    EXPECT_EQ(at(pg, QStringLiteral("1～3"), 37).x, 16.5);
    EXPECT_EQ(at(pg, QStringLiteral("    3"), 34).x, 212.5);
    EXPECT_EQ(at(pg, QStringLiteral("    3,300"), 34).x, 244);
    EXPECT_EQ(at(pg, QStringLiteral("       16"), 40.5).x, 244);
    EXPECT_EQ(at(pg, QStringLiteral("        6"), 47).x, 244);
    // Line 5: no era letter, 内税 with the plain product, the category on two
    // lines cut after three characters and the mark, the function class
    // under the subject.
    EXPECT_NE(pg.findText(QStringLiteral("5-16-1")), nullptr);
    EXPECT_NE(pg.findText(QStringLiteral("内8%")), nullptr);
    EXPECT_EQ(rowTexts(pg, 5).count(QStringLiteral("1,000")), 2);  // price and amount
    EXPECT_EQ(at(pg, QStringLiteral("備") + prn::cutMark(), 53.5 + 2.8).x, 54.5);
    const prn::Item& subj = at(pg, QStringLiteral("3 理科"), 53.5);
    EXPECT_EQ(subj.fontSize, 8);
    EXPECT_EQ(at(pg, QStringLiteral("道具・実習用具教材"), 53.5 + 2.8).fontSize, 8);
    // Only the row with a function class drops the subject to 8 pt; the others keep 9 pt.
    EXPECT_EQ(at(pg, QStringLiteral("3 理科"), 27.5).fontSize, 9);
    // Line 6: no date for 30 February, no quantity or price, blank amount.
    EXPECT_EQ(rowTexts(pg, 6), (QStringList{QStringLiteral("R5-17-1"), QStringLiteral("公費"), QStringLiteral("教材"),
                                            QStringLiteral("3 理科"), QStringLiteral("A1 計測"), QStringLiteral("電流計"),
                                            QStringLiteral("ミレナ X-1"), QStringLiteral("文具店"), QStringLiteral("無し")}));
}

TEST_F(HistoryPrint, FirstPageLineAlwaysNamesTheFiltersAndTheSelectedRangeIsClamped) {
    // Thirty rows at 25 per page give two pages, and page 2 begins with the 26th row, R5-26-1.
    for (int i = 1; i <= 30; ++i) addRow(i);
    IN_LIST_SRC.CH_Y = QStringLiteral("5");
    IN_LIST_SRC.DP_W = 2;
    IN_LIST_SRC.KUBUN = QStringLiteral("教材");
    IN_LIST_SRC.TOTAL = QStringLiteral("30,000");
    print(PrintKind::HISTORY_LIST);
    const prn::Document& d = printed();
    ASSERT_EQ(d.pages.size(), 2u);
    // CH_Y "5" with DP_W 2 yields 令和5年度, and each filter is followed by two spaces, which is why
    // the line ends in blanks.
    const prn::Item& line = at(d.pages[0], QStringLiteral("令和5年度 備品区分 = 教材  "));
    EXPECT_EQ(line.x, 15);
    EXPECT_EQ(line.y, 15);
    EXPECT_NE(d.pages[0].findText(QStringLiteral("合計金額　30,000円")), nullptr);
    EXPECT_EQ(rowTexts(d.pages[1], 1).first(), QStringLiteral("R5-26-1"));
    EXPECT_EQ(d.pages[1].findTextContaining(QStringLiteral("合計金額")), nullptr);

    // A range left from an earlier, longer search ends at the last row.
    rec->documents.clear();
    // The range counts rows from zero: 27 is the 28th row, and 80 is clamped to the last row, 29,
    // leaving three lines, R5-28-1 to R5-30-1.
    IN_SEL_FIRST = 27;
    IN_SEL_LAST = 80;
    print(PrintKind::HISTORY_LIST_SELECTED);
    const prn::Page& sel = printed().pages[0];
    EXPECT_EQ(rowTexts(sel, 1).first(), QStringLiteral("R5-28-1"));
    EXPECT_EQ(rowTexts(sel, 3).first(), QStringLiteral("R5-30-1"));
    EXPECT_TRUE(rowTexts(sel, 4).isEmpty());
    EXPECT_EQ(sel.findTextContaining(QStringLiteral("合計金額")), nullptr);

    // Nothing left of it: no sheet.
    rec->documents.clear();
    // IN_SEL_LAST is still 80 here; a first index of 40 lies past all 30 rows, so the recorder
    // discards the empty document instead of emitting a sheet.
    IN_SEL_FIRST = 40;
    print(PrintKind::HISTORY_LIST_SELECTED);
    EXPECT_TRUE(rec->documents.empty());
    EXPECT_EQ(rec->discarded, 1);
}

TEST_F(HistoryPrint, LedgerRunsFromThePrintingWindowWithItsOwnColumnsAndRemarksRule) {
    LIST_PRINT_INSTALL();
    // The first row has quantity 2, so its amount is 2,000; 26 rows spill one row onto a second
    // page.
    for (int i = 1; i <= 26; ++i) addRow(i, i == 1 ? 2 : 1);
    IN_ROW_LIST[0].MSG = QStringLiteral("理科準備室の奥の棚にある予備品");
    IN_ROW_LIST[1].MSG = QStringLiteral("平成三十年度に寄贈を受けた備品で、附属品の電源装置と測定用の導線一式を含む");
    IN_LIST_SRC.TOTAL = QStringLiteral("27,000");
    // The kind must be set before the window is shown, since the print started from it reads
    // PRT_KIND; after ShowModal returns the window no longer exists (checked at the end).
    PRT_KIND = PrintKind::PURCHASE_LEDGER;
    platform::FormInstance<PRT_MSGF>::get()->ShowModal();
    const prn::Document& d = printed();
    ASSERT_EQ(d.pages.size(), 2u);
    const prn::Page& pg = d.pages[0];
    // Twelve rules instead of the list's thirteen: the ledger has no number column, so every later
    // rule sits further right.
    EXPECT_EQ(columnRules(pg), (std::vector<double>{30, 39, 46, 81, 118, 155, 192, 216, 224, 239, 247, 262}));
    EXPECT_EQ(at(pg, QStringLiteral("備品購入台帳")).y, 7);
    EXPECT_EQ(at(pg, QStringLiteral("購入年月日")).x, 15.5);
    EXPECT_EQ(pg.findText(QStringLiteral("備品番号")), nullptr);
    EXPECT_NE(pg.findText(QStringLiteral("合計金額　27,000円")), nullptr);
    // No number column; the row starts with the date.
    EXPECT_EQ(rowTexts(pg, 1).first(), QStringLiteral("R  5/ 4/ 1"));
    EXPECT_EQ(at(pg, QStringLiteral("R  5/ 4/ 1"), 27.5).x, 15.5);
    EXPECT_EQ(at(pg, QStringLiteral("    2"), 27.5).x, 215.5);
    EXPECT_EQ(at(pg, QStringLiteral("    2,000"), 27.5).x, 247);
    // Remarks wider than 22 mm: two lines at 6.5 pt while two lines hold
    // them, else smaller down to 5 pt; the first filled to the frame at 285,
    // the second going on where it stopped, cut at the frame only past its
    // own end, and marked.
    prn::Printer& p = prn::printer();
    p.FontName = QStringLiteral("ＭＳ 明朝");
    // The room for remarks is 22.5 mm, from the text start at 262.5 to the frame at 285.
    const double limit = 285 - 262.5;
    for (int line : {1, 2}) {
        SCOPED_TRACE(line);
        const QString msg = IN_ROW_LIST[size_t(line - 1)].MSG;
        const double y = 21 + 6.5 * line;
        const prn::Item* first = nullptr;
        const prn::Item* second = nullptr;
        for (const prn::Item& it : pg.items) {
            if (it.kind == prn::Item::Text && it.x == 262.5 && it.y == y) first = &it;
            // The second line is matched with a tolerance because y + 2.8 is a floating sum that
            // need not equal the stored value exactly.
            if (it.kind == prn::Item::Text && it.x == 262.5 && std::abs(it.y - (y + 2.8)) < 1e-9) second = &it;
        }
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        const QString shown = line == 2 ? second->text.chopped(prn::cutMark().size()) : second->text;
        EXPECT_EQ(second->text.endsWith(prn::cutMark()), line == 2);
        EXPECT_TRUE(msg.mid(first->text.size()).startsWith(shown)) << second->text.toStdString();
        // cutAfter counts the characters left off, so the first line, the shown second line and
        // that many trailing characters rebuild the whole message.
        EXPECT_EQ(first->text + shown + msg.right(second->cutAfter), msg);
        EXPECT_EQ(second->cutAfter > 0, line == 2);  // only the longer one is left short
        // The printer is given the printed font and size so TextWidth measures what was drawn.
        p.FontSize = first->fontSize;
        EXPECT_EQ(first->fontSize, line == 1 ? 6.5 : 5);
        EXPECT_LE(p.TextWidth(first->text), limit);
        // One more character would overrun the room, so the first line is the longest beginning
        // that fits.
        EXPECT_GT(p.TextWidth(msg.left(first->text.size() + 1)), limit);
        EXPECT_LE(p.TextWidth(shown), limit);
    }
    EXPECT_EQ(d.pages[1].findTextContaining(QStringLiteral("合計金額")), nullptr);
    EXPECT_EQ(rowTexts(d.pages[1], 1).first(), QStringLiteral("R  5/ 4/ 1"));
    EXPECT_FALSE(platform::FormInstance<PRT_MSGF>::exists());
}

// ---------------------------------------------------------------- the plan list

class PlanListPrint : public PrintFixture {
protected:
    // PRT_KIND is set first because P_ZEMLO_LIST_PRT prints the whole list or the selected range
    // depending on it.
    void print(PrintKind kind) {
        PRT_KIND = kind;
        P_ZEMLO_LIST_PRT();
    }
};

TEST_F(PlanListPrint, PlanPagesAreNotShiftedAndShowHoldingsTaxAndAmounts) {
    // The same adjustment as in the item list test, but the box lands at 15 + 3 = 18 mm rather
    // than 16.
    PRT_ADJ = {0, 0, 3, 1};
    // Quantity 2 at 1,000 with 外10% gives 2,200.
    P_ZEMLO_REC& a = addPlan(2, 1000);
    a.TAX_K = 1;
    a.COUNT_NOW = 12;
    a.MSG = QStringLiteral("予算要求中");
    // No quantity and no price: the row shows 無し and no holdings bracket.
    P_ZEMLO_REC& b = addPlan(0, 0);
    b.MAKER = QStringLiteral("ヌミカ理化学器械製作所");
    b.MAKER_NO = QStringLiteral("NX-2000-ABCDEFGHIJKL");
    b.TAX_K = 3;
    // 3 × 500 = 1,500 with 内税, and BY_W 4 with BY_Y 31 prints as H 31.
    P_ZEMLO_REC& c = addPlan(3, 500);
    c.TAX_K = 2;
    c.BY_W = 4, c.BY_Y = 31;
    // The total is a string shown as given; here it matches 2,200 + 0 + 1,500.
    P_LIST_SRC.TOTAL = QStringLiteral("3,700");
    print(PrintKind::PLAN_LIST);
    const prn::Page& pg = printed().pages[0];
    const prn::Item* box = nullptr;
    for (const prn::Item& it : pg.items)
        if (it.kind == prn::Item::Box) box = &it;
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->px, 18, 0.05);  // 15 + 3, no shift
    EXPECT_NEAR(box->py, 21, 0.05);
    EXPECT_EQ(box->x2, 282);
    // The school name is right-aligned so its end meets the box's right edge at 282.
    EXPECT_NEAR(at(pg, SCHOOL_NAME).x + widthOf(at(pg, SCHOOL_NAME)), 282, 1e-6);
    EXPECT_EQ(at(pg, QStringLiteral("備品購入計画")).y, 8);
    EXPECT_EQ(at(pg, QStringLiteral("(現有)")).fontSize, 7);
    // Shrunk so as to keep its white from both rules of its cell.
    EXPECT_LE(at(pg, QStringLiteral("消費税")).fontSize, 9);
    EXPECT_GE(at(pg, QStringLiteral("消費税")).x, 255 + PRT_TEXT_GAP - 1e-9);
    // Unfiltered: the total without filter text.
    EXPECT_EQ(pg.findTextContaining(QStringLiteral(" = ")), nullptr);
    EXPECT_NE(pg.findText(QStringLiteral("合計金額　3,700円")), nullptr);

    const double y1 = 27.5;
    const prn::Item& year = at(pg, QStringLiteral("R  5"), y1);
    EXPECT_EQ(year.x, 16);
    EXPECT_EQ(year.fontSize, 10);
    EXPECT_EQ(at(pg, QStringLiteral("公費"), y1).x, 25);
    EXPECT_EQ(at(pg, QStringLiteral("教材"), y1).x, 37);
    EXPECT_EQ(at(pg, QStringLiteral("3 理科"), y1).x, 45.5);
    EXPECT_EQ(at(pg, QStringLiteral("    2"), y1).x, 228);
    // The holdings go 3.5 mm under the quantity, in brackets at 7 pt.
    EXPECT_EQ(at(pg, QStringLiteral("("), y1 + 3.5).x, 230.3);
    const prn::Item& now = at(pg, QStringLiteral("12"), y1 + 3.5);
    EXPECT_EQ(now.fontSize, 7);
    // The closing bracket ends its white before the rule at 238; the count
    // ends where it begins.
    const prn::Item& close = at(pg, QStringLiteral(")"), y1 + 3.5);
    EXPECT_NEAR(close.x + widthOf(close), 238 - PRT_TEXT_GAP, 1e-6);
    EXPECT_NEAR(now.x + widthOf(now), close.x, 1e-6);
    EXPECT_EQ(at(pg, QStringLiteral("    1,000"), y1).x, 238.5);
    EXPECT_EQ(at(pg, QStringLiteral("外10%"), y1).x, 257);
    EXPECT_EQ(at(pg, QStringLiteral("    2,200"), y1).x, 265.5);
    EXPECT_EQ(at(pg, QStringLiteral("予算要求中"), y1).x, 198.5);

    // Line 2: maker and model too long above 6 pt: two lines at 6.5 pt; no
    // quantity, price or holdings.
    const double y2 = 34;
    EXPECT_EQ(at(pg, b.MAKER, y2).fontSize, 6.5);
    EXPECT_EQ(at(pg, b.MAKER_NO, y2 + 2.8).fontSize, 6.5);
    EXPECT_TRUE(rowTexts(pg, 2).contains(QStringLiteral("無し")));
    EXPECT_FALSE(rowTexts(pg, 2).contains(QStringLiteral("(")));
    // Line 3: 内税 adds nothing; 平成31.
    EXPECT_EQ(at(pg, QStringLiteral("H 31"), 40.5).x, 16);
    EXPECT_EQ(at(pg, QStringLiteral("    1,500"), 40.5).x, 265.5);
    EXPECT_TRUE(rowTexts(pg, 3).contains(QStringLiteral("内10%")));
}

TEST_F(PlanListPrint, FilteredListNamesItsFiltersAndTheRangePrintsWithoutTheLine) {
    // addPlan(i + 1) gives plan n quantity n, so the 27th plan is the second line of page 2, at y
    // 34.
    for (int i = 0; i < 27; ++i) addPlan(i + 1);
    // A count above the 27 plans added marks the list as filtered, which brings in the filter
    // text.
    P_ZEMLO_COUNT = 30;  // three plans not shown: filtered
    P_LIST_SRC.CH_Y = QStringLiteral("5");
    P_LIST_SRC.DP_W = 2;
    P_LIST_SRC.KEIHI = QStringLiteral("公費");
    P_LIST_SRC.KYOUKA = QStringLiteral("理科");
    print(PrintKind::PLAN_LIST);
    const prn::Document& d = printed();
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_NE(d.pages[0].findText(QStringLiteral("令和5年度 経費区分 = 公費  教科 = 理科  ")), nullptr);
    // TOTAL is left unset here, so nothing stands between 合計金額 and 円.
    EXPECT_NE(d.pages[0].findText(QStringLiteral("合計金額　円")), nullptr);
    EXPECT_EQ(at(d.pages[1], QStringLiteral("   27"), 34).x, 228);
    EXPECT_EQ(d.pages[1].findTextContaining(QStringLiteral("合計金額")), nullptr);

    rec->documents.clear();
    // Indices 2 to 4 pick the plans with quantities 3, 4 and 5, one per line from 27.5 down to
    // 40.5.
    P_SEL_FIRST = 2;
    P_SEL_LAST = 4;
    print(PrintKind::PLAN_LIST_SELECTED);
    const prn::Page& sel = printed().pages[0];
    EXPECT_EQ(at(sel, QStringLiteral("    3"), 27.5).x, 228);
    EXPECT_EQ(at(sel, QStringLiteral("    5"), 40.5).x, 228);
    EXPECT_TRUE(rowTexts(sel, 4).isEmpty());
    EXPECT_EQ(sel.findTextContaining(QStringLiteral("合計金額")), nullptr);
}
