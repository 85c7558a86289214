// The environment settings window and its folder choice, driven as a user does.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <array>

#include "platform/csv.h"
#include "platform/sjis.h"
#include "settings/folder_lists.h"
#include "common/mouse_label.h"
#include "settings/settings_window.h"
#include "store/state.h"
#include "support/app_fixture.h"
#include "support/gui.h"

namespace {

class SettingsWindow : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        SCHOOL_NAME = QStringLiteral("第一小学校");
        SCHOOL_CODE = 12345;
        TAX_RATE = 10;
        TAX_MODE = 1;
        PRT_ADJ = {1.5f, -0.5f, 2.0f, -10.0f};  // portrait right, down, landscape right, down
        SET_FLAGS = 1 | 8 | 64;
        KEIHI_NAMES = {QStringLiteral("教材"), QStringLiteral("一般"), QStringLiteral("国庫"), QStringLiteral("寄付"),
                       QStringLiteral("その他"), QString(), QString()};
        KUBUN_NAMES[0] = QStringLiteral("管理");
        KUBUN_NAMES[1] = QStringLiteral("教材");
    }
    USER_SET* open() {
        USER_SET* w = platform::FormInstance<USER_SET>::get();
        w->Show();
        gui::settle();
        return w;
    }
    // The values of the settings file's first line.
    QStringList sewLine1() {
        QStringList out;
        QFile f(prgPath("ZEMLO2.SEW"));
        if (!f.open(QIODevice::ReadOnly)) return out;
        csv::Reader r = csv::Reader::fromBytes(f.readAll());
        for (int i = 0; i < 14; ++i) out << r.readString();
        return out;
    }
};

TEST_F(SettingsWindow, LoadsTheSettingsAndOkWritesThemBack) {
    KUBUN_LEVEL_NAME = {QString(), QStringLiteral("区分")};
    USER_SET* w = open();
    EXPECT_EQ(w->width(), platform::twipsToPx(9400));
    EXPECT_EQ(w->height(), platform::twipsToPx(5000));
    EXPECT_EQ(w->SC_NAME->text(), QStringLiteral("第一小学校"));
    EXPECT_EQ(w->SC_CODE->text(), QStringLiteral("12345"));
    EXPECT_EQ(w->DRV_DIR->text(), DATA_DIR);
    EXPECT_EQ(w->H_X->text(), QStringLiteral("2.0"));
    EXPECT_EQ(w->H_Y->text(), QStringLiteral("-10.0"));
    EXPECT_EQ(w->V_X->text(), QStringLiteral("1.5"));
    EXPECT_EQ(w->V_Y->text(), QStringLiteral("-0.5"));
    EXPECT_EQ(w->VS_HX->value(), -20);
    EXPECT_EQ(w->VS_HY->value(), 100);
    EXPECT_EQ(w->VS_VY->value(), 5);
    EXPECT_TRUE(w->TAX_IN->isChecked());
    EXPECT_TRUE(w->CHK_F->isChecked());
    EXPECT_FALSE(w->CHK_1->isChecked());
    EXPECT_TRUE(w->CHK_3->isChecked());
    EXPECT_EQ(w->NAMEK[0]->text(), QStringLiteral("分類･教科"));
    EXPECT_EQ(w->NAMEK[1]->text(), QStringLiteral("区分"));
    EXPECT_EQ(w->S_LIST->count(), 2);
    // The bit-1 box lies below the window's visible area.
    EXPECT_GE(w->CHK_F->geometry().top(), w->height());

    gui::type(w, "SC_NAME", QStringLiteral("ミナト中学校"));
    gui::type(w, "SC_CODE", QStringLiteral(" 7777 "));
    gui::type(w, "TAX", QStringLiteral("８"));
    w->TAX_NO->click();
    w->CHK_1->click();
    w->CHK_3->click();
    gui::type(w, "ADD_KH_5", QStringLiteral("ＰＴＡ"));
    w->VS_VX->setValue(-33);  // the spin bar writes its box
    EXPECT_EQ(w->V_X->text(), QStringLiteral("3.3"));
    gui::click(w, "OK");

    EXPECT_TRUE(w->isUnloaded());
    EXPECT_EQ(SCHOOL_NAME, QStringLiteral("ミナト中学校"));
    EXPECT_EQ(SCHOOL_CODE, 7777);
    EXPECT_EQ(TAX_RATE, 8);
    EXPECT_EQ(TAX_MODE, 2);
    EXPECT_EQ(SET_FLAGS, 1 | 2);  // bit 1 as loaded, only the four bits survive
    EXPECT_FLOAT_EQ(PRT_ADJ[0], 3.3f);
    EXPECT_FLOAT_EQ(PRT_ADJ[3], -10.0f);
    EXPECT_EQ(KEIHI_NAMES[5], QStringLiteral("ＰＴＡ"));
    const QStringList l1 = sewLine1();
    ASSERT_EQ(l1.size(), 14);
    EXPECT_EQ(l1[0], QStringLiteral("ミナト中学校"));
    EXPECT_EQ(l1[1], QStringLiteral("7777"));
    EXPECT_EQ(l1[7], DATA_DIR);
    EXPECT_EQ(l1[8], QStringLiteral("3.3"));
    EXPECT_EQ(l1[12], QStringLiteral("3"));
    EXPECT_TRUE(msg.done());
}

