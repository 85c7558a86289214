#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <functional>
#include <QComboBox>
#include <QScreen>
#include <QLabel>
#include <QStyleOption>
#include <QWindow>
#include <QVBoxLayout>

#include "platform/controls.h"
#include "platform/text.h"
#include "support/app_fixture.h"
#include "support/gui.h"

using ControlsTest = AppFixture;

namespace {
// A text box's own menu, opened as a right click opens it, with its paste
// entry (named so by newer Qt, shown with the paste keys in every Qt).
struct BoxMenu {
    QMenu* menu = nullptr;
    QAction* paste = nullptr;
};
BoxMenu openBoxMenu(QLineEdit* e) {
    QContextMenuEvent asked(QContextMenuEvent::Mouse, e->rect().center(), e->mapToGlobal(e->rect().center()));
    QApplication::sendEvent(e, &asked);
    BoxMenu found;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(t); m && m->isVisible()) found.menu = m;
    if (!found.menu) return found;
    const QString keys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* a : found.menu->actions())
        if (a->objectName() == QLatin1String("edit-paste") || a->text().endsWith(u'\t' + keys)) found.paste = a;
    return found;
}
}  // namespace

TEST_F(ControlsTest, TextBoxRefusesCharactersShiftJisCannotHold) {
    QWidget w;
    auto* box = new ctl::TextBox(&w, "SHOP");
    QStringList changes;
    box->Change = [&] { changes << box->Text(); };
    msg.expect("使用できない文字が含まれています", ui::vbOK);
    gui::type(box, "備品😀Ａ");
    EXPECT_EQ(box->Text(), "備品Ａ");
    ASSERT_EQ(msg.boxCount(), 1);
    // The character is named inside 「」, or by its code where the font has no glyph.
    const QString said = msg.lastBox().text;
    EXPECT_TRUE(said == "使用できない文字が含まれています「😀」" || said == "使用できない文字が含まれています（U+1F600）")
        << said.toStdString();
    EXPECT_EQ(changes.last(), "備品Ａ");
    EXPECT_FALSE(changes.join("").contains("😀"));
    // Characters of the Windows code page stay (～ is 0x8160, ① an NEC extension).
    gui::type(box, "～①髙");
    EXPECT_EQ(box->Text(), "～①髙");
    // So do the JIS forms that input methods outside Windows type for them.
    gui::type(box, QString::fromUtf16(u"〜−‖—¢£¬"));
    EXPECT_EQ(box->Text(), QString::fromUtf16(u"〜−‖—¢£¬"));
    // Text set by code raises Change as typing does.
    changes.clear();
    box->SetText("理科室");
    EXPECT_EQ(changes, QStringList({"理科室"}));
    // A plain line edit with the guard refuses a pasted rare character too.
    auto* plain = new QLineEdit(&w);
    ctl::guardSjis(plain);
    msg.expect("使用できない文字が含まれています", ui::vbOK);
    plain->setText("AB");
    plain->insert(QString::fromUcs4(U"𠮷"));  // outside the code page
    EXPECT_EQ(plain->text(), "AB");
    EXPECT_TRUE(msg.done());
}

TEST_F(ControlsTest, TheRefusedCharacterIsNamedInBracketsOrByItsCode) {
    QWidget w;
    auto* box = new ctl::TextBox(&w, "MSG");
    // A character the font draws but Shift-JIS cannot hold.
    ASSERT_TRUE(QFontMetrics(QApplication::font()).inFontUcs4(0xE9));
    msg.expect("使用できない文字が含まれています「é」", ui::vbOK);
    gui::type(box, "café");
    EXPECT_EQ(box->Text(), "caf");
    // One no font draws: its code, never an empty square.
    const QString none = QString::fromUcs4(U"\U0010FFFD");
    ASSERT_FALSE(QFontMetrics(QApplication::font()).inFontUcs4(0x10FFFD));
    msg.expect("使用できない文字が含まれています（U+10FFFD）", ui::vbOK);
    gui::type(box, "A" + none + "B");
    EXPECT_EQ(box->Text(), "AB");
    EXPECT_EQ(ctl::refusedCharMessage(QString::fromUcs4(U"\U00020BB7")).left(16), ctl::kBadCharMessage);
    EXPECT_TRUE(msg.done());
}

