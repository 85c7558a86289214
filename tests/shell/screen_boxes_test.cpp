// The combo boxes of the windows on a register whose texts are as long as a
// real school's, each window opened from the started program as a clerk
// opens it: every era box shows its era names whole, and every drop-down
// list of a window opens wide enough to show its longest entry whole (the
// entry's ink as wide as its text, nothing elided, clear of the list's
// edge), within the screen, while the box keeps its size. Each window is shot
// with the drop-down list of its widest entry open to
// screenshots/screen_boxes/, named after its file and the box.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <functional>
#include <vector>

#include "platform/forms.h"
#include "plans/plan_list.h"
#include "register/item_list.h"
#include "start_fixture.h"
#include "support/gui.h"
#include "support/long_text_register.h"
#include "support/windows_map.h"

using platform::Form;

namespace {

const QStringList kEras = {QStringLiteral("昭和"), QStringLiteral("平成"), QStringLiteral("令和")};

QString boxWhere(const QComboBox* box) { return box->window()->objectName() + u' ' + box->objectName(); }

bool isEraBox(const QComboBox* box) { return gui::items(box) == kEras; }

// An era box whose era names do not fit where it draws them.
QStringList eraFaults(QComboBox* box) {
    const QFontMetrics fm(box->font());
    QStringList out;
    for (const QString& era : kEras)
        if (fm.horizontalAdvance(era) > gui::textRoom(box))
            out << boxWhere(box) + QStringLiteral(": ") + era + QStringLiteral(" needs ") +
                       QString::number(fm.horizontalAdvance(era)) + QStringLiteral(" px, the box draws it in ") +
                       QString::number(gui::textRoom(box));
    return out;
}

// The columns of a row of `img` that something is drawn in, on the row's
// most common colour: [first, last], or first > last when none.
std::pair<int, int> inkSpan(const QImage& img, const QRect& row) {
    QHash<QRgb, int> count;
    const QRect r = row.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++count[img.pixel(x, y)];
    QRgb back = 0;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most) most = it.value(), back = it.key();
    int first = r.right() + 1, last = r.left() - 1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            const int d = qAbs(qRed(p) - qRed(back)) + qAbs(qGreen(p) - qGreen(back)) + qAbs(qBlue(p) - qBlue(back));
            if (d > 150) first = std::min(first, x), last = std::max(last, x);
        }
    return {first, last};
}

// The width of the ink of `text` drawn plainly in `font` (a full-width
// bracket or a glyph's side bearings leave part of the advance blank).
int inkWidth(const QString& text, const QFont& font) {
    const QFontMetrics fm(font);
    QImage img(fm.horizontalAdvance(text) + 20, fm.height() + 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(10, 2 + fm.ascent(), text);
    }
    const auto [first, last] = inkSpan(img, img.rect());
    return last - first + 1;
}

// The entry of a box that is widest in its list's font.
int widestEntry(const QComboBox* box) {
    const QFontMetrics fm(box->view()->font());
    int widest = 0;
    for (int i = 1; i < box->count(); ++i)
        if (fm.horizontalAdvance(box->itemText(i)) > fm.horizontalAdvance(box->itemText(widest))) widest = i;
    return widest;
}

// Renders a window with the drop-down list of `box` open over it.
void shotWithList(QWidget* window, QComboBox* box, const QString& name) {
    QWidget* list = box->view()->window();
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const QRect listRect = list->geometry().translated(-origin);
    const QRect all = window->rect().united(listRect);
    QImage img(all.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.drawPixmap(-all.topLeft(), window->grab());
        p.drawPixmap(listRect.topLeft() - all.topLeft(), list->grab());
    }
    const QString path = QStringLiteral(ZEMLO_SHOT_DIR "/screen_boxes/") + name + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(img.save(path)) << path.toStdString();
}

