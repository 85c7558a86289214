// The ledger, per-item totals, label, category-list, purchase-record and
// totals prints read clean with the longest texts a real register holds:
// every page is printed from the long-text register and checked for texts
// over texts, texts across rules, texts off the paper and texts below the
// smallest size the print allows. A text too long for its cell is cut at
// the cell's edge; the rest of the page stays where it was.
#include <QDate>
#include <functional>
#include <ostream>

#include "category/category_list_print.h"
#include "category/category_print_dialog.h"
#include "common/print_cells.h"
#include "ledger/ledger_print.h"
#include "ledger/item_totals_prints.h"
#include "ledger/item_totals_rows.h"
#include "ledger/ledger_list_print.h"
#include "platform/forms.h"
#include "platform/printer.h"
#include "printing/label_sheet.h"
#include "printing/label_text.h"
#include "common/printer_setup.h"
#include "store/category_file.h"
#include "store/category_lists.h"
#include "store/state.h"
#include "support/app_fixture.h"
#include "support/category_list_run.h"
#include "support/gui.h"
#include "support/long_text_register.h"
#include "support/print_check.h"
#include "support/print_render.h"
#include "totals/purchase_record_print.h"
#include "totals/purchase_record_table.h"
#include "totals/expense_totals.h"
#include "totals/category_totals.h"
#include "totals/function_class_totals.h"
#include "totals/subsidy_report.h"
#include "totals/expense_purchase_totals.h"

namespace {

class RegisterPrintLegibility : public AppFixture {
protected:
    // The register the prints are tried on.
    virtual void build() { buildLongTextRegister(); }
    void SetUp() override {
        AppFixture::SetUp();
        platform::setupFonts();
        platform::setScreenSizeForTests(19200 * 2, 12000 * 2);
        build();
        LOADED = {true, true, true, true};
        rec = prn::useRecorderForTests();
        PRT_OFF_L = PRT_OFF_T = 0;
        PRT_STOP = 0;
    }
    void TearDown() override {
        prn::useQtPrinter();
        AppFixture::TearDown();
    }

public:
    // A label sheet of every item of the list: labels of `kinds` lines,
    // `height` mm high and 36 mm wide, four across, each in a frame.
    static void printLabels(float height, const QStringList& kinds) {
        LABEL_LAYOUT_REC& l = LABEL_LAYOUT;
        l = LABEL_LAYOUT_REC{};
        l.L_HEIGHT = height, l.L_WIDTH = 36, l.L_TOP = 24, l.L_LEFT = 27, l.L_V_SPAN = 4, l.L_H_SPAN = 4;
        l.L_V_COUNT = qint16(240 / (height + 4)), l.L_H_COUNT = 4, l.L_FLAGS = 1 | 16;
        l.L_D_COUNT = qint16(kinds.size());
        for (int i = 0; i < kinds.size(); ++i) l.L_P_DATA[size_t(i)] = kinds[i];
        for (qint32 i = 0; i < ZEMLO_COUNT; ++i) ZEMLO_INDEX[size_t(i)] = {i, 0};
        INDEX_COUNT = ZEMLO_COUNT;
        PRT_KIND = PrintKind::LABELS;
        LABEL_START = 0;
        EXPECT_EQ(LABEL_SHEET_PRT(), 1);
    }
    // Opens a totals window, presses "印刷" and answers its question with Yes.
    template <class W>
    void printWindow(const QString& question) {
        W* w = platform::FormInstance<W>::get();
        w->Show();
        gui::settle();
        msg.expect(question, ui::vbYes);
        gui::click(w->B_PRT);
        w->Unload();
    }
    // Subjects and classifications too long for their cells even at 5 pt.
    static void longSubjects() {
        const QString subject = QStringLiteral("理科第１分野（物理・化学・エネルギー・粒子の領域）");
        const QString classification = QStringLiteral("計測器・測定器具・実験用電源装置・記録計類一式");
        for (qint32 i = 0; i < KUBUN_COUNT; ++i) {
            KUBUN_DATA[size_t(i)].KYOUKA = subject;
            KUBUN_DATA[size_t(i)].BUNRUI = classification;
        }
        for (qint32 i = 0; i < ZEMLO_COUNT; ++i) {
            ZEMLO_DATA[size_t(i)].KYOUKA = subject;
            ZEMLO_DATA[size_t(i)].BUNRUI = classification;
        }
        KYOUKA_INDEX_MAKE();
    }
    static void printPurchaseRecord(bool every, int mode, bool remarks) {
        NOTE_S_ROWS rows = NOTE_S_ROW_MAKE(true);
        NOTE_S_COUNT(rows, 2023);
        NOTE_S_PRINT how;
        how.everyCategory = every;
        how.category = QStringLiteral("教材");
        how.mode = mode;
        how.remarks = remarks;
        how.eraYear = 5;
        EXPECT_EQ(NOTE_S_PRT(rows, how), 1);
    }

