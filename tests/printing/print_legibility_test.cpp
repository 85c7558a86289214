// The list prints and the storage-place prints of a register with the
// longest texts the entry windows accept: every page must read clean — no
// text over another, across a rule it does not start beyond, off the paper
// or below its print's smallest size, no figure cut or touching a rule, no
// remark losing characters between its two lines. Texts that do not fit
// their cell even at the smallest size are cut at the cell's rules, between
// two characters.
#include <QPushButton>
#include <functional>
#include <map>

#include "lists/history_search.h"
#include "lists/place_list.h"
#include "platform/forms.h"
#include "print_fixture.h"
#include "printing/list_print_frame.h"
#include "store/amounts.h"
#include "store/category_file.h"
#include "common/printer_setup.h"
#include "support/gui.h"
#include "support/long_text_register.h"
#include "support/print_check.h"
#include "support/print_render.h"

using platform::FormInstance;

namespace {

// The long filters a list window hands to its print.
LIST_PRT_SRC longFilters() {
    LIST_PRT_SRC s;
    s.CH_Y = QStringLiteral("5");
    s.DP_W = 2;
    s.OUT_Y = QStringLiteral("6");
    s.DP_WO = 2;
    s.KEIHI = long_text::KEIHI;
    s.KUBUN = QStringLiteral("教材");
    s.KYOUKA = QStringLiteral("理科第１分野（物理・化学）");
    s.BUNRUI = QStringLiteral("計測器・測定器具類");
    s.KEEP = long_text::KEEP;
    s.TOTAL = long_text::TOTAL;
    return s;
}

// Every text of a document, to see that the register's texts reached it.
QString allTexts(const prn::Document& doc) {
    QString out;
    for (const prn::Page& pg : doc.pages) out += pg.texts().join(u'|');
    return out;
}

// Where a text in the font of a printed item would end, in the print's own
// millimetres (those of its rules), had it held `text`.
double endOf(const prn::Item& it, const QString& text) {
    prn::Item other = it;
    other.text = text;
    return it.x + prn::textBox(other).width();
}
double endOf(const prn::Item& it) { return endOf(it, it.text); }

}  // namespace

class PrintLegibility : public PrintFixture {
protected:
    // The register the prints are tried on.
    virtual void build() { buildLongTextRegister(); }
    // The texts that may run on two lines of a cell.
    virtual QStringList flowing() const { return {long_text::MSG100, long_text::MSG40}; }

    void SetUp() override {
        PrintFixture::SetUp();
        SET_FLAGS = 8;  // disposed items struck out in the item list
        build();
        // The item list shows all but the last record (a search: the first
        // page names its filters).
        showAllItems();
        INDEX_COUNT = ZEMLO_COUNT - 1;
        // The disposed list: the disposed and relocated records.
        for (qint32 i = 0; i < ZEMLO_COUNT; ++i)
            if (ZEMLO_DATA[size_t(i)].BOUT_Y > 1900) OUT_LIST_VIEW[size_t(OUT_VIEW_COUNT++)] = {i, 0, 0};
        OUT_COUNT = OUT_VIEW_COUNT + 1;
        // The purchase history as its search folds the records.
        ASSERT_GT(IN_ROW_BUILD(ZEMLO_CRITERIA(ZEMLO_FILTER{})), 0);
        // The plan list: all but the last plan.
        for (qint32 i = 0; i + 1 < P_ZEMLO_COUNT; ++i) P_LIST_VIEW[size_t(P_VIEW_COUNT++)] = {i, 0};
        ZEMLO_LIST_SRC = OUT_LIST_SRC = IN_LIST_SRC = P_LIST_SRC = longFilters();
    }

