/*
 * Runs the label print dialog and builds the clipboard form of the labels. LABEL_PRT chooses all
 * shown rows or the selected ones and a starting slot on the sheet, then hands off to
 * LABEL_SHEET_PRT through the shared PRT_KIND, LABEL_START and PRT_STOP. The same row range and
 * line kinds feed LABEL_COPY_TEXT, which writes one tab-separated row per item. running() locks
 * the dialog while a print is under way, and Form_Unload refuses to close during that time.
 */
#include "printing/label_print_dialog.h"

#include <algorithm>

#include "platform/clipboard.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "printing/label_sheet.h"
#include "printing/label_text.h"
#include "register/item_list.h"
#include "common/form_position.h"
#include "store/state.h"

namespace {

const QString kLabelTitle = QStringLiteral("ラベル印刷");
const QString kCopyTitle = QStringLiteral("コピー");

// The item list's "削除" button is enabled exactly while rows are selected.
bool listHasSelection() {
    // peek, not get: when the list window is not open, no selection is assumed and no instance is
    // made.
    A_ZEMLO_LIST* list = platform::FormInstance<A_ZEMLO_LIST>::peek();
    return list && list->B_DEL->isEnabled();
}

}  // namespace

QString LABEL_COPY_TEXT(bool selected) {
    const LABEL_LAYOUT_REC& l = LABEL_LAYOUT;
    // All rows in list order; a selection narrows this range, clamped to the list.
    qint32 first = 0, last = INDEX_COUNT - 1;
    if (selected) {
        first = std::max<qint32>(INDEX_SEL.SEL_FIRST, 0);
        last = std::min<qint32>(INDEX_SEL.SEL_LAST, INDEX_COUNT - 1);
    }
    // The stored count is clamped to the number of kinds stored, so a bad count cannot read past
    // them; with 0 lines nothing is written.
    const int lines = std::clamp<int>(l.L_D_COUNT, 0, int(l.L_P_DATA.size()));
    QString out;
    for (qint32 row = first; row <= last; ++row) {
        // Rows go through ZEMLO_INDEX, so the copy follows the list's current order.
        const ZEMLO_REC& r = ZEMLO_DATA[ZEMLO_INDEX[row].IDX];
        if (r.BOUT_Y > 0) continue;  // disposed or relocated
        for (int j = 0; j < lines; ++j) {
            // (A tab kept in a stored text, from an older file, would split the row.)
            out += text::withoutControls(LABEL_LINE_OF(l.L_P_DATA[j], l.L_P_TXT[j], r, LabelUse::Copy).text);
            // Three lines give "a\tb\tc\r\n": a tab between lines and CRLF after the last.
            out += j < lines - 1 ? QStringLiteral("\t") : QStringLiteral("\r\n");
        }
    }
    return out;
}

LABEL_PRT::LABEL_PRT() : platform::Form(QStringLiteral("LABEL_PRT")) {
    setCaption(kLabelTitle);
    setFont(ctl::dialogFont());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Frame1 = new ctl::Frame(QStringLiteral("印刷範囲"), this, QStringLiteral("Frame1"));
    ctl::place(Frame1, 240, 120, 2640, 1020);
    OPT1 = new ctl::OptionButton(QStringLiteral("表示データ"), Frame1, QStringLiteral("OPT1"));
    ctl::place(OPT1, 240, 300, 2200, 300);
    OPT2 = new ctl::OptionButton(QStringLiteral("選択範囲"), Frame1, QStringLiteral("OPT2"));
    ctl::place(OPT2, 240, 630, 2200, 300);

    Label1 = new ctl::Label(QStringLiteral("印刷開始位置"), this, QStringLiteral("Label1"));
    ctl::place(Label1, 240, 1425, 1200, 240);
    L_COUNT = new ctl::TextBox(this, QStringLiteral("L_COUNT"));
    ctl::place(L_COUNT, 1440, 1380, 720, 315);
    L_COUNT->setAlignment(Qt::AlignRight);
    Label2 = new ctl::Label(QStringLiteral("枚目"), this, QStringLiteral("Label2"));
    ctl::place(Label2, 2220, 1425, 600, 240);
    Label3 = new ctl::Label(QString(), this, QStringLiteral("Label3"));
    ctl::place(Label3, 1440, 1770, 1440, 240);

    auto button = [this](const QString& caption, const char* name, int top) {
        return ctl::button<ctl::CommandButton>(this, QString::fromLatin1(name), caption, 3240, top, 1215, 375);
    };
    B_PRT = button(QStringLiteral("印刷"), "B_PRT", 180);
    B_STOP = button(QStringLiteral("中止"), "B_STOP", 630);
    B_COPY = button(QStringLiteral("コピー"), "B_COPY", 1080);
    B_ESC = button(QStringLiteral("閉じる"), "B_ESC", 1620);
    // "ファイル作成" has never had a file behind it: it stays out of sight.
    B_FILE = button(QStringLiteral("ファイル作成"), "B_FILE", 1620);
    B_FILE->hide();
    setFixedSize(platform::twipsToPx(4680), platform::twipsToPx(2220));

    B_PRT->Click = [this] { B_PRT_Click(); };
    B_STOP->Click = [this] { B_STOP_Click(); };
    B_ESC->Click = [this] { B_ESC_Click(); };
    B_COPY->Click = [this] { B_COPY_Click(); };
}

