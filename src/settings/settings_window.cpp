/*
 * Main settings dialog and the folder picker it opens. USER_SET's Form_Load fills its boxes from
 * shared state: school data, data folder, print corrections, tax, option flags, expense names,
 * level names and category names. OK_Click validates them through checkInput, which may create the
 * data folder, then writes them back and saves; the window stays open when the save fails. Each
 * print correction is a text box with a scroll bar beside it, kept in step by VS_Change and
 * H_LostFocus. DF_SET starts from the folder box of the open USER_SET and writes the chosen path
 * back on OK.
 */
#include "settings/settings_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <optional>

#include "platform/drives.h"
#include "platform/text.h"
#include "platform/controls.h"
#include "platform/ui.h"
#include "settings/folder_lists.h"
#include "common/form_position.h"
#include "common/mouse_label.h"
#include "store/amounts.h"
#include "store/label_kinds.h"
#include "store/settings_file.h"
#include "store/state.h"

namespace {

using platform::twipsToPx;
using ctl::place;

const QString kTitleSettings = QStringLiteral("環境設定");
const QString kTitleList = QStringLiteral("リスト設定");
const QString kMsgNoFolder = QStringLiteral("データ用フォルダー又はメディアの確認ができません");
const QString kMsgBadSchool = QStringLiteral("学校名又は、学校コードが不正です");
const QString kMsgAskCreate = QStringLiteral("データ用フォルダーを作成しますか？");
const QString kMsgCannotCreate = QStringLiteral("データ用フォルダーを作成できませんでした");
const QString kMsgDuplicate = QStringLiteral("備品区分が重複してます");
const QString kMsgNotReady = QStringLiteral("デバイスの準備が出来ていません");
// The captions of the two level-name boxes.
const std::array<QString, 2> kLevelCaptions = {QStringLiteral("区分名１"), QStringLiteral("区分名２")};
// The highest tax rate, in per cent.

QLineEdit* textBox(QWidget* parent, const char* name, int left, int top, int width, int height = 330) {
    // Every text box gets the same ctl::guardSjis guard and a default height of 330 twips.
    auto* e = place(new QLineEdit(parent), left, top, width, height);
    e->setObjectName(QString::fromLatin1(name));
    ctl::guardSjis(e);
    return e;
}

// "###0.0"
QString fmt1(double v) {
    // A bar value of 0 divided by -10.0 is negative zero and would show as "-0.0"; it is shown as
    // "0.0".
    QString s = QString::number(v, 'f', 1);
    if (s == QStringLiteral("-0.0")) s = QStringLiteral("0.0");
    return s;
}

// A correction as typed (read as written: "１．５" is 1.5, "1.25" stays 1.25),
// from -10.0 to +10.0; a blank box is 0. Any other text is no correction:
// `fault` says why. The spin bars move it in steps of 0.1 mm, but what the
// box holds is stored, never rounded to the bar's step.
std::optional<double> correctionOf(const QString& textValue, text::FigureFault* fault = nullptr) {
    // The read's own fault field is copied out whenever a place for it is given, before the
    // success test.
    const text::MeasureRead v = text::readMeasure(textValue, -10.0, 10.0);
    if (fault) *fault = v.fault;
    if (!v.ok()) return std::nullopt;
    return v.value;
}

// Two level names that read the same: both boxes named, and the name an
// empty box stands for.
QString levelNamesSameMessage(const std::array<QLineEdit*, 2>& boxes) {
    // The lines are joined with carriage returns. Each empty box adds a line naming the default
    // that LABEL_LEVEL_NAME gives it, so the user sees why a blank box can still clash with the
    // other.
    QStringList lines = {kLevelCaptions[0] + QStringLiteral("と") + kLevelCaptions[1] + QStringLiteral("が重複してます")};
    for (int i = 0; i < 2; ++i)
        if (boxes[size_t(i)]->text().isEmpty())
            lines << QStringLiteral("空欄の") + kLevelCaptions[size_t(i)] + QStringLiteral("は「") +
                         LABEL_LEVEL_NAME(i, QString()) + QStringLiteral("」になります");
    return lines.join(QLatin1Char('\r'));
}

QString trimRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

// Moves the focus to `next` when Enter is pressed in `box` (the key is dropped).
void enterMovesTo(QLineEdit* box, QWidget* next) {
    QObject::connect(box, &QLineEdit::returnPressed, box, [next] {
        // A null next, as for the tax box, makes Enter do nothing.
        if (next) next->setFocus(Qt::TabFocusReason);
    });
}

}  // namespace

