#include "common/print_cells.h"

#include <array>
#include <cmath>

#include "platform/printer.h"
#include "support/page_fixture.h"

namespace {

class PrintCells : public PageFixture {
protected:
    // The texts drawn so far, in order (the document ended).
    std::vector<prn::Item> drawn() {
        prn::Printer& p = prn::printer();
        p.EndDoc();
        std::vector<prn::Item> out;
        for (const prn::Item& it : rec->last().pages.at(0).items)
            if (it.kind == prn::Item::Text && !it.isBlank()) out.push_back(it);
        return out;
    }
    // Where a printed text ends (the jobs' millimetres).
    static double endOf(const prn::Item& it) { return it.x + prn::textBox(it).width(); }
    // The four boundaries of a cell with room for two lines: the text that
    // just holds on one line (`one` characters long), the one that just
    // needs two, the one two lines just hold (`two`) and the one that just
    // needs the cut mark.
    struct Bound {
        const char* what;
        int length;
        int lines;
        bool marked;
    };
    static std::array<Bound, 4> bounds(int one, int two) {
        return {{{"just holds on one line", one, 1, false},
                 {"just needs two lines", one + 1, 2, false},
                 {"just holds on two lines", two, 2, false},
                 {"just needs the mark", two + 1, 2, true}}};
    }
    // Draws the text of each boundary in a row of its own, 6.5 mm high from
    // y 20 down, by `draw(bound, top)`, which returns the lines it took;
    // then the lines drawn for each boundary.
    template <class Draw>
    std::vector<std::vector<prn::Item>> drawBounds(const std::array<Bound, 4>& cases, Draw draw) {
        double top = 20;
        for (const Bound& k : cases) {
            EXPECT_EQ(draw(k, top), k.lines) << k.what;
            top += 6.5;
        }
        const std::vector<prn::Item> texts = drawn();
        std::vector<std::vector<prn::Item>> lines;
        size_t at = 0;
        for (const Bound& k : cases) {
            lines.emplace_back();
            for (int l = 0; l < k.lines && at < texts.size(); ++l) lines.back().push_back(texts[at++]);
        }
        return lines;
    }
};

// A figure is printed whole between the rules of its cell and half a
// millimetre clear of both, in the size in force while it fits there, else
// in a smaller one: down to the print's smallest while that holds it (first
// at its place, then in the whole room of the cell), below it only where
// even that does not.
TEST_F(PrintCells, AFigureStaysWholeAndClearOfItsRules) {
    struct Case {
        const char* what;
        const char* text;
        double size, lowest;
        double ruleLeft, ruleRight, right;
        double sizeFrom, sizeTo;  // the size it must be printed in
        double endsAt;            // where it must end
    } const cases[] = {
        {"fits", "1,000", 9, 5, 228, 243, 242, 9, 9, 242},
        {"shrinks", "987,654,321", 9, 5, 228, 243, 242, 5, 8.99, 242},
        {"moves towards its right rule at the smallest size", "1,234,567,890,123", 9, 5, 40, 57, 50, 5, 5, 56.5},
        {"shrinks below the smallest size", "12,345,678,901,234", 9, 5, 247, 262, 261, 1, 4.99, 261.5},
        {"keeps off a rule it was placed against", "1,000", 9, 5, 228, 243, 243, 9, 9, 242.5},
    };
    prn::Printer& p = prn::printer();
    for (const Case& c : cases) {
        p.FontSize = c.size;
        // Inside a cut at the cell: a figure never needs it.
        const prn::ClipScope cell(p, c.ruleLeft, 20, c.ruleRight, 30);
        PRT_FIGURE_RIGHT(c.ruleLeft, c.ruleRight, c.right, 21, QString::fromLatin1(c.text), c.lowest);
        EXPECT_EQ(p.FontSize, c.size) << c.what;  // the size in force is back
    }
    const std::vector<prn::Item> texts = drawn();
    ASSERT_EQ(texts.size(), std::size(cases));
    for (size_t i = 0; i < texts.size(); ++i) {
        const Case& c = cases[i];
        const prn::Item& it = texts[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(it.text, QString::fromLatin1(c.text));
        EXPECT_FALSE(it.clipped);
        EXPECT_GE(it.fontSize, c.sizeFrom - 1e-9);
        EXPECT_LE(it.fontSize, c.sizeTo + 1e-9);
        EXPECT_NEAR(endOf(it), c.endsAt, 1e-6);
        EXPECT_GE(it.x, c.ruleLeft + PRT_FIGURE_GAP - 1e-9);
        EXPECT_EQ(it.y, 21);
    }
}

// Begun at x, a figure keeps clear of the rule on its right the same way;
// one whose size had to go down may keep the middle of its line.
TEST_F(PrintCells, AFigureBegunAtItsPlaceOrKeptInTheMiddleOfItsLine) {
    prn::Printer& p = prn::printer();
    p.FontSize = 10;
    const double h10 = p.TextHeight();
    PRT_FIGURE_LEFT(243, 251, 243.5, 21, QStringLiteral("外10%"), 5);
    PRT_FIGURE_RIGHT(55, 80, 78, 30, QStringLiteral("12,345,678,901"), 6, PRT_FIGURE_LINE::Middle);
    const std::vector<prn::Item> texts = drawn();
    ASSERT_EQ(texts.size(), 2u);
    const prn::Item& tax = texts[0];
    EXPECT_EQ(tax.x, 243.5);
    EXPECT_LT(tax.fontSize, 10);
    EXPECT_LE(endOf(tax), 250.5 + 1e-6);
    const prn::Item& total = texts[1];
    EXPECT_LT(total.fontSize, 10);
    EXPECT_GE(total.x, 55.5 - 1e-9);
    p.FontSize = total.fontSize;
    EXPECT_NEAR(total.y + p.TextHeight() / 2, 30 + h10 / 2, 1e-6);
}

// A figure in a field of the fixed-pitch columns stays padded with blanks
// where the field keeps clear of the rules; where it does not, or the
// figure is longer than the field, it ends where the field ends.
TEST_F(PrintCells, AFigureFieldIsPaddedOnlyWhereItKeepsItsGaps) {
    prn::Printer& p = prn::printer();
    p.FontSize = 9;
    const double field = p.TextWidth(QStringLiteral("         "));
    PRT_FIGURE_FIELD(221, 236, 221, 21, QStringLiteral("1,000"), 9, 5);      // padded: ink starts well clear
    PRT_FIGURE_FIELD(224, 239, 224, 28, QStringLiteral("1,980,000"), 9, 5);  // fills its field at the rule
    PRT_FIGURE_FIELD(244, 259, 244, 35, QStringLiteral("2,147,483,647"), 9, 5);
    PRT_FIGURE_FIELD(70, 80, 71, 42, QString(), 4, 5);                       // an empty count: the blank field
    p.EndDoc();
    const std::vector<prn::Item>& items = rec->last().pages.at(0).items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, QStringLiteral("    1,000"));
    EXPECT_EQ(items[0].x, 221);
    EXPECT_EQ(items[0].fontSize, 9);
    EXPECT_EQ(items[1].text, QStringLiteral("1,980,000"));
    EXPECT_LT(items[1].fontSize, 9);
    EXPECT_GE(items[1].x, 224.5 - 1e-9);
    EXPECT_NEAR(endOf(items[1]), 224 + field, 1e-6);
    EXPECT_EQ(items[2].text, QStringLiteral("2,147,483,647"));
    EXPECT_GE(items[2].x, 244.5 - 1e-9);
    EXPECT_NEAR(endOf(items[2]), 244 + field, 1e-6);
    EXPECT_EQ(items[3].text, QStringLiteral("    "));
}

// A text on two lines fills the first to the cell's rule and goes on on the
// second where the first stopped; only what lies past the second line's end
// is left off, between two characters. A text that fits one line takes one.
TEST_F(PrintCells, ATwoLineCellLosesNothingBetweenItsLines) {
    prn::Printer& p = prn::printer();
    p.FontSize = 5;
    const QString longText = QStringLiteral(
        "令和五年度理科教育設備整備費補助金により購入。附属品（電源装置、接続コード一式、専用収納ケース）は準備室に保管。");
    const QString twoLines = QStringLiteral("理科準備室の奥の棚にある予備品と附属品");
    const QString oneLine = QStringLiteral("予備");
    PRT_TWO_LINE_CELL(266, 27, 285, 33.5, 266.5, 27.5, 30.3, longText);
    PRT_TWO_LINE_CELL(266, 33.5, 285, 40, 266.5, 34, 36.8, twoLines);
    PRT_TWO_LINE_CELL(266, 40, 285, 46.5, 266.5, 40.5, 43.3, oneLine);
    const std::vector<prn::Item> texts = drawn();
    ASSERT_EQ(texts.size(), 5u);
    auto fill = [&](const prn::Item& line, const QString& whole, qsizetype from) {
        EXPECT_LE(endOf(line), 285 + 1e-6) << line.text.toStdString();
        p.FontSize = line.fontSize;
        if (from + line.text.size() < whole.size()) {
            EXPECT_GT(line.x + p.TextWidth(whole.mid(from, line.text.size() + 1)), 285) << line.text.toStdString();
        }
    };
    // The long text: the first line filled, the second from where it stopped, cut at the frame.
    EXPECT_TRUE(longText.startsWith(texts[0].text));
    EXPECT_EQ(texts[0].cutAfter, 0);
    fill(texts[0], longText, 0);
    EXPECT_EQ(texts[1].y, 30.3);
    // The second line is cut and ends with the mark.
    ASSERT_TRUE(texts[1].text.endsWith(prn::cutMark()));
    const QString shown = texts[1].text.chopped(prn::cutMark().size());
    EXPECT_TRUE(longText.mid(texts[0].text.size()).startsWith(shown));
    EXPECT_EQ(texts[0].text.size() + shown.size() + texts[1].cutAfter, longText.size());
    EXPECT_GT(texts[1].cutAfter, 0);
    EXPECT_LE(prn::inkSpan(texts[1]).second, 285 + 1e-6);
    // Two lines hold the second text whole.
    EXPECT_EQ(texts[2].text + texts[3].text, twoLines);
    EXPECT_EQ(texts[3].cutAfter, 0);
    fill(texts[2], twoLines, 0);
    // One line holds the third.
    EXPECT_EQ(texts[4].text, oneLine);
    EXPECT_EQ(texts[4].y, 40.5);
}

// The shared text cell at its four boundaries: the text that just holds on
// one line at the smallest size, the one that just needs two, the one two
// lines at the smallest size just hold (whole, no mark), and the one that
// just needs the mark.
TEST_F(PrintCells, AWrapCellAtItsBoundaries) {
    prn::Printer& p = prn::printer();
    const QChar c(u'備');
    const double x1 = 100, x2 = 130, x = 100.5, room = PRT_TEXT_ROOM(x, x2);
    const PRT_WRAP wrap{9, 5, 100, 6};
    p.FontSize = 5;
    // The most characters one line of the room holds at 5 pt (narrower than it)...
    int one = 0;
    while (p.TextWidth(QString(one + 1, c)) < room) ++one;
    // ... and the most two lines hold (each at most the room).
    const int two = 2 * int(p.fitLength(QString(200, c), room));
    ASSERT_GT(two, one + 1);
    const auto cases = bounds(one, two);
    const auto lines = drawBounds(cases, [&](const Bound& k, double top) {
        return PRT_WRAP_CELL(x1, top, x2, top + 6.5, x, top + 0.5, top + 3.3, QString(k.length, c), wrap);
    });
    for (size_t i = 0; i < cases.size(); ++i) {
        const Bound& k = cases[i];
        SCOPED_TRACE(k.what);
        ASSERT_EQ(lines[i].size(), size_t(k.lines));
        QString shown;
        int cut = 0;
        for (const prn::Item& it : lines[i]) {
            EXPECT_GE(it.fontSize, 5 - 1e-9);
            EXPECT_LE(prn::inkSpan(it).second, x2 - PRT_TEXT_GAP + 1e-6);
            shown += it.text;
            cut += it.cutAfter;
        }
        if (k.marked) {
            ASSERT_TRUE(shown.endsWith(prn::cutMark()));
            shown.chop(prn::cutMark().size());
            EXPECT_EQ(shown.size() + cut, k.length);
            EXPECT_GT(cut, 0);
        } else {
            EXPECT_EQ(shown, QString(k.length, c));
            EXPECT_EQ(cut, 0);
        }
    }
    // Two lines that the smallest size just holds are printed at it.
    EXPECT_DOUBLE_EQ(lines[2].at(0).fontSize, 5);
}

// A remark is sized by whether two lines hold it, not by its whole width:
// 17 full-width characters are wider than two lines at 6 pt hold, so they
// print at a smaller size, whole.
TEST_F(PrintCells, ARemarkTwoLinesAtTheSmallestSizeHoldPrintsWhole) {
    const QString remark = QStringLiteral("理科準備室北側の戸棚に附属品と予備");
    ASSERT_EQ(remark.size(), 17);
    PRT_WRAP_CELL(266, 27, 285, 33.5, 266.5, 27.5, 30.3, remark, {9, 5, 18, 6});
    const std::vector<prn::Item> texts = drawn();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text + texts[1].text, remark);
    EXPECT_LT(texts[0].fontSize, 6);
    EXPECT_EQ(texts[0].fontSize, texts[1].fontSize);
}

