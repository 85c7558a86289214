// The kinds of a label line as the layout stores them: read back as the kind
// they were written as whatever the level names have become, and carried
// along when the level names are changed.
#include "store/label_kinds.h"

#include <gtest/gtest.h>

#include "store/state.h"

namespace {

using K = LabelKind;

class LabelKinds : public ::testing::Test {
protected:
    void SetUp() override {
        STATE_RESET();
        KUBUN_LEVEL_NAME = {QStringLiteral("分類･教科"), QStringLiteral("区分･分類")};
    }
};

TEST_F(LabelKinds, AStoredTextIsReadAsTheKindItWasWrittenAs) {
    KUBUN_LEVEL_NAME = {QStringLiteral("教科・領域等"), QStringLiteral("区分")};
    struct Case {
        const char16_t* stored;
        QList<LabelKind> kinds;
        bool unknown;
    };
    const Case cases[] = {
        // Written with today's names.
        {u"備品区分 教科・領域等", {K::CategoryLevel1}, false},
        {u"備品区分 教科・領域等 備品番号", {K::CategoryLevel1Number}, false},
        {u"教科・領域等", {K::Level1}, false},
        {u"区分", {K::Level2}, false},
        // Written with names of an earlier day.
        {u"備品区分 分類･教科", {K::CategoryLevel1}, false},
        {u"備品区分 国語 備品番号", {K::CategoryLevel1Number}, false},
        {u"分類･教科", {K::Level1}, false},
        {u"区分･分類", {K::Level2}, false},
        // The fixed kinds never stand for a level.
        {u"備品区分 備品番号", {K::CategoryNumber}, false},
        {u"備品区分", {K::Category}, false},
        {u"備品番号", {K::Number}, false},
        {u"品名", {K::ItemName}, false},
        {u"無し", {K::None}, false},
        {u"文字指定", {K::Fixed}, false},
        // No kind, and texts that name none.
        {u"", {}, false},
        {u"教科", {}, true},
        {u"備品区分 ", {}, true},
        {u"備品区分　分類･教科", {}, true},  // a full-width blank: no choice was ever written so
    };
    for (const Case& c : cases) {
        const QString stored = QString::fromUtf16(c.stored);
        SCOPED_TRACE(stored.toStdString());
        EXPECT_EQ(LABEL_KINDS_OF(stored), c.kinds);
        EXPECT_EQ(LABEL_KIND_UNKNOWN(stored), c.unknown);
    }
    // A level name equal to a fixed kind: both, the level first.
    KUBUN_LEVEL_NAME[0] = QStringLiteral("品名");
    EXPECT_EQ(LABEL_KINDS_OF(QStringLiteral("品名")), (QList<LabelKind>{K::Level1, K::ItemName}));
}

// Names of 2, 6, 10 and 20 characters one after another, then the two names
// swapped, then an emptied box (the level keeps the name of a new
// installation, as the next start reads it) and back: after each change the
// level lines are written with the new names, and every other line is left
// as it was, the text that names no kind too.
TEST_F(LabelKinds, ChangingTheLevelNamesCarriesTheStoredLevelLinesAlong) {
    const QString l1_20 = QStringLiteral("学習指導要領に基づく教科・領域・学年区分");
    const QString l2_20 = QStringLiteral("学校備品の用途と管理区分による細かな分類");
    struct Case {
        QString first, second;     // typed as the new names
        QString shown1, shown2;    // the names the label lines carry
    };
    const Case cases[] = {
        {QStringLiteral("教科"), QStringLiteral("分類"), QStringLiteral("教科"), QStringLiteral("分類")},
        {QStringLiteral("教科・領域等"), QStringLiteral("区分・分類等"), QStringLiteral("教科・領域等"),
         QStringLiteral("区分・分類等")},
        {QStringLiteral("学習指導要領の教科等"), QStringLiteral("備品の用途による分類"),
         QStringLiteral("学習指導要領の教科等"), QStringLiteral("備品の用途による分類")},
        {l1_20, l2_20, l1_20, l2_20},
        {l2_20, l1_20, l2_20, l1_20},
        {QString(), QStringLiteral("分類"), QStringLiteral("分類･教科"), QStringLiteral("分類")},
        {QStringLiteral("教科"), QStringLiteral("分類"), QStringLiteral("教科"), QStringLiteral("分類")},
    };
    ASSERT_EQ(cases[0].first.size(), 2);
    ASSERT_EQ(cases[1].first.size(), 6);
    ASSERT_EQ(cases[2].first.size(), 10);
    ASSERT_EQ(cases[2].second.size(), 10);
    ASSERT_EQ(l1_20.size(), 20);
    ASSERT_EQ(l2_20.size(), 20);

    LABEL_LAYOUT.L_D_COUNT = 6;
    LABEL_LAYOUT.L_P_DATA = {QStringLiteral("分類･教科"),           QStringLiteral("区分･分類"),
                             QStringLiteral("備品区分 分類･教科"), QStringLiteral("備品区分 分類･教科 備品番号"),
                             QStringLiteral("品名"),               QStringLiteral("国語")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString() + " / " + c.second.toStdString());
        KUBUN_LEVEL_NAME_SET(c.first, c.second);
        EXPECT_EQ(KUBUN_LEVEL_NAME, (std::array<QString, 2>{c.first, c.second}));
        const std::array<QString, 6> expected = {c.shown1,
                                                 c.shown2,
                                                 QStringLiteral("備品区分 ") + c.shown1,
                                                 QStringLiteral("備品区分 ") + c.shown1 + QStringLiteral(" 備品番号"),
                                                 QStringLiteral("品名"),
                                                 QStringLiteral("国語")};
        EXPECT_EQ(LABEL_LAYOUT.L_P_DATA, expected);
        // ...and each is read back as the kind it was.
        const K kinds[] = {K::Level1, K::Level2, K::CategoryLevel1, K::CategoryLevel1Number, K::ItemName};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(LABEL_KINDS_OF(LABEL_LAYOUT.L_P_DATA[i]).value(0), kinds[i]) << i;
        EXPECT_TRUE(LABEL_KIND_UNKNOWN(LABEL_LAYOUT.L_P_DATA[5]));
    }
}

// Two level names read the same when the labels would store a line of
// either level as the same text: the same name, or a name and an empty box
// that stands for that name (the name of a new installation of its level).
// Names that differ in any character read apart.
TEST_F(LabelKinds, TwoLevelNamesReadTheSameWhereTheLabelsCannotTellThemApart) {
    const struct {
        const char16_t* first;
        const char16_t* second;
        bool same;
    } cases[] = {
        {u"教科", u"教科", true},
        {u"", u"分類･教科", true},   // the first box emptied
        {u"区分･分類", u"", true},   // the second box emptied
        {u"", u"", false},           // each stands for its own level's name
        {u"分類･教科", u"区分･分類", false},
        {u"区分･分類", u"分類･教科", false},  // the names of a new installation, swapped
        {u"教科", u"教科等", false},
        {u"学習指導要領に基づく教科・領域・学年区分", u"学習指導要領に基づく教科・領域・学年分類", false},
        {u"分類･教科", u"分類・教科", false},  // a half-width dot and a full-width one
    };
    for (const auto& c : cases) {
        const QString first = QString::fromUtf16(c.first), second = QString::fromUtf16(c.second);
        SCOPED_TRACE(first.toStdString() + " / " + second.toStdString());
        EXPECT_EQ(LABEL_LEVEL_NAMES_SAME(first, second), c.same);
    }
}

}  // namespace
