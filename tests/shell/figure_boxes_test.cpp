// Every box whose figure is stored takes whole figures only. In the started
// program, as a clerk reaches each window, a figure with a point (half- or
// full-width, with or without a fraction after it) is typed into the box,
// the window's button pressed: the message names the box and nothing is
// stored, in memory or in the register's files.
#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "plans/plan_entry.h"
#include "plans/plan_list.h"
#include "platform/pane.h"
#include "printing/label_layout.h"
#include "printing/label_print_dialog.h"
#include "category/category_change.h"
#include "category/master_editor.h"
#include "register/bulk_dialogs.h"
#include "register/item_change.h"
#include "register/item_entry.h"
#include "register/item_list.h"
#include "settings/settings_window.h"
#include "start_fixture.h"
#include "store/plans_file.h"
#include "totals/subsidy_report.h"

namespace {

class FigureBoxes : public StartFixture {
protected:
    // What a refusal must leave as it was: the register's files on disk and
    // the tables and settings in memory.
    static QString stored() {
        QStringList s;
        for (const QString& folder : {DATA_DIR, PRG_DIR}) {
            QDirIterator it(folder, {QStringLiteral("*.ZMD"), QStringLiteral("*.SEW")}, QDir::Files);
            while (it.hasNext()) {
                QFile f(it.next());
                if (!f.open(QIODevice::ReadOnly)) continue;
                s << f.fileName() + u' ' + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
            }
        }
        const ZEMLO_REC& r = ZEMLO_DATA[0];
        const LABEL_LAYOUT_REC& l = LABEL_LAYOUT;
        for (qint64 v : {qint64(ZEMLO_COUNT), qint64(P_ZEMLO_COUNT), qint64(KUBUN_COUNT), qint64(ZEMLO_CHANGED),
                         qint64(r.BY_Y), qint64(r.B_NO), qint64(r.B_MONY), qint64(r.TAX), qint64(r.BIN_M),
                         qint64(r.BOUT_Y), qint64(r.BOUT_M), qint64(r.CHG_M), qint64(TAX_RATE), qint64(l.L_V_COUNT),
                         qint64(l.L_H_COUNT)})
            s << QString::number(v);
        s << r.KEEP;
        return s.join(u'\n');
    }

    A_ZEMLO_LIST* itemList() {
        gui::click(w->B_ALL);
        A_ZEMLO_LIST* list = platform::FormInstance<A_ZEMLO_LIST>::peek();
        EXPECT_NE(list, nullptr);
        return list;
    }
    // The item list with its first row selected (a click on its number).
    A_ZEMLO_LIST* itemListFirstRow() {
        A_ZEMLO_LIST* list = itemList();
        if (list) gui::clickAt(list->D_NO, QPoint(20, (250 * 1 + 125) / 15));
        return list;
    }
    // A new classification and item name under 理科, as a clerk types them.
    template <class Entry>
    static void newCategory(Entry* e) {
        gui::choose(e->KH_KUBUN, 0);
        gui::choose(e->KUBUN, QStringLiteral("教材"));
        gui::choose(e->KYOUKA, QStringLiteral("理科"));
        gui::type(e->BUNRUI, QStringLiteral("標本"));
        gui::key(e->BUNRUI, Qt::Key_Return);
        gui::type(e->NAME_D, QStringLiteral("岩石標本"));
    }

    // Closes an entry window of an add loop: a refused one at once, and,
    // where the registration went through, the next one the loop opens.
    template <class Entry>
    static void closeEntry(Entry* e) {
        if (!e->isUnloaded()) {
            gui::click(e->B_ESC);
            return;
        }
        ADD_FAILURE() << "registered";
        gui::whenShown<Entry>([](Entry* next) { gui::click(next->B_ESC); });
    }