// The maker and model: one line while it holds both, else the maker over the
// model, each cut and marked where even the smallest size does not hold it.
// The subject over its function class takes the same two lines; without a
// class the subject goes on on the second line.
TEST_F(PrintCells, MakerAndSubjectCellsPutTwoTextsOneOverTheOther) {
    const QString maker = QStringLiteral("ミレナ"), model = QStringLiteral("MX-20");
    const QString longMaker = QString(40, QChar(u'理'));
    const PRT_WRAP wrap{9, 5, 29, 6};
    EXPECT_EQ(PRT_MAKER_CELL(158, 20, 188, 26.5, 158.5, 21, 23.8, maker, model, wrap), 1);
    EXPECT_EQ(PRT_MAKER_CELL(158, 26.5, 188, 33, 158.5, 27.5, 30.3, longMaker, model, wrap), 2);
    const QString subject = QString(30, QChar(u'教'));
    EXPECT_EQ(PRT_SUBJECT_CELL(62, 33, 94, 39.5, 62.5, 34, 36.8, subject, QString(), wrap, 8), 2);
    EXPECT_EQ(PRT_SUBJECT_CELL(62, 39.5, 94, 46, 62.5, 40.5, 43.3, subject, QStringLiteral("実験観察・体験用教材"), wrap, 8),
              2);
    const std::vector<prn::Item> texts = drawn();
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0].text, maker + QChar(u' ') + model);
    // The long maker is cut and marked; the model under it is whole.
    EXPECT_TRUE(texts[1].text.endsWith(prn::cutMark())) << texts[1].text.toStdString();
    EXPECT_GT(texts[1].cutAfter, 0);
    EXPECT_EQ(texts[2].text, model);
    EXPECT_EQ(texts[2].y, 30.3);
    EXPECT_DOUBLE_EQ(texts[1].fontSize, 5);
    // Without a class: the subject whole on two lines.
    EXPECT_EQ(texts[3].text + texts[4].text, subject);
    // With one: the subject on the first line, cut and marked, the class under it.
    EXPECT_TRUE(texts[5].text.endsWith(prn::cutMark()));
    EXPECT_EQ(texts[6].text, QStringLiteral("実験観察・体験用教材"));
    EXPECT_EQ(texts[6].y, 43.3);
}

}  // namespace

