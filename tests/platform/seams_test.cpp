// Every test seam of the platform layer goes back to the program's own answer
// in one call: a seam set by one test and left does not reach the next.
#include "platform/seams.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/help.h"
#include "platform/pane.h"
#include "platform/printer.h"
#include "platform/program_info.h"
#include "platform/settings_store.h"
#include "platform/shortcut.h"
#include "platform/single_instance.h"
#include "platform/ui.h"
#include "support/app_fixture.h"

namespace {

// Takes AppFixture's set-up unchanged; the test adds no state of its own.
class Seams : public AppFixture {};

// Returns whether files::writeAtomic stores the one byte "x" at path. The write seams' probes use
// it, and the read probes use it to make the file they then read.
bool writes(const QString& path) { return files::writeAtomic(path, QByteArray("x"), nullptr); }

TEST_F(Seams, ResetAllPutsEverySeamBackAsTheProgramStarts) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.path();
    // The clock probe reads the clock as at rest whenever clk::now() differs from this fixed
    // moment.
    const QDateTime fixed(QDate(2001, 2, 3), QTime(4, 5, 6));
    QDir(folder).mkpath(QStringLiteral("shared"));
    AppFixture::writeBytes(folder + QStringLiteral("/shared/zemlo2.html"), QByteArray("<html></html>"));
    const QStringList shared{folder + QStringLiteral("/shared")};
    const QString command = QStringLiteral("/D");
    // Read before any seam is set, so the distrusted-stamps probe compares with this folder's own
    // answer, whichever it is.
    const bool trustedAtStart = files::stampsTrusted(folder);
    // Counters bumped by the two hooks. Their probes compare a before and an after value, so
    // counts from earlier calls do not matter.
    int moments = 0, shown = 0;