// ===================================================================== USER_SET
USER_SET::USER_SET() : Form(QStringLiteral("USER_SET")) {
    setCaption(kTitleSettings);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // ---- school, data folder
    Label1 = ctl::label<MouseLabel>(this, QStringLiteral("学校名"), 120, 200, 1000, 240, QStringLiteral("Label1"));
    SC_NAME = textBox(this, "SC_NAME", 1200, 150, 3400);
    ctl::label(this, QStringLiteral("学校コード"), 120, 600, 1000, 240);
    SC_CODE = textBox(this, "SC_CODE", 1200, 550, 1500);
    ctl::label(this, QStringLiteral("ドライブ＆フォルダ"), 120, 990, 2000, 240);
    DRV_DIR = textBox(this, "DRV_DIR", 120, 1250, 3600);
    Command1 = ctl::button(this, "Command1", QStringLiteral("参照"), 3780, 1230, 820, 375);

    // ---- print corrections
    auto* prt = place(new QGroupBox(QStringLiteral("印刷位置補正"), this), 120, 1700, 4480, 1330);
    ctl::label(prt, QStringLiteral("右方向"), 1000, 280, 900, 240);
    ctl::label(prt, QStringLiteral("下方向"), 2300, 280, 900, 240);
    ctl::label(prt, QStringLiteral("横印刷"), 120, 600, 800, 240);
    ctl::label(prt, QStringLiteral("縦印刷"), 120, 980, 800, 240);
    H_X = textBox(prt, "H_X", 900, 550, 900);
    VS_HX = place(new QScrollBar(Qt::Vertical, prt), 1800, 550, 240, 330);
    H_Y = textBox(prt, "H_Y", 2200, 550, 900);
    VS_HY = place(new QScrollBar(Qt::Vertical, prt), 3100, 550, 240, 330);
    V_X = textBox(prt, "V_X", 900, 930, 900);
    VS_VX = place(new QScrollBar(Qt::Vertical, prt), 1800, 930, 240, 330);
    V_Y = textBox(prt, "V_Y", 2200, 930, 900);
    VS_VY = place(new QScrollBar(Qt::Vertical, prt), 3100, 930, 240, 330);
    ctl::label(prt, QStringLiteral("ﾐﾘﾒｰﾄﾙ"), 3450, 980, 950, 240);
    const char* barNames[] = {"VS_HX", "VS_HY", "VS_VX", "VS_VY"};
    // The bars run from -100 to 100 in tenths of a millimetre, inverted: bar value v shows -v/10,
    // so 15 shows -1.5 and the top end, -100, shows +10.0.
    for (int i = 0; i < 4; ++i) {
        bar(i)->setObjectName(QString::fromLatin1(barNames[i]));
        bar(i)->setRange(-100, 100);
        bar(i)->setSingleStep(1);
        bar(i)->setPageStep(10);
        box(i)->setAlignment(Qt::AlignRight);
    }

    // ---- tax
    auto* tax = place(new QGroupBox(QStringLiteral("消費税"), this), 120, 3100, 4480, 700);
    TAX_OUT = place(new QRadioButton(QStringLiteral("外税"), tax), 150, 300, 850, 300);
    TAX_IN = place(new QRadioButton(QStringLiteral("内税"), tax), 1050, 300, 850, 300);
    TAX_NO = place(new QRadioButton(QStringLiteral("無し"), tax), 1950, 300, 850, 300);
    TAX_OUT->setObjectName(QStringLiteral("TAX_OUT"));
    TAX_IN->setObjectName(QStringLiteral("TAX_IN"));
    TAX_NO->setObjectName(QStringLiteral("TAX_NO"));
    TAX = textBox(tax, "TAX", 3000, 270, 800);
    TAX->setAlignment(Qt::AlignRight);
    ctl::label(tax, QStringLiteral("％"), 3850, 320, 300, 240);

    // ---- option flags
    CHK_1 = place(new QCheckBox(QStringLiteral("備品登録時、年度自動設定無し"), this), 120, 3880, 4500, 270);
    CHK_2 = place(new QCheckBox(QStringLiteral("備品登録時、前回入力データ継続"), this), 4800, 3880, 4500, 270);
    CHK_3 = place(new QCheckBox(QStringLiteral("備品台帳・備品リスト、廃棄備品の備品番号等を２本線で抹消"), this), 120, 4200,
               9000, 270);
    // Below the window's visible area: loaded and written back unchanged.
    CHK_F = place(new QCheckBox(QStringLiteral("データ登録時未入力データ確認無し"), this), 120, 5300, 4500, 270);
    CHK_1->setObjectName(QStringLiteral("CHK_1"));
    CHK_2->setObjectName(QStringLiteral("CHK_2"));
    CHK_3->setObjectName(QStringLiteral("CHK_3"));
    CHK_F->setObjectName(QStringLiteral("CHK_F"));

    // ---- expense types and level names
    auto* keihi = place(new QGroupBox(QStringLiteral("経費区分"), this), 4800, 100, 2200, 3700);
    for (int i = 0; i < 7; ++i) {
        // All seven boxes are created with one name and renamed ADD_KH_0 to ADD_KH_6 right after.
        ADD_KH[i] = textBox(keihi, "ADD_KH", 150, 330 + i * 465, 1900);
        ADD_KH[i]->setObjectName(QStringLiteral("ADD_KH_%1").arg(i));
    }
    ctl::label(this, kLevelCaptions[0], 7150, 150, 2000, 240);
    NAMEK[0] = textBox(this, "NAMEK_0", 7150, 420, 2050);
    ctl::label(this, kLevelCaptions[1], 7150, 900, 2000, 240);
    NAMEK[1] = textBox(this, "NAMEK_1", 7150, 1170, 2050);
    OK = ctl::button(this, "OK", QStringLiteral("ＯＫ"), 7300, 2350, 1800, 450);
    ESC = ctl::button(this, "ESC", QStringLiteral("ｷｬﾝｾﾙ"), 7300, 2950, 1800, 450);

    // ---- category names (only the wider window of the municipality mode shows them)
    KUBUN_FRAME = place(new QGroupBox(QStringLiteral("備品区分"), this), 9450, 100, 2400, 4350);
    S_LIST = place(new QListWidget(KUBUN_FRAME), 120, 300, 1350, 2550);
    S_LIST->setObjectName(QStringLiteral("S_LIST"));
    B_UP = ctl::button(KUBUN_FRAME, "B_UP", QStringLiteral("上"), 1560, 300, 720, 375);
    B_DOWN = ctl::button(KUBUN_FRAME, "B_DOWN", QStringLiteral("下"), 1560, 750, 720, 375);
    B_DEL = ctl::button(KUBUN_FRAME, "B_DEL", QStringLiteral("削除"), 1560, 1450, 720, 375);
    S_IN = textBox(KUBUN_FRAME, "S_IN", 120, 2950, 1350);
    B_ADD = ctl::button(KUBUN_FRAME, "B_ADD", QStringLiteral("追加"), 1560, 2930, 720, 375);
    auto* note1 = ctl::label(KUBUN_FRAME, QStringLiteral("＊文字数４文字以下"), 120, 3400, 2200, 240);
    auto* note2 = ctl::label(KUBUN_FRAME, QStringLiteral("＊管理は、削除と移動ができません"), 120, 3680, 2200, 560);
    note2->setWordWrap(true);
    QFont small = note1->font();
    // The two notes are shown at 85% of the label font size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    note1->setFont(small);
    note2->setFont(small);

    // ---- events
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(ESC, &QPushButton::clicked, this, [this] { ESC_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Label1, &MouseLabel::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { Label1_MouseDown(b, m); });
    // Moving a bar rewrites its box at once. Typing in a box reaches the bar only when editing
    // finishes, through H_LostFocus.
    for (int i = 0; i < 4; ++i) {
        connect(bar(i), &QScrollBar::valueChanged, this, [this, i](int) { VS_Change(i); });
        connect(box(i), &QLineEdit::editingFinished, this, [this, i] { H_LostFocus(i); });
    }
    // Enter walks from school name to code, through the four corrections, to the tax rate, and
    // stops there.
    enterMovesTo(SC_NAME, SC_CODE);
    enterMovesTo(SC_CODE, H_X);
    enterMovesTo(H_X, H_Y);
    enterMovesTo(H_Y, V_X);
    enterMovesTo(V_X, V_Y);
    enterMovesTo(V_Y, TAX);
    enterMovesTo(TAX, nullptr);
    connect(S_IN, &QLineEdit::textChanged, this, [this] { S_IN_Change(); });
    connect(S_IN, &QLineEdit::returnPressed, this, [this] { S_IN_Enter(); });
    connect(B_ADD, &QPushButton::clicked, this, [this] { B_ADD_Click(); });
    connect(B_DEL, &QPushButton::clicked, this, [this] { B_DEL_Click(); });
    connect(B_UP, &QPushButton::clicked, this, [this] { B_UP_Click(); });
    connect(B_DOWN, &QPushButton::clicked, this, [this] { B_DOWN_Click(); });
    connect(S_LIST, &QListWidget::itemClicked, this, [this] { S_LIST_Click(); });
    connect(S_LIST, &QListWidget::itemDoubleClicked, this, [this] { S_LIST_DblClick(); });
}

// Order 0 to 3 is landscape right, landscape down, portrait right, portrait down; any other index
// gives V_Y.
QLineEdit* USER_SET::box(int which) const {
    switch (which) {
        case 0: return H_X;
        case 1: return H_Y;
        case 2: return V_X;
        default: return V_Y;
    }
}

QScrollBar* USER_SET::bar(int which) const {
    switch (which) {
        case 0: return VS_HX;
        case 1: return VS_HY;
        case 2: return VS_VX;
        default: return VS_VY;
    }
}

void USER_SET::Form_Load() {
    FORM_POS_READ(this);
    // The municipality mode widens the window to 12000 twips so that the category frame at x 9450
    // shows; at 9400 it lies outside.
    setFixedSize(twipsToPx(CITY_MODE == 1 ? 12000 : 9400), twipsToPx(5000));

    SC_NAME->setText(SCHOOL_NAME);
    SC_CODE->setText(QString::number(SCHOOL_CODE));
    DRV_DIR->setText(DATA_DIR);
    TAX->setText(QString::number(TAX_RATE));
    // A TAX_MODE other than 1 or 2 checks 外税, which OK_Click writes back as 0.
    TAX_OUT->setChecked(TAX_MODE != 1 && TAX_MODE != 2);
    TAX_IN->setChecked(TAX_MODE == 1);
    TAX_NO->setChecked(TAX_MODE == 2);
    // Corrections: landscape right and down, portrait right and down.
    const float adj[4] = {PRT_ADJ[2], PRT_ADJ[3], PRT_ADJ[0], PRT_ADJ[1]};
    for (int i = 0; i < 4; ++i) {
        box(i)->setText(text::measureText(adj[i], 1));
        // The blocker keeps the bar from firing VS_Change, which would replace the box's exact
        // text with the bar's step. For example, 1.25 stays 1.25 while the bar sits at -12 (-12.5
        // rounded half to even).
        QSignalBlocker block(bar(i));
        bar(i)->setValue(int(text::roundHalfEven(double(adj[i]) * -10.0)));
    }
    // Bit 1 is CHK_F, 2 CHK_1, 4 CHK_2 and 8 CHK_3, the same layout OK_Click rebuilds.
    CHK_F->setChecked(SET_FLAGS & 1);
    CHK_1->setChecked(SET_FLAGS & 2);
    CHK_2->setChecked(SET_FLAGS & 4);
    CHK_3->setChecked(SET_FLAGS & 8);
    for (size_t i = 0; i < NAMEK.size(); ++i)
        NAMEK[i]->setText(KUBUN_LEVEL_NAME[i].isEmpty() ? KUBUN_LEVEL_DEFAULT[i] : KUBUN_LEVEL_NAME[i]);
    for (int i = 0; i < 7; ++i) ADD_KH[i]->setText(KEIHI_NAMES[i]);

    // In portable mode the folder box shows the program folder and cannot be edited, and OK then
    // stores that folder as DATA_DIR.
    if (DRIVE_MODE == 1) {
        // Portable: the data live in the program folder.
        DRV_DIR->setText(PRG_DIR);
        DRV_DIR->setReadOnly(true);
        Command1->setEnabled(false);
    }

    S_LIST->clear();
    // Empty names are skipped, so gaps in KUBUN_NAMES close up; OK_Click writes the list back
    // packed from slot 0.
    for (const QString& n : KUBUN_NAMES)
        if (!n.isEmpty()) S_LIST->addItem(n);
    B_ADD->setEnabled(false);
    B_UP->setEnabled(false);
    B_DOWN->setEnabled(false);
    B_DEL->setEnabled(false);
    // Twenty categories fill the list, so the entry box is closed, as B_ADD_Click does on reaching
    // 20.
    const bool full = S_LIST->count() >= 20;
    S_IN->setEnabled(!full);
    KUBUN_LIST_CHANGED = 0;
}

void USER_SET::Form_Unload(int&) { FORM_POS_SAVE(this); }

void USER_SET::Label1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers) {
    // A right click on 学校名 fixes the window height at 4500 twips instead of 5000.
    if (button == Qt::RightButton) setFixedHeight(twipsToPx(4500));
}

