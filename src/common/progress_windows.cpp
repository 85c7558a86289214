/*
 * Builds the two progress windows of long work and connects the first to the platform's progress
 * calls. WorkDispView is the platform::ProgressView that shows, updates and unloads WORK_DISP. The
 * single instance g_view is installed as soon as the program starts (AutoInstall runs during
 * static initialization) and again by installWorkDispProgress. WORK_DISP2 does nothing but raise
 * WORK_STOP when 中止 is pressed, leaving the copy loops to poll it.
 */
#include "common/progress_windows.h"

#include <QFont>

#include "platform/controls.h"
#include "platform/qt_backend.h"
#include "platform/twips.h"
#include "store/state.h"

namespace {
// Both windows use the same proportional Gothic face; only the point size differs (11 for titles,
// 14 for the figure).
QFont labelFont(int pt) {
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPointSize(pt);
    return f;
}
}  // namespace

WORK_DISP::WORK_DISP() : Form(QStringLiteral("WORK_DISP")) {
    setWindowTitle(QStringLiteral("データ処理"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // It only shows the percentage: the keyboard stays with the window that
    // has it (a list window opening under it, the menus of the main window).
    setTakesNoKeyboard();
    resize(platform::twipsToPx(3600), platform::twipsToPx(1500));
    Label1 = ctl::label(this, QStringLiteral("データ処理中"), 150, 180, 3300, 360, QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(labelFont(11));
    Label3 = ctl::label(this, QString(), 900, 750, 1050, 450, QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3->setFont(labelFont(14));
    Label2 = ctl::label(this, QStringLiteral("％"), 2010, 750, 600, 450, QStringLiteral("Label2"));
    Label2->setFont(labelFont(14));
}

// The text is always updated; only the forced repaint is throttled. First call: the timer is
// invalid, so it draws. A call 25 ms later only sets the text, and one at 45 ms draws again.
void WORK_DISP::setPercent(int percent) {
    Label3->setText(QString::number(percent));
    // Drawn at once at most every 40 ms; between, the figure is drawn with
    // the next events the work lets in.
    if (sinceDrawn_.isValid() && sinceDrawn_.elapsed() < 40) return;
    sinceDrawn_.start();
    // Counts only the immediate repaints, not every call.
    ++redraws;
    Label3->repaint();
}

WORK_DISP2::WORK_DISP2() : Form(QStringLiteral("WORK_DISP2")) {
    setWindowTitle(QStringLiteral("データ処理"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    resize(platform::twipsToPx(3600), platform::twipsToPx(1500));
    Label1 = ctl::label(this, QStringLiteral("データ処理中"), 150, 180, 3300, 360, QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(labelFont(11));
    B_STOP = ctl::button(this, QStringLiteral("B_STOP"), QStringLiteral("中止"), 1200, 840, 1200, 420);
    connect(B_STOP, &QPushButton::clicked, this, [this] { B_STOP_Click(); });
}

// Only the flag is set; the running loop decides when to stop.
void WORK_DISP2::B_STOP_Click() { WORK_STOP = 1; }

namespace {
// The progress interface's calls map onto the single WORK_DISP form: show resets the figure to 0,
// set updates it, close unloads the form.
class WorkDispView : public platform::ProgressView {
public:
    void show(const QString& title) override {
        WORK_DISP* w = platform::FormInstance<WORK_DISP>::get();
        w->Label1->setText(title);
        w->Label3->setText(QStringLiteral("0"));
        w->Show();
    }
    void set(int percent) override {
        // Through peek, a percentage arriving while no form is present is dropped.
        if (WORK_DISP* w = platform::FormInstance<WORK_DISP>::peek()) w->setPercent(percent);
    }
    void close() override { platform::FormInstance<WORK_DISP>::unload(); }
};
WorkDispView g_view;

// Its constructor installs g_view during static initialization, so linking this file is enough.
struct AutoInstall {
    AutoInstall() { platform::setProgressView(&g_view); }
} g_autoInstall;
}  // namespace

// Installs the same g_view again; calling it more than once changes nothing.
void installWorkDispProgress() { platform::setProgressView(&g_view); }