    // Each case pairs a setter with a probe. The probe must give true with the seam at rest and
    // false once it is set, so both directions are checked.
    struct Case {
        const char* seam;
        std::function<void()> set;
        // True while the seam gives the program's own answer.
        std::function<bool()> asAtStart;
    };
    const std::vector<Case> cases = {
        {"clock", [&] { clk::setFixed(fixed); }, [&] { return clk::now() != fixed; }},
        {"failing write", [] { files::failWritesForTests(QStringLiteral("A.ZMD")); },
         [&] { return writes(folder + QStringLiteral("/A.ZMD")); }},
        {"failing write step", [] { files::failStepForTests(files::Step::Rename); },
         [&] { return writes(folder + QStringLiteral("/B.ZMD")); }},
        {"settings store root", [&] { reg::setRootForTests(folder); }, [&] { return reg::root() != folder; }},
        {"failing settings write", [] { reg::failWritesForTests(true); },
         [&] {
             // The store is pointed at the temporary folder only for this save. That keeps the
             // user's settings untouched.
             reg::setRootForTests(folder);  // (never the user's own settings)
             const bool ok = reg::SaveSetting(QStringLiteral("SEAMS"), QStringLiteral("s"), QStringLiteral("k"),
                                              QStringLiteral("v"));
             // Clears the root again after the save. The root case stands earlier in the list, so
             // in the "once set" pass it has already seen folder before this empties it.
             reg::setRootForTests(QString());
             return ok;
         }},
        {"screen size", [] { platform::setScreenSizeForTests(1234, 5678); },
         [] { return platform::screenWidthTwips() != 1234; }},
        {"print target", [] { prn::setTarget(prn::Target::pdfFiles()); }, [] { return !prn::target().isPdf(); }},
        {"system printers", [] { prn::setSystemPrintersForTests(QStringList{QStringLiteral("無い印刷機")}); },
         [] { return !prn::systemPrinters().contains(QStringLiteral("無い印刷機")); }},
        {"print recorder", [] { prn::useRecorderForTests(); }, [] { return prn::recorder() == nullptr; }},
        {"mount point", [] { drives::setMountPointForTests(QStringLiteral("/media/seam")); },
         [&] { return drives::mountPoint(folder) != QStringLiteral("/media/seam"); }},
        {"removable drive", [] { drives::setRemovableForTests(true); },
         [&] { return !drives::isRemovable(folder); }},
        {"program folder", [&] { program::setFolderForTests(folder); }, [&] { return program::folder() != folder; }},
        {"command line", [&] { program::setCommandLineForTests(&command); },
         [] { return program::commandLine() != QStringLiteral("/D"); }},
        {"lock folder", [&] { instance::setLockFolderForTests(folder); },
         [&] { return !instance::lockPath(QStringLiteral("A")).startsWith(folder); }},
        {"suite folders", [&] { shortcut::setSuiteParentsForTests(QStringList{folder}); },
         [&] { return shortcut::suiteParents() != QStringList{folder}; }},
        {"online", [] { shortcut::setOnlineForTests(true); }, [] { return shortcut::NET_ON_CHECK() != 0; }},
        {"help folders", [&] { help::setSharedFoldersForTests(&shared); },
         [&] { return help::find(QStringLiteral("zemlo2.hlp"), folder).isEmpty(); }},
        {"clipboard failure", [] { clip::failForTests(true); },
         [] { return clip::setText(QStringLiteral("x")); }},
        {"progress", [] { ui::g_lastPercent = 50; }, [] { return ui::g_lastPercent == 0; }},
        {"write moment hook", [&] { files::setMomentHookForTests([&](files::Moment, const QString&) { ++moments; }); },
         [&] {
             const int before = moments;
             return writes(folder + QStringLiteral("/C.ZMD")) && moments == before;
         }},
        {"distrusted stamps", [] { files::distrustStampsForTests(true); },
         [&] { return files::stampsTrusted(folder) == trustedAtStart; }},
        {"names refused", [] { files::refuseNonAsciiNamesForTests(EINVAL); },
         [&] { return writes(folder + QStringLiteral("/備品.ZMD")); }},
        {"no new names", [] { files::noNewNamesForTests(true); },
         [&] { return files::tryName(folder + QStringLiteral("/NEW.ZMD")) == files::Failure::None; }},
        {"reads refused", [] { files::failReadsForTests(QStringLiteral("READ.ZMD"), EACCES); },
         [&] {
             // The file is written first, so a refused read, not a missing file, is what the probe
             // detects. Size 1 is the lone "x" byte read back in full.
             if (!writes(folder + QStringLiteral("/READ.ZMD"))) return false;
             return files::digestOfFile(folder + QStringLiteral("/READ.ZMD")).size == 1;
         }},
        {"reads failing after the open", [] { files::failReadsAfterOpenForTests(QStringLiteral("READ.ZMD")); },
         [&] {
             if (!writes(folder + QStringLiteral("/READ.ZMD"))) return false;
             return files::digestOfFile(folder + QStringLiteral("/READ.ZMD")).size == 1;
         }},
        {"pane texts recorded", [] { Pane::setRecordTextsForTests(true); },
         [] {
             // A fresh pane drawing one text records nothing unless the recording seam is on.
             Pane pane;
             pane.resize(100, 40);
             pane.cls();
             pane.text(0, 0, QStringLiteral("x"));
             return pane.drawnTexts().empty();
         }},
        {"show hook", [&] { platform::Form::setShowHookForTests([&](platform::Form*) { ++shown; }); },
         [&] {
             // The hook only counts. An unchanged count after show() means no hook was installed.
             const int before = shown;
             platform::Form f(QStringLiteral("SEAM_F"));
             f.show();
             f.hide();
             return shown == before;
         }},
    };

    // Clears whatever earlier tests left set, so the first pass sees every seam at rest.
    seams::resetAll();
    for (const Case& c : cases) EXPECT_TRUE(c.asAtStart()) << c.seam << " before it is set";
    // Every seam is set before any probe runs. Each probe must therefore still detect its own seam
    // while all the others are active as well.
    for (const Case& c : cases) c.set();
    for (const Case& c : cases) EXPECT_FALSE(c.asAtStart()) << c.seam << " once set";
    // A single call must undo every seam at once; the last pass checks that each probe reads as at
    // rest again.
    seams::resetAll();
    for (const Case& c : cases) EXPECT_TRUE(c.asAtStart()) << c.seam << " after resetAll()";
}

}  // namespace
