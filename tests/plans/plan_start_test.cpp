// The plan windows as a clerk reaches them after a real start of the
// program: the button "備品購入計画" opens the plan list in the frame, a plan
// is entered, and the end of the program writes the plans and keeps the
// list for the next start.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>

#include "platform/settings_store.h"
#include "plans/plan_export_window.h"
#include "plans/plan_entry.h"
#include "platform/clipboard.h"
#include "plans/plan_list.h"
#include "category/master_editor.h"
#include "register/item_entry.h"
#include "register/item_list.h"
#include "register/plan_picker.h"
#include "shell/start_fixture.h"
#include "store/plans_file.h"

namespace {

class PlanStart : public StartFixture {
protected:
    // A register of two items and a plan file of one plan (two microscopes of
    // 40,000 yen, no tax), as an earlier run left them.
    void writeOnePlan() {
        writeRegister(2);
        P_ZEMLO_REC& p = P_ZEMLO_DATA[0];
        p.BY_W = 5;
        p.BY_Y = 6;
        p.KH_KUBUN = QStringLiteral("教材");
        p.KUBUN = QStringLiteral("教材");
        p.NO_KY = 1;
        p.KYOUKA = QStringLiteral("理科");
        p.NO_BU = QStringLiteral("A2");
        p.BUNRUI = QStringLiteral("観察");
        p.NAME_D = QStringLiteral("顕微鏡");
        p.FUNC_D = QStringLiteral("実験");
        p.B_MONY = 40000;
        p.B_COUNT = 2;
        p.TAX_K = 3;
        P_ZEMLO_COUNT = 1;
        LOADED.P_ZEMLO = true;
        ASSERT_EQ(P_ZEMLO_SAVE(), 1);
        P_ZEMLO_COUNT = 0;
    }
};

TEST_F(PlanStart, TheButtonOpensThePlanListAndTheEndWritesItsPlans) {
    writeOnePlan();
    ASSERT_TRUE(start());

    gui::click(w->B_P_LIST);
    P_ZEMLO_LIST* list = platform::FormInstance<P_ZEMLO_LIST>::peek();
    ASSERT_TRUE(list);
    EXPECT_EQ(FORM_KIND, 1);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("備品購入計画"));
    EXPECT_TRUE(list->subWindow());
    EXPECT_EQ(w->frame()->background().color(), list->palette().color(QPalette::Window));
    EXPECT_EQ(list->C_COUNT->text(), QStringLiteral("1/1"));
    EXPECT_EQ(list->TOTAL->text(), QStringLiteral("80,000"));
    gui::shot(w, QStringLiteral("plan_list_in_frame"));

    // A plan under a new classification of 理科.
    gui::whenShown<P_ZEMLO_IN>([&](P_ZEMLO_IN* e) {
        gui::whenShown<P_ZEMLO_IN>([](P_ZEMLO_IN* again) { gui::click(again->B_ESC); });
        EXPECT_EQ(e->BY_Y->text(), QStringLiteral("6"));
        gui::choose(e->KH_KUBUN, 0);
        gui::choose(e->KUBUN, QStringLiteral("教材"));
        gui::choose(e->KYOUKA, QStringLiteral("理科"));
        gui::type(e->BUNRUI, QStringLiteral("標本"));
        gui::key(e->BUNRUI, Qt::Key_Return);
        EXPECT_EQ(e->NO_BU->text(), QStringLiteral("001"));
        gui::type(e->NAME_D, QStringLiteral("岩石標本"));
        gui::type(e->B_COUNT, QStringLiteral("1"));
        gui::type(e->B_MONY, QStringLiteral("12000"));
        gui::type(e->MAKER, QStringLiteral("ウチダ"));
        gui::type(e->MAKER_NO, QStringLiteral("R-3"));
        gui::click(e->B_ADD);
    });
    gui::click(list->B_ADD);
    EXPECT_EQ(list->C_COUNT->text(), QStringLiteral("2/2"));
    EXPECT_EQ(list->TOTAL->text(), QStringLiteral("92,000"));  // the settings give a tax rate of 0

