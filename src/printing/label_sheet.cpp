/*
 * Prints the saved label layout onto sheets, one item per slot. LABEL_SHEET_PRT checks the layout
 * and start slot and collects the items, then calls LABEL_SHEET_SETUP to set the paper and check
 * the grid against it and LABEL_FONT_FIT to pick a font size. For each item it calls
 * LABEL_MARK_PRT and LABEL_TEXT_PRT, both of which find the slot's rectangle through slotRect.
 * PRT_STOP is shared with the dialog: a setup failure sets it to 2, 中止 sets it to 1, and any value
 * above 0 ends the run.
 */
#include "printing/label_sheet.h"

#include <QString>
#include <algorithm>
#include <exception>
#include <vector>

#include "common/print_cells.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "printing/label_text.h"
#include "common/printer_setup.h"
#include "store/settings_file.h"
#include "store/state.h"

namespace {

const QString kLabelTitle = QStringLiteral("ラベル印刷");
// The printer-error message of the print jobs carries the ledger's title.
const QString kErrorTitle = QStringLiteral("台帳印刷");
const QString kFont = QStringLiteral("ＭＳ 明朝");

// The font sizes tried: from `from` down in steps of 0.2 point while at
// least `to` (a step is taken from the start, so no rounding creeps in).
template <class F>
float sizeDown(float from, float to, F fits) {
    // If even `from` is below `to`, no size is tried and `from` is returned.
    float s = from;
    for (int k = 0;; ++k) {
        const float next = from - 0.2f * float(k);
        if (next < to - 0.001f) break;
        s = next;
        if (fits(s)) break;
    }
    return s;
}

struct Slot {
    double x, y, x2, y2;
};

Slot slotRect(qint32 slot) {
    const LABEL_LAYOUT_REC& l = LABEL_LAYOUT;
    const qint32 n = LABEL_SLOTS();
    // Slots count from 1 and wrap every page. Example with 3 across and 4 down (n = 12): slot 14
    // becomes p = 2, so column 1 and row 0, and x is left + 1 × (width + horizontal gap).
    const qint32 p = (slot - 1) % n + 1;
    const qint32 c = (p - 1) % l.L_H_COUNT;
    const qint32 r = (p - 1) / l.L_H_COUNT;
    const double x = double(l.L_LEFT) + c * (double(l.L_WIDTH) + double(l.L_H_SPAN));
    const double y = double(l.L_TOP) + r * (double(l.L_HEIGHT) + double(l.L_V_SPAN));
    return {x, y, x + double(l.L_WIDTH), y + double(l.L_HEIGHT)};
}

}  // namespace

// Both counts are widened before multiplying, so the product does not overflow the stored 16-bit
// fields.
qint32 LABEL_SLOTS() { return qint32(LABEL_LAYOUT.L_H_COUNT) * qint32(LABEL_LAYOUT.L_V_COUNT); }

void LABEL_SHEET_SETUP() {
    const LABEL_LAYOUT_REC& l = LABEL_LAYOUT;
    prn::Printer& p = prn::printer();
    // The grid's full extent, with no gap after the last label: height 40, gap 5 and 6 labels give
    // 45 × 6 − 5 = 265.
    const double gridH = (double(l.L_HEIGHT) + l.L_V_SPAN) * l.L_V_COUNT - l.L_V_SPAN;
    const double gridW = (double(l.L_WIDTH) + l.L_H_SPAN) * l.L_H_COUNT - l.L_H_SPAN;

    // Labels go on whatever paper the printer holds.
    PRT_SETUP_STEP([&] { p.PaperSize = 0; });
    // Portrait is always set first, and it stays only when bit 1 (縦) is set.
    PRT_SETUP_STEP([&] { p.Orientation = prn::kPortrait; });
    if (!(l.L_FLAGS & 1)) PRT_SETUP_STEP([&] { p.Orientation = prn::kLandscape; });
    PRT_SETUP_STEP([&] { PRT_MGN_READ(); });

    bool fits = false;
    try {
        // A printer that cannot report its printable area is treated as one the grid does not fit.
        fits = p.PrintableHeightMm() >= gridH && p.PrintableWidthMm() >= gridW;
    } catch (const std::exception&) {
        fits = false;
    }
    if (!fits) {
        ui::MsgBox(QStringLiteral("用紙サイズとラベル設定が合いません\rプリンタの設定又はラベル設定を確認してください"),
                   int(ui::vbOKOnly) | ui::vbExclamation, kLabelTitle);
        // 2 marks a stop from setup, which LABEL_SHEET_PRT turns into an exit before any label is
        // printed.
        PRT_STOP = 2;
        return;
    }

    PRT_SETUP_OPEN();
}

