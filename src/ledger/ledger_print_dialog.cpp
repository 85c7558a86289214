/*
 * Runs one print in a small modal dialog whose caption follows PRT_KIND. Pressing Print disables
 * Close and Print and enables Stop. It then either runs the ledger print with NOTE_PRT_PROGRESS as
 * its progress callback or calls the job registered with NOTE_TOTALS_PRT_SET. Afterwards it
 * restores Close and unloads itself. Stop only raises PRT_STOP, and every way of closing is
 * refused while a print runs.
 */
#include "ledger/ledger_print_dialog.h"

#include "ledger/ledger_print.h"
#include "platform/ui.h"
#include "store/state.h"

using platform::FormInstance;

namespace {

// Set by NOTE_TOTALS_PRT_SET and called by B_PRT_Click for every kind outside the ledger range;
// while it is empty, such a kind prints nothing.
std::function<void()> g_totalsPrint;

bool ticked(PrintKind kind) { return kind == PrintKind::LEDGER_TICKED || kind == PrintKind::ITEM_TOTALS_TICKED; }
bool all(PrintKind kind) { return kind == PrintKind::LEDGER_ALL || kind == PrintKind::ITEM_TOTALS_ALL; }

QString startCaption(PrintKind kind) {
    if (ticked(kind)) return QStringLiteral("選択されている備品を印刷します");
    if (all(kind)) return QStringLiteral("全備品を印刷します");
    return QString();
}

// An empty result leaves Label1 with the start caption, because B_PRT_Click sets only a non-empty
// one.
QString runningCaption(PrintKind kind) {
    if (ticked(kind)) return QStringLiteral("選択されている備品を印刷してます");
    if (all(kind)) return QStringLiteral("全備品を印刷してます");
    return QString();
}

}  // namespace

void NOTE_TOTALS_PRT_SET(std::function<void()> print) { g_totalsPrint = std::move(print); }

void NOTE_PRT_PROGRESS(const QString& names, const QString& item) {
    // Does nothing while no dialog instance exists, so the ledger print can report progress
    // without one open.
    NOTE_PRT* d = FormInstance<NOTE_PRT>::peek();
    if (!d) return;
    d->Label3->setCaption(names);
    d->Label2->setCaption(item);
}

NOTE_PRT::NOTE_PRT() : platform::Form(QStringLiteral("NOTE_PRT")) {
    setCaption(QStringLiteral("備品台帳印刷"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("ＭＳ Ｐ明朝"));
    f.setPointSizeF(9);
    setFont(f);
    Label1 = new ctl::Label(QString(), this, QStringLiteral("Label1"));
    Label3 = new ctl::Label(QString(), this, QStringLiteral("Label3"));
    Label2 = new ctl::Label(QString(), this, QStringLiteral("Label2"));
    B_PRT = new ctl::CommandButton(QStringLiteral("印刷"), this, QStringLiteral("B_PRT"));
    B_ESC = new ctl::CommandButton(QStringLiteral("閉じる"), this, QStringLiteral("B_ESC"));
    B_STOP = new ctl::CommandButton(QStringLiteral("中止"), this, QStringLiteral("B_STOP"));
    ctl::place(Label1, 360, 240, 3495, 255);
    ctl::place(Label3, 360, 600, 3495, 255);
    ctl::place(Label2, 360, 960, 3615, 255);
    ctl::place(B_PRT, 360, 1440, 855, 375);
    ctl::place(B_ESC, 1440, 1440, 855, 375);
    ctl::place(B_STOP, 2520, 1440, 855, 375);
    setFixedSize(platform::twipsToPx(4140), platform::twipsToPx(1995));
    B_PRT->Click = [this] { B_PRT_Click(); };
    B_ESC->Click = [this] { B_ESC_Click(); };
    B_STOP->Click = [this] { B_STOP_Click(); };
    setCancelButton(B_ESC);
}

void NOTE_PRT::Form_Load() {
    setWindowIcon(platform::programIcon());
    PRT_STOP = 0;
    B_STOP->setEnabled(false);
    Label1->setCaption(startCaption(PRT_KIND));
}

void NOTE_PRT::Form_QueryUnload(int& Cancel, int UnloadMode) {
    Q_UNUSED(UnloadMode);
    // Refuses the close while a print runs or Close is disabled, which B_PRT_Click keeps so until
    // the print returns; the title bar's close button cannot end the dialog mid-print either.
    if (printing_ || !B_ESC->isEnabled()) Cancel = 1;
}

void NOTE_PRT::B_PRT_Click() {
    if (printing_) return;  // a second press while the print yields
    printing_ = true;
    B_ESC->setEnabled(false);
    B_PRT->setEnabled(false);
    B_STOP->setEnabled(true);
    // A stop left over from an earlier print must not end this one.
    PRT_STOP = 0;
    if (const QString c = runningCaption(PRT_KIND); !c.isEmpty()) Label1->setCaption(c);
    // Lets the new caption and button states show before the print takes over.
    ui::DoEvents();
    // The ledger window's kinds and every kind below the function-class
    // list's band but the editor's range; the per-item totals' lie above.
    if (PRT_KIND >= PrintKind::CATEGORY_LIST_CATEGORY && PRT_KIND < PrintKind::FUNCTION_LIST_BAND)
        ZEMLO_NOTE_PRT(NOTE_PRT_PROGRESS);
    else if (g_totalsPrint)
        g_totalsPrint();
    // Whatever the print returned, whether ended, stopped or failed, Close comes back and the
    // dialog unloads itself.
    B_ESC->setEnabled(true);
    B_STOP->setEnabled(false);
    printing_ = false;
    Unload(platform::vbFormCode);
}

// Only raises the flag; B_STOP is enabled only from the Print press until the print returns.
void NOTE_PRT::B_STOP_Click() { PRT_STOP = 1; }

void NOTE_PRT::B_ESC_Click() {
    // A press while the print yields is ignored, so the dialog cannot unload under the running
    // print.
    if (printing_) return;
    Unload(platform::vbFormCode);
}