    // The one document a print made, checked page by page.
    QStringList faultsOf(const std::function<void()>& run, const QString& name) {
        rec->documents.clear();
        run();
        if (rec->documents.size() != 1u) return {name + QStringLiteral(": no document")};
        const prn::Document& doc = rec->last();
        const QString texts = allTexts(doc);
        // The long texts reached the page (the register is what the print shows).
        if (!texts.contains(long_text::KEEP.left(5)) && !texts.contains(long_text::itemNames()[0].left(5)) &&
            !texts.contains(QStringLiteral("保管")) && !texts.contains(QStringLiteral("品名")))
            return {name + QStringLiteral(": the register's texts are missing")};
        renderPrint(doc, prefix() + name);
        PrintCheck check;
        check.minFontSize = LIST_MIN_SIZE;
        check.flowing = flowing();
        // The item list strikes a disposed item's row out with two lines
        // from x 15 to 266 through its first text line.
        check.strikeOut = [](const prn::Item& line) {
            return line.kind == prn::Item::Line && line.x == 15 && line.x2 == 266 && line.y == line.y2;
        };
        QStringList faults = printFaults(doc, check);
        // On a register at the boxes' limits every name is whole where two
        // lines of its cell at the smallest size hold it, else cut in that
        // size and marked.
        if (namesAtLimit()) faults += cutNameFaults(doc, limitTexts(), LIST_MIN_SIZE);
        // Every page names its school at its foot: whole, or on a register
        // written elsewhere cut and marked.
        for (size_t pg = 0; pg < doc.pages.size(); ++pg) {
            const Shown school = shownOn(doc.pages[pg], SCHOOL_NAME);
            if (school == Shown::Missing || (school == Shown::Marked && namesAtLimit()))
                faults << QStringLiteral("page %1: the school name is not whole").arg(pg + 1);
        }
        return faults;
    }
    virtual QString prefix() const { return QStringLiteral("legibility_"); }
    virtual bool namesAtLimit() const { return false; }

public:
    struct Print {
        const char* name;
        std::function<void()> run;
    };
    // Every list print of the register.
    static std::vector<Print> listPrints();
};

// The same prints on a register whose texts are as long as the entry
// boxes take (50 and 100 characters) in every script.
class LimitPrintLegibility : public PrintLegibility {
protected:
    void build() override { buildLimitTextRegister(); }
    QStringList flowing() const override { return limitTexts(); }
    QString prefix() const override { return QStringLiteral("limit_"); }
    bool namesAtLimit() const override { return true; }
};

// And on a register whose texts are three times as long as the entry boxes
// take, read from its files as a register another program wrote would be:
// every text still in its room, cut and marked where its cell ends.
class OverlongPrintLegibility : public LimitPrintLegibility {
protected:
    void build() override { buildOverlongTextRegister(); }
    QString prefix() const override { return QStringLiteral("overlong_"); }
    bool namesAtLimit() const override { return false; }
};

std::vector<PrintLegibility::Print> PrintLegibility::listPrints() {
    return {
        {"item_list", [] {
             PRT_KIND = PrintKind::ITEM_LIST;
             ZEMLO_LIST_PRT();
         }},
        {"item_list_in_use", [] {
             PRT_KIND = PrintKind::ITEM_LIST_IN_USE;
             ZEMLO_LIST_PRT();
         }},
        {"disposed_list", [] {
             PRT_KIND = PrintKind::DISPOSED_LIST;
             OUT_LIST_PRT();
         }},
        {"disposed_totals",
         [] {
             // As the disposed list's totals mode prints its runs: the first
             // record of a run with the run's length.
             PRT_KIND = PrintKind::DISPOSED_TOTALS;
             LIST_JOB job;
             for (qint32 i = 0; i < OUT_VIEW_COUNT; ++i) job.rows.push_back(OUT_LIST_VIEW[size_t(i)].REC_NO);
             job.condLine = OUT_LIST_COND_PRT;
             job.frame = ZEMLO_LIST_FRAME_PRT;
             job.row = [](qint32 rec, int line) { ZEMLO_LIST_ROW_PRT(rec, line, 12345); };
             LIST_PRT_JOB(job);
         }},
        {"purchase_history", [] {
             PRT_KIND = PrintKind::HISTORY_LIST;
             IN_LIST_PRT();
         }},
        {"purchase_ledger", [] {
             PRT_KIND = PrintKind::PURCHASE_LEDGER;
             IN_NOTE_PRT_JOB();
         }},
        {"plan_list", [] {
             PRT_KIND = PrintKind::PLAN_LIST;
             P_ZEMLO_LIST_PRT();
         }},
    };
}

