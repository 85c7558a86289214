// The lock files that tell programs on one data folder of each other: one per
// program, made whole and readable by all; who holds the folder told apart
// as this program, a running program of this computer, a program of this
// computer that has ended, another computer's program and a lock nobody can
// read; left-over locks removed, other programs' locks left alone.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/seams.h"
#include "support/another_user.h"

namespace {

using folderlock::Made;
using folderlock::State;

class FolderLock : public ::testing::Test {
protected:
    void SetUp() override { seams::resetAll(); }
    void TearDown() override {
        anotheruser::end();
        folderlock::release();
        seams::resetAll();
        running_.kill();
        running_.waitForFinished();
    }
    // A process of this computer that runs (as long as the test), and one
    // that has ended.
    qint64 runningPid() {
        if (running_.state() == QProcess::NotRunning) {
            running_.start(QStringLiteral("sleep"), {QStringLiteral("60")});
            EXPECT_TRUE(running_.waitForStarted());
        }
        return running_.processId();
    }
    static qint64 endedPid() {
        QProcess ended;
        ended.start(QStringLiteral("true"), {});
        EXPECT_TRUE(ended.waitForStarted());
        const qint64 pid = ended.processId();
        EXPECT_TRUE(ended.waitForFinished());
        EXPECT_GT(pid, 0);
        return pid;
    }
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A lock file as a program with these particulars writes it.
    static QByteArray lockText(const QString& computer, const QString& machine, const QString& boot, qint64 pid,
                               qint64 start, const QString& token = QStringLiteral("other-run")) {
        return QStringLiteral("ゼムロ２ 使用中\r\ncomputer=%1\r\nuser=tanaka\r\nsince=2026-12-12T08:30:00\r\npid=%2\r\n"
                              "start=%3\r\nboot=%4\r\nmachine=%5\r\ntoken=%6\r\n")
            .arg(computer)
            .arg(pid)
            .arg(start)
            .arg(boot, machine, token)
            .toUtf8();
    }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    static QString host() { return QSysInfo::machineHostName(); }
    static QString machine() { return QString::fromLatin1(QSysInfo::machineUniqueId()); }
    static QString boot() { return QString::fromLatin1(QSysInfo::bootUniqueId()); }
    QTemporaryDir dir_;
    QProcess running_;
};

TEST_F(FolderLock, EachProgramAnnouncesItselfInAFileOfItsOwnAndRemovesOnlyThat) {
    // Another program's lock, of another computer.
    const QByteArray theirs = lockText(QStringLiteral("JIMU-PC"), QStringLiteral("other-machine"), boot(), 4242, 0);
    writeFile(QStringLiteral("ZEMLO2-Jimu0001.LCK"), theirs);

    const folderlock::Claim c = folderlock::claim(dir_.path());
    EXPECT_EQ(c.made, Made::Made);
    ASSERT_EQ(c.others.size(), 1);
    EXPECT_EQ(c.others[0].file, QStringLiteral("ZEMLO2-Jimu0001.LCK"));
    EXPECT_EQ(c.others[0].state, State::Elsewhere);
    EXPECT_EQ(folderlock::heldFolder(), dir_.path());
    const QString own = QFileInfo(folderlock::heldFile()).fileName();
    EXPECT_TRUE(folderlock::isLockName(own)) << own.toStdString();
    EXPECT_TRUE(own.startsWith(QStringLiteral("ZEMLO2-")));
    QStringList both{own, QStringLiteral("ZEMLO2-Jimu0001.LCK")};
    both.sort();
    EXPECT_EQ(files(), both);

    // The file names this program.
    const QString text = QString::fromUtf8(bytesOf(folderlock::heldFile()));
    EXPECT_TRUE(text.contains(QStringLiteral("computer=") + host() + QStringLiteral("\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("pid=") + QString::number(QCoreApplication::applicationPid()) +
                              QStringLiteral("\r\n")));
    const QList<folderlock::Lock> all = folderlock::inspect(dir_.path());
    ASSERT_EQ(all.size(), 2);
    const auto ours = std::find_if(all.begin(), all.end(), [&](const folderlock::Lock& l) { return l.file == own; });
    ASSERT_NE(ours, all.end());
    EXPECT_EQ(ours->state, State::Ours);
    EXPECT_LE(qAbs(ours->holder.since.secsTo(QDateTime::currentDateTime())), 60);

    // Claimed again (the settings applied again): the same file.
    EXPECT_EQ(folderlock::claim(dir_.path()).made, Made::Made);
    EXPECT_EQ(QFileInfo(folderlock::heldFile()).fileName(), own);
    EXPECT_EQ(files().size(), 2);

    // The end removes this program's file only.
    folderlock::release();
    EXPECT_EQ(files(), QStringList{QStringLiteral("ZEMLO2-Jimu0001.LCK")});
    EXPECT_EQ(bytesOf(path(QStringLiteral("ZEMLO2-Jimu0001.LCK"))), theirs);
    EXPECT_TRUE(folderlock::heldFolder().isEmpty());
    EXPECT_TRUE(folderlock::heldFile().isEmpty());

    // Its own by what it holds, not by its name: another program's lock
    // put under that name meanwhile (a copy of a folder over this one)
    // stays at the end.
    EXPECT_EQ(folderlock::claim(dir_.path()).made, Made::Made);
    const QString mine = QFileInfo(folderlock::heldFile()).fileName();
    writeFile(mine, theirs);
    folderlock::release();
    EXPECT_EQ(bytesOf(path(mine)), theirs);
    EXPECT_EQ(files().size(), 2);
}

TEST_F(FolderLock, WhoHoldsTheFolderIsToldApart) {
    const qint64 running = runningPid(), ended = endedPid();
    struct Case {
        const char* what;
        QString computer, machine, boot;
        qint64 pid, start;
        State state;
    };
    const Case cases[] = {
        {"a running program here", host(), machine(), boot(), running, 0, State::Live},
        {"a program here that ended", host(), machine(), boot(), ended, 0, State::Stale},
        {"a program here before the computer started again", host(), machine(), QStringLiteral("another-boot"),
         running, 0, State::Stale},
        {"a program here whose number went to another process since", host(), machine(), boot(), running,
         1, State::Stale},
        {"another computer's program", QStringLiteral("JIMU-PC"), QStringLiteral("other-machine"), boot(),
         running, 0, State::Elsewhere},
        {"another computer of the same name", host(), QStringLiteral("other-machine"), boot(), running, 0,
         State::Elsewhere},
        // Set up from the same disk image: the machine id is this one's, the
        // boot is another and its process number means nothing here.
        {"another computer with this one's machine id", QStringLiteral("JIMU-PC2"), machine(),
         QStringLiteral("another-boot"), ended, 0, State::Elsewhere},
    };
    // The previous version's one lock file, and this version's own ones.
    for (const QString& name : {folderlock::kLegacyName, QStringLiteral("zemlo2-Other001.lck")}) {
        for (const Case& c : cases) {
            writeFile(name, lockText(c.computer, c.machine, c.boot, c.pid, c.start));
            const QList<folderlock::Lock> locks = folderlock::inspect(dir_.path());
            ASSERT_EQ(locks.size(), 1) << c.what;
            EXPECT_EQ(locks[0].file, name);
            EXPECT_EQ(int(locks[0].state), int(c.state)) << c.what << " in " << name.toStdString();
            EXPECT_EQ(locks[0].holder.computer, c.computer) << c.what;
            EXPECT_EQ(locks[0].holder.user, QStringLiteral("tanaka")) << c.what;
            EXPECT_EQ(locks[0].holder.since, QDateTime(QDate(2026, 12, 12), QTime(8, 30))) << c.what;
        }
        QFile::remove(path(name));
    }
    // Files that are no lock's are not looked at.
    writeFile(QStringLiteral("ZEMLO2.SIN"), "x");
    writeFile(QStringLiteral("ZEMLO2-Other001.LCK.zemlo2~Ab12Cd"), "x");
    EXPECT_TRUE(folderlock::inspect(dir_.path()).isEmpty());
}

// Left by a crash, a power cut while it was written, a computer started
// again: removed at the next claim, whatever their age. Running programs'
// locks stay.
TEST_F(FolderLock, LeftOverLocksAreRemovedAndTheOthersKept) {
    const qint64 running = runningPid(), ended = endedPid();
    const QByteArray whole = lockText(host(), machine(), boot(), ended, 0);
    writeFile(folderlock::kLegacyName, whole);
    writeFile(QStringLiteral("ZEMLO2-Empty001.LCK"), QByteArray());
    writeFile(QStringLiteral("ZEMLO2-Half0001.LCK"), whole.left(whole.size() / 2));
    writeFile(QStringLiteral("ZEMLO2-Live0001.LCK"), lockText(host(), machine(), boot(), running, 0));
    writeFile(QStringLiteral("ZEMLO2-Jimu0001.LCK"),
              lockText(QStringLiteral("JIMU-PC"), QStringLiteral("other-machine"), boot(), 4242, 0));

    const folderlock::Claim c = folderlock::claim(dir_.path());
    EXPECT_EQ(c.made, Made::Made);
    QStringList others;
    for (const folderlock::Lock& l : c.others) others << l.file;
    others.sort();
    EXPECT_EQ(others, (QStringList{QStringLiteral("ZEMLO2-Jimu0001.LCK"), QStringLiteral("ZEMLO2-Live0001.LCK")}));
    QStringList expected = others;
    expected << QFileInfo(folderlock::heldFile()).fileName();
    expected.sort();
    EXPECT_EQ(files(), expected);
}

// A left-over lock of the previous version is removed only while it is still
// the one found left over: a program of that version that took it over in
// the meantime keeps it.
bool g_rewriteLegacyWhileChecked = false;
QString g_legacyPath;
TEST_F(FolderLock, ALeftOverLockRewrittenMeanwhileIsKept) {
    writeFile(folderlock::kLegacyName, lockText(host(), machine(), boot(), endedPid(), 0));
    g_legacyPath = path(folderlock::kLegacyName);
    // The look at the ended process is the moment another program takes the
    // file over: its lock of another computer replaces the left-over one.
    folderlock::setProcessCheckForTests([](qint64, qint64) {
        if (g_rewriteLegacyWhileChecked) {
            QFile f(g_legacyPath);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(lockText(QStringLiteral("JIMU-PC"), QStringLiteral("other-machine"), QStringLiteral("b"), 4242, 0,
                                 QStringLiteral("jimu-run")));
        }
        return false;
    });
    g_rewriteLegacyWhileChecked = true;
    folderlock::claim(dir_.path());
    g_rewriteLegacyWhileChecked = false;
    ASSERT_TRUE(QFile::exists(path(folderlock::kLegacyName)));
    EXPECT_TRUE(bytesOf(path(folderlock::kLegacyName)).contains("computer=JIMU-PC"));
    const QList<folderlock::Lock> locks = folderlock::inspect(dir_.path());
    ASSERT_EQ(locks.size(), 2);
    EXPECT_TRUE(std::any_of(locks.begin(), locks.end(), [](const folderlock::Lock& l) {
        return l.file == folderlock::kLegacyName && l.state == State::Elsewhere;
    }));
}

// A left-over lock is removed only as the very file that was read: a lock
// that another program puts under the same name between the read and the
// removal (the previous version's programs use one name) stays, whole, and
// nothing is left beside it.
// Puts `bytes` in `path` as a program does (written beside, renamed in).
void landLock(const QString& path, const QByteArray& bytes) {
    QFile f(path + QStringLiteral(".new"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_EQ(std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(path).constData()), 0);
}
TEST_F(FolderLock, ALockLandingBetweenTheReadAndTheRemovalIsKept) {
    writeFile(folderlock::kLegacyName, lockText(host(), machine(), boot(), endedPid(), 0));
    const QByteArray jimu = lockText(QStringLiteral("JIMU-PC"), QStringLiteral("other-machine"), boot(), 4242, 0,
                                     QStringLiteral("jimu-run"));
    int landed = 0;
    folderlock::setClaimHookForTests([&](folderlock::Moment m) {
        if (m != folderlock::Moment::Removing) return;
        ++landed;
        landLock(path(folderlock::kLegacyName), jimu);
    });
    ASSERT_EQ(folderlock::claim(dir_.path()).made, Made::Made);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(QString::fromUtf8(bytesOf(path(folderlock::kLegacyName))), QString::fromUtf8(jimu));
    QStringList expected{QFileInfo(folderlock::heldFile()).fileName(), folderlock::kLegacyName};
    expected.sort();
    EXPECT_EQ(files(), expected);
    // Seen from now on as the other computer's.
    const QList<folderlock::Lock> locks = folderlock::inspect(dir_.path());
    EXPECT_TRUE(std::any_of(locks.begin(), locks.end(), [](const folderlock::Lock& l) {
        return l.file == folderlock::kLegacyName && l.state == State::Elsewhere;
    }));

    // The lock landed where the left-over one was taken from, and yet another
    // one lands there while it is aside: the last one stays where it is
    // (the one taken aside never replaces it) and the other goes back under
    // a lock name of its own, still seen as a lock.
    writeFile(folderlock::kLegacyName, lockText(host(), machine(), boot(), endedPid(), 0));
    const QByteArray kouchou = lockText(QStringLiteral("KOUCHOU-PC"), QStringLiteral("third-machine"), boot(), 4343,
                                        0, QStringLiteral("kouchou-run"));
    folderlock::setClaimHookForTests([&](folderlock::Moment m) {
        if (m == folderlock::Moment::Removing) landLock(path(folderlock::kLegacyName), jimu);
        if (m == folderlock::Moment::TakenAside) landLock(path(folderlock::kLegacyName), kouchou);
    });
    ASSERT_EQ(folderlock::claim(dir_.path()).made, Made::Made);
    EXPECT_EQ(QString::fromUtf8(bytesOf(path(folderlock::kLegacyName))), QString::fromUtf8(kouchou));
    EXPECT_TRUE(files().filter(QString::fromLatin1(files::kAsideMark)).isEmpty()) << files().join(' ').toStdString();
    QStringList holders;
    for (const folderlock::Lock& l : folderlock::inspect(dir_.path()))
        if (l.state == State::Elsewhere) holders << l.holder.computer;
    holders.sort();
    EXPECT_EQ(holders, (QStringList{"JIMU-PC", "KOUCHOU-PC"}));
}

// A left-over lock is taken aside by one rename on every kind of file
// system (never a link and an unlink of its name), so that a lock renamed
// in under that name at any moment of the removal, also inside the rename
// on a file system that has only a look and a plain rename, stays a lock;
// the left-over one goes, and nothing is left under a private name.
TEST_F(FolderLock, ALeftOverLockIsTakenAsideByOneRenameOnEveryFileSystem) {
    const QByteArray jimu = lockText(QStringLiteral("JIMU-PC"), QStringLiteral("other-machine"), boot(), 4242, 0,
                                     QStringLiteral("jimu-run"));
    enum class When { Removing, LookGap, LinkGap, TakenAside };
    for (files::Renames renames :
         {files::Renames::Exchange, files::Renames::NoReplace, files::Renames::Link, files::Renames::Plain}) {
        for (When when : {When::Removing, When::LookGap, When::LinkGap, When::TakenAside}) {
            SCOPED_TRACE(std::to_string(int(renames)) + ", moment " + std::to_string(int(when)));
            for (const QString& n : files()) QFile::remove(path(n));
            folderlock::release();
            files::limitRenamesForTests(renames);
            const QByteArray stale = lockText(host(), machine(), boot(), endedPid(), 0, QStringLiteral("stale-run"));
            writeFile(folderlock::kLegacyName, stale);
            bool landed = false;
            const auto land = [&] {
                if (landed) return;
                landed = true;
                landLock(path(folderlock::kLegacyName), jimu);
            };
            folderlock::setClaimHookForTests([&](folderlock::Moment m) {
                if ((m == folderlock::Moment::Removing && when == When::Removing) ||
                    (m == folderlock::Moment::TakenAside && when == When::TakenAside))
                    land();
            });
            files::setMomentHookForTests([&](files::Moment m, const QString&) {
                if ((m == files::Moment::LookGap && when == When::LookGap) ||
                    (m == files::Moment::LinkGap && when == When::LinkGap))
                    land();
            });
            ASSERT_EQ(folderlock::claim(dir_.path()).made, Made::Made);
            files::setMomentHookForTests({});
            folderlock::setClaimHookForTests({});
            files::limitRenamesForTests(files::Renames::Exchange);
            EXPECT_TRUE(files().filter(QString::fromLatin1(files::kAsideMark)).isEmpty());
            QStringList lockBytes;
            for (const QString& n : files())
                if (folderlock::isLockName(n) && path(n) != folderlock::heldFile()) lockBytes << QString::fromUtf8(bytesOf(path(n)));
            // The look before a plain rename comes only where there is no
            // refusing rename; a link is never made.
            const bool comes = when == When::Removing || when == When::TakenAside ||
                               (when == When::LookGap && (renames == files::Renames::Link || renames == files::Renames::Plain));
            EXPECT_EQ(landed, comes);
            EXPECT_EQ(lockBytes, landed ? QStringList{QString::fromUtf8(jimu)} : QStringList());
        }
    }
}

// A claim cut short after it took a left-over lock aside leaves it under a
// private name no program reads as a lock: the next claim removes it where
// it holds what was read, and otherwise puts it back under its name, or
// under a fresh lock name where that is taken.
TEST_F(FolderLock, ALockTakenAsideByAClaimCutShortIsRemovedOrPutBack) {
    const QByteArray stale = lockText(host(), machine(), boot(), endedPid(), 0, QStringLiteral("stale-run"));
    const QByteArray jimu = lockText(QStringLiteral("JIMU-PC"), QStringLiteral("other-machine"), boot(), 4242, 0,
                                     QStringLiteral("jimu-run"));
    const QByteArray kouchou = lockText(QStringLiteral("KOUCHOU-PC"), QStringLiteral("third-machine"), boot(), 4343, 0,
                                        QStringLiteral("kouchou-run"));
    struct Case {
        const char* what;
        QByteArray holds;     // what the file taken aside holds (read as `stale`)
        bool nameTaken;       // another lock has its name meanwhile
        QStringList holders;  // the other computers' locks after the claim
    };
    const Case cases[] = {
        {"the lock read, left over", stale, false, {}},
        {"another lock landed before the cut", jimu, false, {"JIMU-PC"}},
        {"another lock landed, its name taken since", jimu, true, {"JIMU-PC", "KOUCHOU-PC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& n : files()) QFile::remove(path(n));
        folderlock::release();
        writeFile(folderlock::kLegacyName, c.holds);
        QString aside;
        ASSERT_EQ(files::takeAside(path(folderlock::kLegacyName), files::digestOf({stale}), files::Digest{}, &aside),
                  files::Failure::None);
        if (c.nameTaken) writeFile(folderlock::kLegacyName, kouchou);
        ASSERT_EQ(folderlock::claim(dir_.path()).made, Made::Made);
        EXPECT_TRUE(files().filter(QString::fromLatin1(files::kAsideMark)).isEmpty());
        QStringList holders;
        for (const folderlock::Lock& l : folderlock::inspect(dir_.path()))
            if (l.state != State::Ours) holders << l.holder.computer;
        holders.sort();
        EXPECT_EQ(holders, c.holders);
    }
}

// This program's lock appears whole under its name: written under another
// name and renamed in, so that no program ever reads it half-written. The
// folder's own record of what happened in it says so: the lock's name is
// never made, written or closed after a write, only moved in.
TEST_F(FolderLock, TheLockIsWrittenUnderAnotherNameAndRenamedIn) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir_.path()).constData(),
                                  IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO),
              0);
    ASSERT_EQ(folderlock::claim(dir_.path()).made, Made::Made);
    const QString own = QFileInfo(folderlock::heldFile()).fileName();
    QStringList ownEvents, written;
    alignas(inotify_event) char buf[16384];
    for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
        for (char* p = buf; p < buf + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            const QString name = e->len ? QFile::decodeName(e->name) : QString();
            if (name == own) {
                if (e->mask & IN_CREATE) ownEvents << QStringLiteral("made");
                if (e->mask & IN_MODIFY) ownEvents << QStringLiteral("written");
                if (e->mask & IN_CLOSE_WRITE) ownEvents << QStringLiteral("closed after a write");
                if (e->mask & IN_MOVED_TO) ownEvents << QStringLiteral("moved in");
            } else if (e->mask & IN_MODIFY) {
                written << name;
            }
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(ownEvents, QStringList{QStringLiteral("moved in")});
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(written.first().startsWith(own)) << written.first().toStdString();
    EXPECT_TRUE(bytesOf(folderlock::heldFile()).endsWith("\r\n"));
}

// Another program announcing itself while this one claims: seen, though its
// file came after this one's.
TEST_F(FolderLock, AProgramAnnouncedInTheSameMomentIsSeen) {
    folderlock::setClaimHookForTests([this](folderlock::Moment m) {
        if (m != folderlock::Moment::Announced) return;
        writeFile(QStringLiteral("ZEMLO2-Jimu0001.LCK"),
                  lockText(QStringLiteral("JIMU-PC"), QStringLiteral("other-machine"), boot(), 4242, 0));
    });
    const folderlock::Claim c = folderlock::claim(dir_.path());
    EXPECT_EQ(c.made, Made::Made);
    ASSERT_EQ(c.others.size(), 1);
    EXPECT_EQ(c.others[0].state, State::Elsewhere);
    EXPECT_TRUE(QFile::exists(folderlock::heldFile()));
}

// A lock this user may not read (another user's program on a share that
// keeps users apart, its file 0600) is somebody's: kept and named by its
// time. The look at the others is made as another user, so the open really
// fails.
TEST_F(FolderLock, ALockThatCannotBeReadIsHeldBySomeoneUnknown) {
    writeFile(QStringLiteral("ZEMLO2-Secret01.LCK"), lockText(host(), machine(), boot(), 1, 0));
    QFile f(path(QStringLiteral("ZEMLO2-Secret01.LCK")));
    const QDateTime written(QDate(2026, 12, 12), QTime(8, 30));
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    f.close();
    ASSERT_TRUE(anotheruser::makeUnreadable(f.fileName()));
    const anotheruser::Scope back;  // whatever fails below
    bool switched = false;
    folderlock::setClaimHookForTests([&switched](folderlock::Moment m) {
        if (m == folderlock::Moment::Announced) switched = anotheruser::begin();
        if (m == folderlock::Moment::LookedAt) anotheruser::end();
    });

    const folderlock::Claim c = folderlock::claim(dir_.path());
    anotheruser::end();
    ASSERT_TRUE(switched);
    EXPECT_EQ(c.made, Made::Made);
    ASSERT_EQ(c.others.size(), 1);
    EXPECT_EQ(c.others[0].state, State::Unreadable);
    EXPECT_EQ(c.others[0].file, QStringLiteral("ZEMLO2-Secret01.LCK"));
    EXPECT_EQ(c.others[0].holder.since, written);
    EXPECT_TRUE(c.others[0].holder.computer.isEmpty());
    EXPECT_TRUE(QFile::exists(f.fileName()));
}

// A left-over lock is judged only by what was read of it whole: one whose
// open is refused, or whose read fails after the open (a failing medium),
// is somebody's of whom only the time is known, and stays.
TEST_F(FolderLock, ALockThatFailsToReadIsNeverTakenForALeftOverOne) {
    for (bool afterOpen : {false, true}) {
        SCOPED_TRACE(afterOpen ? "the read fails after the open" : "the open is refused");
        for (const QString& n : files()) QFile::remove(path(n));
        folderlock::release();
        writeFile(folderlock::kLegacyName, lockText(host(), machine(), boot(), endedPid(), 0));
        if (afterOpen)
            files::failReadsAfterOpenForTests(folderlock::kLegacyName);
        else
            files::failReadsForTests(folderlock::kLegacyName, EIO);
        const folderlock::Claim c = folderlock::claim(dir_.path());
        files::failReadsAfterOpenForTests(QString());
        files::failReadsForTests(QString(), 0);
        ASSERT_EQ(c.others.size(), 1);
        EXPECT_EQ(c.others[0].state, State::Unreadable);
        EXPECT_TRUE(QFile::exists(path(folderlock::kLegacyName)));
        // Read whole again, it is what it is: left over, and removed.
        folderlock::claim(dir_.path());
        EXPECT_FALSE(QFile::exists(path(folderlock::kLegacyName)));
    }
}

TEST_F(FolderLock, TheLockIsReadableByEveryUserWhateverTheUmask) {
    const mode_t before = ::umask(077);
    const folderlock::Claim c = folderlock::claim(dir_.path());
    ::umask(before);
    ASSERT_EQ(c.made, Made::Made);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folderlock::heldFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode_t(0644));
}

TEST_F(FolderLock, AFolderThatTakesNoFileAndAFailedMakeHoldNothing) {
    struct Case {
        const char* what;
        QString folder;
        int error;
        Made made;
    };
    const Case cases[] = {
        {"a folder that is not there", path(QStringLiteral("missing")), 0, Made::Unwritable},
        {"a read-only medium", dir_.path(), EROFS, Made::Unwritable},
        {"a full disk", dir_.path(), ENOSPC, Made::Failed},
        {"a failing medium", dir_.path(), EIO, Made::Failed},
    };
    for (const Case& c : cases) {
        folderlock::failMakingForTests(c.error);
        const folderlock::Claim claim = folderlock::claim(c.folder);
        EXPECT_EQ(int(claim.made), int(c.made)) << c.what;
        if (c.error) {
            EXPECT_EQ(claim.error, c.error) << c.what;
        }
        EXPECT_TRUE(folderlock::heldFolder().isEmpty()) << c.what;
        EXPECT_TRUE(files().isEmpty()) << c.what;
    }
}

TEST_F(FolderLock, MovingToAnotherFolderGivesTheFirstUp) {
    QTemporaryDir other;
    ASSERT_EQ(folderlock::claim(dir_.path()).made, Made::Made);
    ASSERT_EQ(folderlock::claim(other.path()).made, Made::Made);
    EXPECT_TRUE(files().isEmpty());
    ASSERT_EQ(folderlock::inspect(other.path()).size(), 1);
    EXPECT_EQ(folderlock::inspect(other.path())[0].state, State::Ours);
    EXPECT_EQ(folderlock::heldFolder(), other.path());
}

}  // namespace