void LABEL_FONT_FIT() {
    const LABEL_LAYOUT_REC& l = LABEL_LAYOUT;
    prn::Printer& p = prn::printer();
    PRT_PAGE_RESET();
    const float lines = float(l.L_D_COUNT);
    // Example: height 40 and 3 lines give room (36 − 1) / 3 ≈ 11.67 for each line's text and a
    // pitch of 38 / 3 ≈ 12.67.
    const float room = (l.L_HEIGHT - 4.0f - 0.5f * (lines - 1.0f)) / lines;
    LABEL_PITCH = (l.L_HEIGHT - 2.0f) / lines;
    LABEL_FONT_SIZE = sizeDown(14.0f, 4.0f, [&](float s) {
        p.FontSize = s;
        return p.TextHeight(QStringLiteral("X")) <= room;
    });
    ui::DoEvents();
}

void LABEL_MARK_PRT(qint32 slot) {
    const LABEL_LAYOUT_REC& l = LABEL_LAYOUT;
    prn::Printer& p = prn::printer();
    p.DrawWidth = 2;
    const Slot s = slotRect(slot);
    if (l.L_FLAGS & 16) {
        // The frame (bit 16) wins when both bits are set; with neither set, no mark is drawn.
        p.Box(s.x, s.y, s.x2, s.y2);
    } else if (l.L_FLAGS & 32) {
        // Corners: two 2-unit ticks at each of the four corners, eight lines in all, each running
        // inward from the corner.
        p.Line(s.x, s.y, s.x + 2, s.y);
        p.Line(s.x, s.y, s.x, s.y + 2);
        p.Line(s.x2 - 2, s.y, s.x2, s.y);
        p.Line(s.x2, s.y, s.x2, s.y + 2);
        p.Line(s.x, s.y2, s.x + 2, s.y2);
        p.Line(s.x, s.y2, s.x, s.y2 - 2);
        p.Line(s.x2 - 2, s.y2, s.x2, s.y2);
        p.Line(s.x2, s.y2 - 2, s.x2, s.y2);
    }
}

void LABEL_TEXT_PRT(qint32 record, qint32 slot) {
    const LABEL_LAYOUT_REC& l = LABEL_LAYOUT;
    prn::Printer& p = prn::printer();
    const ZEMLO_REC& r = ZEMLO_DATA[record];
    const Slot s = slotRect(slot);
    // A line that shrinks must come in under the label's width less 2 on each side.
    const double room = double(l.L_WIDTH) - 4;
    p.FontName = kFont;
    // A line that does not fit its label even at the label's size is cut
    // before the label's edge: it never prints over the next label or its
    // frame.
    const prn::ClipScope clip(p, s.x, s.y, s.x2 - PRT_TEXT_GAP, s.y2);
    for (int i = 0; i < l.L_D_COUNT; ++i) {
        p.CurrentX = s.x + 2;
        p.CurrentY = s.y + 2 + i * double(LABEL_PITCH);
        // The size is set again for each line, because a shrunk line leaves the printer at a
        // smaller size.
        p.FontSize = LABEL_FONT_SIZE;
        const LabelLine line = LABEL_LINE_OF(l.L_P_DATA[i], l.L_P_TXT[i], r, LabelUse::Print);
        // Only a shrinking line, and only while the fitted size is at least 5, is tried at smaller
        // sizes down to 5.
        if (line.shrinks && LABEL_FONT_SIZE >= 5.0f) {
            p.FontSize = sizeDown(LABEL_FONT_SIZE, 5.0f, [&](float size) {
                p.FontSize = size;
                return p.TextWidth(line.text) < room;
            });
        }
        p.Print(line.text);
    }
}