namespace {

class PrintCellBounds : public PrintCells {
protected:
    // The most `c` a width holds at `size` points (narrower than it), with
    // `tail` after them.
    static int most(QChar c, double width, double size, const QString& tail = QString()) {
        prn::Printer& p = prn::printer();
        const double was = p.FontSize;
        p.FontSize = size;
        int n = 0;
        while (p.TextWidth(QString(n + 1, c) + tail) < width) ++n;
        p.FontSize = was;
        return n;
    }
    // What a run of printed texts shows with the cut mark taken off, and
    // whether it carried the mark.
    static std::pair<QString, bool> unmarked(const QString& shown) {
        if (!shown.endsWith(prn::cutMark())) return {shown, false};
        return {shown.chopped(prn::cutMark().size()), true};
    }
};

// The maker-and-model cell at its four boundaries: "maker model" that just
// holds on one line at the smallest size, the one that just needs two lines
// (maker over model), the maker that two lines at the smallest size just
// hold (whole, no mark), and the one that just needs the mark.
TEST_F(PrintCellBounds, AMakerCellAtItsBoundaries) {
    const QChar c(u'理');
    const QString model = QStringLiteral("MX-20");
    const double x1 = 158, x2 = 188, x = 158.5, room = PRT_TEXT_ROOM(x, x2);
    const PRT_WRAP wrap{9, 5, 100, 6};
    const int one = most(c, room, 5, QChar(u' ') + model);
    const int two = most(c, room, 5);
    ASSERT_GT(two, one + 1);
    const auto cases = bounds(one, two);  // lengths of the maker
    const auto lines = drawBounds(cases, [&](const Bound& k, double top) {
        return PRT_MAKER_CELL(x1, top, x2, top + 6.5, x, top + 1, top + 3.8, QString(k.length, c), model, wrap);
    });
    for (size_t i = 0; i < cases.size(); ++i) {
        const Bound& k = cases[i];
        SCOPED_TRACE(k.what);
        ASSERT_EQ(lines[i].size(), size_t(k.lines));
        for (const prn::Item& it : lines[i]) {
            EXPECT_GE(it.fontSize, 5 - 1e-9);
            EXPECT_LE(prn::inkSpan(it).second, x2 - PRT_TEXT_GAP + 1e-6);
        }
        const QString maker(k.length, c);
        const prn::Item& first = lines[i][0];
        if (k.lines == 1) {
            EXPECT_EQ(first.text, maker + QChar(u' ') + model);
            EXPECT_EQ(first.cutAfter, 0);
        } else {
            const auto [shown, marked] = unmarked(first.text);
            EXPECT_EQ(marked, k.marked);
            EXPECT_EQ(k.marked ? shown.size() + first.cutAfter : shown.size(), k.length);
            EXPECT_TRUE(maker.startsWith(shown));
            EXPECT_EQ(lines[i][1].text, model);  // the model whole under it
            EXPECT_GT(lines[i][1].y, first.y);
        }
    }
    // Two lines that the smallest size just holds are printed at it.
    EXPECT_DOUBLE_EQ(lines[2].at(0).fontSize, 5);
}

// A heading or other one-line text that must end before a rule or another
// text (the date, the school name): in the size in force while that holds
// it, else smaller down to the lowest size, else cut after a whole
// character and marked, never past its end.
TEST_F(PrintCellBounds, AHeadingThatMustEndBeforeAnotherTextAtItsBoundaries) {
    const QChar c(u'場');
    const double x = 30, end = 130, size = 15, lowest = 8;
    const int atSize = most(c, end - x, size);
    const int atLowest = most(c, end - x, lowest);
    ASSERT_GT(atLowest, atSize + 1);
    struct Case {
        const char* what;
        int length;
        double sizeFrom, sizeTo;
        bool marked;
    } const cases[] = {
        {"just holds in the size in force", atSize, size, size, false},
        {"just needs a smaller size", atSize + 1, lowest, size - 0.2, false},
        {"just holds at the lowest size", atLowest, lowest, lowest, false},
        {"just needs the mark", atLowest + 1, lowest, lowest, true},
    };
    prn::Printer& p = prn::printer();
    double y = 20;
    for (const Case& k : cases) {
        p.FontSize = size;
        PRT_TEXT_UPTO(x, y, QString(k.length, c), end, lowest);
        EXPECT_EQ(p.FontSize, size) << k.what;  // the size in force is back
        y += 10;
    }
    const std::vector<prn::Item> texts = drawn();
    ASSERT_EQ(texts.size(), std::size(cases));
    for (size_t i = 0; i < texts.size(); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.what);
        const prn::Item& it = texts[i];
        EXPECT_GE(it.fontSize, k.sizeFrom - 1e-9);
        EXPECT_LE(it.fontSize, k.sizeTo + 1e-9);
        EXPECT_LE(prn::inkSpan(it).second, end + 1e-6);
        const auto [shown, marked] = unmarked(it.text);
        EXPECT_EQ(marked, k.marked);
        EXPECT_EQ(shown.size() + it.cutAfter, k.length);
        EXPECT_EQ(it.cutAfter > 0, k.marked);
    }
}

}  // namespace