// A pasted tab or line break becomes a blank, in a TextBox and in a plain box
// the window guards; a paste past the box's limit is cut with a word.
TEST_F(ControlsTest, PastedControlCharactersBecomeBlanksAndACutPasteIsSaid) {
    QWidget w;
    auto* box = new ctl::TextBox(&w, "MSG");
    box->setMaxLength(100);
    auto* plain = new QLineEdit(&w);
    ctl::guardSjis(plain);
    QStringList seen;
    box->Change = [&] { seen << box->Text(); };
    for (QLineEdit* e : {static_cast<QLineEdit*>(box), plain}) {
        QApplication::clipboard()->setText(QStringLiteral("理科\t準備室\r\n2階\n棚"));
        e->setFocus();
        gui::key(e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e->text(), QStringLiteral("理科 準備室 2階 棚"));
    }
    for (const QString& t : seen) EXPECT_FALSE(text::hasControl(t)) << t.toStdString();
    // A tab set by code (an old file's text) becomes a blank too.
    box->setText(QStringLiteral("A\tB"));
    EXPECT_EQ(box->Text(), QStringLiteral("A B"));

    // Over the limit: what fits goes in, and the clerk is told.
    box->setText(QString(95, u'あ'));
    box->setCursorPosition(95);
    QApplication::clipboard()->setText(QStringLiteral("1234567890"));
    msg.expect(QString(ctl::kPasteCutMessage).arg(100), ui::vbOK);
    gui::key(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QString(95, u'あ') + QStringLiteral("12345"));
    EXPECT_TRUE(msg.done());
    // A paste over a selection counts the room the selection leaves.
    box->setSelection(0, 10);
    gui::key(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->Text().size(), 100);
    EXPECT_TRUE(box->Text().startsWith(QStringLiteral("1234567890あ")));
    EXPECT_TRUE(msg.done());

    // The box's own menu pastes the same way.
    plain->setMaxLength(4);
    plain->clear();
    QApplication::clipboard()->setText(QStringLiteral("a\tbcdef"));
    const BoxMenu menu = openBoxMenu(plain);
    ASSERT_NE(menu.menu, nullptr);
    ASSERT_NE(menu.paste, nullptr);
    msg.expect(QString(ctl::kPasteCutMessage).arg(4), ui::vbOK);
    menu.paste->trigger();
    menu.menu->close();
    EXPECT_EQ(plain->text(), QStringLiteral("a bc"));
    EXPECT_TRUE(msg.done());
}