TEST_F(PrintLegibility, ListPrintsKeepEveryTextInsideItsCell) {
    ASSERT_EQ(long_text::itemNames().first().size(), 20);
    ASSERT_EQ(long_text::MSG40.size(), 40);
    ASSERT_EQ(long_text::MSG100.size(), 100);
    for (const Print& print : listPrints()) {
        const QStringList faults = faultsOf(print.run, QString::fromLatin1(print.name));
        EXPECT_TRUE(faults.isEmpty()) << print.name << ":\n" << faults.join(u'\n').toStdString();
    }
}

TEST_F(LimitPrintLegibility, ListPrintsKeepEveryTextInsideItsCell) {
    for (const Print& print : listPrints()) {
        const QStringList faults = faultsOf(print.run, QString::fromLatin1(print.name));
        EXPECT_TRUE(faults.isEmpty()) << print.name << ":\n" << faults.join(u'\n').toStdString();
    }
}

TEST_F(OverlongPrintLegibility, ListPrintsKeepEveryTextInsideItsCell) {
    for (const Print& print : listPrints()) {
        const QStringList faults = faultsOf(print.run, QString::fromLatin1(print.name));
        EXPECT_TRUE(faults.isEmpty()) << print.name << ":\n" << faults.join(u'\n').toStdString();
    }
}

// A remark too long for its cell fills the first line to its room before
// the cell's rule and goes on on the second where the first stopped; only
// what lies past the second line's end is left off, between two
// characters, the white before the rule kept.
TEST_F(PrintLegibility, ATextTooLongForTwoLinesIsCutBetweenTwoCharactersBeforeTheCellsRule) {
    PRT_KIND = PrintKind::ITEM_LIST;
    ZEMLO_LIST_PRT();
    ASSERT_EQ(rec->documents.size(), 1u);
    const prn::Page& pg = rec->last().pages.at(0);
    // Row 1 holds the 100-character remark, at 5 pt on two lines in the
    // cell from the rule at 266 to the box at 285.
    auto textAt = [&pg](double x, double y) -> const prn::Item* {
        for (const prn::Item& it : pg.items)
            if (it.kind == prn::Item::Text && std::abs(it.x - x) < 1e-9 && std::abs(it.y - y) < 1e-9) return &it;
        return nullptr;
    };
    const prn::Item* line1 = textAt(266.5, LIST_ROW_Y(1));
    const prn::Item* line2 = textAt(266.5, LIST_ROW_Y(1) + 2.8);
    ASSERT_NE(line1, nullptr);
    ASSERT_NE(line2, nullptr);
    const prn::Item& first = *line1;
    const prn::Item& second = *line2;
    const double end = 285 - PRT_TEXT_GAP;  // where a line may end at most
    const QString& msg = long_text::MSG100;
    ASSERT_TRUE(msg.startsWith(first.text)) << first.text.toStdString();
    EXPECT_EQ(first.fontSize, 5);
    EXPECT_EQ(first.cutAfter, 0);
    EXPECT_LE(endOf(first), end + 1e-6);
    EXPECT_GT(endOf(first, msg.left(first.text.size() + 1)), end);  // filled to its room
    const QString rest = msg.mid(first.text.size());
    // The second line ends with the mark that tells the reader of the cut.
    ASSERT_TRUE(second.text.endsWith(prn::cutMark())) << second.text.toStdString();
    const QString shown = second.text.chopped(prn::cutMark().size());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(rest.startsWith(shown)) << second.text.toStdString();  // no character lost between
    EXPECT_EQ(second.fontSize, 5);
    EXPECT_EQ(second.cutAfter, rest.size() - shown.size());
    EXPECT_GT(second.cutAfter, 0);
    EXPECT_LE(prn::inkSpan(second).second, end + 1e-6);
    EXPECT_GT(endOf(second, rest.left(shown.size() + 1) + prn::cutMark()), end);

    // An amount is never cut: it shrinks into its cell and stays whole.
    const prn::Item& amount = at(pg, MONEY_TEXT(ZEMLO_AMOUNT(ZEMLO_DATA[0], false)));
    EXPECT_FALSE(amount.clipped);
    EXPECT_LT(amount.fontSize, 9);
    EXPECT_GE(amount.fontSize, LIST_MIN_SIZE);
}