TEST_F(SettingsWindow, RefusesShortOrNonNumericSchoolDataAndAnEmptyFolder) {
    struct Case {
        const char* name;
        const char* code;
        const char* folder;  // nullptr: keep the data folder
        const char* message;
    };
    const Case cases[] = {
        {"ab", "1234", nullptr, "学校名又は、学校コードが不正です"},
        {" ab ", "1234", nullptr, "学校名又は、学校コードが不正です"},
        {"abc", " 123 ", nullptr, "学校名又は、学校コードが不正です"},
        {"abc", "12a4", nullptr, "学校名又は、学校コードが不正です"},
        {"abc", "99999999999", nullptr, "学校名又は、学校コードが不正です"},
        {"abc", "1234", "", "データ用フォルダー又はメディアの確認ができません"},
    };
    for (const Case& c : cases) {
        USER_SET* w = open();
        gui::type(w, "SC_NAME", QString::fromUtf8(c.name));
        gui::type(w, "SC_CODE", QString::fromUtf8(c.code));
        if (c.folder) w->DRV_DIR->clear();
        msg.expect(QString::fromUtf8(c.message));
        gui::click(w, "OK");
        EXPECT_FALSE(w->isUnloaded()) << c.name << "/" << c.code;
        EXPECT_EQ(msg.lastBox().title, QStringLiteral("環境設定"));
        EXPECT_EQ(msg.lastBox().style, ui::vbCritical);
        EXPECT_FALSE(QFile::exists(prgPath("ZEMLO2.SEW")));
        EXPECT_EQ(SCHOOL_NAME, QStringLiteral("第一小学校"));
        gui::click(w, "ESC");
    }
    // Three and four characters pass.
    USER_SET* w = open();
    gui::type(w, "SC_NAME", QStringLiteral(" abc "));
    gui::type(w, "SC_CODE", QStringLiteral("1234"));
    gui::click(w, "OK");
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_TRUE(QFile::exists(prgPath("ZEMLO2.SEW")));
    EXPECT_TRUE(msg.done());
}

