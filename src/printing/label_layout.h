// The label layout window "ラベル設定" (LABEL_SET), opened modally from the
// menu "設定(&S)" - "ラベル設定(&L)": the size of one label, where the first
// label sits on the sheet, the gaps, how many labels go down and across, the
// print direction, the guide marks, the number of text lines and the kind of
// each line. A preview of one label at its true size follows the entries.
// "保存" stores the layout (LABEL_LAYOUT) and writes the settings file;
// every other way of closing changes nothing.
#pragma once
#include <array>

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/pane.h"

// True when a text is a figure ("12", " 4.5 ", "-1", ".5", "１５．５"): the
// measurement boxes show such a text with two decimals, and the preview
// draws only from such texts.
bool LABEL_NUMERIC(const QString& s);

// The sides of a label sheet (A4), in millimetres. The sheet goes through
// the printer upright for the print direction 縦 and on its side for 横: no
// height, top or vertical gap of the layout, and no column of labels from
// the first label's top on, may reach past the sheet's height in that
// direction; no width, left or horizontal gap, and no row of labels, past
// its width.
inline constexpr double LABEL_SHEET_MM = 297;
inline constexpr double LABEL_SHEET_SHORT_MM = 210;

class LABEL_SET : public platform::Form {
    Q_OBJECT
public:
    LABEL_SET();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    void B_OK_Click();
    void B_ESC_Click();
    void L_D_COUNT_Click();
    void L_P_DATA_Click(int i);
    void L_P_TXT_Change(int i);
    // Leaving one of the six measurement boxes (0 L_HEIGHT ... 5 L_H_SPAN).
    void L_SIZE_LostFocus(int box);
    // Draws the one-label preview from the entries and sizes the picture and
    // the window round it.
    void LABEL_IMG_DRAW();
    // The kind line i stores when saved: the text of its entry, the stored
    // text itself for the marked entry of a kind that names nothing, empty
    // when no entry is chosen.
    QString storedKind(int i) const;

    ctl::CommandButton *B_OK, *B_ESC;
    ctl::Frame *Frame1, *Frame2;
    ctl::OptionButton *OP_V, *OP_H, *OPT_L1, *OPT_L2, *OPT_LN;
    ctl::TextBox *L_HEIGHT, *L_WIDTH, *L_TOP, *L_LEFT, *L_V_SPAN, *L_H_SPAN, *L_V_COUNT, *L_H_COUNT;
    ctl::ComboBox* L_D_COUNT;
    std::array<ctl::ComboBox*, 6> L_P_DATA{};
    std::array<ctl::TextBox*, 6> L_P_TXT{};
    Pane* PRT_IMG;

    // The window's width as it opened (twips). The window's sizes here are
    // those of its inside, whatever frame the desktop draws round it.
    int FORM_WIDTH = 0;
    // The picture's top edge in the window (twips).
    static constexpr int kPictureTop = 5400;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<ctl::TextBox*, 6> sizeBoxes() const { return {L_HEIGHT, L_WIDTH, L_TOP, L_LEFT, L_V_SPAN, L_H_SPAN}; }
    // Sets the size of the window's inside in twips, never larger than the
    // screen's room (a larger preview is shown cut); the user cannot resize it.
    void fixSize(int widthTwips, int heightTwips);
};

// Opens the window from the menu; returns when it has closed.
void LABEL_SET_SHOW();
