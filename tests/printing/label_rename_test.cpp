// Label lines that show a level ("区分名１", "区分名２", and the category with
// the first level, with or without the number) after the levels are renamed
// in 環境設定: the print, the preview of ラベル設定, ラベル設定's own lists
// and the copy show the level as before; a line whose kind names nothing is
// shown and named, never printed empty without a word.
#include <QLineEdit>
#include <vector>

#include "platform/clipboard.h"
#include "printing/label_fixture.h"
#include "printing/label_layout.h"
#include "printing/label_print_dialog.h"
#include "settings/settings_window.h"
#include "store/settings_file.h"
#include "support/gui.h"
#include "support/print_render.h"

namespace {

// The item on every label: subject 14 図書, classification K01 計測器, item
// R6-1-1 of the category 教材.
class LabelRename : public LabelFixture {
protected:
    void SetUp() override {
        LabelFixture::SetUp();
        PRT_KIND = PrintKind::LABELS;
        SCHOOL_CODE = 1234;
        KUBUN_NAMES[0] = QStringLiteral("管理");
        KUBUN_NAMES[1] = QStringLiteral("教材");
        LABEL_LAYOUT.L_HEIGHT = 20, LABEL_LAYOUT.L_V_COUNT = 10;  // lines tall enough to read
        LABEL_LAYOUT.L_P_DATA = {QStringLiteral("分類･教科"),          QStringLiteral("区分･分類"),
                                 QStringLiteral("備品区分 分類･教科"), QStringLiteral("備品区分 分類･教科 備品番号"),
                                 QStringLiteral("品名"),               {}};
        LabelItem book;
        book.subjectNo = 14;
        book.subject = u"図書";
        add(book);
    }

    // What a label of the item reads, line by line, by the rule of each kind:
    // subject number and name; code, a blank and classification; category, a
    // blank and subject; the same and the number; the item name.
    static QStringList labelLines() {
        return {QStringLiteral("14図書"), QStringLiteral("K01 計測器"), QStringLiteral("教材 14図書"),
                QStringLiteral("教材 14図書 R6-1-1"), QStringLiteral("電流計")};
    }
    // The copy: the same fields, with the copy's blank before the number.
    static QString copyLine() {
        return QStringLiteral("14図書\tK01 計測器\t教材 14図書\t教材 14図書  R6-1-1\t電流計\r\n");
    }