namespace {

// A heading, a name in a page's head or foot and a signature in the room
// left to them, at every length: at its place in its size while that holds
// it, else on one line in a smaller size down to 5 pt, else on two lines,
// else cut after a whole character and marked; never past its room, begun
// at its left side or ended at its right one.
TEST_F(PrintCellBounds, AHeadingKeepsItsRoomAtEveryLength) {
    prn::Printer& p = prn::printer();
    const QChar c(u'場');
    const double x1 = 40, x2 = 140, width = x2 - x1, size = 10;
    const int atSize = most(c, width, size);
    const int atLowest = most(c, width, 5);
    p.FontSize = 5;
    const int twoLines = 2 * int(p.fitLength(QString(400, c), width));
    struct Case {
        const char* what;
        int length;
        PRT_SIDE side;
        int lines;
        double sizeFrom, sizeTo;
        bool marked;
    } const cases[] = {
        {"holds in its size, begun at the left", atSize, PRT_SIDE::Left, 1, size, size, false},
        {"holds in its size, ended at the right", atSize, PRT_SIDE::Right, 1, size, size, false},
        {"holds in its size, in the middle", atSize - 3, PRT_SIDE::Centre, 1, size, size, false},
        {"needs a smaller size, in the middle", atSize + 1, PRT_SIDE::Centre, 1, 5, size - 0.2, false},
        {"needs a smaller size", atSize + 1, PRT_SIDE::Right, 1, 5, size - 0.2, false},
        {"just holds at the smallest size", atLowest, PRT_SIDE::Left, 1, 5, 5, false},
        {"needs two lines", atLowest + 1, PRT_SIDE::Right, 2, 5, size, false},
        {"needs two lines, in the middle", atLowest + 7, PRT_SIDE::Centre, 2, 5, size, false},
        {"just holds on two lines at the smallest size", twoLines, PRT_SIDE::Left, 2, 5, 5, false},
        {"needs the mark", twoLines + 1, PRT_SIDE::Right, 2, 5, 5, true},
        {"as long as the settings take a school name", 32767, PRT_SIDE::Right, 2, 5, 5, true},
    };
    // Each case in a room 10 mm high of its own, its line 2 mm below the top.
    const auto top = [](size_t k) { return 20 + 15.0 * double(k); };
    for (size_t k = 0; k < std::size(cases); ++k) {
        p.FontSize = size;
        const auto [left, right] =
            PRT_HEAD_TEXT({x1, x2, top(k), top(k) + 10}, cases[k].side, top(k) + 2, QString(cases[k].length, c));
        EXPECT_EQ(p.FontSize, size) << cases[k].what;  // the size in force is back
        EXPECT_GE(left, x1 - 1e-6) << cases[k].what;
        EXPECT_LE(right, x2 + 1e-6) << cases[k].what;
    }
    const std::vector<prn::Item> texts = drawn();
    size_t at = 0;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& e = cases[k];
        SCOPED_TRACE(e.what);
        ASSERT_LE(at + size_t(e.lines), texts.size());
        QString shown;
        int cut = 0;
        for (int l = 0; l < e.lines; ++l) {
            const prn::Item& it = texts[at + size_t(l)];
            EXPECT_GE(it.fontSize, e.sizeFrom - 1e-9);
            EXPECT_LE(it.fontSize, e.sizeTo + 1e-9);
            EXPECT_GE(prn::inkSpan(it).first, x1 - 1e-6);
            EXPECT_LE(prn::inkSpan(it).second, x2 + 1e-6);
            EXPECT_GE(it.y, top(k) - 1e-6);
            EXPECT_LE(it.y + prn::textBox(it).height(), top(k) + 10 + 1e-6);
            EXPECT_NEAR(it.x, texts[at].x, 1e-9);  // two lines begin at one x
            shown += it.text;
            cut += it.cutAfter;
        }
        const prn::Item& first = texts[at];
        if (e.lines == 1 && first.fontSize == size) {
            // At its place: its line, begun or ended at the room's side.
            EXPECT_DOUBLE_EQ(first.y, top(k) + 2);
        }
        // Begun at the left side, ended at the right one, or its widest
        // line in the middle of the room.
        double widest = 0;
        for (int l = 0; l < e.lines; ++l) widest = std::max(widest, prn::textBox(texts[at + size_t(l)]).width());
        if (!e.marked) {
            const double at = e.side == PRT_SIDE::Left    ? first.x
                              : e.side == PRT_SIDE::Right ? first.x + widest
                                                          : first.x + widest / 2;
            EXPECT_NEAR(at, e.side == PRT_SIDE::Left ? x1 : e.side == PRT_SIDE::Right ? x2 : (x1 + x2) / 2, 1e-6);
        }
        const auto [text, marked] = unmarked(shown);
        EXPECT_EQ(marked, e.marked);
        EXPECT_EQ(text.size() + cut, e.length);
        EXPECT_EQ(cut > 0, e.marked);
        at += size_t(e.lines);
    }
    EXPECT_EQ(at, texts.size());
}

