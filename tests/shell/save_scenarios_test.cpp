// Every way a save of a register file can be crossed (another computer's
// version landing, the medium filling up, renames refused once or twice, a
// kill) at every moment of the save, on every kind of file system, with a
// local disk's stamps and with a stick's, for a save with a change of its
// own and one without; then every kind of next start. Whatever happens, no
// version is lost: each is under the register's name or under a name the
// clerk was told (or, for the program's own, still owed to a later save),
// the register's name is never left empty after a start, and a kill is
// never told as another program's change.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "platform/files.h"
#include "platform/sjis.h"
#include "start_fixture.h"
#include "support/save_moments.h"
#include "store/data_files.h"
#include "store/state.h"

namespace {

// What crosses the save at its moment.
enum class Event { Land, LandAndFull, Full, RefuseOnce, RefuseTwice, Kill, LandAndKill };
const Event kEvents[] = {Event::Land,       Event::LandAndFull, Event::Full,       Event::RefuseOnce,
                         Event::RefuseTwice, Event::Kill,       Event::LandAndKill};
const char* nameOf(Event e) {
    switch (e) {
        case Event::Land: return "a version lands";
        case Event::LandAndFull: return "a version lands and the medium is full";
        case Event::Full: return "the medium is full";
        case Event::RefuseOnce: return "a rename into the name refused once";
        case Event::RefuseTwice: return "renames into the name refused twice";
        case Event::Kill: return "a kill";
        case Event::LandAndKill: return "a version lands, then a kill";
    }
    return "";
}
bool lands(Event e) { return e == Event::Land || e == Event::LandAndFull || e == Event::LandAndKill; }
bool kills(Event e) { return e == Event::Kill || e == Event::LandAndKill; }
int refusals(Event e) { return e == Event::RefuseOnce ? 1 : e == Event::RefuseTwice ? 2 : 0; }

// How the start tells a save cut short.
const QString kCutShort = QStringLiteral("保存が途中で終わっていたため");

// The next starts after the save.
enum class Next { Alone, BesideThenAlone, FullThenAlone };
const char* nameOf(Next n) {
    switch (n) {
        case Next::Alone: return "a start alone";
        case Next::BesideThenAlone: return "a start beside another program, then one alone";
        case Next::FullThenAlone: return "a start alone on the medium still full, then one alone";
    }
    return "";
}

const files::Moment kMoments[] = {files::Moment::BeforeCheck, files::Moment::AfterCheck, files::Moment::Aside,
                                  files::Moment::LookGap,     files::Moment::NameEmpty,  files::Moment::LinkGap,
                                  files::Moment::LastLook,    files::Moment::AfterRename, files::Moment::Synced};
// The moments at which a version landing replaces the file the save
// expects before the save has taken it out: then it is the other program
// that replaced it. (The first look of a file system without a refusing
// rename comes while the program's own file goes to its private name.)
bool beforeTakingOut(files::Moment m) {
    return m == files::Moment::BeforeCheck || m == files::Moment::AfterCheck || m == files::Moment::Aside ||
           m == files::Moment::LookGap;
}

struct Killed {};

class SaveScenarios : public StartFixture, public ::testing::WithParamInterface<files::Renames> {
protected:
    void SetUp() override {
        StartFixture::SetUp();
        LOADED.ETC = true;
        msg.setLenient(true);  // the question is answered as a clerk's first button
        store::setKeptHandler([this](const QString& line) { keptLines_ << line; });
        store::setRefusedHandler([this](const QString&, const std::vector<QByteArray>& parts) {
            owed_ = parts.empty() ? QByteArray() : parts.front();
        });
    }
    // The boxes from the `from`th on that say `text`.
    int boxesSaying(int from, const QString& text) const {
        int n = 0;
        for (int i = from; i < msg.boxCount(); ++i) n += msg.boxes()[size_t(i)].text.contains(text) ? 1 : 0;
        return n;
    }
    void TearDown() override {
        store::setKeptHandler({});
        store::setRefusedHandler({});
        StartFixture::TearDown();
    }
    QString path() const { return dataPath(QStringLiteral("ETC.ZMD")); }
    QStringList names() const { return QDir(DATA_DIR).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Whether the clerk was told the file's name (a message, or the list the
    // next start names).
    bool told(const QString& name) const {
        for (const MsgScript::Box& b : msg.boxes())
            if (b.text.contains(name)) return true;
        return std::any_of(keptLines_.cbegin(), keptLines_.cend(), [&](const QString& l) { return l.contains(name); });
    }
    // Whether the content `v` is under the register's name or under a told
    // name, or, where the folder is not yet settled (beside another
    // program, whose save may be under way), under a private name, which
    // no clean-up removes and a later start settles.
    bool kept(const QByteArray& v, bool settled) const {
        for (const QString& n : names()) {
            if (readBytes(dataPath(n)) != v) continue;
            if (dataPath(n) == path() || told(n)) return true;
            if (!settled && n.contains(QLatin1String(files::kAsideMark))) return true;
        }
        return false;
    }
    void check(const char* when, bool settled, bool killed, bool landed, bool landedBeforeTakingOut) {
        SCOPED_TRACE(when);
        const QStringList all = names();
        const std::string listed = all.join(' ').toStdString();
        // The register's name is never empty after a start (a save that
        // could rename nothing in leaves it so until the next one).
        if (QString::fromLatin1(when) != QLatin1String("after the save")) {
            EXPECT_TRUE(QFileInfo::exists(path())) << listed;
        }
        // The version another computer saved is never lost.
        if (landed) {
            EXPECT_TRUE(kept(x_, settled)) << listed;
        }
        // The program's change is in place, told, or still owed; only a kill
        // loses it (the action under way). Without a change of its own, the
        // program's version is the one the save found.
        const bool change = w_ != c_;
        const bool oursSomewhere = kept(w_, settled) || owed_ == w_;
        if (change && !killed) {
            EXPECT_TRUE(oursSomewhere) << listed;
        }
        // The version the save found is lost only where the program's change
        // has its place, or the other computer replaced it itself.
        if (!(landed && landedBeforeTakingOut) && !(change && oursSomewhere)) {
            EXPECT_TRUE(kept(c_, settled)) << listed;
        }
        if (!settled) return;
        // No temporary is left to a start alone, and no file under a private
        // name that the clerk was not told.
        for (const QString& n : all) {
            EXPECT_FALSE(n.contains(QLatin1String(files::kTempMark))) << n.toStdString();
            if (n.contains(QLatin1String(files::kAsideMark))) {
                EXPECT_TRUE(told(n)) << n.toStdString();
            }
        }
    }
    QStringList keptLines_;
    QByteArray owed_;
    QByteArray c_, w_, x_;
};

TEST_P(SaveScenarios, NoVersionIsLostWhateverCrossesTheSave) {
    const files::Renames renames = GetParam();
    // Nobody else's save is under way at these starts beside another
    // program: an empty name is filled at once.
    store::besideWaitForTests(0);
    // The version saved and the one landing differ by two bits four bytes
    // apart (「第二理科室」 and 「素二絡科室」): an everyday edit of the same size.
    const QString line = QStringLiteral("\"ヌミカ市立北小学校\",\"理科\",\"顕微鏡\",\"第二理科室\",12,2019,4,1,35000\r\n");
    const QByteArray saved = sjis::encode(line);
    const QByteArray landing = sjis::encode(QString(line).replace(QStringLiteral("第二理科室"), QStringLiteral("素二絡科室")));
    for (bool change : {true, false}) {
        for (bool stick : {false, true}) {
            for (files::Moment when : kMoments) {
                // Only the moments this file system comes to, and a rename
                // refused only where one into the name is still to come.
                if (!savemoments::reaches(renames, when)) continue;
                for (Event event : kEvents) {
                    if (refusals(event) && !savemoments::renameIntoTheNameFollows(when)) continue;
                    for (Next next : {Next::Alone, Next::BesideThenAlone, Next::FullThenAlone}) {
                        SCOPED_TRACE(std::string(change ? "a change" : "no change") + (stick ? ", a stick's stamps" : "") +
                                     ", moment " + std::to_string(int(when)) + ", " + nameOf(event) + ", " +
                                     nameOf(next));
                        for (const QString& n : names()) QFile::remove(dataPath(n));
                        store::forgetDataFiles();
                        msg.clear();
                        keptLines_.clear();
                        owed_.clear();
                        c_ = saved;
                        w_ = change ? QByteArray("\"changed\"\r\n") : c_;
                        x_ = landing;
                        ASSERT_TRUE(store::writeFile(DATA_DIR, QStringLiteral("ETC.ZMD"), c_));

                        files::limitRenamesForTests(renames);
                        files::distrustStampsForTests(stick);
                        files::renamesTouchForTests(stick);
                        bool came = false;
                        files::setMomentHookForTests([&](files::Moment m, const QString& target) {
                            if (came || m != when || target != path()) return;
                            came = true;
                            if (lands(event)) {
                                writeBytes(path() + QStringLiteral(".copy"), x_);
                                ASSERT_EQ(::rename(QFile::encodeName(path() + QStringLiteral(".copy")).constData(),
                                                   QFile::encodeName(path()).constData()),
                                          0);
                            }
                            if (event == Event::Full || event == Event::LandAndFull) files::noNewNamesForTests(true);
                            if (refusals(event))
                                files::refuseRenamesIntoForTests(QStringLiteral("ETC.ZMD"), EIO, refusals(event));
                            if (kills(event)) throw Killed{};
                        });
                        bool killed = false;
                        try {
                            store::writeFile(DATA_DIR, QStringLiteral("ETC.ZMD"), w_);
                        } catch (const Killed&) {
                            killed = true;
                        }
                        files::setMomentHookForTests({});
                        // The row's event came: its moment, and a refusal used.
                        ASSERT_TRUE(came);
                        if (refusals(event)) {
                            EXPECT_LT(files::refusalsLeftForTests(), refusals(event));
                        }
                        files::refuseRenamesIntoForTests(QString(), 0, 0);
                        const bool full = files::lastFailure() == files::Failure::DiskFull ||
                                          event == Event::Full || event == Event::LandAndFull;
                        files::noNewNamesForTests(false);
                        const bool landed = came && lands(event);
                        if (!killed) check("after the save", true, false, landed, beforeTakingOut(when));

                        // The next starts.
                        const int boxesBefore = msg.boxCount();
                        store::forgetDataFiles();
                        if (next == Next::BesideThenAlone) {
                            // Beside another program, what may be its save under
                            // way is left as it is: only an empty name is filled.
                            QMap<QString, QByteArray> before;
                            for (const QString& n : names())
                                if (n != QStringLiteral("ETC.ZMD")) before[n] = readBytes(dataPath(n));
                            const bool empty = !QFileInfo::exists(path());
                            store::tidyAtStart(DATA_DIR, false);
                            check("beside another program", false, killed, landed, beforeTakingOut(when));
                            int gone = 0;
                            for (auto it = before.cbegin(); it != before.cend(); ++it)
                                if (!QFileInfo::exists(dataPath(it.key()))) {
                                    ++gone;
                                    EXPECT_EQ(readBytes(path()), it.value()) << it.key().toStdString();
                                }
                            EXPECT_EQ(gone, empty ? 1 : 0);
                        } else if (next == Next::FullThenAlone) {
                            files::noNewNamesForTests(full);
                            store::tidyAtStart(DATA_DIR, true);
                            files::noNewNamesForTests(false);
                            check("alone on the medium still full", true, killed, landed, beforeTakingOut(when));
                        }
                        store::tidyAtStart(DATA_DIR, true);
                        check("alone", true, killed, landed, beforeTakingOut(when));
                        // Nothing is left under a private name once a start alone
                        // could name everything.
                        for (const QString& n : names()) EXPECT_FALSE(n.contains(QLatin1String(files::kAsideMark))) << n.toStdString();
                        // A kill is a kill: never told as another program's change,
                        // and said at all only as a save cut short.
                        if (killed && !landed) {
                            EXPECT_EQ(keptLines_, QStringList());
                            EXPECT_EQ(names(), QStringList{"ETC.ZMD"});
                            for (int i = boxesBefore; i < msg.boxCount(); ++i)
                                EXPECT_TRUE(msg.boxes()[size_t(i)].text.contains(kCutShort))
                                    << msg.boxes()[size_t(i)].text.toStdString();
                        }
                        // A change a kill dropped is told, as a save cut short (one
                        // written over by another's version once it was in is
                        // that version's doing, not the start's).
                        if (killed && change && readBytes(path()) != w_ &&
                            !(landed && savemoments::programsFileIn(when))) {
                            EXPECT_GE(boxesSaying(boxesBefore, kCutShort), 1);
                        }
                        // Only a version that landed is told as another program's change.
                        if (!landed) {
                            EXPECT_EQ(boxesSaying(0, QStringLiteral("ほかのプログラム")), 0);
                        }
                        files::limitRenamesForTests(files::Renames::Exchange);
                        files::distrustStampsForTests(false);
                        files::renamesTouchForTests(false);
                    }
                }
            }
        }
    }
}

// A real kill: the save runs in a process of its own (this test program,
// started again for the tests below), which dies at a moment of the save as
// a killed program does; then this process starts on the folder. Nothing
// but the files connects the two runs, as at a real start: what the cut
// save's private names say must mean the same here. Asked to pause, it
// stops at the moment instead until this process has begun its start, then
// goes on: another program's save under way.
const char kKillFolder[] = "ZEMLO2_TEST_KILL_FOLDER";
const char kKillMoment[] = "ZEMLO2_TEST_KILL_MOMENT";
const char kKillRenames[] = "ZEMLO2_TEST_KILL_RENAMES";
const char kKillPause[] = "ZEMLO2_TEST_KILL_PAUSE";  // a folder for the two marks of a pause

// The save of the killed run (skipped unless started by the tests below).
TEST(KilledSave, SavesAndDies) {
    const QString folder = qEnvironmentVariable(kKillFolder);
    if (folder.isEmpty()) GTEST_SKIP() << "run by SaveScenarios.AKilledSaveIsToldAsACrashAtTheNextStart";
    store::forgetDataFiles();
    const QString path = QDir(folder).filePath(QStringLiteral("ETC.ZMD"));
    QByteArray read;
    ASSERT_TRUE(store::readWhole(path, &read, true));
    files::limitRenamesForTests(files::Renames(qEnvironmentVariableIntValue(kKillRenames)));
    const int moment = qEnvironmentVariableIntValue(kKillMoment);
    const QString pause = qEnvironmentVariable(kKillPause);
    files::setMomentHookForTests([moment, path, pause](files::Moment m, const QString& target) {
        if (int(m) != moment || target != path) return;
        if (pause.isEmpty()) ::_exit(9);
        // Paused here until the other start is under way, and a moment more.
        QFile(QDir(pause).filePath(QStringLiteral("paused"))).open(QIODevice::WriteOnly);
        for (int i = 0; i < 3000 && !QFileInfo::exists(QDir(pause).filePath(QStringLiteral("starting"))); ++i)
            ::usleep(10000);
        ::usleep(100000);
    });
    store::writeFile(folder, QStringLiteral("ETC.ZMD"), "\"changed\"\r\n");
    ::_exit(0);
}

class KilledSaveRun : public QProcess {
public:
    // Starts the save of "changed" over the register `folder` holds, cut at
    // `when` on the file system `renames`: killed, or paused (`pause`).
    KilledSaveRun(const QString& folder, files::Moment when, files::Renames renames, const QString& pause = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kKillFolder), folder);
        env.insert(QString::fromLatin1(kKillMoment), QString::number(int(when)));
        env.insert(QString::fromLatin1(kKillRenames), QString::number(int(renames)));
        if (!pause.isEmpty()) env.insert(QString::fromLatin1(kKillPause), pause);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The one test runs whole, whatever share of the tests this run has.
        for (const char* v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
            env.remove(QString::fromLatin1(v));
        setProcessEnvironment(env);
        start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KilledSave.SavesAndDies")});
    }
};

// Wherever the kill drops the clerk's last change, the next start says so,
// as a save cut short; where the change went in, it says nothing.
TEST_P(SaveScenarios, AKilledSaveIsToldAsACrashAtTheNextStart) {
    const QByteArray saved = "\"saved\"\r\n", changed = "\"changed\"\r\n";
    struct Case {
        files::Moment when;
        QByteArray then;  // what the register's name holds after the start
        const char* told; // what the start says of the save cut short (null: nothing)
    };
    const Case cases[] = {
        // The program's bytes under a temporary name, then under a private one.
        {files::Moment::BeforeCheck, saved, "保存が途中で終わっていたため、最後の変更は保存されていないことがあります。"},
        {files::Moment::Aside, saved, "保存が途中で終わっていたため、最後の変更は保存されていません。"},
        {files::Moment::NameEmpty, saved, "保存が途中で終わっていたため、保存の前のファイルを元の名前に戻しました。"},
        {files::Moment::LastLook, changed, nullptr},
        {files::Moment::Synced, changed, nullptr},
    };
    for (const Case& c : cases) {
        if (!savemoments::reaches(GetParam(), c.when)) continue;
        SCOPED_TRACE(int(c.when));
        for (const QString& n : names()) QFile::remove(dataPath(n));
        writeBytes(path(), saved);
        KilledSaveRun killed(DATA_DIR, c.when, GetParam());
        ASSERT_TRUE(killed.waitForFinished(60000));
        ASSERT_EQ(killed.exitCode(), 9) << killed.readAllStandardOutput().toStdString();
        msg.clear();
        store::forgetDataFiles();
        if (c.told) msg.expect(QString::fromUtf8(c.told));
        store::tidyAtStart(DATA_DIR, true);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(msg.boxCount(), c.told ? 1 : 0);
        EXPECT_EQ(names(), QStringList{"ETC.ZMD"});
        EXPECT_EQ(readBytes(path()), c.then);
    }
}

// A start beside another program whose save is between its two renames
// (the register's name empty for that moment) gives it the moment: it
// fills nothing, claims no save cut short, and the other save ends whole.
TEST_P(SaveScenarios, AStartBesideAnotherProgramsSaveUnderWayClaimsNoCrash) {
    if (!savemoments::reaches(GetParam(), files::Moment::NameEmpty)) GTEST_SKIP() << "the name is never empty here";
    QTemporaryDir marks;
    writeBytes(path(), "\"saved\"\r\n");
    KilledSaveRun other(DATA_DIR, files::Moment::NameEmpty, GetParam(), marks.path());
    for (int i = 0; i < 3000 && !QFileInfo::exists(marks.filePath(QStringLiteral("paused"))); ++i) ::usleep(10000);
    ASSERT_TRUE(QFileInfo::exists(marks.filePath(QStringLiteral("paused"))));
    ASSERT_FALSE(QFileInfo::exists(path()));
    store::forgetDataFiles();
    msg.clear();
    writeBytes(marks.filePath(QStringLiteral("starting")), "");
    // (Longer than at a real start, for a machine busy with other tests.)
    store::besideWaitForTests(10000);
    store::tidyAtStart(DATA_DIR, false);
    EXPECT_EQ(msg.boxCount(), 0);
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
    EXPECT_EQ(names(), QStringList{"ETC.ZMD"});
    EXPECT_EQ(readBytes(path()), QByteArray("\"changed\"\r\n"));
}

INSTANTIATE_TEST_SUITE_P(EveryFileSystem, SaveScenarios,
                         ::testing::Values(files::Renames::Exchange, files::Renames::NoReplace, files::Renames::Link,
                                           files::Renames::Plain),
                         [](const ::testing::TestParamInfo<files::Renames>& p) {
                             switch (p.param) {
                                 case files::Renames::Exchange: return std::string("Exchange");
                                 case files::Renames::NoReplace: return std::string("NoReplace");
                                 case files::Renames::Link: return std::string("Links");
                                 case files::Renames::Plain: return std::string("PlainRename");
                             }
                             return std::string();
                         });

}  // namespace