    // The end of the program writes the plans and keeps the list's kind.
    w->close();
    EXPECT_TRUE(w->ended());
    EXPECT_EQ(reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("LAST")), QStringLiteral("1"));
    const QStringList lines = readSjisLines(dataPath(QStringLiteral("P_ZEMLO.ZMD")));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("5,6,1,\"教材\",12000,1,")));
    EXPECT_TRUE(readSjisLines(dataPath(QStringLiteral("KUBUN.ZMD"))).join(u'\n').contains(QStringLiteral("\"岩石標本\"")));
    EXPECT_TRUE(msg.done());
}

// An item name pasted with a line break after it (the line break became a
// blank in the box) enters the register as one name: the plan and the
// master keep it without that blank, the unit registered from the plan finds
// the master's entry, and the category master takes the name typed with a
// blank after it for the entry it holds. One name, one master entry.
TEST_F(PlanStart, APastedNameWithALineBreakIsOneNameFromThePlanToTheMaster) {
    writeOnePlan();
    ASSERT_TRUE(start());
    const QString name = QStringLiteral("跳び箱 ８段");
    // The master's entries whose name, blanks around it aside, is `name`.
    const auto entries = [&name] {
        QStringList out;
        for (qint32 i = 0; i < KUBUN_COUNT; ++i)
            if (KUBUN_DATA[i].NAME_D.trimmed() == name) out << KUBUN_DATA[i].NAME_D;
        return out;
    };

    // 備品購入計画 → 追加, the name pasted from a list of one name a line.
    gui::click(w->B_P_LIST);
    P_ZEMLO_LIST* plans = platform::FormInstance<P_ZEMLO_LIST>::peek();
    ASSERT_TRUE(plans);
    gui::whenShown<P_ZEMLO_IN>([&](P_ZEMLO_IN* e) {
        gui::whenShown<P_ZEMLO_IN>([](P_ZEMLO_IN* again) { gui::click(again->B_ESC); });
        gui::choose(e->KH_KUBUN, 0);
        gui::choose(e->KUBUN, QStringLiteral("教材"));
        gui::choose(e->KYOUKA, QStringLiteral("理科"));
        gui::type(e->BUNRUI, QStringLiteral("体育器具"));
        gui::key(e->BUNRUI, Qt::Key_Return);
        clip::setText(name + QStringLiteral("\r\n"));
        e->NAME_D->lineEdit()->setFocus();
        gui::key(e->NAME_D->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e->NAME_D->currentText(), name + u' ');
        gui::type(e->B_COUNT, QStringLiteral("1"));
        gui::type(e->B_MONY, QStringLiteral("30000"));
        gui::type(e->MAKER, QStringLiteral("セノー"));
        gui::type(e->MAKER_NO, QStringLiteral("T-8"));
        gui::click(e->B_ADD);
    });
    gui::click(plans->B_ADD);
    ASSERT_EQ(P_ZEMLO_COUNT, 2);
    EXPECT_EQ(P_ZEMLO_DATA[1].NAME_D, name);
    EXPECT_EQ(entries(), QStringList{name});
    gui::click(plans->B_ESC);

    // 備品データ → 追加 → 計画参照: the plan copied into the entry, registered.
    gui::click(w->B_ALL);
    A_ZEMLO_LIST* items = platform::FormInstance<A_ZEMLO_LIST>::peek();
    ASSERT_TRUE(items);
    gui::whenShown<A_ZEMLO_IN>([&](A_ZEMLO_IN* e) {
        gui::whenShown<A_ZEMLO_PIN>([&](A_ZEMLO_PIN* p) {
            const QList<QListWidgetItem*> hit = p->P_NAME->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(hit.size(), 1);
            gui::chooseRow(p->P_NAME, p->P_NAME->row(hit[0]));
            gui::click(p->B_OK);
        });
        gui::click(e->B_CHKP);
        EXPECT_EQ(e->NAME_D->currentText(), name);
        gui::type(e->BIN_Y, QStringLiteral("6"));
        gui::type(e->BIN_M, QStringLiteral("5"));
        gui::type(e->BIN_D, QStringLiteral("20"));
        gui::type(e->KEEP, QStringLiteral("体育館"));
        gui::type(e->SHOP, QStringLiteral("山田商店"));
        gui::whenShown<A_ZEMLO_IN>([](A_ZEMLO_IN* again) { gui::click(again->B_ESC); });
        gui::click(e->B_ADD);
    });
    gui::click(items->B_IN);
    ASSERT_EQ(ZEMLO_COUNT, 3);
    EXPECT_EQ(ZEMLO_DATA[2].NAME_D, name);
    gui::click(items->B_ESC);
    EXPECT_EQ(entries(), QStringList{name});

    // 備品区分: the name typed again with a full-width blank after it.
    gui::click(w->B_KUBUN);
    KUBUN_F* master = platform::FormInstance<KUBUN_F>::peek();
    ASSERT_TRUE(master);
    gui::choose(master->KUBUN, QStringLiteral("教材"));
    gui::choose(master->KYOUKA, QStringLiteral("理科"));
    gui::choose(master->BUNRUI, QStringLiteral("体育器具"));
    gui::type(master->NAME_D, name + u'\u3000');
    msg.expect(QStringLiteral("すでに登録されてます"));
    gui::click(master->B_ADD);
    EXPECT_EQ(entries(), QStringList{name});
    gui::click(master->B_ESC);

    // The file holds the one entry, counting the one unit.
    QStringList lines;
    for (const QString& l : readSjisLines(dataPath(QStringLiteral("KUBUN.ZMD"))))
        if (l.contains(name)) lines << l;
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(u'"' + name + u'"')) << lines[0].toStdString();
    EXPECT_TRUE(msg.done());
}

