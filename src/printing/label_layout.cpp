/*
 * Builds and runs the modal label layout window: the constructor lays out every control in twips
 * and wires its events, Form_Load fills the entries from LABEL_LAYOUT, the change handlers keep
 * the line rows and the preview in step, and B_OK_Click checks every figure against the sheet
 * before it copies the whole record back. The preview is redrawn through LABEL_IMG_DRAW after each
 * change that affects it, and that call also resizes the window through fixSize. Nothing reaches
 * LABEL_LAYOUT until every box has been read without a fault.
 */
#include "printing/label_layout.h"

#include <QEvent>
#include <QFocusEvent>
#include <QScreen>
#include <cmath>

#include "platform/text.h"
#include "platform/ui.h"
#include "printing/label_text.h"
#include "common/form_position.h"
#include "store/settings_file.h"
#include "store/state.h"

namespace {

// Used as the window caption and as the title of every refusal message in B_OK_Click.
const QString kSetTitle = QStringLiteral("ラベル設定");
constexpr int kClientWidth = 6960;

// A caption ending just before the control it names.
ctl::Label* caption(QWidget* parent, const QString& text, int right, int top, int width = 1300) {
    // The caption's right edge is `right`; callers pass a value 60 twips left of the box it names
    // (for example 1440 for a box at 1500), leaving a small gap.
    ctl::Label* l = ctl::label<ctl::Label>(parent, text, right - width, top, width, 240);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

ctl::TextBox* numberBox(QWidget* parent, const char* name, int left, int top, int width = 720) {
    auto* b = new ctl::TextBox(parent, QString::fromLatin1(name));
    ctl::place(b, left, top, width, 300);
    // Figures read right-aligned, like the counts and measurements they hold.
    b->setAlignment(Qt::AlignRight);
    return b;
}

// An option button on the row of its frame.
ctl::OptionButton* option(const QString& text, ctl::Frame* frame, const char* name, int left, int width) {
    auto* o = new ctl::OptionButton(text, frame, QString::fromLatin1(name));
    ctl::place(o, left, 270, width, 270);
    return o;
}

// "##0.00", with every digit the stored Single holds beyond the second.
QString twoDecimals(float v) { return text::measureText(v, 2); }

}  // namespace

// A blank or all-space text is refused before it is parsed, so an empty box never counts as a
// figure whatever figureValue makes of it.
bool LABEL_NUMERIC(const QString& s) { return !s.trimmed().isEmpty() && text::figureValue(s).has_value(); }

LABEL_SET::LABEL_SET() : platform::Form(QStringLiteral("LABEL_SET")) {
    setCaption(kSetTitle);
    setFont(ctl::dialogFont());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    B_OK = new ctl::CommandButton(QStringLiteral("保存"), this, QStringLiteral("B_OK"));
    ctl::place(B_OK, 2160, 120, 1215, 375);
    B_ESC = new ctl::CommandButton(QStringLiteral("閉じる"), this, QStringLiteral("B_ESC"));
    ctl::place(B_ESC, 3600, 120, 1215, 375);
    // Neither button becomes the default on focus.
    for (QPushButton* b : {static_cast<QPushButton*>(B_OK), static_cast<QPushButton*>(B_ESC)}) b->setAutoDefault(false);
    ctl::label<ctl::Label>(this, QStringLiteral("単位　ミリメートル"), 120, 240, 1900, 240);

    Frame1 = new ctl::Frame(QStringLiteral("印刷方向"), this, QStringLiteral("Frame1"));
    ctl::place(Frame1, 5040, 120, 1800, 600);
    OP_V = option(QStringLiteral("縦"), Frame1, "OP_V", 240, 600);
    OP_H = option(QStringLiteral("横"), Frame1, "OP_H", 960, 600);

    L_HEIGHT = numberBox(this, "L_HEIGHT", 1500, 840);
    caption(this, QStringLiteral("ラベル高さ"), 1440, 870);
    L_WIDTH = numberBox(this, "L_WIDTH", 3660, 840);
    caption(this, QStringLiteral("ラベル幅"), 3600, 870);
    L_TOP = numberBox(this, "L_TOP", 1500, 1200);
    caption(this, QStringLiteral("上位置"), 1440, 1230);
    L_LEFT = numberBox(this, "L_LEFT", 3660, 1200);
    caption(this, QStringLiteral("左位置"), 3600, 1230);
    L_V_COUNT = numberBox(this, "L_V_COUNT", 5940, 1200, 720);
    caption(this, QStringLiteral("ラベル枚数(縦)"), 5880, 1230, 1400);
    L_V_SPAN = numberBox(this, "L_V_SPAN", 1500, 1560);
    caption(this, QStringLiteral("ラベル間隔（縦）"), 1440, 1590, 1400);
    L_H_SPAN = numberBox(this, "L_H_SPAN", 3660, 1560);
    caption(this, QStringLiteral("ラベル間隔（横）"), 3600, 1590, 1380);
    L_H_COUNT = numberBox(this, "L_H_COUNT", 5940, 1560, 720);
    caption(this, QStringLiteral("ラベル枚数(横)"), 5880, 1590, 1400);

    Frame2 = new ctl::Frame(QStringLiteral("補助線"), this, QStringLiteral("Frame2"));
    ctl::place(Frame2, 240, 1920, 3480, 600);
    OPT_L1 = option(QStringLiteral("枠"), Frame2, "OPT_L1", 240, 660);
    OPT_L2 = option(QStringLiteral("角"), Frame2, "OPT_L2", 960, 660);
    OPT_LN = option(QStringLiteral("枠・角無し"), Frame2, "OPT_LN", 1680, 1500);

    ctl::label<ctl::Label>(this, QStringLiteral("印刷項目"), 120, 2760, 1200, 240);
    ctl::label<ctl::Label>(this, QStringLiteral("項目名"), 2520, 2760, 1200, 240);
    ctl::label<ctl::Label>(this, QStringLiteral("指定文字"), 4920, 2760, 1200, 240);
    ctl::place(new ctl::Label(QStringLiteral("項目数"), this), 240, 3240, 900, 240);
    L_D_COUNT = new ctl::ComboBox(this, QStringLiteral("L_D_COUNT"), ctl::ComboBox::DropDownList);
    ctl::place(L_D_COUNT, 240, 3480, 780, 300);
    // Six line rows, 360 twips apart: the last starts at 4800 and ends at 5100, above the picture
    // at kPictureTop.
    for (int i = 0; i < 6; ++i) {
        const int top = 3000 + 360 * i;
        caption(this, LABEL_LINE_CAPTION(i), 1740, top + 30, 600);
        L_P_DATA[i] = new ctl::ComboBox(this, QStringLiteral("L_P_DATA%1").arg(i), ctl::ComboBox::DropDownList);
        ctl::place(L_P_DATA[i], 1800, top, 2760, 300);
        L_P_TXT[i] = new ctl::TextBox(this, QStringLiteral("L_P_TXT%1").arg(i));
        ctl::place(L_P_TXT[i], 4680, top, 2160, 300);
    }

    PRT_IMG = new Pane(this);
    PRT_IMG->setObjectName(QStringLiteral("PRT_IMG"));
    PRT_IMG->setBackColor(palette().color(QPalette::Window));
    PRT_IMG->setFontName(QStringLiteral("ＭＳ Ｐ明朝"));
    PRT_IMG->setRecordTexts(true);
    ctl::place(PRT_IMG, 0, kPictureTop, 1000, 1000);

    // The first size is the full width and room for a 1500-twip picture; LABEL_IMG_DRAW replaces
    // it once a label size is known.
    fixSize(kClientWidth, kPictureTop + 1500);

    // ---- events
    B_OK->Click = [this] { B_OK_Click(); };
    B_ESC->Click = [this] { B_ESC_Click(); };
    L_D_COUNT->Click = [this] { L_D_COUNT_Click(); };
    for (int i = 0; i < 6; ++i) {
        L_P_DATA[i]->Click = [this, i] { L_P_DATA_Click(i); };
        L_P_TXT[i]->Change = [this, i] { L_P_TXT_Change(i); };
    }
    // Only the six measurement boxes are watched, so eventFilter can turn their focus loss into
    // L_SIZE_LostFocus with the box's place in sizeBoxes.
    for (ctl::TextBox* b : sizeBoxes()) b->installEventFilter(this);
    // Enter moves on to the next entry.
    const std::array<QLineEdit*, 8> order = {L_HEIGHT, L_WIDTH, L_TOP, L_LEFT, L_V_SPAN, L_H_SPAN, L_V_COUNT, L_H_COUNT};
    for (size_t i = 0; i < order.size(); ++i) {
        QWidget* next = i + 1 < order.size() ? static_cast<QWidget*>(order[i + 1]) : L_D_COUNT;
        connect(order[i], &QLineEdit::returnPressed, this, [next] { next->setFocus(Qt::TabFocusReason); });
    }
}

bool LABEL_SET::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to a popup or to another window does not reformat the box; only moving within
        // the window does.
        if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason) {
            const auto boxes = sizeBoxes();
            for (int i = 0; i < int(boxes.size()); ++i)
                if (watched == boxes[i]) L_SIZE_LostFocus(i);
        }
    }
    // The event is always passed on, so the box still gets its own focus handling.
    return platform::Form::eventFilter(watched, event);
}