    // Prints the labels from the item list's dialog; the texts of the sheet.
    QStringList printed() {
        const size_t before = rec->documents.size();
        gui::whenShown<LABEL_PRT>([](LABEL_PRT* d) { gui::click(d->B_PRT); });
        LABEL_PRT_SHOW();
        if (rec->documents.size() != before + 1) return {QStringLiteral("(nothing printed)")};
        return rec->last().pages.at(0).texts();
    }
    // Copies the label texts from the same dialog; the clipboard's text.
    QString copied() {
        clip::setText(QStringLiteral("before"));
        gui::whenShown<LABEL_PRT>([this](LABEL_PRT* d) {
            msg.expect(QStringLiteral("ラベルデータをクリックボードにコピーしますか？"), ui::vbYes);
            gui::click(d->B_COPY);
            gui::click(d->B_ESC);
        });
        LABEL_PRT_SHOW();
        return clip::text();
    }
    // ラベル設定 as it opens: the kind shown on each line in use, and the
    // preview's texts. `act` then closes it (閉じる unless it saves).
    struct Shown {
        QStringList kinds, preview;
    };
    Shown layoutWindow(std::function<void(LABEL_SET*)> act = {}) {
        Shown s;
        gui::whenShown<LABEL_SET>([&](LABEL_SET* w) {
            for (int i = 0; i < LABEL_LAYOUT.L_D_COUNT; ++i) s.kinds << w->L_P_DATA[i]->currentText();
            for (const Pane::DrawnText& t : w->PRT_IMG->drawnTexts()) s.preview << t.text;
            if (act) act(w);
            if (!w->isUnloaded()) gui::click(w->B_ESC);
        });
        LABEL_SET_SHOW();
        return s;
    }
    // Types new level names into 環境設定 (opened, unless it is still open
    // after a refusal) and presses ＯＫ. `refusal`: the message expected, and
    // the window stays open; none: the window takes the names and closes.
    void rename(const QString& first, const QString& second, const QString& refusal = QString()) {
        USER_SET* w = platform::FormInstance<USER_SET>::get();
        if (!w->isVisible()) {
            w->Show();
            gui::settle();
        }
        gui::type(w->NAMEK[0], first);
        gui::type(w->NAMEK[1], second);
        if (!refusal.isEmpty()) msg.expect(refusal);
        gui::click(w, "OK");
        EXPECT_EQ(w->isUnloaded(), refusal.isEmpty());
    }
    // The kinds of the five lines in use, written with the level names
    // `first` and `second`.
    static QStringList kindsUnder(const QString& first, const QString& second) {
        return {first, second, QStringLiteral("備品区分 ") + first,
                QStringLiteral("備品区分 ") + first + QStringLiteral(" 備品番号"), QStringLiteral("品名")};
    }
    QString sewLine(int i) const { return readSjisLines(prgPath(QStringLiteral("ZEMLO2.SEW"))).value(i); }
};

// The issue as a clerk met it: print with a line of the first level, rename
// the levels, print again. Names of 2, 6, 10 and 20 characters, one rename
// after another; after each the labels, the preview and the copy read as
// before, ラベル設定 offers and shows the new names, the settings file holds
// the kinds under the new names, and a fresh read of it gives the same.
TEST_F(LabelRename, LevelLinesShowTheSameAfterEachRename) {
    ASSERT_EQ(printed(), labelLines());
    ASSERT_EQ(copied(), copyLine());
    const Shown first = layoutWindow();
    ASSERT_EQ(first.preview, labelLines());
    ASSERT_EQ(first.kinds, (QStringList{QStringLiteral("分類･教科"), QStringLiteral("区分･分類"),
                                        QStringLiteral("備品区分 分類･教科"),
                                        QStringLiteral("備品区分 分類･教科 備品番号"), QStringLiteral("品名")}));

    struct Case {
        const char16_t* first;
        const char16_t* second;
        int length;
    };
    const Case cases[] = {
        {u"教科", u"分類", 2},
        {u"教科・領域等", u"区分・分類等", 6},
        {u"学習指導要領の教科等", u"備品の用途による分類", 10},
        {u"学習指導要領に基づく教科・領域・学年区分", u"学校備品の用途と管理区分による細かな分類", 20},
        {u"区分・分類等", u"教科・領域等", 6},  // the two names swapped over
    };
    for (const Case& c : cases) {
        const QString n1 = QString::fromUtf16(c.first), n2 = QString::fromUtf16(c.second);
        SCOPED_TRACE(n1.toStdString());
        ASSERT_EQ(n1.size(), c.length);
        ASSERT_EQ(n2.size(), c.length);
        rename(n1, n2);
        ASSERT_EQ(KUBUN_LEVEL_NAME, (std::array<QString, 2>{n1, n2}));

        EXPECT_EQ(printed(), labelLines());
        EXPECT_EQ(copied(), copyLine());
        const QStringList kinds = {n1, n2, QStringLiteral("備品区分 ") + n1,
                                   QStringLiteral("備品区分 ") + n1 + QStringLiteral(" 備品番号"), QStringLiteral("品名")};
        const Shown s = layoutWindow([&](LABEL_SET* w) {
            if (c.length == 20) gui::shot(w, QStringLiteral("label_layout_long_level_names"));
        });
        if (c.length == 20) renderPrint(rec->last(), QStringLiteral("label_long_level_names"), 300);
        EXPECT_EQ(s.kinds, kinds);
        EXPECT_EQ(s.preview, labelLines());

        // The settings file: the kinds as their choices read now, beside the names.
        EXPECT_EQ(sewLine(2), QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\",\"品名\",\"\"")
                                  .arg(kinds[0], kinds[1], kinds[2], kinds[3]));
        EXPECT_EQ(sewLine(4), QStringLiteral("0,0,0,\"%1\",\"%2\",\"\"").arg(n1, n2));
        LABEL_LAYOUT = {};
        KUBUN_LEVEL_NAME = {};
        ASSERT_EQ(ENV_READ(), 1);
        EXPECT_EQ(KUBUN_LEVEL_NAME, (std::array<QString, 2>{n1, n2}));
        EXPECT_EQ(printed(), labelLines());
    }
    EXPECT_TRUE(msg.done());
}