TEST_F(PlanStart, TheListReopensAtStartAndItsCloseButtonEmptiesTheFrame) {
    writeRegister(2);
    reg::SaveSetting(QStringLiteral("ZEMLO2"), QStringLiteral("FORM"), QStringLiteral("LAST"), QStringLiteral("1"));
    msg.expect(QStringLiteral("備品購入計画ファイルが有りません"));
    ASSERT_TRUE(start());
    P_ZEMLO_LIST* list = platform::FormInstance<P_ZEMLO_LIST>::peek();
    ASSERT_TRUE(list);
    EXPECT_EQ(FORM_KIND, 1);
    EXPECT_EQ(list->C_COUNT->text(), QStringLiteral("0/0"));
    gui::click(list->B_ESC);
    EXPECT_FALSE(platform::FormInstance<P_ZEMLO_LIST>::exists());
    EXPECT_EQ(FORM_KIND, 0);
    EXPECT_TRUE(w->Label1->text().isEmpty());
    EXPECT_EQ(w->frame()->background().color(), QColor(Qt::white));
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("P_ZEMLO.ZMD"))));
    EXPECT_TRUE(msg.done());
}

TEST_F(PlanStart, TheExportButtonWritesTheListedPlans) {
    writeOnePlan();
    ASSERT_TRUE(start());

    gui::click(w->B_P_LIST);
    P_ZEMLO_LIST* list = platform::FormInstance<P_ZEMLO_LIST>::peek();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->B_FILE->isEnabled());
    const QString path = dataPath(QStringLiteral("export.TXT"));
    gui::whenShown<P_ZEMLO_FOUT>([&](P_ZEMLO_FOUT* f) {
        gui::chooseRow(f->P_LIST1, 0);  // 購入年度
        gui::click(f->B_LR);
        gui::chooseRow(f->P_LIST1, 4);  // 機能別分類
        gui::click(f->B_LR);
        gui::chooseRow(f->P_LIST1, 13);  // 金額
        gui::click(f->B_LR);
        msg.expectFile(path).expect(QStringLiteral("ファイルを作成しました"));
        gui::click(f->B_OK);
        msg.expect(QStringLiteral("クリップボードにコピーしました"));
        gui::click(f->B_COPY);
        gui::click(f->B_ESC);
    });
    gui::click(list->B_FILE);
    EXPECT_EQ(readSjisLines(path), (QStringList{QStringLiteral("\"購入年度\",\"機能別分類\",\"金額\""),
                                                QStringLiteral("2024,\"実験観察・体験用教材\",80000")}));
    EXPECT_EQ(clip::text(), QStringLiteral("\"購入年度\"\t\"機能別分類\"\t\"金額\"\r\n2024\t\"実験観察・体験用教材\"\t80000"));
    EXPECT_TRUE(msg.done());
}

}  // namespace