void USER_SET::Command1_Click() {
    // DF_SET reads and writes this window's data-folder box.
    auto* f = platform::FormInstance<DF_SET>::get();
    f->ShowModal();
}

// ---------------------------------------------------------------- corrections
void USER_SET::VS_Change(int which) { box(which)->setText(fmt1(bar(which)->value() / -10.0)); }

void USER_SET::H_LostFocus(int which) {
    // A text that is no correction stays as typed, for ＯＫ to refuse it.
    const std::optional<double> v = correctionOf(box(which)->text());
    if (!v) return;
    QSignalBlocker block(bar(which));
    bar(which)->setValue(int(text::roundHalfEven(*v * -10.0)));
    // The box is then rewritten in the form measureText gives for the typed text, or as 0.0 when
    // it gives none.
    box(which)->setText(text::measureText(box(which)->text(), 1).value_or(QStringLiteral("0.0")));
}

QString USER_SET::correctionName(int which) {
    // which 0 and 1 name 横印刷 and 2 and 3 name 縦印刷; even names 右方向 and odd 下方向, matching box().
    return QStringLiteral("印刷位置補正（") + (which < 2 ? QStringLiteral("横印刷") : QStringLiteral("縦印刷")) +
           QStringLiteral("・") + (which % 2 == 0 ? QStringLiteral("右方向") : QStringLiteral("下方向")) +
           QStringLiteral("）");
}