void LABEL_PRT::Form_Load() {
    setWindowIcon(platform::programIcon());
    FORM_POS_READ(this);
    // A stop left over from an earlier run is cleared before a new one can start.
    PRT_STOP = 0;
    B_STOP->setEnabled(false);
    L_COUNT->SetText(QStringLiteral("1"));
    OPT1->setValue(true);
    // 選択範囲 can only be chosen while the item list has a selection.
    OPT2->setEnabled(listHasSelection());
    // Shows the valid range of start slots, for example "1 ～ 12" for 3 across and 4 down.
    Label3->setCaption(QStringLiteral("1 ～ ") + QString::number(LABEL_SLOTS()));
}

void LABEL_PRT::Form_Unload(int& Cancel) {
    // The position is saved even when closing is then refused.
    FORM_POS_SAVE(this);
    // No closing while a print runs.
    if (!B_ESC->isEnabled()) Cancel = 1;
}

void LABEL_PRT::running(bool on) {
    B_ESC->setEnabled(!on);
    B_STOP->setEnabled(on);
    // Everything but 中止 is locked while printing, so no second run or copy can start from this
    // dialog.
    for (QWidget* w : std::initializer_list<QWidget*>{B_PRT, B_COPY, L_COUNT, Frame1}) w->setEnabled(!on);
}

void LABEL_PRT::B_PRT_Click() {
    // A whole slot of the sheet, as written ("６０" too); "2a" or "1.5" is no slot.
    const text::FigureRead start = text::readFigure(L_COUNT->Text(), 1, LABEL_SLOTS());
    // A blank box is refused here even when the read reports no fault.
    if (!start.ok() || L_COUNT->Text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("印刷開始位置が不正です"), int(ui::vbOKOnly) | ui::vbExclamation, kLabelTitle);
        return;
    }
    // A line whose kind names nothing is said before it goes out empty.
    const QString unknown = LABEL_UNKNOWN_NOTE();
    if (!unknown.isEmpty() &&
        ui::MsgBox(unknown + QStringLiteral("\r印刷しますか？"), int(ui::vbYesNo) | ui::vbExclamation, kLabelTitle) !=
            ui::vbYes)
        return;
    running(true);
    const bool selected = OPT2->Value();
    PRT_KIND = selected ? PrintKind::LABELS_SELECTED : PrintKind::LABELS;
    // The slot typed counts from 1, and LABEL_START counts from 0: "3" becomes 2.
    LABEL_START = qint32(start.value - 1);
    // This returns only when the run ends; 中止 works during it because the print loop calls
    // DoEvents and checks PRT_STOP.
    LABEL_SHEET_PRT();
    // The selected-rows choice is taken back out of PRT_KIND once the sheet is done.
    if (selected) PRT_KIND = PRT_KIND - PrintChoice::SELECTED_ROWS;
    running(false);
    Unload(platform::vbFormCode);
}

// Only a request: LABEL_SHEET_PRT sees it on its next check, before the next label.
void LABEL_PRT::B_STOP_Click() { PRT_STOP = 1; }

void LABEL_PRT::B_ESC_Click() { Unload(platform::vbFormCode); }

void LABEL_PRT::B_COPY_Click() {
    // A line whose kind names nothing is said with the question.
    const QString ask = QStringLiteral("ラベルデータをクリックボードにコピーしますか？");
    const QString unknown = LABEL_UNKNOWN_NOTE();
    const int icon = unknown.isEmpty() ? ui::vbQuestion : ui::vbExclamation;
    if (ui::MsgBox(unknown.isEmpty() ? ask : unknown + QLatin1Char('\r') + ask, int(ui::vbYesNo) | icon, kCopyTitle) !=
        ui::vbYes)
        return;
    bool ok = false;
    {
        ui::BusyPointer busy;
        // The busy pointer is shown only while the text is built and set.
        ok = clip::setText(LABEL_COPY_TEXT(OPT2->Value()));
    }
    if (!ok)
        ui::MsgBox(QStringLiteral("クリップボードにコピーできませんでした"), int(ui::vbOKOnly) | ui::vbExclamation,
                   kCopyTitle);
}

void LABEL_PRT_SHOW() { platform::FormInstance<LABEL_PRT>::get()->ShowModal(); }

// Lets the item list open this dialog through its window table without depending on this file.
void LABEL_WINDOWS_INSTALL() { ZEMLO_LIST_WINDOWS.LABEL_PRT = [] { LABEL_PRT_SHOW(); }; }
