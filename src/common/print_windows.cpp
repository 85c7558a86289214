/*
 * Shows the small modal-looking print windows and runs the purchase-ledger print behind the first
 * of them. PRT_MSGF resets the stop flag when loaded, and on its first activation it runs the
 * print registered through IN_NOTE_PRT_SET when PRT_KIND asks for it. It then ends or cancels the
 * printer document and unloads itself. The 中止 button of both windows only sets PRT_STOP to 1, and
 * the print loops (PRT_RUN) poll that flag between rows.
 */
#include "common/print_windows.h"

#include <QLabel>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "common/printer_setup.h"
#include "store/state.h"

using platform::twipsToPx;

namespace {
// The purchase-ledger print, registered from outside; empty until IN_NOTE_PRT_SET is called, and
// IN_NOTE_PRT then does nothing.
std::function<void()> g_inNotePrint;

// Sizes are twips: the window is 3840 wide and `height` tall, and the stop button sits 615 above
// the bottom edge (1500 gives a top of 885).
void buildPrintWindow(platform::Form* w, QLabel*& label1, QPushButton*& stop, int height) {
    w->setCaption(QStringLiteral("印刷"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    label1 = ctl::label(w, QStringLiteral("印刷処理中です"), 240, 240, 3360, 360, QStringLiteral("Label1"));
    label1->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPointSize(12);
    label1->setFont(f);
    stop = ctl::button(w, QStringLiteral("Command1"), QStringLiteral("中止"), 1320, height - 615, 1215, 375);
    w->setFixedSize(twipsToPx(3840), twipsToPx(height));
}
}  // namespace

void IN_NOTE_PRT_SET(std::function<void()> print) { g_inNotePrint = std::move(print); }
void IN_NOTE_PRT() {
    if (g_inNotePrint) g_inNotePrint();
}

// ---------------------------------------------------------------- PRT_MSGF
PRT_MSGF::PRT_MSGF() : Form(QStringLiteral("PRT_MSGF")) {
    buildPrintWindow(this, Label1, Command1, 1500);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void PRT_MSGF::Form_Load() {
    PRT_STOP = 0;
    move(twipsToPx(3300), twipsToPx(3300));
}

void PRT_MSGF::Form_Activate() {
    // Activation can come again (focus returning); the print must run only once per window.
    if (ran_) return;
    ran_ = true;
    // Lets the window draw itself before the print holds the event loop.
    ui::DoEvents();
    if (PRT_KIND == PrintKind::PURCHASE_LEDGER) IN_NOTE_PRT();
    prn::Printer& p = prn::printer();
    try {
        // A stop pressed during the print cancels the document, so the following EndDoc has
        // nothing left to print.
        if (PRT_STOP > 0) p.KillDoc();
        p.EndDoc();  // an empty document is discarded, not printed
    } catch (const std::exception&) {
        // The ledger itself reports a printer failing while it prints; the
        // end is where its PDF file is written, and a file that could not
        // be written is said.
        PRT_ERROR_EXIT(QStringLiteral("台帳印刷"), true);
    }
    // The window closes itself whether the print ended, stopped or failed.
    Unload();
}

void PRT_MSGF::Command1_Click() { PRT_STOP = 1; }

// ---------------------------------------------------------------- PRT_MSG2
PRT_MSG2::PRT_MSG2() : Form(QStringLiteral("PRT_MSG2")) {
    buildPrintWindow(this, Label1, Command1, 1860);
    Label2 = ctl::label(this, QString(), 240, 720, 3360, 300, QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void PRT_MSG2::Command1_Click() { PRT_STOP = 1; }