// The words after a heading that say what the page lists are never cut
// nor split between its lines: the text before them gives way. A line that
// reaches under the title above the room stands below the title's foot; one
// that does not keeps its place.
TEST_F(PrintCellBounds, AHeadingGivesWayToTheWordsItKeepsAndStandsClearOfTheTitle) {
    prn::Printer& p = prn::printer();
    const QChar c(u'場');
    const QString kept = QStringLiteral(" 管理外");
    const double x1 = 30, x2 = 130, width = x2 - x1;
    p.FontSize = 5;
    const int perLine = int(p.fitLength(QString(400, c), width));
    // Rooms of two lines at 5 pt: around every length where two lines begin
    // to be needed (where the text fills the first line and the kept words
    // would begin on it), where two lines just hold it and where they no
    // longer do, the kept words stand whole on one line.
    const double high = 2 * p.TextHeight() + 0.05;
    double top = 10;
    std::vector<int> lengths;
    for (int n = perLine - 4; n <= perLine + 1; ++n) lengths.push_back(n);
    for (int n = 2 * perLine - 6; n <= 2 * perLine + 2; ++n) lengths.push_back(n);
    lengths.push_back(500);
    for (int n : lengths) {
        p.FontSize = 15;
        PRT_HEAD_TEXT({x1, x2, top, top + high}, PRT_SIDE::Left, top, QString(n, c), 5, kept);
        top += 6;
    }
    std::vector<prn::Item> texts = drawn();
    int withKept = 0;
    for (const prn::Item& it : texts) {
        SCOPED_TRACE(it.text.toStdString());
        EXPECT_FALSE(it.text.endsWith(QStringLiteral("管")) || it.text.startsWith(QStringLiteral("理外")));
        EXPECT_EQ(it.text.contains(QStringLiteral("管理外")), it.text.endsWith(QStringLiteral("管理外")));
        if (it.text.endsWith(QStringLiteral("管理外"))) {
            ++withKept;
            EXPECT_EQ(it.cutAfter, 0);
            EXPECT_LE(prn::inkSpan(it).second, x2 + 1e-6);
        }
        // A cut line ends before the kept words.
        p.FontSize = it.fontSize;
        if (it.cutAfter > 0) {
            EXPECT_LE(prn::inkSpan(it).second, x2 - p.TextWidth(kept) + 1e-6);
        }
    }
    EXPECT_EQ(withKept, int(lengths.size()));
    // The last one is cut, and the kept words follow its mark on its line.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.back().text, kept);
    EXPECT_TRUE(texts[texts.size() - 2].text.endsWith(prn::cutMark()));
    EXPECT_DOUBLE_EQ(texts.back().y, texts[texts.size() - 2].y);

    // Under a title from x 50 to 90 whose foot is at y 36: a name ended at
    // 180 that reaches under it stands at the foot, one that does not at its line.
    rec->documents.clear();
    const QRectF title(50, 30, 40, 6);
    const PRT_ROOM room{40, 180, 30, 45, title};
    p.FontSize = 10;
    const QString shortName(20, c), longName(38, c);
    PRT_HEAD_TEXT(room, PRT_SIDE::Right, 35, shortName);
    PRT_HEAD_TEXT(room, PRT_SIDE::Right, 35, longName);
    texts = drawn();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_GE(texts[0].x, title.right());
    EXPECT_DOUBLE_EQ(texts[0].y, 35);
    EXPECT_LT(texts[1].x, title.right());
    EXPECT_DOUBLE_EQ(texts[1].y, title.bottom());
    EXPECT_EQ(texts[1].fontSize, 10);
}

}  // namespace

