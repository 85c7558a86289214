/*
 * Sends message boxes, the busy pointer, event yielding and the progress window to an installable
 * Backend. Until one is installed, a quiet backend answers each box with its first button and
 * shows nothing. MsgBox may first let pending events in while windows are held. It then either
 * answers on its own (unattended, logging the trimmed text) or asks the backend, counting its
 * depth for insideMsgBox. Progress keeps the last percent and an event-throttle timer
 * program-wide, so only one progress window is expected at a time.
 */
#include "platform/ui.h"
#include "platform/ui_question_open.h"

#include <QElapsedTimer>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/seams.h"

namespace ui {
namespace {
class QuietBackend : public Backend {
public:
    // answersOf looks only at the low three bits, so the default-button flags are ignored here:
    // vbYesNoCancel + vbDefaultButton3 still gives vbYes.
    int msgBox(const QString&, int style, const QString&) override { return answersOf(style).front(); }
    void setBusy(bool) override {}
    void doEvents() override {}
    void progressShow(const QString&) override {}
    void progressSet(int) override {}
    void progressClose() override {}
};
QuietBackend g_quiet;
Backend* g_backend = &g_quiet;

// The progress takes in events (clicks, the redraw of its window) at most
// every kEventsEveryMs: more often only costs the work its time.
constexpr qint64 kEventsEveryMs = 40;
// Stays invalid until a shown Progress reaches its first percent change, so that change lets
// events in at once.
QElapsedTimer g_sinceEvents;
}  // namespace

int g_lastPercent = 0;
// The bool exists only so the reset hook is registered during static initialisation.
[[maybe_unused]] const bool progressSeamReset = seams::onReset([] { g_lastPercent = 0; });

Backend* setBackend(Backend* b) {
    // Returns nullptr for the quiet default, so handing the result back to setBackend restores it
    // through the null path.
    Backend* old = g_backend == &g_quiet ? nullptr : g_backend;
    // g_backend is never null, so every call below dereferences it without a check.
    g_backend = b ? b : &g_quiet;
    return old;
}
Backend* backend() { return g_backend; }

namespace {
int g_doEventsDepth = 0;
int g_msgBoxDepth = 0;
int g_windowsAskedForHeld = 0;
}  // namespace

namespace {
bool g_unattended = false;
int (*g_unattendedRule)(const QString&, int) = nullptr;
std::vector<UnattendedAnswer> g_unattendedLog;
// The rule set by setUnattendedRule is left in place by the reset.
[[maybe_unused]] const bool unattendedSeamReset = seams::onReset([] {
    g_unattended = false;
    g_unattendedLog.clear();
});

}  // namespace

QString answerText(int answer) {
    switch (answer) {
        case vbOK: return QStringLiteral("OK");
        case vbCancel: return QStringLiteral("キャンセル");
        case vbAbort: return QStringLiteral("中止");
        case vbRetry: return QStringLiteral("再試行");
        case vbIgnore: return QStringLiteral("無視");
        case vbYes: return QStringLiteral("はい");
        case vbNo: return QStringLiteral("いいえ");
    }
    return QString();
}

std::vector<int> answersOf(int style) {
    // The low three bits pick the buttons: vbYesNo + vbQuestion + vbDefaultButton2 = 292, and 292
    // & 7 = 4 gives {vbYes, vbNo}. Codes 6 and 7 fall to {vbOK}.
    switch (style & 7) {
        case vbOKCancel: return {vbOK, vbCancel};
        case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
        case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
        case vbYesNo: return {vbYes, vbNo};
        case vbRetryCancel: return {vbRetry, vbCancel};
        default: return {vbOK};
    }
}

int defaultAnswer(int style) {
    const std::vector<int> answers = answersOf(style);
    size_t i = 0;
    if (style & vbDefaultButton3) i = 2;
    else if (style & vbDefaultButton2) i = 1;
    // A named button the box lacks falls back to the first: vbOKCancel | vbDefaultButton3 gives i
    // = 2, the list has 2 answers, so vbOK. If both flags are set, Button3 wins.
    return answers[i < answers.size() ? i : 0];
}

int closeBoxAnswer(int style) {
    const std::vector<int> answers = answersOf(style);
    // For example, vbYesNo gives vbNo, vbAbortRetryIgnore gives vbIgnore and vbOKOnly gives vbOK.
    return std::find(answers.begin(), answers.end(), int(vbCancel)) != answers.end() ? int(vbCancel) : answers.back();
}

void setUnattended(bool on) { g_unattended = on; }
bool unattended() { return g_unattended; }
void setUnattendedRule(int (*rule)(const QString&, int)) { g_unattendedRule = rule; }

int answerUnattended(const QString& prompt, int style) {
    const std::vector<int> answers = answersOf(style);
    int a = g_unattendedRule ? g_unattendedRule(prompt, style) : 0;
    // A rule that returns 0, or an answer the box lacks (vbRetry for a yes/no box), gives the
    // close-box answer, here vbNo.
    if (std::find(answers.begin(), answers.end(), a) == answers.end()) a = closeBoxAnswer(style);
    // The box's lines as they stood, without the blank ones.
    QString text = prompt;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines) l = l.trimmed();
    lines.removeAll(QString());
    // The answer is logged as its button text, not its code.
    g_unattendedLog.push_back({lines.join(QLatin1Char('\n')), answers.size() > 1 ? answerText(a) : QString()});
    return a;
}

