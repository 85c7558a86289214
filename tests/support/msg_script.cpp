/*
 * Stands in for the user in tests. As the ui backend it answers message boxes from a queue of
 * expectations, and through the dialog hooks it answers input, file and printer set-up dialogs
 * from their own queues. It records everything shown, the busy calls and the progress window's
 * events. Each queue is consumed only from its front, so expectations must be queued in the order
 * the code under test raises the dialogs. The constructor installs the backend and the hooks; the
 * destructor reports leftover expectations and puts the previous ones back, so one instance should
 * live for the whole test body.
 */
#include "support/msg_script.h"

#include "shell/unattended_answers.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "platform/printer.h"
#include "support/gui.h"

MsgScript::MsgScript() {
    previous_ = ui::setBackend(this);
    dlg::Hooks h;
    h.input = [this](const QString& prompt, const QString& title, const QString& def) -> std::optional<QString> {
        inputPrompts << prompt;
        // The prompt is recorded even when the box was not expected; a mismatch leaves the front
        // expectation queued and answers as a cancel.
        if (inputs_.empty() || !prompt.contains(inputs_.front().text)) {
            ADD_FAILURE() << "unexpected input box: " << prompt.toStdString() << " / " << title.toStdString();
            return std::nullopt;
        }
        // (Taken apart: copying the optional whole makes GCC warn of a
        // string that may be uninitialised.)
        const bool cancel = !inputs_.front().answer.has_value();
        const QString a = inputs_.front().answer.value_or(QString());
        inputs_.pop_front();
        if (cancel) return std::nullopt;
        return a;
    };
    h.file = [this](const QString& kind, const QString& title, const QString& start, const QString&) -> QString {
        fileDialogs << kind + QStringLiteral(": ") + title;
        fileStarts << start;
        if (files_.empty()) {
            ADD_FAILURE() << "unexpected " << kind.toStdString() << " dialog: " << title.toStdString();
            return QString();
        }
        QString p = files_.front();
        files_.pop_front();
        return p;
    };
    h.printer = [this](const QString& title) -> bool {
        ++printerSetups;
        if (printers_.empty()) {
            ADD_FAILURE() << "unexpected printer set-up dialog: " << title.toStdString();
            return false;
        }
        ExpectPrinter e = printers_.front();
        printers_.pop_front();
        // An accepted set-up that chose neither PDF files nor a named printer leaves the printer
        // target as it was.
        if (e.accept && (e.chosen.isPdf() || !e.chosen.printerName.isEmpty())) prn::setTarget(e.chosen);
        return e.accept;
    };
    // The hooks that were in place are kept so the destructor can put them back.
    previousHooks_ = dlg::setHooks(h);
}

MsgScript::~MsgScript() {
    for (const Expect& e : boxes_) ADD_FAILURE() << "expected box did not come: " << e.text.toStdString();
    for (const ExpectInput& e : inputs_) ADD_FAILURE() << "expected input box did not come: " << e.text.toStdString();
    for (const QString& f : files_) ADD_FAILURE() << "expected file dialog did not come: " << f.toStdString();
    if (!printers_.empty()) ADD_FAILURE() << "expected printer set-up dialog did not come";
    // The backend is restored only if nothing replaced this one meanwhile, so a backend installed
    // later is not overwritten; the hooks are put back unconditionally.
    if (ui::backend() == this) ui::setBackend(previous_);
    dlg::setHooks(previousHooks_);
}

MsgScript& MsgScript::expect(const QString& text, int answer, std::function<void()> whileShown) {
    // Each expect call appends to its queue and returns the script, so calls can be chained in the
    // order the dialogs should come.
    boxes_.push_back({text, answer, std::move(whileShown)});
    return *this;
}
MsgScript& MsgScript::expectInput(const QString& text, std::optional<QString> answer) {
    inputs_.push_back({text, std::move(answer)});
    return *this;
}
MsgScript& MsgScript::expectFile(const QString& path) {
    files_.push_back(path);
    return *this;
}
MsgScript& MsgScript::expectPrinterSetup(bool accept, const prn::Target& chosen) {
    printers_.push_back({accept, chosen});
    return *this;
}

void MsgScript::clear() {
    boxes_.clear();
    inputs_.clear();
    files_.clear();
    printers_.clear();
    shown_.clear();
    progress_.clear();
    inputPrompts.clear();
    fileDialogs.clear();
    fileStarts.clear();
    printerSetups = 0;
    // busy_ is left as it stands, so busyDepth() still reflects calls made before the clear.
    busyOn_ = doEvents_ = 0;
}