// A paste reaches a window as typing does, whichever way it comes (the paste
// keys, the box's menu, a drop): the box raises textEdited with the text it
// now holds and counts as changed by the user, as after typing, so that a
// window that marks what the clerk changed marks a pasted text too. A text
// set by code raises no textEdited.
TEST_F(ControlsTest, APasteIsAnEditAsTypingIs) {
    QWidget w;
    auto* box = new ctl::TextBox(&w, "B_MONY");
    auto* plain = new QLineEdit(&w);
    ctl::guardSjis(plain);
    auto* combo = new ctl::ComboBox(&w, "SHOP", ctl::ComboBox::DropDownCombo);
    int comboChanges = 0;
    combo->Change = [&] { ++comboChanges; };
    const struct {
        const char* way;
        std::function<void(QLineEdit*)> paste;
    } ways[] = {
        {"Ctrl+V", [](QLineEdit* e) { gui::key(e, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QLineEdit* e) { gui::key(e, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the box's menu",
         [](QLineEdit* e) {
             const BoxMenu menu = openBoxMenu(e);
             ASSERT_NE(menu.menu, nullptr);
             ASSERT_NE(menu.paste, nullptr);
             menu.paste->trigger();
             menu.menu->close();
         }},
        {"a drop",
         [](QLineEdit* e) {
             e->clear();  // (a drop goes where it is dropped)
             e->setModified(false);
             QMimeData data;
             data.setText(QApplication::clipboard()->text());
             const QPoint at = e->rect().center();
             QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &enter);
             QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &drop);
         }},
    };
    for (QLineEdit* e : {static_cast<QLineEdit*>(box), plain, combo->lineEdit()}) {
        QStringList edited;
        const auto c = QObject::connect(e, &QLineEdit::textEdited, e, [&edited](const QString& t) { edited << t; });
        for (const auto& way : ways) {
            SCOPED_TRACE(way.way);
            e->setText(QStringLiteral("1000"));
            e->setModified(false);
            EXPECT_TRUE(edited.isEmpty());
            e->setFocus();
            e->selectAll();
            QApplication::clipboard()->setText(QStringLiteral("24.000"));
            way.paste(e);
            EXPECT_EQ(e->text(), QStringLiteral("24.000"));
            EXPECT_EQ(edited, QStringList{QStringLiteral("24.000")});
            EXPECT_TRUE(e->isModified());
            edited.clear();
        }
        QObject::disconnect(c);
    }
    EXPECT_EQ(comboChanges, int(std::size(ways)));
}

// A text set by code shows from its start; typing keeps the cursor where it types.
TEST_F(ControlsTest, TextSetByCodeShowsFromItsStart) {
    QWidget w;
    auto* box = new ctl::TextBox(&w, "MSG");
    box->resize(60, 24);
    auto* plain = new QLineEdit(&w);
    ctl::guardSjis(plain);
    const QString longText = QStringLiteral("理科準備室の北側の棚の上から二段目、右奥の箱の中");
    for (QLineEdit* e : {static_cast<QLineEdit*>(box), plain}) {
        e->setText(longText);
        EXPECT_EQ(e->cursorPosition(), 0);
    }
    gui::type(box, QStringLiteral("理科室"));
    EXPECT_EQ(box->Text(), QStringLiteral("理科室"));
    EXPECT_EQ(box->cursorPosition(), 3);
    // A window's boxes filled while it loads show from their start as well.
    QWidget window;
    auto* loaded = new QLineEdit(&window);
    loaded->setText(longText);
    auto* shown = new QLineEdit(&window);
    shown->setReadOnly(true);
    shown->setText(longText);
    ctl::guardAllSjis(&window);
    EXPECT_EQ(loaded->cursorPosition(), 0);
    EXPECT_EQ(shown->cursorPosition(), 0);
}

TEST_F(ControlsTest, SelectionByCodeRaisesClickDropDownListRaisesNoChange) {
    QWidget w;
    auto* list = new ctl::ComboBox(&w, "KUBUN", ctl::ComboBox::DropDownList);
    auto* typed = new ctl::ComboBox(&w, "SHOP", ctl::ComboBox::DropDownCombo);
    int clicks = 0, changes = 0, typedClicks = 0, typedChanges = 0;
    list->Click = [&] { ++clicks; };
    list->Change = [&] { ++changes; };
    typed->Click = [&] { ++typedClicks; };
    typed->Change = [&] { ++typedChanges; };
    for (auto* c : {list, typed})
        for (const char* t : {"管理", "教材", "理科"}) c->AddItem(t);

    list->setListIndex(1);
    EXPECT_EQ(clicks, 1);
    list->setListIndex(1);  // the same entry again: no click
    EXPECT_EQ(clicks, 1);
    list->SetText("理科");
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(clicks, 2);
    gui::choose(list, "管理");  // the user's choice
    EXPECT_EQ(clicks, 3);
    list->setListIndex(-1);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(changes, 0);

    gui::type(typed, "ミレナ商店");
    EXPECT_EQ(typed->Text(), "ミレナ商店");
    EXPECT_GT(typedChanges, 0);
    EXPECT_EQ(typedClicks, 0);
    const int before = typedChanges;
    gui::choose(typed, "教材");
    EXPECT_EQ(typedClicks, 1);
    EXPECT_EQ(typedChanges, before);  // choosing an entry is a click, not a change
}

TEST_F(ControlsTest, OptionsGroupByFrameAndRaiseClickWhenSetByCode) {
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* f1 = new ctl::Frame("税", &w, "Frame1");
    auto* f2 = new ctl::Frame("並び", &w, "Frame2");
    lay->addWidget(f1);
    lay->addWidget(f2);
    auto* a = new ctl::OptionButton("外税", f1, "TAX_0");
    auto* b = new ctl::OptionButton("内税", f1, "TAX_1");
    auto* c = new ctl::OptionButton("番号", f2, "OP_1");
    int clicksB = 0;
    b->Click = [&] { ++clicksB; };
    a->setValue(true);
    c->setValue(true);
    b->setValue(true);
    EXPECT_EQ(clicksB, 1);
    EXPECT_FALSE(a->Value());  // same frame: exclusive
    EXPECT_TRUE(c->Value());   // other frame: untouched
    b->setValue(true);
    EXPECT_EQ(clicksB, 1);

    auto* chk = new ctl::CheckBox("確認しない", &w, "CHK1");
    int chkClicks = 0;
    chk->Click = [&] { ++chkClicks; };
    chk->setValue(1);
    chk->setValue(1);
    EXPECT_EQ(chk->Value(), 1);
    EXPECT_EQ(chkClicks, 1);

    auto* sb = new ctl::ScrollBar(Qt::Vertical, &w, "SCB_V");
    QList<int> values;
    sb->Change = [&] { values << sb->Value(); };
    sb->setMax(10);
    sb->setValue_(8);
    sb->setMax(5);  // a smaller maximum pulls the value down and raises Change
    EXPECT_EQ(values, QList<int>({8, 5}));
    EXPECT_EQ(sb->Max(), 5);
}

TEST_F(ControlsTest, EditableCombosKeepWhatIsTypedAndListInTheirOwnFont) {
    QWidget w;
    auto* typed = new ctl::ComboBox(&w, "NAME_D", ctl::ComboBox::DropDownCombo);
    // A combo made by hand becomes plain through the helper, also when it is
    // made editable only afterwards.
    auto* raw = new QComboBox(&w);
    ctl::plainCombo(raw);
    raw->setEditable(true);
    raw->move(0, 40);
    w.show();
    w.activateWindow();
    gui::settle();
    for (QComboBox* c : {static_cast<QComboBox*>(typed), raw}) {
        c->addItems({"試験管立て44", "試験管ばさみ", "ABC"});
        c->setCurrentIndex(-1);
        gui::type(c, "試験管");
        EXPECT_EQ(c->currentText(), "試験管") << "no inline completion";
        gui::key(c, Qt::Key_Return);
        EXPECT_EQ(c->currentText(), "試験管") << "Enter takes the typed text";
        EXPECT_EQ(c->currentIndex(), -1);
        // A text that differs only in case is not taken for an entry.
        gui::type(c, "abc");
        gui::key(c, Qt::Key_Return);
        EXPECT_EQ(c->currentText(), "abc");

        QFont big(QStringLiteral("ＭＳ ゴシック"));
        big.setPointSizeF(12);
        c->setFont(big);
        gui::settle();
        EXPECT_EQ(c->view()->font(), c->font()) << "the list shows the box's font";
    }
}

// A box at the screen's right edge: its list opens as wide as its longest
// entry, moved left to stay on the screen; an entry wider than the screen
// makes the list as wide as the screen, no wider. The box keeps its size.
TEST_F(ControlsTest, DropDownListsOpenAsWideAsTheirEntriesWithinTheScreen) {
    QWidget w;
    const QRect screen = w.screen()->availableGeometry();
    w.setGeometry(screen.right() - 200, screen.top() + 100, 200, 100);
    auto* typed = new ctl::ComboBox(&w, "KEEP", ctl::ComboBox::DropDownCombo);
    typed->setFont(ctl::fontOf(QStringLiteral("ＭＳ ゴシック"), 9));
    typed->setGeometry(90, 10, 100, 20);
    w.show();
    gui::settle();
    const QString place = QStringLiteral("コンピュータ室（東棟２階）準備室");
    const QStringList cases[] = {{QStringLiteral("音楽室"), place}, {place, place.repeated(6)}};
    for (const QStringList& entries : cases) {
        typed->clear();
        typed->addItems(entries);
        typed->showPopup();
        gui::settle();
        QWidget* list = typed->view()->window();
        ASSERT_TRUE(list->isVisible());
        const int longest = QFontMetrics(typed->view()->font()).horizontalAdvance(entries.last());
        EXPECT_TRUE(screen.contains(list->geometry())) << entries.last().size() << " characters";
        if (longest < screen.width() - 20) {
            EXPECT_GE(typed->view()->viewport()->width(), longest);
            EXPECT_LT(list->x(), typed->mapToGlobal(QPoint(0, 0)).x()) << "moved left";
        } else {
            // (The frame the window system may draw around the list counts.)
            const QMargins frame = list->windowHandle()->frameMargins();
            EXPECT_EQ(list->width() + frame.left() + frame.right(), screen.width());
        }
        EXPECT_EQ(typed->size(), QSize(100, 20));
        typed->hidePopup();
        gui::settle();
    }
}

// A list box (one that takes no typing) narrower than its entry shows the
// longest beginning of whole characters that fits its text field, marked
// with "…", drawn pixel for pixel as a box holding that text would draw it,
// and its tool tip is the whole entry: two entries that differ only at their
// end are told apart. An entry that fits shows whole, with no tip. The box
// fits its entry again when its size, its font or its entry changes.
TEST_F(ControlsTest, AListBoxShowsItsEntryWholeOrCutWithAMarkAndWholeInItsTip) {
    QWidget w;
    w.setFont(ctl::fontOf(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    w.resize(500, 100);
    auto* box = new ctl::ComboBox(&w, "L_P_DATA0", ctl::ComboBox::DropDownList);
    box->setGeometry(10, 10, 184, 20);
    box->setFocusPolicy(Qt::NoFocus);  // drawn as the box beside it, which never has the keyboard
    const QStringList entries = {QStringLiteral("品名"), QStringLiteral("学習指導要領に基づく教科・領域・学年区分"),
                                 QStringLiteral("学習指導要領に基づく教科・領域・学年分類")};
    for (const QString& e : entries) box->AddItem(e);
    w.show();
    gui::settle();

    // The box as a box that holds `text` alone draws it.
    const auto drawnAs = [&](const QString& text) {
        auto* plain = new ctl::ComboBox(&w, "plain", ctl::ComboBox::DropDownList);
        plain->setGeometry(box->geometry().translated(0, 40));
        plain->AddItem(text);
        gui::settle();
        const QImage img = plain->grab().toImage();
        delete plain;
        return img;
    };

    box->setListIndex(0);
    EXPECT_EQ(box->shownText(), entries[0]);
    EXPECT_TRUE(box->toolTip().isEmpty());
    for (int i = 1; i <= 2; ++i) {
        box->setListIndex(i);
        const QString shown = box->shownText();
        SCOPED_TRACE(shown.toStdString());
        const QFontMetrics fm(box->font());
        ASSERT_TRUE(shown.endsWith(text::kCutMark));
        const QString kept = shown.chopped(1);
        EXPECT_GE(kept.size(), 8);
        EXPECT_TRUE(entries[i].startsWith(kept));
        EXPECT_LE(fm.horizontalAdvance(shown), gui::textRoom(box));
        EXPECT_GT(fm.horizontalAdvance(entries[i].left(kept.size() + 1) + text::kCutMark), gui::textRoom(box));
        EXPECT_EQ(box->toolTip(), entries[i]);
        EXPECT_TRUE(box->grab().toImage() == drawnAs(shown)) << "not drawn as a box holding the cut text";
    }

    // Wide enough: whole, and no tip; narrow again in a smaller font: cut
    // later; a short entry chosen: whole again.
    box->resize(480, 20);
    gui::settle();
    EXPECT_EQ(box->shownText(), entries[2]);
    EXPECT_TRUE(box->toolTip().isEmpty());
    EXPECT_TRUE(box->grab().toImage() == drawnAs(entries[2])) << "not drawn as a box holding the whole entry";
    box->resize(184, 20);
    const int keptAtNine = int(box->shownText().size());
    box->setFont(ctl::fontOf(QStringLiteral("ＭＳ Ｐゴシック"), 7));
    gui::settle();
    EXPECT_GT(box->shownText().size(), keptAtNine);
    EXPECT_EQ(box->toolTip(), entries[2]);
    box->setListIndex(0);
    EXPECT_EQ(box->shownText(), entries[0]);
    EXPECT_TRUE(box->toolTip().isEmpty());

    // A typed box keeps its whole text in its own text field.
    auto* typed = new ctl::ComboBox(&w, "KEEP", ctl::ComboBox::DropDownCombo);
    typed->setGeometry(10, 40, 184, 20);
    typed->AddItem(entries[1]);
    EXPECT_EQ(typed->shownText(), entries[1]);
    EXPECT_TRUE(typed->toolTip().isEmpty());
}

TEST_F(ControlsTest, FigureBoxesShowTheWholeFigure) {
    QWidget w;
    QFont f(QStringLiteral("ＭＳ ゴシック"));
    f.setPointSizeF(9);
    w.setFont(f);
    auto* total = new ctl::FigureLabel(&w, "TOTAL");
    total->setGeometry(0, 0, 81, 17);
    total->setFrameShape(QFrame::Box);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setText("757,019");
    EXPECT_DOUBLE_EQ(total->shownPointSize(), 9.0);  // fits: the label's own size
    total->setText("6,757,019,233");
    const double size = total->shownPointSize();
    EXPECT_LT(size, 9.0);
    QFont shown = f;
    shown.setPointSizeF(size);
    EXPECT_LE(QFontMetrics(shown).horizontalAdvance(total->text()), total->contentsRect().width());
    EXPECT_EQ(total->text(), "6,757,019,233");
    gui::shot(total, "figure_label_fitted");

    // A number box lowers its font while the figure would not fit, and
    // takes the window's font again once it fits.
    auto* box = new QLineEdit(&w);
    box->setGeometry(0, 20, 60, 20);
    ctl::fitFigures(box);
    gui::type(box, "123456789012");
    EXPECT_LT(box->font().pointSizeF(), 9.0);
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->width() - 4);
    gui::type(box, "12");
    EXPECT_EQ(box->font(), w.font());
    EXPECT_FALSE(box->testAttribute(Qt::WA_SetFont));
}

namespace {

// How a caption shows a name: whole at its own size, whole in a smaller
// font, or cut and marked at the smallest size.
enum class Shown { Own, Smaller, Cut };

struct NameCase {
    const char* what;
    int length;      // of the name
    int width;       // of the label, pixels
    int freeTo = 0;  // free room up to this x, pixels (0: none)
    Shown shown;
};

const QString kLongName = QStringLiteral(
    "科目区分と教科の名称（学習指導要領準拠）北日本市教育委員会の定める備品台帳様式に基づく区分で、市内各校に共通の名称とする");

const NameCase kNameCases[] = {
    {"fits", 2, 100, 0, Shown::Own},
    {"ten", 10, 100, 0, Shown::Smaller},
    {"twenty", 20, 100, 0, Shown::Cut},
    {"sixty", 60, 100, 0, Shown::Cut},
    {"ten with free room", 10, 100, 210, Shown::Own},
    {"twenty with free room", 20, 100, 210, Shown::Smaller},
    {"sixty with free room", 60, 100, 210, Shown::Cut},
};

// The width of a text in a font of `points`.
int widthAt(const QFont& font, double points, const QString& text) {
    QFont f = font;
    f.setPointSizeF(points);
    return QFontMetrics(f).horizontalAdvance(text);
}

}  // namespace

// A name of the clerk's words in a label: whole at the label's size where it
// fits; else, after the free room the window gives it, in the largest size
// down to 6 points that holds it; else at 6 points, cut after the last whole
// character that fits and marked. The whole name is the tool tip of a name
// shown smaller or cut.
TEST_F(ControlsTest, ANameShowsWholeOrSmallerOrCutWithAMark) {
    QWidget w;
    const QFont font(QStringLiteral("ＭＳ ゴシック"), 9);
    w.setFont(font);
    w.resize(400, 100);
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.what);
        auto* l = new QLabel(&w);
        l->setGeometry(10, 10, c.width, 17);
        const QString name = kLongName.left(c.length);
        ctl::showName(l, name, QStringLiteral("%1"), c.freeTo * 15);
        const double size = l->font().pointSizeF();
        const int room = l->width();
        EXPECT_LE(l->x() + room, std::max(10 + c.width, c.freeTo));
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), room);
        switch (c.shown) {
            case Shown::Own:
                EXPECT_EQ(l->text(), name);
                EXPECT_DOUBLE_EQ(size, 9.0);
                EXPECT_TRUE(l->toolTip().isEmpty());
                break;
            case Shown::Smaller:
                EXPECT_EQ(l->text(), name);
                EXPECT_LT(size, 9.0);
                EXPECT_GE(size, ctl::kNameLowest);
                // The largest size that holds it, in steps of a quarter point.
                EXPECT_GT(widthAt(font, size + 0.25, name), room);
                EXPECT_EQ(l->toolTip(), name);
                break;
            case Shown::Cut: {
                EXPECT_DOUBLE_EQ(size, ctl::kNameLowest);
                ASSERT_TRUE(l->text().endsWith(text::kCutMark));
                const QString kept = l->text().chopped(1);
                EXPECT_GE(kept.size(), 2);
                EXPECT_TRUE(name.startsWith(kept));
                EXPECT_GT(widthAt(font, size, name.left(kept.size() + 1) + text::kCutMark), room);
                EXPECT_EQ(l->toolTip(), name);
                break;
            }
        }
        delete l;
    }
}