// ---------------------------------------------------------------- category names
void USER_SET::S_IN_Change() { B_ADD->setEnabled(!S_IN->text().trimmed().isEmpty() && S_LIST->count() < 20); }

void USER_SET::S_IN_Enter() {
    if (!S_IN->text().trimmed().isEmpty() && B_ADD->isEnabled()) B_ADD_Click();
}

void USER_SET::B_ADD_Click() {
    const QString t = trimRight(S_IN->text());
    // A text of blanks only would make an empty category name.
    if (t.trimmed().isEmpty()) return;
    KUBUN_LIST_CHANGED = 1;
    for (int i = 0; i < S_LIST->count(); ++i) {
        // Trailing blanks are ignored on both sides when looking for a duplicate.
        if (trimRight(S_LIST->item(i)->text()) == t) {
            ui::MsgBox(kMsgDuplicate, ui::vbCritical, kTitleList);
            return;
        }
    }
    S_LIST->addItem(t);
    S_LIST->setCurrentRow(S_LIST->count() - 1);
    S_IN->clear();
    B_ADD->setEnabled(false);
    if (S_LIST->count() > 8) S_LIST->scrollToBottom();
    // Twenty is the category limit: reaching it closes the entry box and 追加.
    if (S_LIST->count() >= 20) {
        B_ADD->setEnabled(false);
        S_IN->setEnabled(false);
    }
}