bool MsgScript::saw(const QString& text) const {
    for (const Box& b : shown_)
        if (b.text.contains(text)) return true;
    return false;
}

std::vector<int> MsgScript::percents() const {
    std::vector<int> out;
    for (const ProgressEvent& e : progress_)
        if (e.kind == ProgressEvent::Set) out.push_back(e.percent);
    return out;
}

QStringList MsgScript::progressTitles() const {
    QStringList out;
    for (const ProgressEvent& e : progress_)
        if (e.kind == ProgressEvent::Show) out << e.title;
    return out;
}

int MsgScript::msgBox(const QString& prompt, int style, const QString& title) {
    // Every box is recorded with its answer; expected stays false unless the box matched the front
    // expectation.
    Box b{prompt, title, style, 0, false};
    // Every question a test meets has its answer in the table the end uses
    // while nobody can answer.
    if (tableCheck_ && ui::answersOf(style).size() > 1 && !unattended::rowFor(prompt))
        ADD_FAILURE() << "a question without a row in the table of unattended answers: \"" << prompt.toStdString()
                      << "\"";
    // Only the front expectation is compared, by substring; a box that does not match it leaves
    // that expectation queued for a later box.
    if (!boxes_.empty() && prompt.contains(boxes_.front().text)) {
        b.answer = boxes_.front().answer;
        b.expected = true;
        const std::function<void()> whileShown = boxes_.front().whileShown;
        boxes_.pop_front();
        // In real mode whileShown is handed to realBox, to run while the real box is up, instead
        // of being run here.
        if (real_) return realBox(b, whileShown);
        if (whileShown) whileShown();
    } else {
        if (!lenient_) {
            ADD_FAILURE() << "unexpected message box: \"" << prompt.toStdString() << "\" title \""
                          << title.toStdString() << "\" style " << style
                          << (boxes_.empty() ? std::string()
                                             : " (expected one containing \"" + boxes_.front().text.toStdString() + "\")");
        }
        // Without lenience an unexpected box gets the answer of the style's first button; with it,
        // the style's default answer.
        b.answer = lenient_ ? platform::defaultAnswer(style) : platform::boxButtons(style).front().answer;
    }
    if (real_) return realBox(b, {});
    shown_.push_back(b);
    return b.answer;
}

int MsgScript::realBox(Box b, const std::function<void()>& whileShown) {
    const int answer = b.answer;
    // The click has to be armed before the modal call below, which blocks until a button is
    // pressed. The callback runs whileShown, then clicks the button whose text is the one
    // boxButtons gives for the wanted answer.
    gui::whenShown<QMessageBox>([whileShown, answer, style = b.style](QMessageBox* box) {
        if (whileShown) whileShown();
        for (const platform::BoxButton& want : platform::boxButtons(style))
            if (want.answer == answer)
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == want.text) return gui::click(button);
        ADD_FAILURE() << "no button answers " << answer;
    });
    platform::QtBackend qt;
    // The answer recorded and returned is the one the real box reports.
    b.answer = qt.msgBox(b.text, b.style, b.title);
    shown_.push_back(b);
    return b.answer;
}

void MsgScript::setBusy(bool busy) {
    // busy_ is the current nesting depth and busyOn_ counts every turn-on; a turn-off at depth
    // zero is ignored, so the depth never goes negative.
    if (busy) {
        ++busy_;
        ++busyOn_;
    } else if (busy_ > 0) {
        --busy_;
    }
}

void MsgScript::doEvents() {
    ++doEvents_;
    // The call is counted and pending Qt events are still processed, so code that waits on events
    // keeps working under the script.
    QCoreApplication::processEvents();
}

void MsgScript::progressShow(const QString& title) {
    progress_.push_back({ProgressEvent::Show, title, 0});
    // Forwarding happens only when a real progress view exists; onProgressShow runs after the
    // event is recorded.
    if (forward_ && platform::progressView()) platform::progressView()->show(title);
    if (onProgressShow) onProgressShow(title);
}
void MsgScript::progressSet(int percent) {
    progress_.push_back({ProgressEvent::Set, QString(), percent});
    if (forward_ && platform::progressView()) platform::progressView()->set(percent);
}
void MsgScript::progressClose() {
    progress_.push_back({ProgressEvent::Close, QString(), 0});
    if (forward_ && platform::progressView()) platform::progressView()->close();
}