// The name is fitted again when the window changes the caption's size, and
// a short name after a long one has the caption's own font back; an option
// button fits its name beside its circle; a word-wrapped label fits the
// name and the words around it into its lines, and cuts only the name.
TEST_F(ControlsTest, ANameIsFittedAgainAndInButtonsAndWrappedSentences) {
    QWidget w;
    const QFont font(QStringLiteral("ＭＳ ゴシック"), 9);
    w.setFont(font);
    w.resize(600, 200);
    auto* l = new QLabel(&w);
    auto* option = new QRadioButton(&w);
    auto* sentence = new QLabel(&w);
    w.show();
    gui::settle();

    l->setGeometry(10, 10, 100, 17);
    const QString twenty = kLongName.left(20);
    ctl::showName(l, twenty);
    EXPECT_TRUE(l->text().endsWith(text::kCutMark));
    l->setGeometry(10, 10, 300, 17);
    gui::settle();
    EXPECT_EQ(l->text(), twenty);
    EXPECT_EQ(l->font(), font);
    EXPECT_TRUE(l->toolTip().isEmpty());
    l->setGeometry(10, 10, 100, 17);
    ctl::showName(l, QStringLiteral("教科"));
    EXPECT_EQ(l->text(), QStringLiteral("教科"));
    EXPECT_EQ(l->font(), font);

    option->setGeometry(10, 40, 120, 19);
    ctl::showName(option, kLongName);
    gui::settle();
    QStyleOptionButton opt;
    opt.initFrom(option);
    const int room = option->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, option).width();
    EXPECT_DOUBLE_EQ(option->font().pointSizeF(), ctl::kNameLowest);
    EXPECT_TRUE(option->text().endsWith(text::kCutMark));
    EXPECT_LE(option->fontMetrics().horizontalAdvance(option->text()), room);
    EXPECT_GT(widthAt(font, ctl::kNameLowest, kLongName.left(option->text().size()) + text::kCutMark), room);

    const QString words = QStringLiteral("が未選択の時は、備品区分に該当する全データが連続印刷されます。");
    sentence->setWordWrap(true);
    sentence->setGeometry(10, 70, 289, 32);
    for (int length : {10, 20, 60}) {
        SCOPED_TRACE(length);
        const QString name = kLongName.left(length);
        ctl::showName(sentence, name, QStringLiteral("%1") + words);
        EXPECT_TRUE(sentence->text().endsWith(words));
        EXPECT_LE(sentence->heightForWidth(sentence->width()), sentence->height());
        EXPECT_GE(sentence->font().pointSizeF(), ctl::kNameLowest);
    }
    // A name its lines cannot hold even at 6 points: only the name is cut.
    const QString overlong = kLongName + kLongName;
    ctl::showName(sentence, overlong, QStringLiteral("%1") + words);
    EXPECT_DOUBLE_EQ(sentence->font().pointSizeF(), ctl::kNameLowest);
    EXPECT_TRUE(sentence->text().endsWith(text::kCutMark + words));
    EXPECT_TRUE(overlong.startsWith(sentence->text().chopped(words.size() + 1)));
    EXPECT_LE(sentence->heightForWidth(sentence->width()), sentence->height());
    gui::shot(&w, "name_captions_fitted");
}
