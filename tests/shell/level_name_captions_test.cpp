// The level names of 環境設定 (区分名１ and 区分名２) on the screen: every
// window that shows them, opened from the started program as a clerk opens
// it, with names of 2, 10, 20 and 60 characters. A name of up to ten
// characters shows whole; a longer one shrinks down to the smallest size of
// the windows' texts and only then is cut after a whole character and marked
// with "…". No caption stands over another, and none is cut at its edge. The
// windows are shot to screenshots/level_names/, named after their file and
// the names' length.
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>
#include <optional>
#include <ostream>

#include "category/master_editor.h"
#include "common/list_grid.h"
#include "platform/forms.h"
#include "platform/pane.h"
#include "plans/plan_list.h"
#include "register/item_entry.h"
#include "register/item_list.h"
#include "start_fixture.h"
#include "support/captions.h"
#include "support/gui.h"
#include "support/pane_check.h"
#include "support/windows_map.h"

using platform::Form;

namespace {

// The smallest size a caption is lowered to before it is cut: the smallest
// size of the windows' texts.
constexpr double kLowest = 6.0;
const QString kCut = QStringLiteral("…");

// Level names of each length: the first level's and the second's.
std::array<QString, 2> levelNames(int length) {
    const QString tail = QStringLiteral("北日本市教育委員会の定める備品台帳様式に基づく区分で、市内各校に共通の名称とする");
    const std::array<QString, 2> twenty = {QStringLiteral("科目区分と教科の名称（学習指導要領準拠）"),
                                           QStringLiteral("系統分類と細目の名称（学習指導要領準拠）")};
    switch (length) {
        case 2: return {QStringLiteral("科目"), QStringLiteral("系統")};
        case 10: return {twenty[0].left(10), twenty[1].left(10)};
        case 20: return twenty;
        default: return {twenty[0] + tail, twenty[1] + tail};
    }
}

// How a text shows a level name: whole, or its beginning (two characters at
// the least) and the cut mark.
enum class Shows { No, Whole, Cut };
Shows showsName(const QString& text, const QString& name) {
    if (text.contains(name)) return Shows::Whole;
    for (int k = int(name.size()) - 1; k >= 2; --k)
        if (text.contains(name.left(k) + kCut)) return Shows::Cut;
    return Shows::No;
}

// A window that shows the level names: how it opens (a kind of the form
// switch, then, for a window another window opens, the step in it), how many
// of its captions show a level name, and how many column heads of its drawn
// lists.
struct Case {
    const char* window;
    qint16 kind;
    std::function<void(Form*)> open;
    int captions;
    int heads;
    int titles = 0;
};

void newItem(Form* f) { gui::click(static_cast<A_ZEMLO_LIST*>(f)->B_IN); }
void changeFirstItem(Form* f) {
    auto* list = static_cast<A_ZEMLO_LIST*>(f);
    gui::clickAt(list->D_NO, QPoint(10, (250 + 125) / 15));
    gui::click(list->B_CHG);
}
void planPicker(Form* f) {
    gui::whenShown<A_ZEMLO_IN>([](A_ZEMLO_IN* entry) {
        gui::click(entry->B_CHKP);
        entry->Unload();
    });
    newItem(f);
}
void newPlan(Form* f) { gui::click(static_cast<P_ZEMLO_LIST*>(f)->B_ADD); }
void printCategories(Form* f) { gui::click(static_cast<KUBUN_F*>(f)->B_PRT); }

const Case kCases[] = {
    {"A_ZEMLO_LIST", 3, {}, 2, 2},
    {"A_ZEMLO_IN", 3, newItem, 2, 0},
    {"A_ZEMLO_CHG", 3, changeFirstItem, 2, 0},
    {"A_ZEMLO_PIN", 3, planPicker, 1, 0},
    {"A_ZEMLO_L2", 9, {}, 0, 2},
    {"P_ZEMLO_LIST", 1, {}, 2, 2},
    {"P_ZEMLO_IN", 1, newPlan, 2, 0},
    {"L_ZEMLO_LIST", 2, {}, 2, 2},
    {"C_ZEMLO_LIST", 6, {}, 2, 2},
    {"KEEP_ROOM", 7, {}, 1, 0},
    {"KUBUN_F", 5, {}, 0, 2},
    {"KUBUN_PRT", 5, printCategories, 2, 0},
    {"FUNC_F", 10, {}, 0, 2},
    {"KUBUN_CHGF", 12, {}, 6, 0},
    {"KUBUN_CHGF2", 13, {}, 3, 2},
    {"NOTE_P", 4, {}, 0, 2},
    {"NOTE_L", 11, {}, 0, 2},
    {"NOTE_S", 14, {}, 0, 2},
    {"TOTAL_F", 22, {}, 1, 0},
    {"TOTAL_FA", 23, {}, 0, 1, 1},
};

struct Param {
    Case c;
    int length;
};
[[maybe_unused]] void PrintTo(const Param& p, std::ostream* os) { *os << p.c.window << " " << p.length; }

class LevelNameCaptions : public DrawnTextsFixture, public ::testing::WithParamInterface<Param> {
protected:
    // The captions of the window that show a level name, and what is wrong
    // with them.
    void check(Form* f) {
        gui::settle();
        const QList<gui::ShownCaption> all = gui::shownCaptions(f);
        QStringList controls;
        for (const gui::ShownCaption& c : all) {
            std::optional<Shows> shows;
            QString name;
            for (const QString& n : names)
                if (Shows s = showsName(c.text, n); s != Shows::No) shows = s, name = n;
            if (!shows) continue;
            ++captions;
            controls << c.control->objectName();
            const QString where = c.control->objectName() + QStringLiteral(" \"") + c.text + u'"';
            seen << where + QStringLiteral(" at %1 pt").arg(c.font.pointSizeF());
            checkShown(where, name, *shows, c.font.pointSizeF());
            // Where the name alone is the caption and it is cut, it keeps as
            // much as its room holds: one more character would not fit.
            if (*shows == Shows::Cut && c.text.endsWith(kCut) && name.startsWith(c.text.chopped(1))) {
                const QString more = name.left(c.text.size()) + kCut;
                if (QFontMetrics(c.font).horizontalAdvance(more) <= c.room.width())
                    faults << where + QStringLiteral(": cut shorter than its room needs");
            }
            for (const gui::ShownCaption& o : all) {
                if (o.control == c.control || o.control->isAncestorOf(c.control) || c.control->isAncestorOf(o.control))
                    continue;
                if (o.drawn.intersects(c.drawn))
                    faults << where + QStringLiteral(" over ") + o.control->objectName() + QStringLiteral(" \"") +
                                  o.text + u'"';
            }
        }
        faults += gui::cutCaptions(f);
        // A caption that took free room beside it lies over no control.
        for (const QString& fault : gui::coveredControls(f))
            for (const QString& c : controls)
                if (!c.isEmpty() && fault.endsWith(QStringLiteral(" under ") + c)) faults << fault;
        // A title bar that names the level (cutCaptions measured its width).
        for (const QString& n : names)
            if (const Shows s = showsName(f->windowTitle(), n); s != Shows::No) {
                ++titles;
                seen << QStringLiteral("title \"") + f->windowTitle() + u'"';
                if (s == Shows::Cut && n.size() <= 10) faults << QStringLiteral("title: a short name cut");
            }
        for (const Pane* p : f->findChildren<Pane*>()) {
            for (const Pane::DrawnText& t : p->drawnTexts()) {
                // The heads of the first line; a text cut at its column's
                // rule is read whole, to find the name.
                if (t.y >= ListGrid::kRowHeight) continue;
                for (const QString& n : names) {
                    if (showsName(t.text + t.lost, n) == Shows::No) continue;
                    ++heads;
                    const QString where = p->objectName() + QStringLiteral(" head \"") + t.text + u'"';
                    seen << where + QStringLiteral(" at %1 pt").arg(t.points);
                    const Shows s = showsName(t.text, n);
                    if (s == Shows::No || !t.lost.isEmpty())
                        faults << where + QStringLiteral(": cut at its column's rule without a mark");
                    else
                        checkShown(where, n, s, t.points);
                }
            }
            faults += pane_check::faults(p);
        }
        const QString file = windowShotName(f->Name());
        gui::shot(f, QStringLiteral("level_names/%1_%2").arg(file.isEmpty() ? f->Name() : file).arg(length));
    }