// What a clerk types as the tax rate, and what is stored or which message
// refuses it; a refused rate writes no settings file and keeps the old rate,
// which every later registration and plan would propose.
TEST_F(SettingsWindow, TheTaxRateIsReadAsWrittenOrRefusedWithTheBoxName) {
    const struct {
        const char16_t* typed;
        int stored;
        const char* refused;
    } cases[] = {
        {u"１０", 10, nullptr},  {u"8", 8, nullptr},          {u"100", 100, nullptr},
        {u"0", 0, nullptr},      {u"", 0, nullptr},
        {u"99999999999", 0, "消費税率の値が範囲を超えています"},
        {u"101", 0, "消費税率の値が範囲を超えています"},
        {u"-5", 0, "消費税率の値が範囲を超えています"},
        {u"10%", 0, "消費税率が正しくありません"},
        {u"abc", 0, "消費税率が正しくありません"},
        {u"8.6", 0, "消費税率が正しくありません"},  // never rounded to 9
        {u"１０．０", 0, "消費税率が正しくありません"},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        QFile::remove(prgPath("ZEMLO2.SEW"));
        TAX_RATE = 7;
        USER_SET* w = open();
        gui::type(w, "TAX", typed);
        if (c.refused) msg.expect(QString::fromUtf8(c.refused));
        gui::click(w, "OK");
        EXPECT_TRUE(msg.done());
        if (c.refused) {
            EXPECT_FALSE(w->isUnloaded());
            EXPECT_EQ(msg.lastBox().title, QStringLiteral("環境設定"));
            EXPECT_EQ(TAX_RATE, 7);
            EXPECT_FALSE(QFile::exists(prgPath("ZEMLO2.SEW")));
            gui::click(w, "ESC");
            continue;
        }
        EXPECT_TRUE(w->isUnloaded());
        EXPECT_EQ(TAX_RATE, c.stored);
    }
}

TEST_F(SettingsWindow, AsksOnceBeforeCreatingMissingDataFolders) {
    const QString target = dataPath("年度/備品");
    // No: nothing is created and nothing taken over.
    USER_SET* w = open();
    gui::type(w, "DRV_DIR", target);
    gui::type(w, "SC_NAME", QStringLiteral("新しい学校"));
    msg.expect(QStringLiteral("データ用フォルダーを作成しますか？"), ui::vbNo);
    gui::click(w, "OK");
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_FALSE(QDir(dataPath("年度")).exists());
    EXPECT_NE(SCHOOL_NAME, QStringLiteral("新しい学校"));
    EXPECT_EQ(msg.lastBox().style, ui::vbYesNo + ui::vbQuestion);

    // Yes: both levels are made, the folder is taken over.
    msg.expect(QStringLiteral("データ用フォルダーを作成しますか？"), ui::vbYes);
    gui::click(w, "OK");
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_TRUE(QDir(target).exists());
    EXPECT_EQ(DATA_DIR, target);
    EXPECT_EQ(msg.boxCount(), 2);

    // A folder under a plain file cannot be made: the window stays open.
    AppFixture::writeBytes(dataPath("plain"), "x");
    w = open();
    gui::type(w, "DRV_DIR", dataPath("plain/sub"));
    msg.expect(QStringLiteral("データ用フォルダーを作成しますか？"), ui::vbYes);
    msg.expect(QStringLiteral("データ用フォルダー又はメディアの確認ができません"));
    gui::click(w, "OK");
    EXPECT_FALSE(w->isUnloaded());

    // Too deep a path.
    QString deep = dataDir_.path();
    while (deep.count(u'/') < 30) deep += QStringLiteral("/d");
    gui::type(w, "DRV_DIR", deep);
    msg.expect(QStringLiteral("データ用フォルダーを作成できませんでした"));
    gui::click(w, "OK");
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_FALSE(QDir(dataPath("d")).exists());
    EXPECT_TRUE(msg.done());
}