void USER_SET::B_DEL_Click() {
    KUBUN_LIST_CHANGED = 1;
    const int row = S_LIST->currentRow();
    // The first row is fixed: row > 0 keeps it from being deleted, as B_UP and B_DOWN keep it from
    // moving.
    if (row > 0 && S_LIST->currentItem() && S_LIST->currentItem()->isSelected()) {
        delete S_LIST->takeItem(row);
        if (row < S_LIST->count()) {
            S_LIST->setCurrentRow(row);
            S_IN->clear();
            B_ADD->setEnabled(true);
        } else {
            S_LIST->setCurrentRow(-1);
            S_LIST->clearSelection();
            B_UP->setEnabled(false);
            B_DOWN->setEnabled(false);
            B_ADD->setEnabled(false);
            B_DEL->setEnabled(false);
        }
    }
    S_IN->setEnabled(true);
    S_IN_Change();
}

void USER_SET::B_UP_Click() {
    KUBUN_LIST_CHANGED = 1;
    const int row = S_LIST->currentRow();
    // Row 1 cannot rise, since that would push row 0 down.
    if (row >= 2) {
        QListWidgetItem* it = S_LIST->takeItem(row);
        S_LIST->insertItem(row - 1, it);
        S_LIST->setCurrentRow(row - 1);
    }
}