// The texts a clerk reads to find an item on the shelf print whole: an
// item name of 20 full-width characters (the field's limit), a long
// supplier and a long place go onto two lines of their cell where one line
// at the smallest size does not hold them, the second going on where the
// first stopped, neither cut, both keeping their white before the rule.
TEST_F(PrintLegibility, NamesSuppliersAndPlacesPrintWholeOnTwoLinesWhereOneDoesNotHoldThem) {
    ASSERT_EQ(long_text::SHOP2.size(), 19);
    struct Print {
        const char* name;
        std::function<void()> run;
        QStringList texts;          // the long texts the print shows
        std::vector<double> cells;  // where the texts of their cells begin
    };
    QStringList everything = long_text::itemNames();
    everything << long_text::SHOP << long_text::SHOP2;
    QStringList withPlaces = everything;
    withPlaces << long_text::KEEP << long_text::KEEP2 << long_text::KEEP4;
    const Print prints[] = {
        {"item_list", [] { PRT_KIND = PrintKind::ITEM_LIST; ZEMLO_LIST_PRT(); }, withPlaces, {126.5, 188.5, 208.5}},
        {"disposed_list", [] { PRT_KIND = PrintKind::DISPOSED_LIST; OUT_LIST_PRT(); }, {long_text::SHOP},
         {126.5, 188.5, 208.5}},
        {"purchase_history", [] { PRT_KIND = PrintKind::HISTORY_LIST; IN_LIST_PRT(); }, everything, {127.5, 193.5}},
        {"purchase_ledger", [] { PRT_KIND = PrintKind::PURCHASE_LEDGER; IN_NOTE_PRT_JOB(); }, everything,
         {118.5, 192.5}},
        {"plan_list", [] { PRT_KIND = PrintKind::PLAN_LIST; P_ZEMLO_LIST_PRT(); }, long_text::itemNames(), {115.5}},
    };
    for (const Print& print : prints) {
        SCOPED_TRACE(print.name);
        rec->documents.clear();
        print.run();
        ASSERT_EQ(rec->documents.size(), 1u);
        renderPrint(rec->last(), QStringLiteral("long_names_") + QString::fromLatin1(print.name), 300);
        const prn::Page& pg = rec->last().pages.at(0);
        for (const QString& text : print.texts) {
            SCOPED_TRACE(text.toStdString());
            // Each printing of the text: one line, or a first line with the
            // rest on the line 2.8 mm under it at the same x.
            int found = 0;
            for (const prn::Item& it : pg.items) {
                if (it.kind != prn::Item::Text || it.text.isEmpty() || !text.startsWith(it.text)) continue;
                if (std::find(print.cells.begin(), print.cells.end(), it.x) == print.cells.end()) continue;
                QString whole = it.text;
                int cut = it.cutAfter;
                for (const prn::Item& next : pg.items)
                    if (whole.size() < text.size() && next.kind == prn::Item::Text && next.x == it.x &&
                        std::abs(next.y - it.y - 2.8) < 1e-6 && text.mid(whole.size()).startsWith(next.text)) {
                        whole += next.text;
                        cut += next.cutAfter;
                        EXPECT_EQ(next.fontSize, it.fontSize);
                    }
                ++found;
                EXPECT_EQ(whole, text);
                EXPECT_EQ(cut, 0);
                EXPECT_GE(it.fontSize, LIST_MIN_SIZE);
            }
            EXPECT_GT(found, 0);
        }
    }
}