    // A name of up to ten characters shows whole; a longer one shows whole
    // or, at the smallest size, cut and marked.
    void checkShown(const QString& where, const QString& name, Shows shows, double points) {
        if (points < kLowest - 1e-6) faults << where + QStringLiteral(": below the smallest size");
        if (shows == Shows::Cut && name.size() <= 10) faults << where + QStringLiteral(": a short name cut");
        if (shows == Shows::Cut && points > kLowest + 1e-6)
            faults << where + QStringLiteral(": cut before it was lowered to the smallest size");
    }

    int length = 0;
    std::array<QString, 2> names;
    int captions = 0, heads = 0, titles = 0;
    QStringList faults, seen;
};

TEST_P(LevelNameCaptions, ShowWholeOrShrunkOrCutWithAMarkAndStandOverNoOtherCaption) {
    const Case& c = GetParam().c;
    length = GetParam().length;
    names = levelNames(length);
    ASSERT_EQ(names[0].size(), length);
    ASSERT_EQ(names[1].size(), length);
    levels = names;
    ASSERT_TRUE(startOnLongTextRegister());
    ASSERT_EQ(KUBUN_LEVEL_NAME, names);

    bool shown = false;
    whenWindowShows(QString::fromLatin1(c.window), shown, [&](Form* f) { check(f); });
    FORM_CHANGE(c.kind);
    gui::settle();
    if (c.open) {
        Form* opener = nullptr;
        for (Form* f : Form::loadedForms())
            if (!f->isUnloaded() && (f->isFrameChild() || f->isModalShown())) opener = f;
        ASSERT_NE(opener, nullptr);
        c.open(opener);
        gui::settle();
    }
    FORM_CHANGE(0);
    gui::settle();

    ASSERT_TRUE(shown) << c.window << " did not show";
    EXPECT_EQ(captions, c.captions) << seen.join(u'\n').toStdString();
    EXPECT_EQ(heads, c.heads) << seen.join(u'\n').toStdString();
    EXPECT_EQ(titles, c.titles) << seen.join(u'\n').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString() << "\n" << seen.join(u'\n').toStdString();
}

std::vector<Param> params() {
    std::vector<Param> out;
    for (const Case& c : kCases)
        for (int length : {2, 10, 20, 60}) out.push_back({c, length});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Windows, LevelNameCaptions, ::testing::ValuesIn(params()),
                         [](const ::testing::TestParamInfo<Param>& i) {
                             return std::string(i.param.c.window) + "_" + std::to_string(i.param.length);
                         });

}  // namespace