// The log is handed over and left empty, so each answer is returned once.
std::vector<UnattendedAnswer> takeUnattendedAnswers() { return std::exchange(g_unattendedLog, {}); }

int MsgBox(const QString& prompt, int style, const QString& title) {
    // Lets in the clicks made before the box shows; skipped when unattended, since that box is
    // never shown.
    if (g_windowsAskedForHeld > 0 && !g_unattended) DoEvents();
    // Unattended boxes never reach the backend and do not count toward insideMsgBox.
    if (g_unattended) return answerUnattended(prompt, style);
    // RAII, so the depth drops again even if the backend's msgBox throws.
    struct Depth {
        Depth() { ++g_msgBoxDepth; }
        ~Depth() { --g_msgBoxDepth; }
    } depth;
    return g_backend->msgBox(prompt, style, title);
}
bool insideMsgBox() { return g_msgBoxDepth > 0; }
void setBusy(bool busy) { g_backend->setBusy(busy); }

void DoEvents() {
    struct Depth {
        Depth() { ++g_doEventsDepth; }
        ~Depth() { --g_doEventsDepth; }
    } depth;
    g_backend->doEvents();
}

bool insideDoEvents() { return g_doEventsDepth > 0; }

void holdWindowsAskedFor(bool on) {
    // The count never goes below zero, so an extra false has no effect.
    if (on)
        ++g_windowsAskedForHeld;
    else if (g_windowsAskedForHeld > 0)
        --g_windowsAskedForHeld;
}
bool windowsAskedForHeld() { return g_windowsAskedForHeld > 0; }

Progress::Progress(const QString& title, bool show) : shown_(show) {
    if (!shown_) return;
    g_backend->progressShow(title);
    g_backend->progressSet(0);
    g_lastPercent = 0;
    // Makes the first percent change of this window yield events without waiting kEventsEveryMs.
    g_sinceEvents.invalidate();
    g_backend->setBusy(true);
}

Progress::~Progress() { close(); }

void Progress::step(qint64 done, qint64 total) {
    if (!shown_ || total <= 0) return;
    // Truncating integer percent: 2 of 3 gives 66. Equal percents return without redrawing or
    // yielding.
    int pct = int(done * 100 / total);
    if (pct != g_lastPercent) {
        g_lastPercent = pct;
        g_backend->progressSet(pct);
        if (!g_sinceEvents.isValid() || g_sinceEvents.elapsed() >= kEventsEveryMs) {
            g_sinceEvents.start();
            g_backend->doEvents();
        }
    }
}

// Leaves the busy pointer and the event timer as they stand.
void Progress::retitle(const QString& title) {
    if (!shown_) return;
    g_backend->progressShow(title);
    g_backend->progressSet(0);
    g_lastPercent = 0;
}

void Progress::close() {
    if (!shown_) return;
    // Cleared before the backend calls, so the destructor after an explicit close does nothing.
    shown_ = false;
    g_backend->progressClose();
    g_backend->doEvents();
    g_backend->setBusy(false);
}

}  // namespace ui