// A subject or classification longer than one line of its cell at the
// smallest size goes on on the line under it, where the row has no
// function class to show there.
TEST_F(PrintLegibility, ALongSubjectAndClassificationGoOnTheirCellsSecondLine) {
    const QString subject = QStringLiteral("理科第１分野（物理・化学・エネルギー領域）");
    const QString classification = QStringLiteral("計測器・測定器具・実験用電源装置・記録計類");
    ZEMLO_REC& z = ZEMLO_DATA[size_t(ZEMLO_INDEX[0].IDX)];
    z.KYOUKA = subject;
    z.FUNC_D.clear();
    z.BUNRUI = classification;
    PRT_KIND = PrintKind::ITEM_LIST;
    ZEMLO_LIST_PRT();
    ASSERT_EQ(rec->documents.size(), 1u);
    const prn::Page& pg = rec->last().pages.at(0);
    auto joined = [&pg](double x) {
        QString text;
        for (double y : {LIST_ROW_Y(1), LIST_ROW_Y(1) + 2.8})
            for (const prn::Item& it : pg.items)
                if (it.kind == prn::Item::Text && it.x == x && std::abs(it.y - y) < 1e-9) {
                    EXPECT_EQ(it.cutAfter, 0) << it.text.toStdString();
                    text += it.text;
                }
        return text;
    };
    EXPECT_EQ(joined(62.5), QString::number(z.NO_KY) + QChar(u' ') + subject);
    EXPECT_EQ(joined(94.5), z.NO_BU + QChar(u' ') + classification);
    PrintCheck check;
    check.minFontSize = LIST_MIN_SIZE;
    check.strikeOut = [](const prn::Item& line) { return line.kind == prn::Item::Line && line.x == 15 && line.x2 == 266; };
    const QStringList faults = printFaults(rec->last(), check);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Figures too long for their cells at the lists' smallest size shrink
// further and stay whole, half a millimetre clear of the rules either side:
// a 14-digit row amount of the purchase history and ledger, a 7-digit price
// that fills its field in the ledger.
TEST_F(PrintLegibility, AFigureShrinksBelowTheSmallestSizeRatherThanBeingCut) {
    // A run of 9,999 pieces at 987,654,321 yen with tax: 14 digits.
    IN_ROW& big = IN_ROW_LIST[0];
    big.ROW_QTY = 9999;
    big.NOS_LAST = big.NOS_FIRST + 9998;
    big.B_MONY = long_text::PRICE9;
    big.TAX_K = 1;
    big.TAX = 10;
    const QString amount = MONEY_TEXT(ITEM_AMOUNT(big.B_MONY, big.ROW_QTY, true, big.TAX));
    ASSERT_EQ(amount.size(), 18);  // 14 digits and their commas
    IN_ROW& filled = IN_ROW_LIST[1];
    filled.B_MONY = long_text::PRICE7;
    struct Print {
        const char* name;
        PrintKind kind;
        void (*run)();
        double amountLeft, amountRight, priceLeft, priceRight;  // the rules of the two cells
    };
    const Print prints[] = {
        {"purchase_history", PrintKind::HISTORY_LIST, IN_LIST_PRT, 244, 259, 221, 236},
        {"purchase_ledger", PrintKind::PURCHASE_LEDGER, IN_NOTE_PRT_JOB, 247, 262, 224, 239},
    };
    for (const Print& print : prints) {
        SCOPED_TRACE(print.name);
        rec->documents.clear();
        PRT_KIND = print.kind;
        print.run();
        ASSERT_EQ(rec->documents.size(), 1u);
        const prn::Page& pg = rec->last().pages.at(0);
        const prn::Item& a = at(pg, amount);
        EXPECT_LT(a.fontSize, LIST_MIN_SIZE);
        EXPECT_EQ(prn::inkBox(a), prn::textBox(a));
        EXPECT_EQ(a.cutBefore + a.cutAfter, 0);
        EXPECT_GE(a.x, print.amountLeft + 0.5 - 1e-6);
        EXPECT_LE(endOf(a), print.amountRight - 0.5 + 1e-6);
        const prn::Item& price = at(pg, MONEY_TEXT(long_text::PRICE7));
        EXPECT_GE(price.x, print.priceLeft + 0.5 - 1e-6);
        EXPECT_LE(endOf(price), print.priceRight - 0.5 + 1e-6);
        EXPECT_GE(price.fontSize, LIST_MIN_SIZE);
        PrintCheck check;
        check.minFontSize = LIST_MIN_SIZE;
        const QStringList faults = printFaults(rec->last(), check);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        renderPrint(rec->last(), QStringLiteral("legibility_long_figures_") + QString::fromLatin1(print.name));
    }
}

// The disposed list's totals print a group's amount (the count times the
// unit amount) whole and half a millimetre clear of the rules of its cell,
// from a 7-digit amount to the largest the register can hold (every item of
// a full register at the largest price with tax), shrinking where it must.
TEST_F(PrintLegibility, TheDisposedTotalsKeepEveryAmountWholeAndClearOfItsRules) {
    struct Case {
        const char* name;
        qint32 price, taxMode, count;
    };
    const Case cases[] = {
        {"seven_digits", 990000, 0, 4},
        {"largest", 999999999, 1, ZEMLO_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZEMLO_REC& z = ZEMLO_DATA[size_t(OUT_LIST_VIEW[0].REC_NO)];
        z.B_MONY = c.price;
        z.TAX_K = c.taxMode;
        z.TAX = 10;
        const QString amount = MONEY_TEXT(qint64(c.count) * ZEMLO_AMOUNT(z, false));
        rec->documents.clear();
        PRT_KIND = PrintKind::DISPOSED_TOTALS;
        LIST_JOB job;
        job.rows.push_back(OUT_LIST_VIEW[0].REC_NO);
        job.frame = ZEMLO_LIST_FRAME_PRT;
        job.row = [&c](qint32 rec, int line) { ZEMLO_LIST_ROW_PRT(rec, line, c.count); };
        LIST_PRT_JOB(job);
        ASSERT_EQ(rec->documents.size(), 1u);
        const prn::Item& a = at(rec->last().pages.at(0), amount);
        EXPECT_EQ(a.cutBefore + a.cutAfter, 0);
        EXPECT_FALSE(a.clipped);
        PrintCheck check;
        check.minFontSize = LIST_MIN_SIZE;
        const QStringList faults = printFaults(rec->last(), check);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        renderPrint(rec->last(), QStringLiteral("legibility_disposed_totals_") + QString::fromLatin1(c.name));
    }
}

// The first-page line: a filter text too long for the room left of the
// total shrinks and ends before it; the total stays where it was.
TEST_F(PrintLegibility, TheFilterLineEndsBeforeTheTotal) {
    IN_LIST_SRC.BUNRUI = QStringLiteral("計測器・測定器具類（電気・磁気・光学）");
    PRT_KIND = PrintKind::HISTORY_LIST;
    IN_LIST_PRT();
    ASSERT_EQ(rec->documents.size(), 1u);
    const prn::Page& pg = rec->last().pages.at(0);
    const prn::Item* total = pg.findTextContaining(QStringLiteral("合計金額"));
    const prn::Item* filter = pg.findTextContaining(QStringLiteral("経費区分 = 理科振興"));
    ASSERT_NE(total, nullptr);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(total->fontSize, 15);
    EXPECT_NEAR(total->x + widthOf(*total), 280, 0.01);
    EXPECT_LE(prn::inkBox(*filter).right(), prn::inkBox(*total).left() - 1.9);
    EXPECT_GE(filter->fontSize, LIST_MIN_SIZE);
}

// ---------------------------------------------------------------- storage-place prints

template <class Base>
class PlacePrintsOf : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        platform::setScreenSizeForTests(19200, 12000);
        PRT_OFF_L = PRT_OFF_T = 0;
        LOADED = {true, true, true, true};
    }
    KEEP_ROOM* open() {
        KEEP_ROOM* w = FormInstance<KEEP_ROOM>::get();
        w->Show();
        gui::settle();
        return w;
    }
    void press(QPushButton* b, const QString& question) {
        if (!question.isEmpty()) this->msg.expect(question, ui::vbYes);
        gui::click(b);
        gui::settle();
    }
    // Every print of the place list (every place and part marked, the
    // first place's breakdown shown), each checked; the window stays open.
    KEEP_ROOM* printEveryPlaceList() {
        KEEP_ROOM* w = open();
        for (int p = 0; p < 3; ++p) w->KEEP_MARK[size_t(p)] = {1, 1};
        w->KEEP_PAGE_COUNT();
        gui::clickAt(w->D_NO, QPoint(10, (250 + 100) / 15));  // the first place's breakdown
        EXPECT_GT(w->breakdown.BREAKDOWN_ROWS, 0);
        struct Print {
            const char* name;
            QPushButton* button;
            const char16_t* question;
        };
        const Print prints[] = {
            {"place_counts", w->B_PRT_H, u"保管場所別データを印刷しますか？"},
            {"place_detail", w->B_PRT_SEL, u"保管場所別一覧表を印刷しますか？"},
            {"place_breakdown", w->B_PRT2, u"保管場所別詳細データを印刷しますか？"},
            {"place_breakdowns_chained", w->B_PRT3, u""},
        };
        for (const Print& print : prints) {
            const QStringList faults = this->faultsOf([&] { press(print.button, QString::fromUtf16(print.question)); },
                                                      QString::fromLatin1(print.name));
            EXPECT_TRUE(faults.isEmpty()) << print.name << ":\n" << faults.join(u'\n').toStdString();
        }
        return w;
    }
    // A place of the register renamed, in the name list and in every item
    // kept there, before the window opens.
    static void renamePlace(int k, const QString& name) {
        for (qint32 i = 0; i < ZEMLO_COUNT; ++i)
            if (ZEMLO_DATA[size_t(i)].KEEP == KEEP_LIST[size_t(k)]) ZEMLO_DATA[size_t(i)].KEEP = name;
        KEEP_LIST[size_t(k)] = name;
    }
    // The texts of a page's head between x `from` and `to` above y `below`,
    // the title aside, one after another.
    static QString headOf(const prn::Page& page, double from, double to, double below, double above = 0) {
        QString head;
        for (const prn::Item& it : page.items)
            if (it.kind == prn::Item::Text && !it.isBlank() && it.x >= from && it.x < to && it.y < below && it.y > above)
                head += it.text;
        return head;
    }
    // How a heading stands: the place whole, or cut and marked, and after
    // it the words that say which items the page lists, whole (on the line
    // of the place or on the next one).
    static Shown headingShows(const QString& head, const QString& place, const QString& part) {
        for (const QString& words : {part, part.trimmed()}) {
            if (!head.endsWith(words)) continue;
            const QString shown = head.chopped(words.size());
            if (shown == place) return Shown::Whole;
            if (shown.endsWith(prn::cutMark()) && place.startsWith(shown.chopped(prn::cutMark().size())))
                return Shown::Marked;
        }
        return Shown::Missing;
    }
    // The detailed list (its parts apart, then joined) and the chained
    // breakdowns of every place: each page heads with its place, whole where
    // `whole(place)` says so, else whole or cut and marked, and the detailed
    // list's pages with which of its items they list, whole.
    void everyHeadingNamesItsPlace(const std::function<bool(const QString&)>& whole) {
        KEEP_ROOM* w = open();
        for (int p = 0; p < 3; ++p) w->KEEP_MARK[size_t(p)] = {1, 1};
        w->KEEP_PAGE_COUNT();
        auto shownAs = [&whole](Shown s, const QString& place) {
            return s == Shown::Whole || (s == Shown::Marked && !whole(place));
        };
        for (const bool joined : {false, true}) {
            if (joined) gui::click(w->CHK1);
            ASSERT_EQ(w->CHK1->Value(), joined ? 1 : 0);
            const QStringList faults = this->faultsOf(
                [&] { press(w->B_PRT_SEL, QStringLiteral("保管場所別一覧表を印刷しますか？")); },
                joined ? QStringLiteral("place_detail_joined") : QStringLiteral("place_detail_parts"));
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            const QStringList parts = joined ? QStringList{QStringLiteral(" 管理・管理外")}
                                             : QStringList{QStringLiteral(" 管理"), QStringLiteral(" 管理外")};
            std::map<QString, int> pages;
            for (const prn::Page& page : this->rec->last().pages) {
                const QString head = headOf(page, 30, 249, 20);
                int found = 0;
                for (int k = 0; k < w->placeCount(); ++k)
                    for (const QString& part : parts) {
                        const Shown s = headingShows(head, KEEP_LIST[size_t(k)], part);
                        if (s == Shown::Missing) continue;
                        ++found;
                        ++pages[part];
                        EXPECT_TRUE(shownAs(s, KEEP_LIST[size_t(k)])) << head.toStdString();
                    }
                EXPECT_EQ(found, 1) << head.toStdString();
            }
            for (const QString& part : parts) EXPECT_GT(pages[part], 0) << part.toStdString();
        }
        const QStringList faults = this->faultsOf([&] { press(w->B_PRT3, QString()); }, QStringLiteral("place_breakdowns"));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        int named = 0;
        for (const prn::Page& page : this->rec->last().pages)
            for (int k = 0; k < w->placeCount(); ++k) {
                const Shown s = shownOn(page, KEEP_LIST[size_t(k)]);
                if (s == Shown::Missing) continue;
                ++named;
                EXPECT_TRUE(shownAs(s, KEEP_LIST[size_t(k)])) << KEEP_LIST[size_t(k)].toStdString();
            }
        EXPECT_GE(named, int(this->rec->last().pages.size()));
        w->Unload();
        gui::settle();
    }
};
using PlacePrintLegibility = PlacePrintsOf<PrintLegibility>;
using LimitPlacePrintLegibility = PlacePrintsOf<LimitPrintLegibility>;
using OverlongPlacePrintLegibility = PlacePrintsOf<OverlongPrintLegibility>;