void LABEL_SET::fixSize(int widthTwips, int heightTwips) {
    QSize size(platform::twipsToPx(widthTwips), platform::twipsToPx(heightTwips));
    const QScreen* s = screen();
    if (!s) {
        setFixedSize(size);
        return;
    }
    // The desktop's frame round the window takes its share of the room.
    const QRect room = s->availableGeometry();
    // The frame's share is the outer size minus the inner size; before the window is first shown
    // this may be zero.
    const QSize frame = frameGeometry().size() - geometry().size();
    // A request larger than the screen, less the frame, is cut to fit; the picture inside is then
    // shown cut as well.
    setFixedSize(size.boundedTo(room.size() - frame));
    // A window that grew past the bottom or the right of the screen moves back onto it.
    if (isVisible()) {
        QPoint to = pos();
        // The bottom and right are each pulled back by exactly the overflow; the top and left are
        // not checked.
        if (frameGeometry().bottom() > room.bottom()) to.ry() -= frameGeometry().bottom() - room.bottom();
        if (frameGeometry().right() > room.right()) to.rx() -= frameGeometry().right() - room.right();
        if (to != pos()) move(to);
    }
}

void LABEL_SET::Form_Load() {
    const LABEL_LAYOUT_REC& l = LABEL_LAYOUT;
    setWindowIcon(platform::programIcon());
    FORM_POS_READ(this);
    // The opening width is kept so LABEL_IMG_DRAW can centre a narrow preview in it and widen the
    // window only for a wider one.
    FORM_WIDTH = ScaleWidth();

    // Entries read "  1" to "  6"; their text, not their index, is parsed wherever the count is
    // needed.
    for (int n = 1; n <= LABEL_LINES_MAX; ++n) L_D_COUNT->AddItem(QStringLiteral("  %1").arg(n));
    L_D_COUNT->setListIndex(-1);  // a list starts with no entry chosen
    // A count outside 1 to 6 (none chosen, or a hand-edited file) selects nothing.
    if (l.L_D_COUNT >= 1 && l.L_D_COUNT <= LABEL_LINES_MAX) L_D_COUNT->setListIndex(l.L_D_COUNT - 1);

    // The six lengths come from Singles and show at least two decimals; the two counts are whole
    // numbers.
    L_HEIGHT->SetText(twoDecimals(l.L_HEIGHT));
    L_WIDTH->SetText(twoDecimals(l.L_WIDTH));
    L_TOP->SetText(twoDecimals(l.L_TOP));
    L_LEFT->SetText(twoDecimals(l.L_LEFT));
    L_V_SPAN->SetText(twoDecimals(l.L_V_SPAN));
    L_H_SPAN->SetText(twoDecimals(l.L_H_SPAN));
    L_V_COUNT->SetText(QString::number(l.L_V_COUNT));
    L_H_COUNT->SetText(QString::number(l.L_H_COUNT));

    // At this point the kind lists are still empty, so this draw covers the label's size alone.
    LABEL_IMG_DRAW();

    // OP_H is set first as the default, and bit 1 of L_FLAGS then chooses OP_V; the guide marks
    // likewise default to none, with bit 16 for the frame and bit 32 for the corners.
    OP_H->setValue(true);
    if (l.L_FLAGS & 1) OP_V->setValue(true);
    OPT_LN->setValue(true);
    if (l.L_FLAGS & 16) OPT_L1->setValue(true);
    if (l.L_FLAGS & 32) OPT_L2->setValue(true);

    const QStringList kinds = LABEL_KIND_CHOICES();
    // Every line list gets the same kinds in the same order, so an index means the same kind on
    // each row.
    for (ctl::ComboBox* box : L_P_DATA) {
        for (const QString& k : kinds) box->AddItem(k);
        box->setListIndex(-1);
    }

    for (int i = 0; i < 6; ++i) {
        L_P_TXT[i]->setEnabled(false);
        // Rows past the stored count, or every row when the count is above the limit, stay
        // disabled and empty.
        if (i + 1 > l.L_D_COUNT || l.L_D_COUNT > LABEL_LINES_MAX) {
            L_P_DATA[i]->setEnabled(false);
            continue;
        }
        // A level line shows its level whatever the level was called when
        // it was stored; a text that names no kind is shown as it stands,
        // marked, and kept unless another kind is chosen.
        const QString& kind = l.L_P_DATA[i];
        const QList<LabelKind> read = LABEL_KINDS_OF(kind);
        if (!read.isEmpty()) {
            // The first kind the stored text maps to selects that entry by its place in the kind
            // list.
            L_P_DATA[i]->setListIndex(int(read.first()));
        } else if (!kind.isEmpty()) {
            const QString shown = QStringLiteral("不明な項目「%1」").arg(kind);
            // The extra entry carries the stored text as item data, which storedKind returns
            // instead of the shown text.
            L_P_DATA[i]->addItem(shown, kind);
            L_P_DATA[i]->setItemData(L_P_DATA[i]->count() - 1, shown, Qt::ToolTipRole);
            L_P_DATA[i]->setListIndex(L_P_DATA[i]->count() - 1);
        }
        // Only the entry at index 1 of the kind list takes a typed text; any other choice keeps
        // the text box disabled.
        if (L_P_DATA[i]->ListIndex() == 1) {
            L_P_TXT[i]->setEnabled(true);
            L_P_TXT[i]->SetText(l.L_P_TXT[i]);
        }
    }
    // Redrawn now that the line kinds and texts are filled.
    LABEL_IMG_DRAW();
}

