#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "platform/end_signals.h"
#include "platform/folder_lock.h"
#include "platform/forms.h"
#include "platform/pane.h"
#include "platform/qt_backend.h"
#include "shell/main_window.h"
#include "common/progress_windows.h"
#include "store/state.h"

#ifdef ZEMLO_TEST_SWITCHES
// The switches below are compiled into the build that the tests and the
// benchmarks start (zemlo2_for_tests, the same main()); the program a school
// installs (zemlo2) reads none of them.
namespace {

// ZEMLO2_END_AT_FIRST_PAINT=1 times the start as a whole process: every
// message box is answered at once with its first button (its text written to
// standard error), and the program ends as soon as the item list has painted
// its first page, writing "painted <rows listed> boxes <n> questions <n>" to
// standard output. Nothing is saved at that end: the start has saved what it
// had to, and the running mark stays, as after any end that is not orderly.
class EndAtFirstPaint : public QObject, public platform::QtBackend {
public:
    int msgBox(const QString& prompt, int style, const QString&) override {
        ++boxes_;
        if ((style & 7) != ui::vbOKOnly) ++questions_;
        std::fprintf(stderr, "box: %s\n", qUtf8Printable(prompt));
        return platform::boxButtons(style).front().answer;
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !painted_ && INDEX_COUNT > 0 && o->objectName() == QLatin1String("D_LIST") &&
            qobject_cast<Pane*>(o)) {
            painted_ = true;
            // Ends once the paint in progress has reached the screen.
            QTimer::singleShot(0, [this] {
                std::printf("painted %d boxes %d questions %d\n", int(INDEX_COUNT), boxes_, questions_);
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool painted_ = false;
    int boxes_ = 0, questions_ = 0;
};

// ZEMLO2_CLAIM_MEET=<folder> makes two programs started together claim the
// data folder side by side: each, once it has looked at the other locks in
// the data folder, puts a file of its own in <folder> and waits (a minute at
// most) until the other's is there too, before it acts on what it found; so
// neither ends before the other has looked. With ZEMLO2_CLAIM_MEET_EARLY=1
// they also meet once their own locks are in place, before they look.
void meetAtClaim(const QString& folder, bool early) {
    folderlock::setClaimHookForTests([folder, early](folderlock::Moment m) {
        if (m != folderlock::Moment::LookedAt && !(m == folderlock::Moment::Announced && early)) return;
        const QString suffix = m == folderlock::Moment::Announced ? QStringLiteral(".announced") : QStringLiteral(".looked");
        const QDir meet(folder, QLatin1Char('*') + suffix);
        QFile mark(meet.filePath(QString::number(QCoreApplication::applicationPid()) + suffix));
        if (!mark.open(QIODevice::WriteOnly)) return;
        mark.close();
        for (int i = 0; i < 6000 && meet.entryList(QDir::Files).size() < 2; ++i) QThread::msleep(10);
    });
}

// Reads the switches from the environment.
struct TestSwitches {
    EndAtFirstPaint timing;
    explicit TestSwitches(QApplication& app) {
        if (qEnvironmentVariableIntValue("ZEMLO2_END_AT_FIRST_PAINT") == 1) {
            ui::setBackend(&timing);
            app.installEventFilter(&timing);
        }
        if (qEnvironmentVariableIsSet("ZEMLO2_CLAIM_MEET"))
            meetAtClaim(qEnvironmentVariable("ZEMLO2_CLAIM_MEET"),
                        qEnvironmentVariableIntValue("ZEMLO2_CLAIM_MEET_EARLY") == 1);
    }
};

}  // namespace
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MAIN_SETUP();

#ifdef ZEMLO_TEST_SWITCHES
    TestSwitches switches(app);
#endif

    MAIN_F w;
    if (!w.MDIForm_Load()) return 0;  // refused before any window shows
    QObject::connect(&w, &MAIN_F::programEnded, &app, &QApplication::quit, Qt::QueuedConnection);
    // A logout, a shutdown or Ctrl+C ends the program as 終了 does.
    endsignals::install([&w](int) { w.END_UNATTENDED(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &w, [&w](QSessionManager& manager) {
        w.END_OF_SESSION(manager.allowsInteraction(), [&manager] { manager.cancel(); });
        manager.release();
    });
    w.show();
    const int code = app.exec();
    endsignals::uninstall();
    return code;
}
