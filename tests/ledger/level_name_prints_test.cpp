// The level names of 環境設定 (区分名１ and 区分名２) on paper: every print that
// heads a box or a column with them keeps them in their room whatever their
// length. A name of the design's length stands where the layout puts it; a
// longer one shrinks down to 5 pt, goes on on a second line where its head
// has the height, and only then is cut after a whole character and marked;
// it never runs over the subject, the classification, the item name or a rule.
#include <cmath>
#include <functional>
#include <ostream>

#include "common/print_cells.h"
#include "common/printer_setup.h"
#include "ledger/item_totals_prints.h"
#include "ledger/item_totals_rows.h"
#include "ledger/ledger_print.h"
#include "lists/history_search.h"
#include "lists/place_list.h"
#include "platform/forms.h"
#include "platform/printer.h"
#include "printing/list_print_jobs.h"
#include "register/item_search.h"
#include "store/state.h"
#include "support/app_fixture.h"
#include "support/category_list_run.h"
#include "support/gui.h"
#include "support/long_text_register.h"
#include "support/print_check.h"
#include "support/print_render.h"
#include "totals/category_totals.h"
#include "totals/purchase_record_print.h"
#include "totals/purchase_record_table.h"

namespace {

class LevelNamePrints : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        platform::setupFonts();
        platform::setScreenSizeForTests(19200 * 2, 12000 * 2);
        buildLongTextRegister();
        LOADED = {true, true, true, true};
        rec = prn::useRecorderForTests();
        PRT_OFF_L = PRT_OFF_T = 0;
        PRT_STOP = 0;
        // The lists as their windows show them: every item, the purchase
        // history as its search folds it, every plan, the disposed items.
        for (qint32 i = 0; i < ZEMLO_COUNT; ++i) ZEMLO_INDEX[size_t(i)] = {i, 0};
        INDEX_COUNT = ZEMLO_COUNT;
        for (qint32 i = 0; i < ZEMLO_COUNT; ++i)
            if (ZEMLO_DATA[size_t(i)].BOUT_Y > 1900) OUT_LIST_VIEW[size_t(OUT_VIEW_COUNT++)] = {i, 0, 0};
        OUT_COUNT = OUT_VIEW_COUNT;
        ASSERT_GT(IN_ROW_BUILD(ZEMLO_CRITERIA(ZEMLO_FILTER{})), 0);
        for (qint32 i = 0; i < P_ZEMLO_COUNT; ++i) P_LIST_VIEW[size_t(P_VIEW_COUNT++)] = {i, 0};
    }
    void TearDown() override {
        prn::useQtPrinter();
        AppFixture::TearDown();
    }

public:
    static void printPurchaseRecord() {
        NOTE_S_ROWS rows = NOTE_S_ROW_MAKE(true);
        NOTE_S_COUNT(rows, 2023);
        NOTE_S_PRINT how;
        how.everyCategory = true;
        how.mode = 1;
        how.eraYear = 5;
        EXPECT_EQ(NOTE_S_PRT(rows, how), 1);
    }
    void printSubjectTotals() {
        TOTAL_FA* w = platform::FormInstance<TOTAL_FA>::get();
        w->Show();
        gui::settle();
        msg.expect(QStringLiteral("教科集計を印刷します"), ui::vbYes);
        gui::click(w->B_PRT);
        w->Unload();
    }
    // The detailed list of the storage places (保管場所別一覧表), every place.
    void printPlaceDetail() {
        KEEP_ROOM* w = platform::FormInstance<KEEP_ROOM>::get();
        w->Show();
        gui::settle();
        for (int p = 0; p < 3; ++p) w->KEEP_MARK[size_t(p)] = {1, 1};
        w->KEEP_PAGE_COUNT();
        msg.expect(QStringLiteral("保管場所別一覧表を印刷しますか？"), ui::vbYes);
        gui::click(w->B_PRT_SEL);
        gui::settle();
        w->Unload();
        gui::settle();
    }

    prn::Recorder* rec = nullptr;
};

// Where the layout puts a level name of the design's length: its top-left
// corner and size, or (centred) the middle of the cell it is centred in.
struct Place {
    double x, y, size;
    bool centred = false;
};

// A print that shows the two level names.
struct LevelPrint {
    const char* name;
    std::function<void(LevelNamePrints&)> run;
    Place places[2];
    // Whether the head of each level name has the height of a second line
    // at 5 pt: a head of its own rather than a line over "機能別分類".
    bool twoLines[2];
};
void PrintTo(const LevelPrint& p, std::ostream* os) { *os << p.name; }

using F = LevelNamePrints;