void USER_SET::B_DOWN_Click() {
    KUBUN_LIST_CHANGED = 1;
    const int row = S_LIST->currentRow();
    // Row 0 is excluded, and the last row has nowhere to go.
    if (row >= 1 && row < S_LIST->count() - 1) {
        QListWidgetItem* it = S_LIST->takeItem(row);
        S_LIST->insertItem(row + 1, it);
        S_LIST->setCurrentRow(row + 1);
    }
}

void USER_SET::S_LIST_Click() {
    B_UP->setEnabled(true);
    B_DOWN->setEnabled(true);
    B_DEL->setEnabled(true);
}

void USER_SET::S_LIST_DblClick() {
    if (S_IN->text().isEmpty() && S_LIST->currentItem()) S_IN->setText(S_LIST->currentItem()->text());
}

// ---------------------------------------------------------------- OK / cancel
bool USER_SET::makeDataFolder(const QString& path) {
    // Walk the path from the root down: every folder on the way must exist or
    // be created; ask once before the first one that has to be made.
    const QString p = QDir::fromNativeSeparators(path);
    // Only a path starting with '/' after separator conversion goes on to the walk.
    if (!p.startsWith(u'/')) {
        ui::MsgBox(kMsgNoFolder, ui::vbCritical, kTitleSettings);
        return false;
    }
    // Every prefix ending before a '/' is a step, then the whole path: "/a/b/c" gives "/a",
    // "/a/b", "/a/b/c".
    QStringList steps;
    for (qsizetype i = 1; i < p.size(); ++i)
        if (p.at(i) == u'/') steps << p.left(i);
    steps << p;
    // A path of more than 29 steps is refused before anything is created.
    if (steps.size() > 29) {
        ui::MsgBox(kMsgCannotCreate, ui::vbCritical, kTitleSettings);
        return false;
    }
    bool asked = false;
    for (const QString& s : steps) {
        const QFileInfo fi(s);
        // Existing folders are passed over. A step that exists as a file, or that mkdir cannot
        // create, ends the walk with a message, and the folders made before it stay.
        if (fi.isDir()) continue;
        // The question comes once, before the first missing folder; No leaves the disk unchanged.
        if (!asked) {
            if (ui::MsgBox(kMsgAskCreate, ui::vbYesNo + ui::vbQuestion, kTitleSettings) != ui::vbYes) return false;
            asked = true;
        }
        if (fi.exists() || !QDir().mkdir(s)) {
            ui::MsgBox(kMsgNoFolder, ui::vbCritical, kTitleSettings);
            return false;
        }
    }
    return true;
}

