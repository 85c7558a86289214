#include "platform/text.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

struct WidthCase {
    const char16_t* wide;
    const char16_t* narrow;
};

// Pairs that convert both ways.
const WidthCase kBothWays[] = {
    {u"ＡＢＣａｂｃ０１９", u"ABCabc019"},
    {u"！＃＄％＆（）＊＋，－．／：；＜＝＞？＠［］＾＿｀｛｜｝～", u"!#$%&()*+,-./:;<=>?@[]^_`{|}~"},
    {u"　", u" "},
    {u"アイウエオ", u"ｱｲｳｴｵ"},
    {u"ガギグゲゴザジズゼゾダヂヅデド", u"ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ"},
    {u"バビブベボパピプペポ", u"ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
    {u"ヴ", u"ｳﾞ"},
    {u"ァィゥェォャュョッー", u"ｧｨｩｪｫｬｭｮｯｰ"},
    {u"ヲン", u"ｦﾝ"},
    {u"。「」、・", u"｡｢｣､･"},
    {u"゛゜", u"ﾞﾟ"},
    {u"パソコン　ＰＣ－９８", u"ﾊﾟｿｺﾝ PC-98"},
};

TEST(TextWidth, ConvertsBothWays) {
    for (const auto& c : kBothWays) {
        const QString wide = QString::fromUtf16(c.wide), narrow = QString::fromUtf16(c.narrow);
        EXPECT_EQ(text::toHalfWidth(wide), narrow) << wide.toStdString();
        EXPECT_EQ(text::toFullWidth(narrow), wide) << narrow.toStdString();
    }
}

TEST(TextWidth, LeavesOtherCharactersAlone) {
    // Kanji, hiragana, the full-width double quote and kana without a half-width form stay.
    const QString keep = QString::fromUtf16(u"漢字ひらがな＂ヵヶヮヰヱ");
    EXPECT_EQ(text::toHalfWidth(keep), keep);
    EXPECT_EQ(text::toHalfWidth(QStringLiteral("abc 12")), QStringLiteral("abc 12"));
    // A voicing mark after a kana that takes none stays a mark of its own.
    EXPECT_EQ(text::toFullWidth(QString::fromUtf16(u"ｱﾞﾏﾟ")), QString::fromUtf16(u"ア゛マ゜"));
    // A lone mark at the end and a kana at the end.
    EXPECT_EQ(text::toFullWidth(QString::fromUtf16(u"ﾞｶ")), QString::fromUtf16(u"゛カ"));
    EXPECT_EQ(text::toFullWidth(QString::fromUtf16(u"\"")), QString::fromUtf16(u"＂"));
    EXPECT_EQ(text::toFullWidth(QString()), QString());
}

TEST(TextUpper, LatinLettersOfBothWidths) {
    EXPECT_EQ(text::toUpper(QString::fromUtf16(u"abcXYZ ｋ０１ ａｚ ä ひ")), QString::fromUtf16(u"ABCXYZ Ｋ０１ ＡＺ ä ひ"));
}

TEST(TextVal, ReadsTheLeadingNumber) {
    const struct {
        const char16_t* in;
        double out;
    } cases[] = {
        {u"", 0},          {u"abc", 0},      {u"12", 12},        {u"  12abc", 12},  {u"\t7", 7},
        {u"1.5", 1.5},     {u".5", 0.5},     {u"1.2.3", 1.2},    {u"-3", -3},       {u"+4", 4},
        {u"-.25", -0.25},  {u"5.", 5},       {u"１２", 0},       {u"12 34", 12},    {u"-", 0},
        {u"1,000", 1},     {u"0.1", 0.1},    {u"007", 7},        {u"3円", 3},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(text::val(QString::fromUtf16(c.in)), c.out) << QString::fromUtf16(c.in).toStdString();
}

// The one reading of every box whose field holds a whole number: the figure
// as written, or no figure at all. A point, half- or full-width, is never a
// whole figure, whatever follows it: nothing is rounded into the field.
TEST(TextFigure, ReadsWholeFiguresAndRefusesTheRest) {
    using text::FigureFault;
    const struct {
        const char16_t* in;
        qint64 value;  // with the widest range
        FigureFault fault;
    } cases[] = {
        {u"", 0, FigureFault::None},
        {u"  ", 0, FigureFault::None},
        {u"1200000", 1200000, FigureFault::None},
        {u"1,200,000", 1200000, FigureFault::None},
        {u" 12 ", 12, FigureFault::None},
        {u"１，２００", 1200, FigureFault::None},  // full-width digits and comma
        {u"-3,000", -3000, FigureFault::None},
        {u"－５", -5, FigureFault::None},
        {u"+4", 4, FigureFault::None},
        {u"007", 7, FigureFault::None},
        {u"999999999999999999", 999999999999999999, FigureFault::None},
        // A point, with or without a fraction after it.
        {u"24.000", 0, FigureFault::NotAFigure},
        {u"24000.5", 0, FigureFault::NotAFigure},
        {u"2.5", 0, FigureFault::NotAFigure},
        {u"3.0", 0, FigureFault::NotAFigure},
        {u"5.", 0, FigureFault::NotAFigure},
        {u".5", 0, FigureFault::NotAFigure},
        {u"-2.5", 0, FigureFault::NotAFigure},
        {u"1,200.0", 0, FigureFault::NotAFigure},
        {u"８．６", 0, FigureFault::NotAFigure},   // full-width point
        {u"１０.４", 0, FigureFault::NotAFigure},
        // Anything else that is no figure.
        {u"9223372036854775807", 0, FigureFault::NotAFigure},  // more than 18 digits
        {u"1,2", 0, FigureFault::NotAFigure},  // commas that do not group in threes
        {u"1200,000", 0, FigureFault::NotAFigure},
        {u"1,0000", 0, FigureFault::NotAFigure},
        {u",100", 0, FigureFault::NotAFigure},
        {u"100,", 0, FigureFault::NotAFigure},
        {u"12a", 0, FigureFault::NotAFigure},
        {u"1 2", 0, FigureFault::NotAFigure},
        {u"1.2.3", 0, FigureFault::NotAFigure},
        {u"-", 0, FigureFault::NotAFigure},
        {u".", 0, FigureFault::NotAFigure},
        {u"3円", 0, FigureFault::NotAFigure},
    };
    for (const auto& c : cases) {
        const text::FigureRead r = text::readFigure(QString::fromUtf16(c.in), std::numeric_limits<qint64>::min(),
                                                    std::numeric_limits<qint64>::max());
        EXPECT_EQ(int(r.fault), int(c.fault)) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(r.value, c.value) << QString::fromUtf16(c.in).toStdString();
    }
}

// The range of the field: a figure outside it is refused as such, a text
// that is no figure as no figure, with the message naming the box.
TEST(TextFigure, ReadForAFieldRefusesWhatIsNoFigureOrOutOfRange) {
    using text::FigureFault;
    const struct {
        const char16_t* in;
        qint64 min, max;
        FigureFault fault;
        qint64 value;
    } cases[] = {
        {u"24,000", 0, 2147483647, FigureFault::None, 24000},
        {u"２４，０００", 0, 2147483647, FigureFault::None, 24000},
        {u"－１", -5, 5, FigureFault::None, -1},
        {u"", 0, 100, FigureFault::None, 0},
        {u"100", 0, 100, FigureFault::None, 100},
        {u"101", 0, 100, FigureFault::OutOfRange, 0},
        {u"-1", 0, 100, FigureFault::OutOfRange, 0},
        {u"99999999999", 0, 32767, FigureFault::OutOfRange, 0},
        {u"10%", 0, 100, FigureFault::NotAFigure, 0},
        {u"10.4", 0, 100, FigureFault::NotAFigure, 0},     // a fraction, never rounded to 10
        {u"500.5", 0, 100, FigureFault::NotAFigure, 0},    // no figure before out of range
        {u"1,000", 1, 32767, FigureFault::None, 1000},
    };
    for (const auto& c : cases) {
        const text::FigureRead r = text::readFigure(QString::fromUtf16(c.in), c.min, c.max);
        EXPECT_EQ(int(r.fault), int(c.fault)) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(r.value, c.value) << QString::fromUtf16(c.in).toStdString();
    }
    EXPECT_EQ(text::figureMessage(QStringLiteral("単価"), FigureFault::NotAFigure), QStringLiteral("単価が正しくありません"));
    EXPECT_EQ(text::figureMessage(QStringLiteral("消費税率"), FigureFault::OutOfRange),
              QStringLiteral("消費税率の値が範囲を超えています"));
}

TEST(TextFigure, ValueKeepsTheFraction) {
    const struct {
        const char16_t* in;
        std::optional<double> out;
    } cases[] = {{u"12.25", 12.25}, {u"1,234.5", 1234.5}, {u"１２．５", 12.5}, {u"-0.5", -0.5}, {u"5.", 5.0},
                 {u"", 0.0},        {u"12mm", std::nullopt}, {u"1,2.5", std::nullopt}, {u"7", 7.0}};
    for (const auto& c : cases) EXPECT_EQ(text::figureValue(QString::fromUtf16(c.in)), c.out) << QString::fromUtf16(c.in).toStdString();
}

// A box whose field holds a fraction as a Single takes the figure as
// written, or refuses it where the Single could not hold it so.
TEST(TextFigure, MeasuresAreTakenAsWrittenOrRefused) {
    using text::FigureFault;
    const struct {
        const char16_t* in;
        double min, max;
        FigureFault fault;
        double value;
    } cases[] = {
        {u"12.345", 0, 297, FigureFault::None, 12.345},
        {u"１２．５", 0, 297, FigureFault::None, 12.5},
        {u"1.25", -10, 10, FigureFault::None, 1.25},     // not rounded to the spin bar's 0.1 mm
        {u"-9.99", -10, 10, FigureFault::None, -9.99},
        {u"", 0, 297, FigureFault::None, 0},
        {u"123.4567", 0, 297, FigureFault::None, 123.4567},  // seven digits: a Single holds them
        {u"12.3456789", 0, 297, FigureFault::NotAFigure, 0},  // more than a Single holds
        {u"9.87654321", -10, 10, FigureFault::NotAFigure, 0},
        {u"12mm", 0, 297, FigureFault::NotAFigure, 0},
        {u"297.5", 0, 297, FigureFault::OutOfRange, 0},
        {u"-10.5", -10, 10, FigureFault::OutOfRange, 0},
    };
    for (const auto& c : cases) {
        const text::MeasureRead r = text::readMeasure(QString::fromUtf16(c.in), c.min, c.max);
        EXPECT_EQ(int(r.fault), int(c.fault)) << QString::fromUtf16(c.in).toStdString();
        EXPECT_DOUBLE_EQ(r.value, c.value) << QString::fromUtf16(c.in).toStdString();
        // What is taken is stored as a Single and shown again as written.
        if (r.ok() && !QString::fromUtf16(c.in).isEmpty()) {
            EXPECT_EQ(text::measureText(float(r.value), 0).toDouble(), r.value) << QString::fromUtf16(c.in).toStdString();
        }
    }
}

// A measurement box shows its figure with the decimals of its pattern and
// every digit beyond them that was typed or stored.
TEST(TextFigure, MeasureTextKeepsEveryDigit) {
    const struct {
        const char16_t* in;
        int decimals;
        std::optional<QString> out;
    } typed[] = {
        {u"7", 2, QStringLiteral("7.00")},        {u"12.345", 2, QStringLiteral("12.345")},
        {u"１２．５", 2, QStringLiteral("12.50")}, {u"1,234", 2, QStringLiteral("1234.00")},
        {u"-0", 1, QStringLiteral("0.0")},        {u"-1.25", 1, QStringLiteral("-1.25")},
        {u".5", 1, QStringLiteral("0.5")},        {u"5.", 1, QStringLiteral("5.0")},
        {u"", 2, std::nullopt},                   {u"12mm", 2, std::nullopt},
    };
    for (const auto& c : typed) EXPECT_EQ(text::measureText(QString::fromUtf16(c.in), c.decimals), c.out) << QString::fromUtf16(c.in).toStdString();
    EXPECT_EQ(text::measureText(12.345f, 2), QStringLiteral("12.345"));  // "##0.00" alone would show 12.35
    EXPECT_EQ(text::measureText(12.0f, 2), QStringLiteral("12.00"));
    EXPECT_EQ(text::measureText(1.25f, 1), QStringLiteral("1.25"));
    EXPECT_EQ(text::measureText(-0.0f, 1), QStringLiteral("0.0"));
    EXPECT_EQ(text::measureText(-2.5f, 1), QStringLiteral("-2.5"));
}

// A search box reads a figure as written, and what is no figure as the
// number it begins with.
TEST(TextFigure, SearchNumberReadsFiguresAsWrittenAndOtherTextByItsStart) {
    const struct {
        const char16_t* in;
        double out;
    } cases[] = {{u"24,000", 24000}, {u"５", 5}, {u"１，０００", 1000}, {u"12.5", 12.5}, {u"12abc", 12},
                 {u"", 0},           {u"abc", 0}, {u"24,00", 24}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(text::searchNumber(QString::fromUtf16(c.in)), c.out) << QString::fromUtf16(c.in).toStdString();
}

TEST(TextControls, EachControlCharacterBecomesABlank) {
    EXPECT_EQ(text::withoutControls(QStringLiteral("理科\t準備室\r\n2階\n棚\r奥")), QStringLiteral("理科 準備室 2階 棚 奥"));
    EXPECT_EQ(text::withoutControls(QStringLiteral("a\x01" "b\x7F" "c")), QStringLiteral("a b c"));
    EXPECT_EQ(text::withoutControls(QString::fromUtf16(u"a\u2028b")), QStringLiteral("a b"));
    EXPECT_TRUE(text::hasControl(QStringLiteral("x\ty")));
    EXPECT_FALSE(text::hasControl(QStringLiteral("全角　空白 と ～")));
}

TEST(TextRound, HalvesGoToEven) {
    const struct {
        double in;
        qint64 out;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {7, 7}};
    for (const auto& c : cases) EXPECT_EQ(text::roundHalfEven(c.in), c.out) << c.in;
}

}  // namespace

namespace {

// A text cut for a room of `room` UTF-16 units, mark included.
struct CutCase {
    const char16_t* text;
    int room;
    const char16_t* shown;
};

const CutCase kCuts[] = {
    // As many whole characters as the room holds beside the mark.
    {u"科目区分と教科の名称", 4, u"科目区…"},
    {u"科目区分と教科の名称", 10, u"科目区分と教科の名…"},
    // Blanks before the mark are left off.
    {u"ABC def", 5, u"ABC…"},
    {u"理科　第１分野", 4, u"理科…"},
    // A character outside the basic plane (two units) is never split.
    {u"𠮷野家の牛丼", 3, u"𠮷…"},
    {u"𠮷野家の牛丼", 2, u"…"},
    {u"野𠮷家", 3, u"野…"},
    // Nor is a character from the mark written after it (か and ゛).
    {u"か\u3099きく", 2, u"…"},
    {u"か\u3099きく", 3, u"か\u3099…"},
    // Not one character fits: the mark alone.
    {u"科目", 1, u"…"},
    {u"科目", 0, u"…"},
};

TEST(TextCut, KeepsTheLongestBeginningOfWholeCharactersAndMarksTheCut) {
    for (const CutCase& c : kCuts) {
        const QString s = QString::fromUtf16(c.text);
        SCOPED_TRACE(s.toStdString() + " in " + std::to_string(c.room));
        const QString cut = text::cutWithMark(s, [&](const QString& t) { return t.size() <= c.room; });
        EXPECT_EQ(cut, QString::fromUtf16(c.shown));
        EXPECT_TRUE(cut.endsWith(text::kCutMark));
    }
}

}  // namespace