const LevelPrint kPrints[] = {
    {"Ledger",
     [](F&) {
         listEveryMasterName(PrintKind::LEDGER_ALL);
         LEDGER_OPT = {};
         EXPECT_EQ(ZEMLO_NOTE_PRT(), 1);
     },
     {{90, 4.5, 12}, {90, 9.5, 12}},
     {true, true}},
    {"ItemTotals",
     [](F&) {
         NOTEL_IN_ROW_MAKE();
         listEveryMasterName(PrintKind::ITEM_TOTALS_ALL);
         EXPECT_EQ(ZEMLO_NOTEL_PRT(), 1);
     },
     {{90, 4.5, 12}, {90, 9.5, 12}},
     {true, true}},
    {"CategoryList", [](F&) { printCategoryList(5, false); }, {{53, 26, 10}, {96, 26, 10}}, {true, true}},
    {"FunctionClassList",
     [](F&) {
         for (qint32 i = 0; i < KUBUN_COUNT; ++i) KUBUN_INDEX[size_t(i)] = i;
         KUBUN_INDEX_COUNT = KUBUN_COUNT;
         printCategoryList(10, true);
     },
     {{53, 26, 10}, {96, 26, 10}},
     {true, true}},
    // The item totals' breakdown (内訳一覧表).
    {"ItemTotalsBreakdown", [](F&) { EXPECT_EQ(NOTEL_LIST_PRT(QStringLiteral("教材")), 1); },
     {{53, 26, 10}, {96, 26, 10}}, {true, true}},
    {"PurchaseRecord", [](F&) { F::printPurchaseRecord(); }, {{65, 21, 10, true}, {105, 21, 10, true}},
     {true, true}},
    {"SubjectTotals", [](F& f) { f.printSubjectTotals(); }, {{20, 17, 10}, {}}, {true, true}},
    {"ItemList",
     [](F&) {
         PRT_KIND = PrintKind::ITEM_LIST;
         ZEMLO_LIST_PRT();
     },
     {{70, 20.5, 8}, {102, 21, 9}},
     {false, true}},
    {"DisposedList",
     [](F&) {
         PRT_KIND = PrintKind::DISPOSED_LIST;
         OUT_LIST_PRT();
     },
     {{70, 20.5, 8}, {102, 21, 9}},
     {false, true}},
    {"PurchaseHistory",
     [](F&) {
         PRT_KIND = PrintKind::HISTORY_LIST;
         IN_LIST_PRT();
     },
     {{69, 20.5, 8}, {102, 21, 9}},
     {false, true}},
    {"PurchaseLedger",
     [](F&) {
         PRT_KIND = PrintKind::PURCHASE_LEDGER;
         IN_NOTE_PRT_JOB();
     },
     {{54, 20.5, 8}, {89, 21, 9}},
     {false, true}},
    {"PlanList",
     [](F&) {
         PRT_KIND = PrintKind::PLAN_LIST;
         P_ZEMLO_LIST_PRT();
     },
     {{55, 20.5, 8}, {88, 21, 10}},
     {false, true}},
    {"PlaceDetail", [](F& f) { f.printPlaceDetail(); }, {{70, 20.5, 8}, {107, 22, 9}}, {false, true}},
};

// The subject totals head their name column with the first level name (a
// blank before it) and name the page after it: "<name>別集計".
bool onlyFirstLevel(const LevelPrint& p) { return std::string(p.name) == "SubjectTotals"; }

// The names a school gives its levels: 6, 10 and 20 characters, and one of
// 60 (the settings take any length).
struct Names {
    int length;
    QString subject, classification;
};
void PrintTo(const Names& n, std::ostream* os) { *os << n.length; }

const Names kNames[] = {
    {6, QStringLiteral("教科・領域等"), QStringLiteral("区分・分類等")},
    {10, QStringLiteral("教科・領域・学習分野"), QStringLiteral("品目区分・用途別分類")},
    {20, QStringLiteral("教科・領域・学習分野及び特別活動等の区分"), QStringLiteral("品目区分・用途別分類及び設備台帳上の種別")},
    {60, QStringLiteral("教科・領域・学習分野及び特別活動等の区分").repeated(3),
     QStringLiteral("品目区分・用途別分類及び設備台帳上の種別").repeated(3)},
};

// The smallest size of a heading.
constexpr double kSmallest = 5;

class LevelNameLengths : public LevelNamePrints,
                         public ::testing::WithParamInterface<std::tuple<LevelPrint, Names>> {};