bool USER_SET::checkInput() {
    if (DRV_DIR->text().isEmpty()) {
        ui::MsgBox(kMsgNoFolder, ui::vbCritical, kTitleSettings);
        return false;
    }
    // The code must also be a whole number that fits the stored Long.
    const QString code = text::toHalfWidth(SC_CODE->text().trimmed());
    bool isNumber = false;
    const qint64 n = code.toLongLong(&isNumber);
    // Accepted: a code of at least four characters, once blanks are trimmed and full-width digits
    // made half-width, that parses as an integer within the 32-bit range, and a trimmed school
    // name of at least three characters. "０１２３" becomes "0123": 4 characters, value 123.
    if (code.size() < 4 || SC_NAME->text().trimmed().size() < 3 || !isNumber || n < INT32_MIN || n > INT32_MAX) {
        ui::MsgBox(kMsgBadSchool, ui::vbCritical, kTitleSettings);
        return false;
    }
    // The corrections every print takes.
    for (int i = 0; i < 4; ++i) {
        text::FigureFault fault = text::FigureFault::None;
        // Each correction must read as a measure from -10.0 to 10.0. The first that does not gets
        // a message naming it, and the focus.
        if (correctionOf(box(i)->text(), &fault)) continue;
        ui::MsgBox(text::figureMessage(correctionName(i), fault), int(ui::vbOKOnly) + ui::vbExclamation,
                   kTitleSettings);
        box(i)->setFocus();
        return false;
    }
    // The rate every later registration and plan proposes.
    const text::FigureRead rate = text::readFigure(TAX->text(), 0, kTaxRateMax);
    if (!rate.ok()) {
        ui::MsgBox(text::figureMessage(QStringLiteral("消費税率"), rate.fault), int(ui::vbOKOnly) + ui::vbExclamation,
                   kTitleSettings);
        TAX->setFocus();
        return false;
    }
    // Two levels of one name: the label lines of the second level would be
    // stored as those of the first, and carried to the first level by the
    // next rename.
    if (LABEL_LEVEL_NAMES_SAME(NAMEK[0]->text(), NAMEK[1]->text())) {
        ui::MsgBox(levelNamesSameMessage(NAMEK), ui::vbCritical, kTitleSettings);
        NAMEK[1]->setFocus();
        return false;
    }
    // The folder is checked last, so its question and any creation happen only when every other
    // field is valid.
    return makeDataFolder(DRV_DIR->text().trimmed());
}

void USER_SET::OK_Click() {
    if (!checkInput()) return;

    // checkInput has accepted all four texts, so the fallback 0 is not reached. The landscape
    // boxes go to PRT_ADJ 2 and 3, the portrait ones to 0 and 1.
    PRT_ADJ[2] = float(correctionOf(H_X->text()).value_or(0));
    PRT_ADJ[3] = float(correctionOf(H_Y->text()).value_or(0));
    PRT_ADJ[0] = float(correctionOf(V_X->text()).value_or(0));
    PRT_ADJ[1] = float(correctionOf(V_Y->text()).value_or(0));
    SCHOOL_NAME = SC_NAME->text();
    // The same conversion that checkInput tested, so the value fits qint32.
    SCHOOL_CODE = qint32(text::toHalfWidth(SC_CODE->text().trimmed()).toLongLong());
    const QString dir = DRV_DIR->text().trimmed();
    if (dir != DATA_DIR) DATA_DIR = dir;
    // Read again with the bounds that checkInput used.
    TAX_RATE = qint16(text::readFigure(TAX->text(), 0, kTaxRateMax).value);
    // Neither 内税 nor 無し means 外税, stored as 0.
    TAX_MODE = TAX_IN->isChecked() ? 1 : TAX_NO->isChecked() ? 2 : 0;
    SET_FLAGS = (CHK_F->isChecked() ? 1 : 0) | (CHK_1->isChecked() ? 2 : 0) | (CHK_2->isChecked() ? 4 : 0) |
                (CHK_3->isChecked() ? 8 : 0);
    // The label lines that show a level keep showing it under its new name.
    KUBUN_LEVEL_NAME_SET(NAMEK[0]->text(), NAMEK[1]->text());
    for (int i = 0; i < 7; ++i) KEIHI_NAMES[i] = ADD_KH[i]->text();
    // Rows fill the slots in order, and each slot past the list's count is cleared.
    for (int i = 0; i < 21; ++i) KUBUN_NAMES[i] = i < S_LIST->count() ? S_LIST->item(i)->text() : QString();

    // A failed write has shown its message; the window stays for another try.
    if (ENV_SAVE() != 1) return;
    // A changed category list clears KUBUN_SORTED only after the save succeeded.
    if (KUBUN_LIST_CHANGED == 1) KUBUN_SORTED = 0;
    Unload();
}