// Opens the drop-down list of a box: faults where its widest entry does not
// show whole, where the list leaves the screen or where the box changed its
// size. Leaves the list open (the caller shoots and closes it).
QStringList listFaults(QComboBox* box) {
    QStringList out;
    const QSize boxSize = box->size();
    box->showPopup();
    gui::settle();
    QAbstractItemView* view = box->view();
    QWidget* list = view->window();
    if (!list->isVisible()) return {boxWhere(box) + QStringLiteral(": its list does not open")};
    const QRect screen = box->screen()->availableGeometry();
    if (!screen.contains(list->geometry()))
        out << boxWhere(box) + QStringLiteral(": its list leaves the screen");
    if (box->size() != boxSize) out << boxWhere(box) + QStringLiteral(": the box changed its size");
    const int widest = widestEntry(box);
    const QString text = box->itemText(widest);
    const QModelIndex index = box->model()->index(widest, box->modelColumn(), box->rootModelIndex());
    view->scrollTo(index);
    gui::settle();
    const QImage img = view->viewport()->grab().toImage();
    const QRect row = view->visualRect(index);
    const auto [first, last] = inkSpan(img, row);
    const int needs = inkWidth(text, view->font());
    // (Light text on the chosen entry's colour loses a pixel of its faint
    // edges at each end; an elided or cut entry lacks a character or more.)
    if (last - first + 1 < needs - 3)
        out << boxWhere(box) + QStringLiteral(": \"") + text + QStringLiteral("\" drawn ") + QString::number(last - first + 1) +
                   QStringLiteral(" px wide of ") + QString::number(needs) + QStringLiteral(" (list ") +
                   QString::number(list->width()) + QStringLiteral(" px)");
    if (last >= img.width() - 2)
        out << boxWhere(box) + QStringLiteral(": \"") + text + QStringLiteral("\" runs to the list's edge");
    return out;
}

// A window, how the clerk comes to it and what is chosen in it first, and
// boxes that must hold an entry (an era box: "令和").
struct BoxCase {
    const char* window;
    qint16 kind;  // the form switch's kind that opens it, or opens the window it is opened from
    std::function<void(Form*)> open = {};     // in the window of `kind`, opens this one
    std::function<void(Form*)> prepare = {};  // choices before the boxes are read
    std::vector<std::pair<const char*, QString>> boxes = {};
};

[[maybe_unused]] void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.window; }

// The category cascade chosen down to a classification whose item names
// are 20 characters long (the levels the window has).
void cascadeDown(Form* f) {
    const std::pair<const char*, QString> levels[] = {
        {"KUBUN", QStringLiteral("教材")},
        {"KYOUKA", QStringLiteral("理科第１分野（物理・化学）")},
        {"BUNRUI", QStringLiteral("計測器・測定器具類")},
    };
    for (const auto& [name, entry] : levels)
        if (auto* box = f->findChild<QComboBox*>(QLatin1String(name)); box && box->isVisibleTo(f))
            gui::choose(box, entry);
}

void chooseRelocations(Form* f) {
    cascadeDown(f);
    gui::choose(f, QStringLiteral("C_KUBUN"), QStringLiteral("移設"));
}

void newItem(Form* f) { gui::click(static_cast<A_ZEMLO_LIST*>(f)->B_IN); }

// The item list's first row selected, then its button `b`.
template <QPushButton* A_ZEMLO_LIST::*b>
void onFirstItem(Form* f) {
    auto* list = static_cast<A_ZEMLO_LIST*>(f);
    gui::clickAt(list->D_NO, QPoint(10, (250 + 125) / 15));
    gui::click(list->*b);
}

void newPlan(Form* f) { gui::click(static_cast<P_ZEMLO_LIST*>(f)->B_ADD); }

const QString kEra = QStringLiteral("令和");
const QString kSubject = QStringLiteral("理科第１分野（物理・化学）");