    prn::Recorder* rec = nullptr;
};

struct PrintCase {
    const char* name;
    double smallest;  // the smallest size the print allows (points)
    void (*run)(RegisterPrintLegibility&);
    bool render = false;  // rendered for a person to look at
    // Label lines keep the label's size and are cut at its edge: a name may
    // be cut there above the smallest size.
    bool labels = false;
};
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

using F = RegisterPrintLegibility;
namespace kind = label_kind;

const PrintCase kPrints[] = {
    {"Ledger", 5,
     [](F&) {
         listEveryMasterName(PrintKind::LEDGER_ALL);
         LEDGER_OPT = {};
         EXPECT_EQ(ZEMLO_NOTE_PRT(), 1);
     },
     true},
    {"ItemTotals", 5,
     [](F&) {
         NOTEL_IN_ROW_MAKE();
         listEveryMasterName(PrintKind::ITEM_TOTALS_ALL);
         EXPECT_EQ(ZEMLO_NOTEL_PRT(), 1);
     }},
    {"Breakdown", 5, [](F&) { EXPECT_EQ(NOTEL_LIST_PRT(QStringLiteral("教材")), 1); }},
    // The layout of a new installation prints at 4 pt, with the remarks.
    {"FactoryLabels", 4,
     [](F&) { F::printLabels(12, {kind::SCHOOL, kind::CATEGORY_NO, KUBUN_LEVEL_NAME[0], kind::ITEM_NAME, kind::REMARKS}); },
     true, true},
    // Larger labels, whose lines shrink down to 5 pt.
    {"TallLabels", 5, [](F&) { F::printLabels(20, {kind::ITEM_NAME, kind::REMARKS, KUBUN_LEVEL_NAME[1]}); }, false,
     true},
    {"CategoryListBySubject", 5, [](F&) { printCategoryList(5, true); }},
    {"CategoryList", 5, [](F&) { printCategoryList(5, false); }},
    {"FunctionClassList", 5,
     [](F&) {
         for (qint32 i = 0; i < KUBUN_COUNT; ++i) KUBUN_INDEX[size_t(i)] = i;
         KUBUN_INDEX_COUNT = KUBUN_COUNT;
         printCategoryList(10, true);
     }},
    // The ledger window's 台帳内訳, of every subject.
    {"LedgerBreakdown", 5,
     [](F&) {
         NOTE_LIST_PRT_SET([] { NOTE_LIST_PRT_JOB(); });
         printCategoryList(4, true);
     }},
    {"CategoryListLongSubjects", 5,
     [](F&) {
         F::longSubjects();
         printCategoryList(5, true);
     }},
    {"BreakdownLongSubjects", 5,
     [](F&) {
         F::longSubjects();
         EXPECT_EQ(NOTEL_LIST_PRT(QStringLiteral("教材")), 1);
     }},
    {"PurchaseRecordLongSubjects", 5,
     [](F&) {
         F::longSubjects();
         F::printPurchaseRecord(true, 0, false);
     }},
    {"PurchaseRecord", 5, [](F&) { F::printPurchaseRecord(false, 1, false); }, true},
    {"PurchaseRecordEveryCategory", 5, [](F&) { F::printPurchaseRecord(true, 1, true); }},
    {"PurchaseRecordMerged", 5, [](F&) { F::printPurchaseRecord(true, 0, false); }},
    // The totals reports shrink a long figure down to 6 pt, the subsidy
    // report its names down to 5 pt.
    {"ExpenseTotals", 6, [](F& f) { f.printWindow<TOTAL_F>(QStringLiteral("経費集計を印刷します")); }, true},
    {"SubjectTotals", 6, [](F& f) { f.printWindow<TOTAL_FA>(QStringLiteral("教科集計を印刷します")); }},
    {"FunctionTotals", 6, [](F& f) { f.printWindow<TOTAL_FK>(QStringLiteral("データの印刷をします")); }},
    {"ExpenseTypeTotals", 6, [](F& f) { f.printWindow<TOTAL_FY>(QStringLiteral("データの印刷をします")); }},
    // An expense type longer than the four characters the lists are made for.
    {"ExpenseTypeTotalsLongName", 6,
     [](F& f) {
         addLongExpenseType();
         f.printWindow<TOTAL_FY>(QStringLiteral("データの印刷をします"));
     },
     true},
    {"ExpenseTotalsLongName", 6,
     [](F& f) {
         addLongExpenseType();
         f.printWindow<TOTAL_F>(QStringLiteral("経費集計を印刷します"));
     }},
    {"SubsidyTotals", 5, [](F& f) { f.printWindow<TOTAL_FS>(QStringLiteral("振興備品集計を印刷します")); }},
};

class LongTextPrints : public RegisterPrintLegibility, public ::testing::WithParamInterface<PrintCase> {
protected:
    // The texts that may run on two lines of a cell.
    virtual QStringList flowing() const { return {long_text::MSG100, long_text::MSG40}; }
    // The smallest size a print of the register may use.
    virtual double smallest(const PrintCase& c) const { return c.smallest; }
    // The name the pages are rendered under (empty: none).
    virtual QString rendered(const PrintCase& c) const {
        return c.render ? QStringLiteral("long_texts_") + QString::fromLatin1(c.name) : QString();
    }
    // Whether every name must be whole where two lines of its cell at the
    // smallest size hold it, else cut in that size and marked.
    virtual bool namesAtLimit() const { return false; }