void LABEL_SET::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel);
    // Cancel is never set, so this window can always close.
    FORM_POS_SAVE(this);
}

void LABEL_SET::L_D_COUNT_Click() {
    // With no entry chosen an empty text is read. For example, choosing "  3" gives 3 and enables
    // rows 1 to 3.
    const int n = int(text::val(L_D_COUNT->ListIndex() >= 0 ? L_D_COUNT->Text() : QString()));
    for (int k = 1; k <= 6; ++k) {
        if (k <= n) {
            L_P_DATA[k - 1]->setEnabled(true);
        } else {
            // A row beyond the count loses its kind and text as well as being disabled, so a later
            // save stores nothing for it.
            L_P_DATA[k - 1]->setListIndex(-1);
            L_P_DATA[k - 1]->setEnabled(false);
            L_P_TXT[k - 1]->SetText(QString());
            L_P_TXT[k - 1]->setEnabled(false);
        }
    }
    LABEL_IMG_DRAW();
}

void LABEL_SET::L_P_DATA_Click(int i) {
    // As in Form_Load, index 1 is the one kind that uses the typed text; choosing any other kind
    // clears the text.
    if (L_P_DATA[i]->ListIndex() == 1) {
        L_P_TXT[i]->setEnabled(true);
    } else {
        L_P_TXT[i]->SetText(QString());
        L_P_TXT[i]->setEnabled(false);
    }
    LABEL_IMG_DRAW();
}