// Two level names that read the same (区分名１ and 区分名２) are refused
// before anything else is done: no data folder is asked about or made,
// nothing is taken over or written, and the keyboard is in 区分名２. Put
// right, the same ＯＫ goes on to the folder and takes the names.
TEST_F(SettingsWindow, EqualLevelNamesAreRefusedBeforeTheDataFolderIsMade) {
    KUBUN_LEVEL_NAME = {QStringLiteral("教科"), QStringLiteral("分類")};
    const QString target = dataPath("年度");
    USER_SET* w = open();
    gui::type(w, "DRV_DIR", target);
    gui::type(w, "SC_NAME", QStringLiteral("新しい学校"));
    gui::type(w, "NAMEK_1", QStringLiteral("教科"));
    msg.expect(QStringLiteral("区分名１と区分名２が重複してます"));
    gui::click(w, "OK");
    ASSERT_FALSE(w->isUnloaded());
    EXPECT_EQ(msg.lastBox().title, QStringLiteral("環境設定"));
    EXPECT_EQ(msg.lastBox().style, ui::vbCritical);
    EXPECT_EQ(QApplication::focusWidget(), w->NAMEK[1]);
    EXPECT_FALSE(QDir(target).exists());
    EXPECT_FALSE(QFile::exists(prgPath("ZEMLO2.SEW")));
    EXPECT_EQ(SCHOOL_NAME, QStringLiteral("第一小学校"));
    EXPECT_EQ(KUBUN_LEVEL_NAME, (std::array<QString, 2>{QStringLiteral("教科"), QStringLiteral("分類")}));

    gui::type(w, "NAMEK_1", QStringLiteral("領域"));
    msg.expect(QStringLiteral("データ用フォルダーを作成しますか？"), ui::vbYes);
    gui::click(w, "OK");
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_TRUE(QDir(target).exists());
    EXPECT_EQ(KUBUN_LEVEL_NAME, (std::array<QString, 2>{QStringLiteral("教科"), QStringLiteral("領域")}));
    EXPECT_TRUE(QFile::exists(prgPath("ZEMLO2.SEW")));
    EXPECT_TRUE(msg.done());
}

TEST_F(SettingsWindow, CorrectionsStayWithinWhatTheSpinBarsShow) {
    USER_SET* w = open();
    // Read as written, and shown with one decimal at least once the box is
    // left; a figure finer than the spin bar's step moves the bar to its
    // nearest step, and is stored as typed.
    gui::type(w, "H_X", QStringLiteral("10"));
    emit w->H_X->editingFinished();
    EXPECT_EQ(w->H_X->text(), QStringLiteral("10.0"));
    EXPECT_EQ(w->VS_HX->value(), -100);
    gui::type(w, "V_Y", QStringLiteral("-0.26"));
    emit w->V_Y->editingFinished();
    EXPECT_EQ(w->V_Y->text(), QStringLiteral("-0.26"));
    EXPECT_EQ(w->VS_VY->value(), 3);
    gui::type(w, "V_X", QStringLiteral("－１．５"));  // as a Japanese input method types it
    emit w->V_X->editingFinished();
    EXPECT_EQ(w->V_X->text(), QStringLiteral("-1.5"));
    gui::click(w, "OK");
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_FLOAT_EQ(PRT_ADJ[2], 10.0f);
    EXPECT_FLOAT_EQ(PRT_ADJ[0], -1.5f);
    EXPECT_FLOAT_EQ(PRT_ADJ[1], -0.26f);

    // What the spin bars cannot show, or no figure, stays as typed when the
    // box is left, and ＯＫ refuses it naming the box: nothing is stored.
    const struct {
        const char* box;
        const char16_t* typed;
        const char* refused;
    } cases[] = {
        {"H_X", u"12.34", "印刷位置補正（横印刷・右方向）の値が範囲を超えています"},
        {"H_Y", u"-25", "印刷位置補正（横印刷・下方向）の値が範囲を超えています"},
        {"V_X", u"1,5", "印刷位置補正（縦印刷・右方向）が正しくありません"},
        {"V_Y", u"-0.26mm", "印刷位置補正（縦印刷・下方向）が正しくありません"},
        {"V_Y", u"-0.123456789", "印刷位置補正（縦印刷・下方向）が正しくありません"},  // finer than it is stored
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        QFile::remove(prgPath("ZEMLO2.SEW"));
        PRT_ADJ = {1.5f, -0.5f, 2.0f, -10.0f};
        w = open();
        auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        gui::type(box, typed);
        emit box->editingFinished();
        EXPECT_EQ(box->text(), typed);
        msg.expect(QString::fromUtf8(c.refused));
        gui::click(w, "OK");
        EXPECT_TRUE(msg.done());
        ASSERT_FALSE(w->isUnloaded());
        EXPECT_EQ(msg.lastBox().title, QStringLiteral("環境設定"));
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(PRT_ADJ, (std::array<float, 4>{1.5f, -0.5f, 2.0f, -10.0f}));
        EXPECT_FALSE(QFile::exists(prgPath("ZEMLO2.SEW")));
        gui::click(w, "ESC");
    }
}