    // Runs the print case and checks the one document it made.
    void everyPageReadsClean() {
        const PrintCase& c = GetParam();
        c.run(*this);
        ASSERT_EQ(rec->documents.size(), 1u) << c.name;
        const prn::Document& doc = rec->last();
        ASSERT_FALSE(doc.pages.empty()) << c.name;
        PrintCheck check;
        check.minFontSize = smallest(c);
        check.flowing = flowing();
        if (!rendered(c).isEmpty()) renderPrint(doc, rendered(c));
        QStringList faults = printFaults(doc, check);
        if (namesAtLimit() && !c.labels) faults += cutNameFaults(doc, limitTexts(), smallest(c));
        EXPECT_TRUE(faults.isEmpty()) << c.name << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
        // Every sheet names its school (a label only where its layout asks).
        if (c.labels) return;
        for (size_t pg = 0; pg < doc.pages.size(); ++pg) {
            const Shown school = shownOn(doc.pages[pg], SCHOOL_NAME);
            EXPECT_TRUE(school == Shown::Whole || (school == Shown::Marked && !namesAtLimit()))
                << c.name << " page " << pg + 1;
        }
    }
};

TEST_P(LongTextPrints, EveryPageReadsClean) { everyPageReadsClean(); }

// Every print on a register whose texts are as long as the entry boxes
// take, in every script: names on two lines of a totals row go down to
// 5 pt; every name is whole where two lines of its cell at the smallest
// size hold it, else cut in that size and marked.
class LimitTextPrints : public LongTextPrints {
protected:
    void build() override { buildLimitTextRegister(); }
    QStringList flowing() const override { return limitTexts(); }
    double smallest(const PrintCase& c) const override { return std::min(c.smallest, 5.0); }
    QString rendered(const PrintCase& c) const override { return QStringLiteral("limit_") + QString::fromLatin1(c.name); }
    bool namesAtLimit() const override { return true; }
};

TEST_P(LimitTextPrints, EveryPageReadsClean) { everyPageReadsClean(); }

// And on a register whose texts are three times as long as the entry boxes
// take, read from its files as a register another program wrote would be.
class OverlongTextPrints : public LimitTextPrints {
protected:
    void build() override { buildOverlongTextRegister(); }
    QString rendered(const PrintCase& c) const override {
        return c.render ? QStringLiteral("overlong_") + QString::fromLatin1(c.name) : QString();
    }
    bool namesAtLimit() const override { return false; }
};

TEST_P(OverlongTextPrints, EveryPageReadsClean) { everyPageReadsClean(); }

INSTANTIATE_TEST_SUITE_P(Prints, LongTextPrints, ::testing::ValuesIn(kPrints),
                         [](const ::testing::TestParamInfo<PrintCase>& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Prints, LimitTextPrints, ::testing::ValuesIn(kPrints),
                         [](const ::testing::TestParamInfo<PrintCase>& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Prints, OverlongTextPrints, ::testing::ValuesIn(kPrints),
                         [](const ::testing::TestParamInfo<PrintCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// The text item on a page that begins with `start` (nullptr when none).
const prn::Item* textStarting(const prn::Page& page, const QString& start) {
    for (const prn::Item& it : page.items)
        if (it.kind == prn::Item::Text && it.text.startsWith(start)) return &it;
    return nullptr;
}

// The ledger's supplier and place too long for one line of their cells go
// onto two lines, the second going on where the first stopped, whole and
// clear of the rule on their right; a remark longer than two lines is cut
// between two characters before the rule.
TEST_F(RegisterPrintLegibility, ALedgerTextTooLongForOneLineGoesOnTwoAndOnlyWhatTwoDoNotHoldIsCut) {
    listEveryMasterName(PrintKind::LEDGER_ALL);
    LEDGER_OPT = {};
    ASSERT_EQ(ZEMLO_NOTE_PRT(), 1);
    const prn::Page& page = rec->last().pages.at(0);
    struct Case {
        QString text;
        double left, right;  // the cell's rules (mm)
    };
    const Case cases[] = {
        {long_text::SHOP, 80, 110},   // the supplier, before the purchase date
        {long_text::KEEP, 211, 236},  // the storage place, before the remarks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const prn::Item* first = textStarting(page, c.text.left(5));
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(first->x, c.left + 0.5, 1e-6);
        EXPECT_EQ(first->cutAfter, 0);
        ASSERT_LT(first->text.size(), c.text.size());
        const prn::Item* second = textStarting(page, c.text.mid(first->text.size()));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->text + second->text, c.text);  // whole, nothing lost between
        EXPECT_NEAR(second->x, first->x, 1e-6);
        EXPECT_NEAR(second->y - first->y, 2.6, 1e-6);
        EXPECT_EQ(second->fontSize, first->fontSize);
        EXPECT_GE(first->fontSize, 6);
        for (const prn::Item* line : {first, second})
            EXPECT_LE(line->x + prn::textBox(*line).width(), c.right - PRT_TEXT_GAP + 1e-6);
    }
    // A remark two lines do not hold even at 5 pt: the first line filled to
    // the frame at 275, the second going on where it stopped and cut there,
    // marked.
    const prn::Item* first = textStarting(page, long_text::MSG100.left(10));
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->fontSize, 5);
    EXPECT_NEAR(first->x, 236.5, 1e-6);
    EXPECT_EQ(first->cutAfter, 0);
    const QString rest = long_text::MSG100.mid(first->text.size());
    const prn::Item* second = textStarting(page, rest.left(3));
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->x, 236.5, 1e-6);
    EXPECT_NEAR(second->y - first->y, 2.6, 1e-6);
    ASSERT_TRUE(second->text.endsWith(prn::cutMark()));
    const QString shown = second->text.chopped(prn::cutMark().size());
    EXPECT_TRUE(rest.startsWith(shown));
    EXPECT_EQ(second->cutAfter, rest.size() - shown.size());
    ASSERT_TRUE(second->clipped);
    EXPECT_NEAR(second->clipX2 - second->clipX1, 275 - PRT_TEXT_GAP - 236, 1e-6);
    EXPECT_LE(prn::inkSpan(*second).second, second->clipX2 + 1e-6);
    // A text that fits its cell is not cut.
    const prn::Item* date = textStarting(page, QStringLiteral("R  5/"));
    ASSERT_NE(date, nullptr);
    EXPECT_FALSE(date->clipped);
}

// On the register at the boxes' limits: the header of every ledger and
// item-totals sheet holds the item name, the subject and the classification
// whole (two lines of their box in a smaller size where one does not hold
// them); the subject totals hold every subject whole in its cell.
class LimitNames : public RegisterPrintLegibility {
protected:
    void build() override { buildLimitTextRegister(); }
};

TEST_F(LimitNames, HeaderBoxesAndTotalsRowsHoldTheNamesWhole) {
    struct Print {
        const char* name;
        std::function<void(LimitNames&)> run;
    };
    const Print prints[] = {
        {"ledger", [](LimitNames&) { listEveryMasterName(PrintKind::LEDGER_ALL); LEDGER_OPT = {}; ZEMLO_NOTE_PRT(); }},
        {"item_totals", [](LimitNames&) {
             NOTEL_IN_ROW_MAKE();
             listEveryMasterName(PrintKind::ITEM_TOTALS_ALL);
             ZEMLO_NOTEL_PRT();
         }},
    };
    for (const Print& print : prints) {
        SCOPED_TRACE(print.name);
        rec->documents.clear();
        print.run(*this);
        ASSERT_EQ(rec->documents.size(), 1u);
        int sheets = 0;
        for (const prn::Page& page : rec->last().pages) {
            // The item name of the sheet: one of the master's, whichever it is.
            bool named = false;
            for (qint32 m = 0; m < KUBUN_COUNT; ++m) {
                const KUBUN_REC& k = KUBUN_DATA[size_t(m)];
                if (shownOn(page, k.NAME_D) == Shown::Missing) continue;
                named = true;
                EXPECT_EQ(shownOn(page, k.NAME_D), Shown::Whole) << k.NAME_D.toStdString();
                EXPECT_EQ(shownOn(page, QString::number(k.NO_KY) + QLatin1Char(' ') + k.KYOUKA), Shown::Whole)
                    << k.KYOUKA.toStdString();
                EXPECT_EQ(shownOn(page, k.NO_BU + QLatin1Char(' ') + k.BUNRUI), Shown::Whole) << k.BUNRUI.toStdString();
            }
            sheets += named ? 1 : 0;
        }
        EXPECT_EQ(sheets, int(rec->last().pages.size()));
    }
    // The subjects of the subject totals, each in its cell, whole.
    rec->documents.clear();
    printWindow<TOTAL_FA>(QStringLiteral("教科集計を印刷します"));
    ASSERT_EQ(rec->documents.size(), 1u);
    const prn::Page& page = rec->last().pages.at(0);
    for (qint32 m = 0; m < KUBUN_COUNT; ++m)
        EXPECT_EQ(shownOn(page, KUBUN_DATA[size_t(m)].KYOUKA), Shown::Whole) << KUBUN_DATA[size_t(m)].KYOUKA.toStdString();
}

// The expense totals with a category and a subject chosen: the subject,
// which says what the sheet totals, comes first on its line; the school
// name beside it keeps what the subject leaves it (a third of the line at
// the least). Subjects as long as the master takes (50 characters) print
// whole beside a short school name and beside a long one; longer ones from
// a file keep two thirds of the line, cut and marked only where two lines
// of that do not hold them. The page reads clean.
class ExpenseTotalsHeads : public LimitNames {
protected:
    // Prints the expense totals of 教材 and its first subject of full-width
    // characters, with `school` as the school name; the one page.
    const prn::Page& printWithSubject(const QString& school, QString* subject) {
        SCHOOL_NAME = school;
        TOTAL_F* w = platform::FormInstance<TOTAL_F>::get();
        w->Show();
        gui::settle();
        gui::choose(w->KUBUN, QStringLiteral("教材"));
        int full = -1;
        for (int i = 0; i < w->KYOUKA->count() && full < 0; ++i)
            if (w->KYOUKA->itemText(i).contains(QStringLiteral("教科3理科"))) full = i;
        EXPECT_GE(full, 0);
        gui::choose(w->KYOUKA, std::max(full, 0));
        *subject = QStringLiteral("教材 ") + w->KYOUKA->currentText();
        rec->documents.clear();
        msg.expect(QStringLiteral("経費集計を印刷します"), ui::vbYes);
        gui::click(w->B_PRT);
        w->Unload();
        EXPECT_EQ(rec->documents.size(), 1u);
        return rec->last().pages.at(0);
    }
};

class OverlongExpenseTotalsHeads : public ExpenseTotalsHeads {
protected:
    void build() override { buildOverlongTextRegister(); }
};

TEST_F(ExpenseTotalsHeads, TheSubjectStaysWholeBesideAShortOrALongSchoolName) {
    const QString schools[] = {QStringLiteral("ヌミカ市立北小学校"), long_text::longSchoolName()};
    for (const QString& school : schools) {
        SCOPED_TRACE(school.toStdString());
        QString subject;
        const prn::Page& page = printWithSubject(school, &subject);
        ASSERT_EQ(subject.size(), 3 + long_text::NAME_LIMIT);
        EXPECT_EQ(shownOn(page, subject), Shown::Whole);
        EXPECT_EQ(shownOn(page, SCHOOL_NAME), Shown::Whole);
        const prn::Item* heading = page.findTextContaining(subject.left(8));
        ASSERT_NE(heading, nullptr);
        EXPECT_GE(heading->fontSize, 5);
        // The title keeps its place and size.
        const prn::Item* title = page.findText(QStringLiteral("経費集計"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->x, 70);
        EXPECT_EQ(title->fontSize, 15);
        PrintCheck check;
        check.minFontSize = 5;
        check.flowing = {subject, SCHOOL_NAME};
        const QStringList faults = printFaults(rec->last(), check);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
    // Beside the short school name, the subject stands whole on one line.
    QString subject;
    const prn::Page& page = printWithSubject(QStringLiteral("ヌミカ市立北小学校"), &subject);
    EXPECT_NE(page.findText(subject), nullptr);
    renderPrint(rec->last(), QStringLiteral("limit_expense_totals_subject"), 300);
}

TEST_F(OverlongExpenseTotalsHeads, ASubjectLongerThanTheMasterTakesKeepsTwoThirdsOfItsLine) {
    QString subject;
    const prn::Page& page = printWithSubject(long_text::longSchoolName(3 * long_text::SCHOOL_LENGTH), &subject);
    ASSERT_EQ(subject.size(), 3 + 3 * long_text::NAME_LIMIT);
    EXPECT_NE(shownOn(page, subject), Shown::Missing);
    EXPECT_NE(shownOn(page, SCHOOL_NAME), Shown::Missing);
    // The subject takes two thirds of the line at the least: far more than
    // its first characters are left.
    int shown = 0;
    for (const prn::Item& it : page.items)
        if (it.kind == prn::Item::Text && subject.contains(it.text.chopped(it.text.endsWith(prn::cutMark()) ? 1 : 0)))
            shown += int(it.text.size());
    EXPECT_GT(shown, 100);
    PrintCheck check;
    check.minFontSize = 5;
    const QStringList faults = printFaults(rec->last(), check);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    renderPrint(rec->last(), QStringLiteral("overlong_expense_totals_subject"), 300);
}

// Every totals print keeps the school name in the room of its head: after
// the year and the texts of its line, under the title where it reaches
// under it, above the table. A name as long as a long real one prints
// whole, three times that whole or cut and marked, and the longest the
// settings take cut and marked; the title keeps its place and size.
TEST_F(LimitNames, EveryTotalsPrintKeepsTheSchoolNameInTheRoomOfItsHead) {
    struct Print {
        const char* name;
        QString title;
        double titleX, titleY;
        std::function<void(LimitNames&)> run;
    };
    const Print prints[] = {
        {"expense_totals", QStringLiteral("経費集計"), 70, 10,
         [](LimitNames& f) { f.printWindow<TOTAL_F>(QStringLiteral("経費集計を印刷します")); }},
        {"subject_totals", KUBUN_LEVEL_NAME[0] + QStringLiteral("別集計"), 70, 5,
         [](LimitNames& f) { f.printWindow<TOTAL_FA>(QStringLiteral("教科集計を印刷します")); }},
        {"function_totals", QStringLiteral("機能別購入集計"), 15, 8,
         [](LimitNames& f) { f.printWindow<TOTAL_FK>(QStringLiteral("データの印刷をします")); }},
        {"expense_type_totals", QStringLiteral("経費別別購入金額集計"), 20, 5,
         [](LimitNames& f) { f.printWindow<TOTAL_FY>(QStringLiteral("データの印刷をします")); }},
        {"subsidy_totals", QStringLiteral("振興備品集計表"), 50, 10,
         [](LimitNames& f) { f.printWindow<TOTAL_FS>(QStringLiteral("振興備品集計を印刷します")); }},
        {"purchase_record", QStringLiteral("備品購入実績"), 35, 10,
         [](LimitNames&) { printPurchaseRecord(false, 1, false); }},
    };
    struct Length {
        int length;
        bool whole, marked;  // how it may stand
    } const lengths[] = {
        {long_text::SCHOOL_LENGTH, true, false},
        {3 * long_text::SCHOOL_LENGTH, true, true},
        {long_text::SCHOOL_BOX_LIMIT, false, true},
    };
    for (const Length& l : lengths) {
        SCHOOL_NAME = long_text::longSchoolName(l.length);
        for (const Print& print : prints) {
            SCOPED_TRACE(std::string(print.name) + " " + std::to_string(l.length));
            rec->documents.clear();
            print.run(*this);
            ASSERT_EQ(rec->documents.size(), 1u);
            for (const prn::Page& page : rec->last().pages) {
                const Shown school = shownOn(page, SCHOOL_NAME);
                EXPECT_TRUE((school == Shown::Whole && l.whole) || (school == Shown::Marked && l.marked));
                const prn::Item* title = page.findText(print.title);
                ASSERT_NE(title, nullptr);
                EXPECT_EQ(title->fontSize, 15);
                EXPECT_DOUBLE_EQ(title->x, print.titleX);
                EXPECT_DOUBLE_EQ(title->y, print.titleY);
            }
            PrintCheck check;
            check.minFontSize = 5;
            check.flowing = {SCHOOL_NAME};
            const QStringList faults = printFaults(rec->last(), check);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            if (l.length == long_text::SCHOOL_LENGTH)
                renderPrint(rec->last(), QStringLiteral("long_school_") + QString::fromLatin1(print.name), 150);
        }
    }
}

// The place a relocated piece came from or went to, under its date in the
// ledger: at 5 pt or more, cut and marked where its cell does not hold it,
// and 0.3 mm of white (at the least) between its line and the rule under
// the row, the thick fifth-row rule included.
TEST_F(LimitNames, TheLedgersRelocationPlaceKeepsWhiteAboveTheRuleUnderItsRow) {
    listEveryMasterName(PrintKind::LEDGER_ALL);
    LEDGER_OPT = {};
    ASSERT_EQ(ZEMLO_NOTE_PRT(), 1);
    const double halfThick = 5 * 25.4 / 600 / 2;
    int places = 0;
    for (const prn::Page& page : rec->last().pages)
        for (const prn::Item& it : page.items) {
            if (it.kind != prn::Item::Text || !it.text.startsWith(QStringLiteral("移設"))) continue;
            ++places;
            SCOPED_TRACE(it.text.toStdString());
            EXPECT_TRUE(it.x == 110.5 || it.x == 191.5);
            EXPECT_GE(it.fontSize, 5);
            EXPECT_TRUE(it.text.endsWith(prn::cutMark()));
            // The row's rule under it: the first row rule below the line's top.
            int row = 1;
            while (27 + 6.2 * row <= it.y) ++row;
            const double rule = 27 + 6.2 * row;
            // The foot of its line in the job's millimetres (those of the rules).
            const double foot = it.y + (prn::inkBox(it).bottom() - it.py);
            EXPECT_LE(foot, rule - halfThick - 0.3 + 1e-6);
        }
    EXPECT_GT(places, 0);
}

TEST_F(RegisterPrintLegibility, ALabelLineKeepsTheLabelsSizeAndIsCutAtTheLabelsEdge) {
    using namespace label_kind;
    printLabels(12, {SCHOOL, CATEGORY_NO, KUBUN_LEVEL_NAME[0], ITEM_NAME, REMARKS});
    EXPECT_FLOAT_EQ(LABEL_FONT_SIZE, 4.0f);
    const prn::Page& page = rec->last().pages.at(0);
    const prn::Item* remark = textStarting(page, long_text::MSG100.left(10));
    ASSERT_NE(remark, nullptr);
    EXPECT_NEAR(remark->fontSize, 4.0, 1e-6);
    ASSERT_TRUE(remark->clipped);
    // The first label: 36 × 12 mm, its text 2 mm in from its left edge and
    // cut before its right one.
    EXPECT_NEAR(remark->clipX2 - remark->clipX1, 36 - PRT_TEXT_GAP, 1e-4);
    EXPECT_NEAR(remark->clipY2 - remark->clipY1, 12, 1e-4);
    EXPECT_NEAR(remark->px - remark->clipX1, 2, 1e-4);
    // Most of it is left off, between two characters at the label's edge.
    EXPECT_GT(remark->cutAfter, 20);
    ASSERT_TRUE(remark->text.endsWith(prn::cutMark()));
    EXPECT_TRUE(long_text::MSG100.startsWith(remark->text.chopped(prn::cutMark().size())));
    EXPECT_LE(prn::textBox(*remark).right(), remark->clipX2 + 1e-6);
}

}  // namespace