    // How the figure reaches its box: typed key by key, or pasted in one
    // step (the old text selected, the paste keys pressed) and the box left
    // with Tab, as a clerk does with a figure copied from elsewhere.
    enum class Way { Typed, Pasted };
    Way way_ = Way::Typed;
    void enter(QLineEdit* box, const QString& text) const {
        if (way_ == Way::Typed) {
            gui::type(box, text);
            return;
        }
        gui::paste(box, text);
        gui::key(box, Qt::Key_Tab);
        gui::settle();
    }

public:
    QString startOnRegister();
    void refuseEach(const QString& before);

    // ---- each window, reached as a clerk reaches it: `typed` goes into the
    // box named `box` of a window otherwise filled right, the button that
    // stores is pressed, the refusal `refused` answered, the window closed.
    void planEntry(const QString& box, const QString& typed, const QString& refused) {
        gui::click(w->B_P_LIST);
        P_ZEMLO_LIST* list = platform::FormInstance<P_ZEMLO_LIST>::peek();
        ASSERT_NE(list, nullptr);
        gui::whenShown<P_ZEMLO_IN>([&](P_ZEMLO_IN* e) {
            gui::type(e->BY_Y, QStringLiteral("6"));
            newCategory(e);
            gui::type(e->B_COUNT, QStringLiteral("1"));
            gui::type(e->B_MONY, QStringLiteral("12000"));
            gui::type(e->TAX, QStringLiteral("10"));
            gui::type(e->MAKER, QStringLiteral("ウチダ"));
            gui::type(e->MAKER_NO, QStringLiteral("R-3"));
            msg.expect(refused);
            enter(gui::find<QLineEdit>(e, box), typed);
            gui::click(e->B_ADD);
            closeEntry(e);
        });
        gui::click(list->B_ADD);
        gui::click(list->B_ESC);
    }
    void itemEntry(const QString& box, const QString& typed, const QString& refused) {
        A_ZEMLO_LIST* list = itemList();
        ASSERT_NE(list, nullptr);
        gui::whenShown<A_ZEMLO_IN>([&](A_ZEMLO_IN* e) {
            gui::type(e->BIN_Y, QStringLiteral("6"));
            gui::type(e->BIN_M, QStringLiteral("5"));
            gui::type(e->BIN_D, QStringLiteral("20"));
            newCategory(e);
            gui::type(e->B_COUNT, QStringLiteral("1"));
            gui::type(e->B_MONY, QStringLiteral("1000"));
            gui::type(e->TAX, QStringLiteral("10"));
            gui::type(e->KEEP, QStringLiteral("理科室"));
            gui::type(e->SHOP, QStringLiteral("山田商店"));
            gui::type(e->MAKER, QStringLiteral("ナリカ"));
            gui::type(e->MAKER_NO, QStringLiteral("B-100"));
            msg.expect(refused, ui::vbNo);
            enter(gui::find<QLineEdit>(e, box), typed);
            gui::click(e->B_ADD);
            if (!e->isUnloaded()) msg.expect(QStringLiteral("データが登録されていません"), ui::vbNo);
            closeEntry(e);
        });
        gui::click(list->B_IN);
        gui::click(list->B_ESC);
    }
    // In the window of class W that `open` shows: `typed` into the box named
    // `box`, the button named `store` pressed and its refusal answered, then
    // the button named `close` (none: the store button closed it).
    template <class W>
    void refuseIn(const std::function<void()>& open, const QString& box, const QString& typed, const QString& refused,
                  const char* store, const char* close) {
        gui::whenShown<W>([&](W* d) {
            msg.expect(refused);
            enter(gui::find<QLineEdit>(d, box), typed);
            gui::click(d, QString::fromLatin1(store));
            if (close) gui::click(d, QString::fromLatin1(close));
        });
        open();
    }
    // The change window stores when it is left: its closing refuses, and
    // the window stays on the item; Enter in the row box takes the row
    // again without the edits, and the window closes.
    void itemChange(const QString& box, const QString& typed, const QString& refused) {
        A_ZEMLO_LIST* list = itemListFirstRow();
        ASSERT_NE(list, nullptr);
        gui::whenShown<A_ZEMLO_CHG>([&](A_ZEMLO_CHG* d) {
            QPointer<A_ZEMLO_CHG> shown(d);
            msg.expect(refused);
            enter(gui::find<QLineEdit>(d, box), typed);
            gui::click(d->B_ESC);
            ASSERT_TRUE(shown && !shown->isUnloaded());
            gui::key(d->BT_LNO, Qt::Key_Return);
            gui::click(d->B_ESC);
            EXPECT_TRUE(!shown || shown->isUnloaded());
        });
        gui::click(list->B_CHG);
        gui::click(list->B_ESC);
    }
    void disposal(const QString& box, const QString& typed, const QString& refused) {
        A_ZEMLO_LIST* list = itemListFirstRow();
        ASSERT_NE(list, nullptr);
        msg.expect(QStringLiteral("1件のデータを廃棄処理します"), ui::vbYes);
        refuseIn<A_OUT_DAY_F>([list] { gui::click(list->B_OUT); }, box, typed, refused, "B_OK", "B_CANSEL");
        gui::click(list->B_ESC);
    }
    void place(const QString& box, const QString& typed, const QString& refused) {
        A_ZEMLO_LIST* list = itemListFirstRow();
        ASSERT_NE(list, nullptr);
        msg.expect(QStringLiteral("1件のデータの保管場所を変更します"), ui::vbYes);
        refuseIn<A_AREA_SET>([list] { gui::click(list->B_AREA); }, box, typed, refused, "B_CHG", "B_ESC");
        gui::click(list->B_ESC);
    }
    void labelPrint(const QString& box, const QString& typed, const QString& refused) {
        A_ZEMLO_LIST* list = itemList();
        ASSERT_NE(list, nullptr);
        refuseIn<LABEL_PRT>([list] { gui::click(list->B_LABEL); }, box, typed, refused, "B_PRT", "B_ESC");
        gui::click(list->B_ESC);
    }
    void settings(const QString& box, const QString& typed, const QString& refused) {
        refuseIn<USER_SET>([this] { w->MENU_SET->trigger(); }, box, typed, refused, "OK", "ESC");
    }
    void labelLayout(const QString& box, const QString& typed, const QString& refused) {
        refuseIn<LABEL_SET>([this] { w->MENU_LABEL_SET->trigger(); }, box, typed, refused, "B_OK", "B_ESC");
    }
    // 備品区分: a new item name under 理科 with a classification of its own,
    // added with 区分追加.
    void masterEditor(const QString& box, const QString& typed, const QString& refused) {
        gui::click(w->B_KUBUN);
        KUBUN_F* k = platform::FormInstance<KUBUN_F>::peek();
        ASSERT_NE(k, nullptr);
        gui::choose(k->KUBUN, QStringLiteral("教材"));
        gui::choose(k->KYOUKA, QStringLiteral("理科"));
        gui::type(k->BUNRUI, QStringLiteral("標本"));
        gui::type(k->NO_BU, QStringLiteral("003"));
        gui::type(k->NAME_D, QStringLiteral("岩石標本"));
        msg.expect(refused);
        enter(gui::find<QLineEdit>(k, box), typed);
        gui::click(k->B_ADD);
        gui::click(k->B_ESC);
    }
    // 備品区分変更: 上皿てんびん renamed 電子てんびん, started with 開始.
    void categoryChange(const QString& box, const QString& typed, const QString& refused) {
        gui::whenShown<KUBUN_CHGF>([&](KUBUN_CHGF* f) {
            gui::choose(f->KUBUN, QStringLiteral("教材"));
            gui::choose(f->KYOUKA, QStringLiteral("理科"));
            gui::choose(f->BUNRUI, QStringLiteral("計測"));
            gui::choose(f->NAME_D, QStringLiteral("上皿てんびん"));
            gui::type(f->N_NAME_D, QStringLiteral("電子てんびん"));
            msg.expect(refused);
            enter(gui::find<QLineEdit>(f, box), typed);
            gui::click(f->B_START);
            gui::click(f->B_CLOSE);
        });
        w->MENU_L_CHG->trigger();
    }
    // 振興備品集計's cells take their figure when they are left (Enter): `box`
    // "base" is ① of the first year of the first table, "classes" the
    // ordinary classes of the first year.
    void subsidy(const QString& box, const QString& typed, const QString& refused) {
        gui::whenShown<TOTAL_FS>([&](TOTAL_FS* t) {
            const bool base = box == u"base";
            Pane* pane = base ? t->D_LIST[0] : t->ED_LIST;
            gui::clickAt(pane, QPoint(700 / 15, (base ? 120 : 240 + 120) / 15));
            QLineEdit* cell = base ? static_cast<QLineEdit*>(t->R_BASE[1]) : static_cast<QLineEdit*>(t->ED_BOX);
            EXPECT_TRUE(cell->isVisible());
            msg.expect(refused);
            enter(cell, typed);
            if (cell->isVisible()) gui::key(cell, Qt::Key_Return);
            gui::click(t->B_CLOSE);
        });
        w->MENU_TOTAL_S->trigger();
    }
};

// The program started on a register of two items, a plan file, a label
// layout and the base figures of 振興備品集計; returns what a refusal must
// leave as it is.
QString FigureBoxes::startOnRegister() {
    LABEL_LAYOUT_REC& l = LABEL_LAYOUT;  // the layout of a sheet of 15 × 4 labels, two lines each
    l.L_HEIGHT = 12, l.L_WIDTH = 36, l.L_TOP = 24, l.L_LEFT = 27, l.L_V_SPAN = 4, l.L_H_SPAN = 4;
    l.L_V_COUNT = 15, l.L_H_COUNT = 4, l.L_FLAGS = 1, l.L_D_COUNT = 2;
    l.L_P_DATA = {QStringLiteral("備品番号"), QStringLiteral("品名"), {}, {}, {}, {}};
    writeRegister(2);
    LOADED.P_ZEMLO = true;
    EXPECT_EQ(P_ZEMLO_SAVE(), 1);  // a plan file without plans
    writeSjisLines(dataPath("BASE.ZMD"), {"2024,6000,0,0,0,4,1,\"\",120,\"\",\"\",\"\",\"\",\"\",\"\",\"\""});
    EXPECT_TRUE(start());
    // 振興備品集計 writes BASE.ZMD whole at every close, 備品区分 sorts and
    // writes the master as it opens, 備品区分変更 writes its log as it
    // closes, and the item list recounts the master at a disposal, even a
    // cancelled one: each once before, so that what a refusal leaves can be
    // compared byte for byte.
    gui::whenShown<TOTAL_FS>([](TOTAL_FS* t) { gui::click(t->B_CLOSE); });
    w->MENU_TOTAL_S->trigger();
    gui::click(w->B_KUBUN);
    if (KUBUN_F* k = platform::FormInstance<KUBUN_F>::peek()) gui::click(k->B_ESC);
    gui::whenShown<KUBUN_CHGF>([](KUBUN_CHGF* f) { gui::click(f->B_CLOSE); });
    w->MENU_L_CHG->trigger();
    A_ZEMLO_LIST* list = itemListFirstRow();
    if (!list) return QString();
    msg.expect(QStringLiteral("1件のデータを廃棄処理します"), ui::vbYes);
    gui::whenShown<A_OUT_DAY_F>([](A_OUT_DAY_F* d) { gui::click(d->B_CANSEL); });
    gui::click(list->B_OUT);
    gui::click(list->B_ESC);
    EXPECT_TRUE(msg.done());
    return stored();
}

// Each box of the table with each of its texts, entered the way `way_` says.
void FigureBoxes::refuseEach(const QString& before) {
    using Try = void (FigureBoxes::*)(const QString&, const QString&, const QString&);
    const struct {
        const char* window;
        Try attempt;
        const char* box;
        const char* refused;
        std::vector<const char16_t*> typed;
    } boxes[] = {
        {"備品購入計画", &FigureBoxes::planEntry, "B_MONY", "単価が正しくありません",
         {u"24.000", u"24000.5", u"２４０００．", u"7円", u"24,00"}},
        {"備品購入計画", &FigureBoxes::planEntry, "B_COUNT", "数量が正しくありません", {u"1.5", u"２．０", u"3個"}},
        {"備品購入計画", &FigureBoxes::planEntry, "TAX", "消費税率が正しくありません", {u"10.4", u"８．０", u"abc"}},
        {"備品購入計画", &FigureBoxes::planEntry, "BY_Y", "年度が正しくありません", {u"6.0", u".6", u"6年"}},
        {"備品購入計画", &FigureBoxes::planEntry, "NO_KY", "教科番号が正しくありません", {u"1.5", u"1a"}},
        {"備品登録", &FigureBoxes::itemEntry, "B_MONY", "単価が正しくありません",
         {u"38.500", u"1000.5", u"１０００．", u"7円", u"abc"}},
        {"備品登録", &FigureBoxes::itemEntry, "B_COUNT", "数量が正しくありません", {u"1.5", u"１．０", u"3個"}},
        {"備品登録", &FigureBoxes::itemEntry, "TAX", "消費税率が正しくありません", {u"10.4", u"１０．０", u"10%"}},
        {"備品登録", &FigureBoxes::itemEntry, "BY_Y", "年度が正しくありません", {u"6.5", u"６年"}},
        {"備品登録", &FigureBoxes::itemEntry, "B_NO", "番号が正しくありません", {u"1.5"}},
        {"備品登録", &FigureBoxes::itemEntry, "B_NOS", "枝番が正しくありません", {u"1.0", u"x"}},
        {"備品登録", &FigureBoxes::itemEntry, "BIN_Y", "購入年月日が正しくありません", {u"6.0"}},
        {"備品登録", &FigureBoxes::itemEntry, "BIN_M", "購入年月日が正しくありません", {u"5.5", u"５．"}},
        {"備品登録", &FigureBoxes::itemEntry, "BIN_D", "購入年月日が正しくありません", {u"2O"}},  // a letter O
        {"備品登録", &FigureBoxes::itemEntry, "NO_KY", "教科番号が不正です", {u"1.5", u"abc", u"100"}},
        {"備品内容変更", &FigureBoxes::itemChange, "B_MONY", "単価が正しくありません",
         {u"8.800", u"１０００．５", u"24.000", u"１．５", u"7円", u"abc"}},
        {"備品内容変更", &FigureBoxes::itemChange, "TAX", "消費税率が正しくありません", {u"8.6", u"abc"}},
        {"備品内容変更", &FigureBoxes::itemChange, "BY_Y", "年度が正しくありません", {u"6.5"}},
        {"備品内容変更", &FigureBoxes::itemChange, "B_NO", "番号が正しくありません", {u"1.5"}},
        {"備品内容変更", &FigureBoxes::itemChange, "B_NOS", "枝番が正しくありません", {u"1.5"}},
        {"備品内容変更", &FigureBoxes::itemChange, "BIN_Y", "購入年月日が正しくありません", {u"6.5"}},
        {"備品内容変更", &FigureBoxes::itemChange, "BIN_D", "購入年月日が正しくありません", {u"1.5", u"１日"}},
        {"備品内容変更", &FigureBoxes::itemChange, "BOUT_Y", "廃棄移設年月日が正しくありません", {u"6.5"}},
        {"備品内容変更", &FigureBoxes::itemChange, "BOUT_M", "廃棄移設年月日が正しくありません", {u"3.5"}},
        {"廃棄年月日", &FigureBoxes::disposal, "BOUT_Y", "廃棄移設年月日が正しくありません", {u"6.5"}},
        {"廃棄年月日", &FigureBoxes::disposal, "BOUT_M", "廃棄移設年月日が正しくありません", {u"5.5", u"６．０"}},
        {"廃棄年月日", &FigureBoxes::disposal, "BOUT_D", "廃棄移設年月日が正しくありません", {u"abc"}},
        {"保管場所", &FigureBoxes::place, "CHG_Y", "変更年月日が正しくありません", {u"6.5"}},
        {"保管場所", &FigureBoxes::place, "CHG_D", "変更年月日が正しくありません", {u"1.5", u"x"}},
        {"ラベル印刷", &FigureBoxes::labelPrint, "L_COUNT", "印刷開始位置が不正です", {u"1.5", u"２．", u"abc"}},
        {"環境設定", &FigureBoxes::settings, "TAX", "消費税率が正しくありません", {u"8.6", u"１０．０", u"abc"}},
        {"環境設定", &FigureBoxes::settings, "H_X", "印刷位置補正（横印刷・右方向）が正しくありません", {u"1.2.3", u"abc"}},
        {"環境設定", &FigureBoxes::settings, "V_Y", "印刷位置補正（縦印刷・下方向）の値が範囲を超えています", {u"12"}},
        {"ラベル設定", &FigureBoxes::labelLayout, "L_V_COUNT", "ラベル枚数(縦)が正しくありません", {u"15.0", u"abc"}},
        {"ラベル設定", &FigureBoxes::labelLayout, "L_H_COUNT", "ラベル枚数(横)が正しくありません", {u"4.0"}},
        {"ラベル設定", &FigureBoxes::labelLayout, "L_HEIGHT", "ラベル高さが正しくありません", {u"abc", u"12mm"}},
        {"振興備品集計", &FigureBoxes::subsidy, "base", "基準額は 0 から 2,147,483,647 までの数字で入力してください",
         {u"500000.7", u"６０００．", u"abc"}},
        {"振興備品集計", &FigureBoxes::subsidy, "classes", "学級数は 0 から 32,767 までの数字で入力してください",
         {u"4.0", u"4組"}},
        {"備品区分", &FigureBoxes::masterEditor, "NO_KY", "教科番号が不正です", {u"1.5", u"abc", u"100"}},
        {"備品区分変更", &FigureBoxes::categoryChange, "N_NO_KY", "番号が不正です", {u"1.5", u"1a"}},
    };
    for (const auto& b : boxes) {
        for (const char16_t* t : b.typed) {
            const QString typed = QString::fromUtf16(t);
            SCOPED_TRACE(QStringLiteral("%1 %2 \"%3\"").arg(QString::fromUtf8(b.window), QString::fromUtf8(b.box), typed)
                             .toStdString());
            msg.clear();
            (this->*b.attempt)(QString::fromUtf8(b.box), typed, QString::fromUtf8(b.refused));
            EXPECT_TRUE(msg.done());
            // The message is the box's own, word for word.
            bool named = false;
            for (const MsgScript::Box& shown : msg.boxes()) named = named || shown.text == QString::fromUtf8(b.refused);
            EXPECT_TRUE(named);
            EXPECT_EQ(stored(), before);
        }
    }
}

TEST_F(FigureBoxes, AFigureWithAPointIsRefusedNamingTheBoxAndNothingIsStored) {
    const QString before = startOnRegister();
    ASSERT_FALSE(before.isEmpty());
    refuseEach(before);
}

// A figure pasted takes the way a typed one takes: the same texts, pasted
// over the box's text and the box left with Tab, are refused with the same
// message by the same button, and nothing is stored.
TEST_F(FigureBoxes, APastedFigureIsRefusedAsATypedOne) {
    const QString before = startOnRegister();
    ASSERT_FALSE(before.isEmpty());
    way_ = Way::Pasted;
    refuseEach(before);
}

}  // namespace