void USER_SET::ESC_Click() { Unload(); }

// ===================================================================== DF_SET
DF_SET::DF_SET() : Form(QStringLiteral("DF_SET")) {
    setCaption(QStringLiteral("ドライブ＆フォルダ"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ctl::label(this, QStringLiteral("データ用ドライブ＆フォルダ"), 120, 120, 4200, 240);
    Drive1 = place(new DriveListBox(this), 120, 420, 4200, 330);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = place(new FolderListBox(this), 120, 820, 4200, 2600);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Label1 = ctl::label(this, QString(), 120, 3500, 4200, 300);
    Label1->setObjectName(QStringLiteral("Label1"));
    Command1 = ctl::button(this, "Command1", QStringLiteral("OK"), 1200, 3950, 1400, 375);
    Command2 = ctl::button(this, "Command2", QStringLiteral("ｷｬﾝｾﾙ"), 2900, 3950, 1400, 375);
    setFixedSize(twipsToPx(4440), twipsToPx(4500));

    connect(Drive1, &DriveListBox::driveChanged, this, [this](const QString& m) { Drive1_Change(m); });
    connect(Dir1, &FolderListBox::pathChanged, this, [this](const QString& p) { Dir1_Change(p); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void DF_SET::Form_Load() {
    Label1->clear();
    // LAST_DRIVE starts as the work folder's drive, the one restored when a chosen drive is not
    // ready.
    LAST_DRIVE = drives::mountPoint(WORK_DIR);
    const USER_SET* owner = platform::FormInstance<USER_SET>::peek();
    // The start is the folder typed in the open USER_SET, or the work folder when that window is
    // not open or its box is blank.
    const QString wanted = owner ? owner->DRV_DIR->text().trimmed() : QString();
    {
        // The blocker keeps the drive change from calling Drive1_Change, which would move the
        // folder list to the drive's mount point.
        QSignalBlocker block(Drive1);
        Drive1->setDriveOf(wanted.isEmpty() ? WORK_DIR : wanted);
    }
    // setPath reports whether the folder could be shown; success ends the load with that folder.
    if (!wanted.isEmpty() && Dir1->setPath(wanted)) return;
    // Drive not ready or folder missing: the work folder's drive instead.
    QSignalBlocker block(Drive1);
    Drive1->setDriveOf(WORK_DIR);
    Dir1->setPath(WORK_DIR);
}

void DF_SET::Drive1_Change(const QString& mountPoint) {
    // On success this drive becomes the one to return to. On failure the message shows, and the
    // drive list goes back to LAST_DRIVE without firing this handler again.
    if (Dir1->setPath(mountPoint)) {
        LAST_DRIVE = mountPoint;
        return;
    }
    ui::MsgBox(kMsgNotReady, ui::vbCritical, ui::kTitle);
    QSignalBlocker block(Drive1);
    Drive1->setDriveOf(LAST_DRIVE);
}

void DF_SET::Drive1_LostFocus() { LAST_DRIVE = Drive1->drive(); }

void DF_SET::Dir1_Change(const QString& path) { Label1->setText(path); }

void DF_SET::Command1_Click() {
    // The shown folder is written into USER_SET's box only when that window exists.
    if (USER_SET* owner = platform::FormInstance<USER_SET>::peek()) owner->DRV_DIR->setText(Label1->text());
    Unload();
}

void DF_SET::Command2_Click() { Unload(); }