// 環境設定's ＯＫ with two level names that read the same on the labels (one
// name in both boxes, or an emptied box beside the name it stands for) is
// refused with a message that names both boxes: nothing is taken over or
// written, and the window stays open for the names to be put right. However
// the clerk goes on (the slip put back, a swap finished in the same window,
// a swap through a free name over three ＯＫs), after every ＯＫ that takes
// the names, and after the settings file has been read again as the program
// reads it when the window has closed, each line prints its own level, the
// copy reads so too, ラベル設定 shows each line's kind under the names of
// the day, and the file holds them so.
TEST_F(LabelRename, EqualLevelNamesAreRefusedAndEachLineKeepsItsLevelThroughAnyRename) {
    const QString same = QStringLiteral("区分名１と区分名２が重複してます");
    struct Step {
        const char16_t* first;
        const char16_t* second;
        QString refusal;  // empty: ＯＫ takes the names
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the second level given the first one's name, then put back",
         {{u"教科", u"教科", same}, {u"教科", u"分類", {}}}},
        {"both levels given one new name, then the second its own again",
         {{u"領域", u"領域", same}, {u"領域", u"分類", {}}}},
        {"a swap in two ＯＫs", {{u"分類", u"分類", same}, {u"分類", u"教科", {}}}},
        {"a swap through a free name", {{u"教科", u"仮", {}}, {u"分類", u"仮", {}}, {u"分類", u"教科", {}}}},
        {"the first box emptied beside the name it stands for",
         {{u"", u"分類･教科", same + QStringLiteral("\r空欄の区分名１は「分類･教科」になります")}, {u"", u"分類", {}}}},
        {"the second box emptied beside the name it stands for",
         {{u"区分･分類", u"", same + QStringLiteral("\r空欄の区分名２は「区分･分類」になります")},
          {u"区分･分類", u"教科", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KUBUN_LEVEL_NAME = {QStringLiteral("教科"), QStringLiteral("分類")};
        const QStringList start = kindsUnder(KUBUN_LEVEL_NAME[0], KUBUN_LEVEL_NAME[1]);
        for (int i = 0; i < 5; ++i) LABEL_LAYOUT.L_P_DATA[size_t(i)] = start[i];
        ASSERT_EQ(ENV_SAVE(), 1);
        ASSERT_EQ(printed(), labelLines());

        for (const Step& step : c.steps) {
            const QString first = QString::fromUtf16(step.first), second = QString::fromUtf16(step.second);
            SCOPED_TRACE(first.toStdString() + " / " + second.toStdString());
            const auto names = KUBUN_LEVEL_NAME;
            const auto kinds = LABEL_LAYOUT.L_P_DATA;
            const QByteArray file = readBytes(prgPath(QStringLiteral("ZEMLO2.SEW")));
            const size_t boxes = msg.boxes().size();
            rename(first, second, step.refusal);
            // (Names taken where they should have been refused go on as taken.)
            if (msg.boxes().size() > boxes) {
                EXPECT_EQ(msg.lastBox().title, QStringLiteral("環境設定"));
                EXPECT_EQ(msg.lastBox().style, ui::vbCritical);
                EXPECT_EQ(KUBUN_LEVEL_NAME, names);
                EXPECT_EQ(LABEL_LAYOUT.L_P_DATA, kinds);
                EXPECT_EQ(readBytes(prgPath(QStringLiteral("ZEMLO2.SEW"))), file);
                continue;
            }
            EXPECT_EQ(KUBUN_LEVEL_NAME, (std::array<QString, 2>{first, second}));
            LABEL_LAYOUT = {};
            KUBUN_LEVEL_NAME = {};
            ASSERT_EQ(ENV_READ(), 1);
            EXPECT_EQ(printed(), labelLines());
            EXPECT_EQ(copied(), copyLine());
            // The names the labels give the levels: an empty box stands for
            // the name of a new installation.
            const QStringList now = kindsUnder(first.isEmpty() ? QStringLiteral("分類･教科") : first,
                                               second.isEmpty() ? QStringLiteral("区分･分類") : second);
            EXPECT_EQ(layoutWindow().kinds, now);
            EXPECT_EQ(sewLine(2), QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\",\"品名\",\"\"")
                                      .arg(now[0], now[1], now[2], now[3]));
        }
        EXPECT_FALSE(platform::FormInstance<USER_SET>::exists());
    }
    EXPECT_TRUE(msg.done());
}

// A settings file that another copy of the program wrote after its levels
// were renamed there: the names are new, the label kinds still carry the
// names of a new installation. It reads as it was meant, and ラベル設定's
// 保存 writes the kinds with today's names.
TEST_F(LabelRename, AFileWrittenBeforeTheRenameElsewhereReadsByWhatItsKindsMean) {
    writeSjisLines(prgPath(QStringLiteral("ZEMLO2.SEW")),
                   {QStringLiteral("\"ミレナ市立北小学校\",1234,\"\",\"\",10,\"A\",0,\"%1\",0,0,0,0,0,0").arg(DATA_DIR),
                    QStringLiteral("20,36,24,27,4,4,10,4,1,5"),
                    QStringLiteral("\"分類･教科\",\"区分･分類\",\"備品区分 分類･教科\",\"備品区分 分類･教科 備品番号\","
                                   "\"品名\",\"\""),
                    QStringLiteral("\"\",\"\",\"\",\"\",\"\",\"\""), QStringLiteral("0,0,0,\"教科・領域等\",\"区分\",\"\""),
                    QStringLiteral("\"公費\",\"\",\"\",\"\",\"\",\"\",\"\""),
                    QStringLiteral("\"管理\",\"教材\",\"\",\"\",\"\",\"\",\"\""),
                    QStringLiteral("\"\",\"\",\"\",\"\",\"\",\"\",\"\""),
                    QStringLiteral("\"\",\"\",\"\",\"\",\"\",\"\",\"\"")});
    LABEL_LAYOUT = {};
    KUBUN_LEVEL_NAME = {};
    ASSERT_EQ(ENV_READ(), 1);
    EXPECT_EQ(printed(), labelLines());
    EXPECT_EQ(copied(), copyLine());
    const Shown s = layoutWindow([](LABEL_SET* w) { gui::click(w->B_OK); });
    EXPECT_EQ(s.kinds, (QStringList{QStringLiteral("教科・領域等"), QStringLiteral("区分"),
                                    QStringLiteral("備品区分 教科・領域等"),
                                    QStringLiteral("備品区分 教科・領域等 備品番号"), QStringLiteral("品名")}));
    EXPECT_EQ(s.preview, labelLines());
    EXPECT_EQ(sewLine(2), QStringLiteral("\"教科・領域等\",\"区分\",\"備品区分 教科・領域等\","
                                         "\"備品区分 教科・領域等 備品番号\",\"品名\",\"\""));
    EXPECT_TRUE(msg.done());
}

// A kind that names nothing (a former level name that is no longer known
// here): ラベル設定 shows it marked on its line, keeps it on 保存, and lets
// another kind replace it; the print and the copy name the line before they
// start, and No prints nothing. Lines beyond the line count are not named.
TEST_F(LabelRename, AKindThatNamesNothingIsShownAndNamedBeforePrintingOrCopying) {
    LABEL_LAYOUT.L_D_COUNT = 5;
    LABEL_LAYOUT.L_P_DATA[2] = QStringLiteral("国語");
    LABEL_LAYOUT.L_P_DATA[5] = QStringLiteral("算数");  // beyond the five lines in use
    const QStringList lines = {QStringLiteral("14図書"), QStringLiteral("K01 計測器"),
                               QStringLiteral("教材 14図書 R6-1-1"), QStringLiteral("電流計")};

    const Shown s = layoutWindow([](LABEL_SET* w) {
        EXPECT_EQ(w->L_P_DATA[2]->count(), 14);
        EXPECT_EQ(w->L_P_DATA[2]->itemData(13, Qt::ToolTipRole).toString(), QStringLiteral("不明な項目「国語」"));
        EXPECT_EQ(w->L_P_DATA[0]->count(), 13);  // the mark is on its own line only
        EXPECT_FALSE(w->L_P_TXT[2]->isEnabled());
        gui::shot(w, QStringLiteral("label_layout_unknown_kind"));
        gui::click(w->B_OK);
    });
    EXPECT_EQ(s.kinds[2], QStringLiteral("不明な項目「国語」"));
    EXPECT_EQ(s.preview, lines);
    EXPECT_EQ(LABEL_LAYOUT.L_P_DATA[2], QStringLiteral("国語"));  // kept as it stood
    EXPECT_EQ(sewLine(2), QStringLiteral("\"分類･教科\",\"区分･分類\",\"国語\",\"備品区分 分類･教科 備品番号\","
                                         "\"品名\",\"\""));

    const QString note = QStringLiteral("ラベル設定の項目３「国語」は不明な項目です\rその行は空欄になります");
    msg.expect(note + QStringLiteral("\r印刷しますか？"), ui::vbNo);
    gui::whenShown<LABEL_PRT>([](LABEL_PRT* d) {
        gui::click(d->B_PRT);
        EXPECT_FALSE(d->isUnloaded());  // No: the dialog stays, nothing printed
        gui::click(d->B_ESC);
    });
    LABEL_PRT_SHOW();
    EXPECT_EQ(msg.lastBox().title, QStringLiteral("ラベル印刷"));
    EXPECT_EQ(msg.lastBox().style, int(ui::vbYesNo) | ui::vbExclamation);
    EXPECT_TRUE(rec->documents.empty());

    msg.expect(note + QStringLiteral("\r印刷しますか？"), ui::vbYes);
    EXPECT_EQ(printed(), lines);

    EXPECT_EQ(copied(), QStringLiteral("14図書\tK01 計測器\t\t教材 14図書  R6-1-1\t電流計\r\n"));
    EXPECT_EQ(msg.lastBox().text, note + QStringLiteral("\rラベルデータをクリックボードにコピーしますか？"));
    EXPECT_EQ(msg.lastBox().title, QStringLiteral("コピー"));

    // Another kind chosen in its place is stored, and nothing is named any more.
    layoutWindow([](LABEL_SET* w) {
        gui::choose(w->L_P_DATA[2], QStringLiteral("備品区分 分類･教科"));
        gui::click(w->B_OK);
    });
    EXPECT_EQ(LABEL_LAYOUT.L_P_DATA[2], QStringLiteral("備品区分 分類･教科"));
    EXPECT_EQ(printed(), labelLines());
    EXPECT_TRUE(msg.done());
}

}  // namespace