void LABEL_SET::L_P_TXT_Change(int i) {
    Q_UNUSED(i);
    // Every keystroke in a line text redraws the preview.
    LABEL_IMG_DRAW();
}

void LABEL_SET::L_SIZE_LostFocus(int box) {
    ctl::TextBox* b = sizeBoxes()[box];
    // Two decimals at least, and every digit typed: the box shows what is stored.
    if (const std::optional<QString> shown = text::measureText(b->Text(), 2)) b->SetText(*shown);
    // Of the six measurements, the preview reads only the height and width.
    if (b == L_HEIGHT || b == L_WIDTH) LABEL_IMG_DRAW();
}

void LABEL_SET::B_OK_Click() {
    // Work on a copy: a refusal returns before the copy is assigned, leaving LABEL_LAYOUT
    // unchanged.
    LABEL_LAYOUT_REC l = LABEL_LAYOUT;
    // A box that is no figure, or a layout no label sheet can hold, is
    // refused with the box's name before anything is stored.
    auto refuse = [this](QWidget* box, const QString& name, text::FigureFault fault) {
        ui::MsgBox(text::figureMessage(name, fault), int(ui::vbOKOnly) | ui::vbExclamation, kSetTitle);
        box->setFocus(Qt::OtherFocusReason);
    };
    const auto boxes = sizeBoxes();
    // The sheet's height and width in the chosen print direction.
    const bool upright = OP_V->Value();
    const double down = upright ? LABEL_SHEET_MM : LABEL_SHEET_SHORT_MM;
    const double across = upright ? LABEL_SHEET_SHORT_MM : LABEL_SHEET_MM;
    static const QString kLengthNames[6] = {QStringLiteral("ラベル高さ"), QStringLiteral("ラベル幅"),
                                            QStringLiteral("上位置"),     QStringLiteral("左位置"),
                                            QStringLiteral("ラベル間隔（縦）"), QStringLiteral("ラベル間隔（横）")};
    std::array<float*, 6> lengths = {&l.L_HEIGHT, &l.L_WIDTH, &l.L_TOP, &l.L_LEFT, &l.L_V_SPAN, &l.L_H_SPAN};
    for (int i = 0; i < 6; ++i) {
        // Height, top and vertical gap (even boxes) go down the sheet.
        const text::MeasureRead v = text::readMeasure(boxes[i]->Text(), 0, (i % 2 == 0 ? down : across) + 1e-3);
        if (!v.ok()) return refuse(boxes[i], kLengthNames[i], v.fault);
        *lengths[i] = float(v.value);
    }
    // These rows read l.L_HEIGHT and the other lengths just stored by the loop above, so the
    // lengths must be parsed first.
    const struct {
        ctl::TextBox* box;
        QString name;
        qint16* count;
        double size, span, start, sheet;
    } counts[] = {{L_V_COUNT, QStringLiteral("ラベル枚数(縦)"), &l.L_V_COUNT, l.L_HEIGHT, l.L_V_SPAN, l.L_TOP, down},
                  {L_H_COUNT, QStringLiteral("ラベル枚数(横)"), &l.L_H_COUNT, l.L_WIDTH, l.L_H_SPAN, l.L_LEFT, across}};
    for (const auto& c : counts) {
        // A count is first limited to 0 up to the sheet's side in millimetres, then checked
        // against the layout.
        const text::FigureRead v = text::readFigure(c.box->Text(), 0, qint64(c.sheet));
        if (!v.ok()) return refuse(c.box, c.name, v.fault);
        // The labels of a row or column, with their gaps, from the first
        // label's position on, lie on the sheet.
        const double reach = c.start + v.value * (c.size + c.span) - (v.value > 0 ? c.span : 0);
        if (reach > c.sheet + 1e-3) return refuse(c.box, c.name, text::FigureFault::OutOfRange);
        *c.count = qint16(v.value);
    }
    // The same bits Form_Load reads: 1 for 縦, 16 for the frame, 32 for the corners.
    l.L_FLAGS = qint16((OP_V->Value() ? 1 : 0) + (OPT_L1->Value() ? 16 : 0) + (OPT_L2->Value() ? 32 : 0));
    // No count chosen is stored as 0.
    l.L_D_COUNT = qint16(L_D_COUNT->ListIndex() >= 0 ? text::val(L_D_COUNT->Text()) : 0);
    for (int i = 0; i < 6; ++i) {
        l.L_P_DATA[i] = storedKind(i);
        l.L_P_TXT[i] = L_P_TXT[i]->Text();
    }
    // The whole record is replaced at once, only after every check has passed.
    LABEL_LAYOUT = l;
    ENV_SAVE();  // a failure gives its own message; the layout stays in memory
    Unload(platform::vbFormCode);
}

QString LABEL_SET::storedKind(int i) const {
    const ctl::ComboBox* box = L_P_DATA[size_t(i)];
    // No entry chosen stores an empty kind.
    if (box->ListIndex() < 0) return QString();
    // The marked entry of a kind that names nothing holds the stored text.
    const QVariant kept = box->itemData(box->ListIndex());
    // Entries added from the kind list carry no item data, so their shown text is stored.
    return kept.isValid() ? kept.toString() : box->Text();
}

void LABEL_SET::B_ESC_Click() { Unload(platform::vbFormCode); }

// One shared window instance is shown modally each time.
void LABEL_SET_SHOW() { platform::FormInstance<LABEL_SET>::get()->ShowModal(); }
