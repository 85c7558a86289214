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

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "platform/files.h"
#include "start_fixture.h"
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
    for (bool change : {true, false}) {
        for (bool stick : {false, true}) {
            for (files::Moment when : kMoments) {
                for (Event event : kEvents) {
                    for (Next next : {Next::Alone, Next::BesideThenAlone, Next::FullThenAlone}) {
                        SCOPED_TRACE(std::string(change ? "a change" : "no change") + (stick ? ", a stick's stamps" : "") +
                                     ", moment " + std::to_string(int(when)) + ", " + nameOf(event) + ", " +
                                     nameOf(next));
                        for (const QString& n : names()) QFile::remove(dataPath(n));
                        store::forgetDataFiles();
                        msg.clear();
                        keptLines_.clear();
                        owed_.clear();
                        c_ = "\"saved\"\r\n";
                        w_ = change ? QByteArray("\"changed\"\r\n") : c_;
                        x_ = "\"other computer's\"\r\n";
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
                            if (event == Event::RefuseOnce) files::refuseRenamesIntoForTests(QStringLiteral("ETC.ZMD"), EIO, 1);
                            if (event == Event::RefuseTwice) files::refuseRenamesIntoForTests(QStringLiteral("ETC.ZMD"), EIO, 2);
                            if (kills(event)) throw Killed{};
                        });
                        bool killed = false;
                        try {
                            store::writeFile(DATA_DIR, QStringLiteral("ETC.ZMD"), w_);
                        } catch (const Killed&) {
                            killed = true;
                        }
                        files::setMomentHookForTests({});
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
                        // and said at all only where a name had to be filled.
                        if (killed && !landed) {
                            EXPECT_EQ(keptLines_, QStringList());
                            EXPECT_EQ(names(), QStringList{"ETC.ZMD"});
                            for (int i = boxesBefore; i < msg.boxCount(); ++i)
                                EXPECT_TRUE(msg.boxes()[size_t(i)].text.contains(QStringLiteral("保存が途中で終わっていたため")))
                                    << msg.boxes()[size_t(i)].text.toStdString();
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
// started again for the test below), which dies at a moment of the save as
// a killed program does; then this process starts on the folder. Nothing
// but the files connects the two runs, as at a real start: what the cut
// save's private names say must mean the same here.
const char kKillFolder[] = "ZEMLO2_TEST_KILL_FOLDER";
const char kKillMoment[] = "ZEMLO2_TEST_KILL_MOMENT";
const char kKillRenames[] = "ZEMLO2_TEST_KILL_RENAMES";

// The save of the killed run (skipped unless started by the test below).
TEST(KilledSave, SavesAndDies) {
    const QString folder = qEnvironmentVariable(kKillFolder);
    if (folder.isEmpty()) GTEST_SKIP() << "run by SaveScenarios.AKilledSaveIsToldAsACrashAtTheNextStart";
    store::forgetDataFiles();
    const QString path = QDir(folder).filePath(QStringLiteral("ETC.ZMD"));
    QByteArray read;
    ASSERT_TRUE(store::readWhole(path, &read, true));
    files::limitRenamesForTests(files::Renames(qEnvironmentVariableIntValue(kKillRenames)));
    const int moment = qEnvironmentVariableIntValue(kKillMoment);
    files::setMomentHookForTests([moment, path](files::Moment m, const QString& target) {
        if (int(m) == moment && target == path) ::_exit(9);
    });
    store::writeFile(folder, QStringLiteral("ETC.ZMD"), "\"changed\"\r\n");
    ::_exit(0);
}

TEST_P(SaveScenarios, AKilledSaveIsToldAsACrashAtTheNextStart) {
    const QByteArray saved = "\"saved\"\r\n", changed = "\"changed\"\r\n";
    struct Case {
        files::Moment when;
        QByteArray then;  // what the register's name holds after the start
        bool told;        // whether the start says the save was cut short
    };
    const bool exchange = GetParam() == files::Renames::Exchange;
    const Case cases[] = {
        {files::Moment::Aside, saved, false},
        {files::Moment::NameEmpty, saved, !exchange},  // the name empty only without an exchange
        {files::Moment::LastLook, changed, false},
        {files::Moment::Synced, changed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.when));
        for (const QString& n : names()) QFile::remove(dataPath(n));
        writeBytes(path(), saved);
        QProcess killed;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kKillFolder), DATA_DIR);
        env.insert(QString::fromLatin1(kKillMoment), QString::number(int(c.when)));
        env.insert(QString::fromLatin1(kKillRenames), QString::number(int(GetParam())));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The one test runs whole, whatever share of the tests this run has.
        for (const char* v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
            env.remove(QString::fromLatin1(v));
        killed.setProcessEnvironment(env);
        killed.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KilledSave.SavesAndDies")});
        ASSERT_TRUE(killed.waitForFinished(60000));
        // Every moment but the empty name comes on every file system; where
        // it does not, the save ends whole.
        const bool comes = !(c.when == files::Moment::NameEmpty && exchange);
        ASSERT_EQ(killed.exitCode(), comes ? 9 : 0) << killed.readAllStandardOutput().toStdString();
        if (!comes) continue;
        msg.clear();
        store::forgetDataFiles();
        if (c.told) msg.expect(QStringLiteral("保存が途中で終わっていたため、保存の前のファイルを元の名前に戻しました。"));
        store::tidyAtStart(DATA_DIR, true);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(msg.boxCount(), c.told ? 1 : 0);
        EXPECT_EQ(names(), QStringList{"ETC.ZMD"});
        EXPECT_EQ(readBytes(path()), c.then);
    }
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