TEST_F(SettingsWindow, CategoryEditorKeepsTheFirstEntryAndTwentyAtMost) {
    CITY_MODE = 1;
    SCHOOL_NAME = QStringLiteral("ミレナ市立第一小学校");
    KUBUN_NAMES[2] = QStringLiteral("図書");
    USER_SET* w = open();
    EXPECT_EQ(w->width(), platform::twipsToPx(12000));
    // 管理 can be neither moved nor deleted; the second entry cannot go above it.
    gui::chooseRow(w->S_LIST, 0);
    gui::click(w, "B_DEL");
    EXPECT_EQ(w->S_LIST->item(0)->text(), QStringLiteral("管理"));
    gui::chooseRow(w->S_LIST, 1);
    gui::click(w, "B_UP");
    EXPECT_EQ(w->S_LIST->item(0)->text(), QStringLiteral("管理"));
    gui::click(w, "B_DOWN");
    EXPECT_EQ(w->S_LIST->item(2)->text(), QStringLiteral("教材"));
    gui::click(w, "B_UP");
    EXPECT_EQ(w->S_LIST->item(1)->text(), QStringLiteral("教材"));

    // A duplicate, trailing blanks not counted.
    gui::type(w, "S_IN", QStringLiteral("図書  "));
    msg.expect(QStringLiteral("備品区分が重複してます"));
    gui::click(w, "B_ADD");
    EXPECT_EQ(msg.lastBox().title, QStringLiteral("リスト設定"));
    EXPECT_EQ(w->S_LIST->count(), 3);
    // Blanks only are not a name.
    gui::type(w, "S_IN", QStringLiteral("   "));
    EXPECT_FALSE(w->B_ADD->isEnabled());

    for (int i = 3; i < 20; ++i) {
        gui::type(w, "S_IN", QStringLiteral("区%1").arg(i));
        gui::key(w->S_IN, Qt::Key_Return);
    }
    EXPECT_EQ(w->S_LIST->count(), 20);
    EXPECT_FALSE(w->S_IN->isEnabled());
    EXPECT_FALSE(w->B_ADD->isEnabled());
    // Deleting the last entry opens the box again and leaves no selection.
    gui::chooseRow(w->S_LIST, 19);
    gui::click(w, "B_DEL");
    EXPECT_EQ(w->S_LIST->count(), 19);
    EXPECT_TRUE(w->S_IN->isEnabled());
    EXPECT_FALSE(w->B_DEL->isEnabled());

    KUBUN_SORTED = 40;
    gui::click(w, "OK");
    EXPECT_EQ(KUBUN_SORTED, 0);
    EXPECT_EQ(KUBUN_NAMES[2], QStringLiteral("図書"));
    EXPECT_EQ(KUBUN_NAMES[18], QStringLiteral("区18"));
    EXPECT_EQ(KUBUN_NAMES[19], QString());
    EXPECT_TRUE(msg.done());
}