namespace {

// A heading whose words the clerk chooses, designed at its place: there in
// its size where it ends before its room's right side (wherever that puts
// it in the room); a longer one, without the blanks before it, in the
// middle of the room as a heading stands there (smaller, or two lines).
TEST_F(PrintCellBounds, AChosenHeadingStaysAtItsPlaceWhereItFitsThereElseInTheMiddleOfItsRoom) {
    prn::Printer& p = prn::printer();
    const QChar c(u'教');
    const PRT_ROOM room = PRT_CELL_ROOM(60, 100, 20, 27);
    EXPECT_DOUBLE_EQ(room.x1, 60 + PRT_TEXT_GAP);
    EXPECT_DOUBLE_EQ(room.x2, 100 - PRT_TEXT_GAP);
    EXPECT_DOUBLE_EQ(room.top, 20 + PRT_RULE_HALF);
    EXPECT_DOUBLE_EQ(room.bottom, 27 - PRT_RULE_HALF);
    const double x = 70, size = 9;
    const int atPlace = most(c, room.x2 - x, size, QStringLiteral(" "));
    p.FontSize = size;
    const QString fits = QStringLiteral(" ") + QString(atPlace, c);
    const QString wider = QStringLiteral(" ") + QString(atPlace + 1, c);
    ASSERT_LE(x + p.TextWidth(fits), room.x2);
    ASSERT_GT(x + p.TextWidth(wider), room.x2);
    PRT_HEAD_AT(room, x, 21, fits);
    EXPECT_EQ(p.FontSize, size);
    PRT_HEAD_AT(room, x, 21, wider);
    EXPECT_EQ(p.FontSize, size);
    const std::vector<prn::Item> texts = drawn();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, fits);
    EXPECT_DOUBLE_EQ(texts[0].x, x);
    EXPECT_DOUBLE_EQ(texts[0].y, 21);
    EXPECT_DOUBLE_EQ(texts[0].fontSize, size);
    // The wider one stands whole in the middle of the room, in its size.
    EXPECT_EQ(texts[1].text, wider.trimmed());
    EXPECT_DOUBLE_EQ(texts[1].fontSize, size);
    EXPECT_NEAR(texts[1].x + prn::textBox(texts[1]).width() / 2, (room.x1 + room.x2) / 2, 1e-6);
}

}  // namespace