// Every page reads clean: no text over another, across a rule or off the
// paper, none below 5 pt; each level name whole where one line at 5 pt, or
// two where its head has their height, holds it, else cut at 5 pt and
// marked. The title of the subject totals keeps "別集計" whole after the name.
TEST_P(LevelNameLengths, EveryPageKeepsTheLevelNamesInTheirRoom) {
    const auto& [print, names] = GetParam();
    ASSERT_EQ(names.subject.size(), names.length);
    ASSERT_EQ(names.classification.size(), names.length);
    KUBUN_LEVEL_NAME = {names.subject, names.classification};
    print.run(*this);
    ASSERT_EQ(rec->documents.size(), 1u);
    const prn::Document& doc = rec->last();
    ASSERT_FALSE(doc.pages.empty());
    if (names.length == 20) renderPrint(doc, QStringLiteral("level_names_%1_%2").arg(QString::fromLatin1(print.name)).arg(names.length), 150);

    const QStringList levels = onlyFirstLevel(print) ? QStringList{names.subject}
                                                     : QStringList{names.subject, names.classification};
    PrintCheck check;
    check.minFontSize = kSmallest;
    check.flowing = levels;
    QStringList faults = printFaults(doc, check);
    faults += cutNameFaults(doc, levels, kSmallest);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    for (size_t pg = 0; pg < doc.pages.size(); ++pg) {
        const prn::Page& page = doc.pages[pg];
        for (int level = 0; level < int(levels.size()); ++level) {
            SCOPED_TRACE(levels[level].toStdString() + " page " + std::to_string(pg + 1));
            // One line at 5 pt holds ten characters in every level's head;
            // twenty need the second line where the head has its height.
            const bool whole = names.length <= 10 || (names.length == 20 && print.twoLines[level]);
            const Shown shown = shownOn(page, levels[level]);
            EXPECT_EQ(shown, whole ? Shown::Whole : Shown::Marked);
        }
        if (onlyFirstLevel(print)) {
            // The title: the name (whole or cut and marked) and "別集計" whole.
            const prn::Item* kept = nullptr;
            for (const prn::Item& it : page.items)
                if (it.kind == prn::Item::Text && it.text.endsWith(QStringLiteral("別集計")) && it.y < 15) kept = &it;
            ASSERT_NE(kept, nullptr);
            if (kept->text != QStringLiteral("別集計"))
                EXPECT_EQ(kept->text, names.subject + QStringLiteral("別集計"));
            else
                EXPECT_EQ(shownOn(page, names.subject), Shown::Marked);
            EXPECT_GE(kept->fontSize, kSmallest);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Prints, LevelNameLengths, ::testing::Combine(::testing::ValuesIn(kPrints), ::testing::ValuesIn(kNames)),
                         [](const ::testing::TestParamInfo<std::tuple<LevelPrint, Names>>& i) {
                             return std::string(std::get<0>(i.param).name) + "_" +
                                    std::to_string(std::get<1>(i.param).length);
                         });

class DesignLevelNames : public LevelNamePrints, public ::testing::WithParamInterface<LevelPrint> {};

// The names of a new installation (分類･教科 and 区分･分類) stand where the
// layout puts them, in the layout's size, on one line.
TEST_P(DesignLevelNames, StandWhereTheLayoutPutsThem) {
    const LevelPrint& print = GetParam();
    KUBUN_LEVEL_NAME = {QStringLiteral("分類･教科"), QStringLiteral("区分･分類")};
    print.run(*this);
    ASSERT_EQ(rec->documents.size(), 1u);
    const prn::Page& page = rec->last().pages.at(0);
    const int levels = onlyFirstLevel(print) ? 1 : 2;
    for (int level = 0; level < levels; ++level) {
        const QString name = KUBUN_LEVEL_NAME[size_t(level)];
        SCOPED_TRACE(name.toStdString());
        const Place& place = print.places[level];
        // The subject totals put a blank before the name.
        const prn::Item* it = page.findText(onlyFirstLevel(print) ? QStringLiteral(" ") + name : name);
        ASSERT_NE(it, nullptr);
        EXPECT_DOUBLE_EQ(it->fontSize, place.size);
        EXPECT_DOUBLE_EQ(it->y, place.y);
        if (place.centred) EXPECT_NEAR(it->x + prn::textBox(*it).width() / 2, place.x, 1e-6);
        else EXPECT_DOUBLE_EQ(it->x, place.x);
        EXPECT_FALSE(it->clipped);
    }
    if (onlyFirstLevel(print)) {
        const prn::Item* title = page.findText(KUBUN_LEVEL_NAME[0] + QStringLiteral("別集計"));
        ASSERT_NE(title, nullptr);
        EXPECT_DOUBLE_EQ(title->x, 70);
        EXPECT_DOUBLE_EQ(title->y, 5);
        EXPECT_DOUBLE_EQ(title->fontSize, 15);
    }
}

INSTANTIATE_TEST_SUITE_P(Prints, DesignLevelNames, ::testing::ValuesIn(kPrints),
                         [](const ::testing::TestParamInfo<LevelPrint>& i) { return std::string(i.param.name); });

}  // namespace