TEST_F(SettingsWindow, OutsideTheMunicipalityModeNamesAreClosedUpAndTheSortMarkStays) {
    KUBUN_NAMES[3] = QStringLiteral("図書");  // a gap at 2
    KUBUN_SORTED = 40;
    USER_SET* w = open();
    EXPECT_EQ(w->width(), platform::twipsToPx(9400));
    EXPECT_GE(w->KUBUN_FRAME->geometry().left(), w->width());
    gui::click(w, "OK");
    EXPECT_EQ(KUBUN_NAMES[2], QStringLiteral("図書"));
    EXPECT_EQ(KUBUN_NAMES[3], QString());
    EXPECT_EQ(KUBUN_SORTED, 40);
}

TEST_F(SettingsWindow, PortableModeKeepsTheProgramFolder) {
    DRIVE_MODE = 1;
    USER_SET* w = open();
    EXPECT_EQ(w->DRV_DIR->text(), PRG_DIR);
    EXPECT_TRUE(w->DRV_DIR->isReadOnly());
    EXPECT_FALSE(w->Command1->isEnabled());
    gui::click(w, "OK");
    EXPECT_EQ(DATA_DIR, PRG_DIR);
    EXPECT_EQ(sewLine1().value(13), QStringLiteral("1"));
}

TEST_F(SettingsWindow, CancelTakesNothingAndTheRightButtonShortensTheWindow) {
    USER_SET* w = open();
    gui::pressAt(w->Label1, QPoint(2, 2), Qt::RightButton);
    EXPECT_EQ(w->height(), platform::twipsToPx(4500));
    gui::type(w, "SC_NAME", QStringLiteral("別の学校"));
    w->setTwips(1500, 900, w->Width(), w->Height());
    gui::click(w, "ESC");
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_EQ(SCHOOL_NAME, QStringLiteral("第一小学校"));
    EXPECT_FALSE(QFile::exists(prgPath("ZEMLO2.SEW")));
    // The position is stored and restored next time.
    w = open();
    EXPECT_EQ(w->Left(), 1500);
    EXPECT_EQ(w->Top(), 900);
}

TEST_F(SettingsWindow, FolderChoiceWritesTheChosenFolderIntoTheBox) {
    QDir().mkpath(dataPath("sub/inner"));
    USER_SET* w = open();
    gui::type(w, "DRV_DIR", dataPath("sub"));
    gui::whenShown<DF_SET>([this](DF_SET* d) {
        EXPECT_EQ(d->Dir1->path(), dataPath("sub"));
        EXPECT_EQ(d->Label1->text(), dataPath("sub"));
        gui::shot(d, "settings_window_folder");
        // Double-click the subfolder row.
        for (int i = 0; i < d->Dir1->count(); ++i)
            if (d->Dir1->item(i)->text().trimmed() == QStringLiteral("inner")) {
                emit d->Dir1->itemDoubleClicked(d->Dir1->item(i));
            }
        EXPECT_EQ(d->Label1->text(), dataPath("sub/inner"));
        gui::click(d, "Command1");
    });
    gui::click(w, "Command1");
    EXPECT_EQ(w->DRV_DIR->text(), dataPath("sub/inner"));

    // A folder that is gone: the list opens on the work folder; cancel keeps the box.
    gui::type(w, "DRV_DIR", dataPath("gone"));
    gui::whenShown<DF_SET>([this](DF_SET* d) {
        EXPECT_EQ(d->Dir1->path(), QDir::cleanPath(WORK_DIR));
        gui::click(d, "Command2");
    });
    gui::click(w, "Command1");
    EXPECT_EQ(w->DRV_DIR->text(), dataPath("gone"));
}

TEST_F(SettingsWindow, Screenshots) {
    USER_SET* w = open();
    gui::shot(w, "settings_window");
    gui::click(w, "ESC");
    CITY_MODE = 1;
    KUBUN_NAMES[2] = QStringLiteral("図書");
    w = open();
    gui::shot(w, "settings_window_city");
}

}  // namespace