const BoxCase kBoxCases[] = {
    {"P_ZEMLO_LIST", 1, {}, cascadeDown, {{"DP_W", kEra}, {"KEIHI", long_text::KEIHI_LONG}, {"KYOUKA", kSubject}}},
    {"L_ZEMLO_LIST", 2, {}, cascadeDown, {{"DP_W", kEra}, {"KYOUKA", kSubject}}},
    {"A_ZEMLO_LIST",
     3,
     {},
     cascadeDown,
     {{"DP_W", kEra},
      {"KYOUKA", kSubject},
      {"NAME_D", QStringLiteral("理科実験用直流電流計（デジタル表示式）型")},
      {"KEEP", long_text::KEEP4}}},
    {"C_ZEMLO_LIST",
     6,
     {},
     chooseRelocations,
     {{"DP_W", kEra},
      {"DP_WO", kEra},
      {"KYOUKA", kSubject},
      {"NAME_D", QStringLiteral("理科実験用直流電流計（デジタル表示式）型")},
      {"MOVE_N", long_text::REASON}}},
    {"A_ZEMLO_L2", 9, {}, {}, {{"DP_W", kEra}}},
    {"NOTE_S", 14, {}, {}, {{"DP_W", kEra}}},
    {"A_ZEMLO_IN",
     3,
     newItem,
     cascadeDown,
     {{"KYOUKA", kSubject},
      {"NAME_D", QStringLiteral("理科実験用直流電流計（デジタル表示式）型")},
      {"KEEP", long_text::KEEP4},
      {"SHOP", long_text::SHOP2}}},
    {"A_ZEMLO_CHG",
     3,
     onFirstItem<&A_ZEMLO_LIST::B_CHG>,
     {},
     {{"DP_W", kEra}, {"DP_WI", kEra}, {"DP_WO", kEra}, {"KEEP", long_text::KEEP4}, {"SHOP", long_text::SHOP2}}},
    {"A_OUT_DAY_F", 3, onFirstItem<&A_ZEMLO_LIST::B_OUT>, {}, {{"DP_W", kEra}}},
    {"P_ZEMLO_IN",
     1,
     newPlan,
     cascadeDown,
     {{"DP_W", kEra}, {"NAME_D", QStringLiteral("理科実験用直流電流計（デジタル表示式）型")}, {"KEEP", long_text::KEEP4}}},
};

class ScreenBoxes : public StartFixture, public ::testing::WithParamInterface<BoxCase> {
protected:
    // Every box of the window that shows: era names and lists checked, the
    // named boxes among them; the list of the widest entry shot.
    void check(Form* f, const BoxCase& c) {
        if (c.prepare) c.prepare(f);
        gui::settle();
        const QString shotName = windowShotName(f->Name());
        QComboBox* widest = nullptr;
        int widestNeeds = 0;
        for (QComboBox* box : f->findChildren<QComboBox*>()) {
            if (!box->isVisibleTo(f) || box->count() == 0) continue;
            checked << box->objectName();
            if (isEraBox(box)) {
                eras << box->objectName();
                faults += eraFaults(box);
            }
            for (int i = 0; i < box->count(); ++i) held[box->objectName()] << box->itemText(i);
            // (A greyed box's list does not open for the clerk.)
            if (!box->isEnabled()) continue;
            faults += listFaults(box);
            box->hidePopup();
            gui::settle();
            const int needs = QFontMetrics(box->view()->font()).horizontalAdvance(box->itemText(widestEntry(box)));
            if (needs - box->width() > widestNeeds) widest = box, widestNeeds = needs - box->width();
        }
        // The era box and the list that outgrows its box most, shot open.
        for (QComboBox* box : {f->findChild<QComboBox*>(QStringLiteral("DP_W")), widest}) {
            if (!box || !box->isVisibleTo(f)) continue;
            box->showPopup();
            gui::settle();
            shotWithList(f->window(), box, (shotName.isEmpty() ? f->Name() : shotName) + u'_' + box->objectName());
            box->hidePopup();
            gui::settle();
        }
    }

    QStringList faults, checked, eras;
    QHash<QString, QStringList> held;
};

TEST_P(ScreenBoxes, EraNamesAndEveryListEntryShowWhole) {
    const BoxCase& c = GetParam();
    ASSERT_TRUE(startOnLongTextRegister());

    bool seen = false;
    whenWindowShows(QString::fromLatin1(c.window), seen, [&](Form* f) { check(f, c); });
    FORM_CHANGE(c.kind);
    gui::settle();
    if (c.open) {
        Form* opener = nullptr;
        for (Form* f : Form::loadedForms())
            if (f->isFrameChild() && !f->isUnloaded()) opener = f;
        ASSERT_NE(opener, nullptr);
        c.open(opener);
        gui::settle();
    }
    FORM_CHANGE(0);
    gui::settle();

    ASSERT_TRUE(seen) << c.window << " did not show";
    for (const auto& [box, entry] : c.boxes) {
        const QString b = QString::fromLatin1(box);
        EXPECT_TRUE(checked.contains(b)) << c.window << " " << box << " not checked (hidden or empty)";
        EXPECT_TRUE(held.value(b).contains(entry)) << c.window << " " << box << " holds no " << entry.toStdString();
        if (entry == kEra) {
            EXPECT_TRUE(eras.contains(b)) << c.window << " " << box << " is no era box";
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenBoxes, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& i) { return std::string(i.param.window); });

}  // namespace