int LABEL_SHEET_PRT() {
    const LABEL_LAYOUT_REC& l = LABEL_LAYOUT;
    if (!LABEL_LAYOUT_OK(l)) {
        ui::MsgBox(QStringLiteral("ラベル設定が不正です"), ui::vbOKOnly, kLabelTitle);
        return -1;
    }
    // LABEL_START counts from 0, so it must lie from 0 to one less than the slots on a sheet.
    if (LABEL_START < 0 || LABEL_START >= LABEL_SLOTS()) {
        ui::MsgBox(QStringLiteral("印刷開始位置が不正です"), int(ui::vbOKOnly) | ui::vbExclamation, kLabelTitle);
        return -1;
    }
    qint32 first = 0, last = -1;
    if (PRT_KIND == PrintKind::LABELS) {
        last = INDEX_COUNT - 1;
    } else if (PRT_KIND == PrintKind::LABELS_SELECTED) {
        first = std::max<qint32>(INDEX_SEL.SEL_FIRST, 0);
        last = std::min<qint32>(INDEX_SEL.SEL_LAST, INDEX_COUNT - 1);
    } else {
        ui::MsgBox(QStringLiteral("ラベル印刷ができませんでした。"), ui::vbOKOnly, ui::kTitle);
        return -1;
    }

    // The items that get a label, in list order.
    std::vector<qint32> list;
    list.reserve(std::max<qint32>(0, last - first + 1));
    for (qint32 row = first; row <= last; ++row) {
        const qint32 rec = ZEMLO_INDEX[row].IDX;
        const ZEMLO_REC& r = ZEMLO_DATA[rec];
        // An item is skipped only when both BOUT_Y and BOUT_M are non-zero.
        if (r.BOUT_Y != 0 && r.BOUT_M != 0) continue;  // disposed or relocated
        list.push_back(rec);
    }

    prn::Printer& p = prn::printer();
    try {
        LABEL_SHEET_SETUP();
        // Each stop check ends the run through PRT_ERROR_EXIT without an error flag and returns 0,
        // as distinct from the −1 of a failure.
        if (PRT_STOP > 0) {
            PRT_ERROR_EXIT(kErrorTitle, false);
            return 0;
        }
        PRT_ORIGIN_SET(PRT_ADJ_LANDSCAPE, 2, 0);
        p.FontName = kFont;
        LABEL_FONT_FIT();
        if (PRT_STOP > 0) {
            PRT_ERROR_EXIT(kErrorTitle, false);
            return 0;
        }
        const qint32 n = LABEL_SLOTS();
        for (size_t k = 0; k < list.size(); ++k) {
            ui::DoEvents();
            if (PRT_STOP > 0) {
                PRT_ERROR_EXIT(kErrorTitle, false);
                return 0;
            }
            // w is the slot number counted from 1 across sheets. With start 2 and 12 slots, the
            // first item goes to slot 3, and the eleventh (k = 10) gives w = 13, which starts a
            // new page that slotRect wraps back to slot 1.
            const qint32 w = LABEL_START + qint32(k) + 1;
            if (w > 1 && (w - 1) % n == 0) {
                p.NewPage();
                PRT_PAGE_INIT();
            }
            LABEL_MARK_PRT(w);
            LABEL_TEXT_PRT(list[k], w);
        }
        // A run that placed no label leaves only blanks: the document is
        // discarded, so no empty sheet comes out.
        p.DocName = QStringLiteral("備品ラベル");
        p.EndDoc();
        return 1;
    } catch (const std::exception&) {
        // Any printer exception ends the document through PRT_ERROR_EXIT with its error flag set.
        PRT_ERROR_EXIT(kErrorTitle, true);
        return -1;
    }
}