TEST_F(PlacePrintLegibility, StoragePlacePrintsFitAndCutTheirNames) {
    KEEP_ROOM* w = printEveryPlaceList();
    // The place name of the count list is fitted (not left at 10 pt) and whole.
    rec->documents.clear();
    press(w->B_PRT_H, QStringLiteral("保管場所別データを印刷しますか？"));
    ASSERT_EQ(rec->documents.size(), 1u);
    const prn::Item& place = at(rec->last().pages.at(0), long_text::KEEP);
    EXPECT_LT(place.fontSize, 10);
    EXPECT_FALSE(place.clipped);
    w->Unload();
    gui::settle();
}

TEST_F(LimitPlacePrintLegibility, StoragePlacePrintsKeepEveryTextInsideItsCell) {
    KEEP_ROOM* w = printEveryPlaceList();
    w->Unload();
    gui::settle();
}

TEST_F(OverlongPlacePrintLegibility, StoragePlacePrintsKeepEveryTextInsideItsCell) {
    KEEP_ROOM* w = printEveryPlaceList();
    w->Unload();
    gui::settle();
}

// The detailed place list puts a classification longer than one line of its
// cell on two, whole.
TEST_F(PlacePrintLegibility, TheDetailedListPrintsALongClassificationWholeOnTwoLines) {
    const QString classification = QStringLiteral("計測器・測定器具・実験用電源装置・記録計類");
    for (qint32 i = 0; i < ZEMLO_COUNT; ++i) ZEMLO_DATA[size_t(i)].BUNRUI = classification;
    KEEP_ROOM* w = open();
    for (int p = 0; p < 3; ++p) w->KEEP_MARK[size_t(p)] = {1, 1};
    w->KEEP_PAGE_COUNT();
    rec->documents.clear();
    press(w->B_PRT_SEL, QStringLiteral("保管場所別一覧表を印刷しますか？"));
    ASSERT_EQ(rec->documents.size(), 1u);
    const prn::Page& pg = rec->last().pages.at(0);
    int rows = 0;
    for (const prn::Item& first : pg.items) {
        if (first.kind != prn::Item::Text || first.x != 95.5 || !first.text.contains(classification.left(4))) continue;
        QString whole = first.text;
        for (const prn::Item& second : pg.items)
            if (second.kind == prn::Item::Text && second.x == 95.5 && std::abs(second.y - first.y - 2.8) < 1e-9) {
                whole += second.text;
                EXPECT_EQ(second.cutAfter, 0);
            }
        EXPECT_TRUE(whole.endsWith(QChar(u' ') + classification)) << whole.toStdString();
        EXPECT_EQ(first.cutAfter, 0);
        ++rows;
    }
    EXPECT_GT(rows, 0);
    PrintCheck check;
    check.minFontSize = LIST_MIN_SIZE;
    const QStringList faults = printFaults(rec->last(), check);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    w->Unload();
    gui::settle();
}

// The heading of the detailed place list and of the breakdowns on a
// register whose places are as long as their box takes: whole, and the
// words that say which items a page lists (管理, 管理外) whole after the
// place. A place longer than two lines of the head hold (from a file) is
// cut and marked, and those words still stand whole after it.
TEST_F(LimitPlacePrintLegibility, EveryPlaceHeadingNamesItsPlaceAndWhichItemsItLists) {
    const QString longest = long_text::atLimit(long_text::Script::Full, 300, QStringLiteral("保管場所"));
    renamePlace(1, longest);
    everyHeadingNamesItsPlace([&longest](const QString& place) { return place != longest; });
}

TEST_F(OverlongPlacePrintLegibility, EveryPlaceHeadingNamesItsPlaceAndWhichItemsItLists) {
    everyHeadingNamesItsPlace([](const QString&) { return false; });
}
