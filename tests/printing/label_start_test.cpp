// The label windows as a user reaches them after a real start of the
// program: the menu entry "ラベル設定(&L)" and the item list's "ラベル" button.
#include <QAction>
#include <QPushButton>
#include <algorithm>

#include "platform/clipboard.h"
#include "printing/label_print_dialog.h"
#include "printing/label_layout.h"
#include "register/item_list.h"
#include "settings/settings_window.h"
#include "shell/start_fixture.h"

namespace {

// A register of four items, its settings file with a two-line layout.
class LabelStart : public StartFixture {
protected:
    void writeRegister(const std::array<QString, 6>& kinds = {QStringLiteral("備品番号"), QStringLiteral("品名")},
                       int items = 4) {
        LABEL_LAYOUT_REC& l = LABEL_LAYOUT;
        l.L_HEIGHT = 12, l.L_WIDTH = 36, l.L_TOP = 24, l.L_LEFT = 27, l.L_V_SPAN = 4, l.L_H_SPAN = 4;
        l.L_V_COUNT = 15, l.L_H_COUNT = 4, l.L_FLAGS = 1;
        l.L_P_DATA = kinds;
        l.L_D_COUNT = qint16(std::count_if(kinds.begin(), kinds.end(), [](const QString& k) { return !k.isEmpty(); }));
        StartFixture::writeRegister(items);
    }
    // 備品データ, then "ラベル" and "印刷" on every row: the texts of the
    // sheet, empty when nothing was printed.
    QStringList printLabels() {
        gui::click(w->B_ALL);
        A_ZEMLO_LIST* list = platform::FormInstance<A_ZEMLO_LIST>::peek();
        EXPECT_NE(list, nullptr);
        const size_t before = rec->documents.size();
        if (!list) return QStringList();
        gui::whenShown<LABEL_PRT>([](LABEL_PRT* d) { gui::click(d->B_PRT); });
        gui::click(list->B_LABEL);
        if (rec->documents.size() != before + 1) return QStringList();
        return rec->last().pages.at(0).texts();
    }
    // The program started on a register of one item, R6-1-1 (subject 1 理科,
    // classification A1 計測), whose labels have lines of the first level,
    // of the category with it and the number, and of the second level.
    bool startWithLevelLines() {
        writeRegister({QStringLiteral("教科"), QStringLiteral("備品区分 教科 備品番号"), QStringLiteral("分類")}, 1);
        rec = prn::useRecorderForTests();
        return start();
    }
    // What those lines read.
    const QStringList levelLines = {QStringLiteral("1理科"), QStringLiteral("教材 1理科 R6-1-1"),
                                    QStringLiteral("A1 計測")};
    prn::Recorder* rec = nullptr;
};

TEST_F(LabelStart, TheMenuEntryAndTheListButtonReachTheLabelWindows) {
    writeRegister();
    ASSERT_TRUE(start());
    ASSERT_EQ(ZEMLO_COUNT, 4);
    ASSERT_EQ(LABEL_LAYOUT.L_D_COUNT, 2);

    // 設定 - ラベル設定: three lines, the third the remarks.
    gui::whenShown<LABEL_SET>([](LABEL_SET* s) {
        EXPECT_EQ(s->L_P_DATA[0]->currentText(), QStringLiteral("備品番号"));
        gui::choose(s->L_D_COUNT, QStringLiteral("  3"));
        gui::choose(s->L_P_DATA[2], QStringLiteral("教科"));
        gui::click(s->B_OK);
    });
    w->MENU_LABEL_SET->trigger();
    EXPECT_FALSE(platform::FormInstance<LABEL_SET>::exists());
    EXPECT_EQ(readSjisLines(prgPath(QStringLiteral("ZEMLO2.SEW")))[2],
              QStringLiteral("\"備品番号\",\"品名\",\"教科\",\"\",\"\",\"\""));

    // 備品データ, the second and third rows selected, ラベル: the copy of the selected range.
    gui::click(w->B_ALL);
    A_ZEMLO_LIST* list = platform::FormInstance<A_ZEMLO_LIST>::peek();
    ASSERT_NE(list, nullptr);
    gui::clickAt(list->D_NO, QPoint(20, (250 * 2 + 125) / 15));
    gui::clickAt(list->D_NO, QPoint(20, (250 * 3 + 125) / 15), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_TRUE(list->B_DEL->isEnabled());
    gui::whenShown<LABEL_PRT>([&](LABEL_PRT* d) {
        ASSERT_TRUE(d->OPT2->isEnabled());
        gui::click(d->OPT2);
        msg.expect(QStringLiteral("ラベルデータをクリックボードにコピーしますか？"), ui::vbYes);
        gui::click(d->B_COPY);
        gui::click(d->B_ESC);
    });
    gui::click(list->B_LABEL);
    EXPECT_EQ(PRT_KIND, PrintKind::LABELS);
    // A hand-edited layout of seven lines opens nothing.
    LABEL_LAYOUT.L_D_COUNT = 7;
    msg.expect(QStringLiteral("ラベル設定が不正です"));
    gui::click(list->B_LABEL);
    EXPECT_FALSE(platform::FormInstance<LABEL_PRT>::exists());
    EXPECT_EQ(clip::text(), QStringLiteral(" R6-2-1\t顕微鏡\t1理科\r\n R6-3-1\t上皿てんびん\t1理科\r\n"));
    EXPECT_TRUE(msg.done());
}

// After a real start: labels with lines of both levels, the first level
// renamed in 環境設定, labels again; and again after the next start.
TEST_F(LabelStart, ARenamedLevelKeepsItsLabelLinesFromOneStartToTheNext) {
    ASSERT_TRUE(startWithLevelLines());
    EXPECT_EQ(printLabels(), levelLines);

    gui::whenShown<USER_SET>([](USER_SET* s) {
        gui::type(s->NAMEK[0], QStringLiteral("教科・領域等"));
        gui::click(s, "OK");
    });
    w->MENU_SET->trigger();
    ASSERT_EQ(KUBUN_LEVEL_NAME[0], QStringLiteral("教科・領域等"));
    EXPECT_EQ(printLabels(), levelLines);
    gui::whenShown<LABEL_SET>([](LABEL_SET* s) {
        EXPECT_EQ(s->L_P_DATA[0]->currentText(), QStringLiteral("教科・領域等"));
        EXPECT_EQ(s->L_P_DATA[1]->currentText(), QStringLiteral("備品区分 教科・領域等 備品番号"));
        EXPECT_EQ(s->L_P_DATA[2]->currentText(), QStringLiteral("分類"));
        gui::click(s->B_ESC);
    });
    w->MENU_LABEL_SET->trigger();

    w->close();  // 終了, then the next start
    ASSERT_TRUE(w->ended());
    ASSERT_TRUE(restart());
    ASSERT_EQ(prn::recorder(), rec);
    EXPECT_EQ(KUBUN_LEVEL_NAME[0], QStringLiteral("教科・領域等"));
    EXPECT_EQ(printLabels(), levelLines);
    EXPECT_TRUE(msg.done());
}

// After a real start: labels with lines of both levels. In 環境設定 the
// first level is given the second one's name, the first half of a swap: ＯＫ
// is refused with a message naming both boxes, and the window stays; the
// swap finished there is taken. Each line prints its own level, and again
// after the next start.
TEST_F(LabelStart, ASwapOfTheLevelNamesKeepsEachLineOnItsLevelFromOneStartToTheNext) {
    ASSERT_TRUE(startWithLevelLines());
    EXPECT_EQ(printLabels(), levelLines);

    const QByteArray file = readBytes(prgPath(QStringLiteral("ZEMLO2.SEW")));
    gui::whenShown<USER_SET>([&](USER_SET* s) {
        gui::type(s->NAMEK[0], QStringLiteral("分類"));
        msg.expect(QStringLiteral("区分名１と区分名２が重複してます"));
        gui::click(s, "OK");
        ASSERT_FALSE(s->isUnloaded()) << "no refusal";
        EXPECT_EQ(msg.lastBox().title, QStringLiteral("環境設定"));
        EXPECT_EQ(msg.lastBox().style, ui::vbCritical);
        EXPECT_EQ(KUBUN_LEVEL_NAME[0], QStringLiteral("教科"));
        EXPECT_EQ(readBytes(prgPath(QStringLiteral("ZEMLO2.SEW"))), file);
        gui::type(s->NAMEK[1], QStringLiteral("教科"));
        gui::click(s, "OK");
    });
    w->MENU_SET->trigger();
    ASSERT_EQ(KUBUN_LEVEL_NAME, (std::array<QString, 2>{QStringLiteral("分類"), QStringLiteral("教科")}));
    EXPECT_EQ(printLabels(), levelLines);
    EXPECT_EQ(readSjisLines(prgPath(QStringLiteral("ZEMLO2.SEW")))[2],
              QStringLiteral("\"分類\",\"備品区分 分類 備品番号\",\"教科\",\"\",\"\",\"\""));

    w->close();  // 終了, then the next start
    ASSERT_TRUE(w->ended());
    ASSERT_TRUE(restart());
    ASSERT_EQ(prn::recorder(), rec);
    EXPECT_EQ(KUBUN_LEVEL_NAME, (std::array<QString, 2>{QStringLiteral("分類"), QStringLiteral("教科")}));
    EXPECT_EQ(printLabels(), levelLines);
    EXPECT_TRUE(msg.done());
}

}  // namespace
