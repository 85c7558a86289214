// The lock file that tells programs on one data folder of each other: who
// holds the folder, told apart as this program, a running program of this
// computer, a program of this computer that has ended, and another
// computer's program; taken, replaced and given up only by its maker.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/folder_lock.h"
#include "platform/seams.h"

namespace {

using folderlock::State;

class FolderLock : public ::testing::Test {
protected:
    void SetUp() override { seams::resetAll(); }
    void TearDown() override {
        folderlock::release();
        seams::resetAll();
    }
    QString lockPath() const { return QDir(dir_.path()).filePath(folderlock::kName); }
    QByteArray lockBytes() const {
        QFile f(lockPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A lock file as a program with these particulars writes it.
    void writeLock(const QString& computer, const QString& machine, const QString& boot, qint64 pid, qint64 start) {
        QFile f(lockPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("ゼムロ２ 使用中\r\ncomputer=%1\r\nuser=tanaka\r\nsince=2026-12-12T08:30:00\r\npid=%2\r\n"
                               "start=%3\r\nboot=%4\r\nmachine=%5\r\ntoken=other-run\r\n")
                    .arg(computer)
                    .arg(pid)
                    .arg(start)
                    .arg(boot, machine)
                    .toUtf8());
    }
    static QString machine() { return QString::fromLatin1(QSysInfo::machineUniqueId()); }
    static QString boot() { return QString::fromLatin1(QSysInfo::bootUniqueId()); }
    QTemporaryDir dir_;
};

TEST_F(FolderLock, TakenWhereFreeNamedInTheFileAndGivenUpAtTheEnd) {
    EXPECT_EQ(folderlock::inspect(dir_.path()).state, State::Free);
    ASSERT_TRUE(folderlock::take(dir_.path(), false));
    EXPECT_EQ(folderlock::heldFolder(), dir_.path());
    EXPECT_EQ(folderlock::inspect(dir_.path()).state, State::Ours);
    const QString text = QString::fromUtf8(lockBytes());
    EXPECT_TRUE(text.contains(QStringLiteral("computer=") + QSysInfo::machineHostName() + QStringLiteral("\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("pid=") + QString::number(QCoreApplication::applicationPid())));
    const folderlock::Holder h = folderlock::inspect(dir_.path()).holder;
    EXPECT_LE(qAbs(h.since.secsTo(QDateTime::currentDateTime())), 60);

    folderlock::release();
    EXPECT_FALSE(QFile::exists(lockPath()));
    EXPECT_TRUE(folderlock::heldFolder().isEmpty());
}

TEST_F(FolderLock, WhoHoldsTheFolderIsToldApart) {
    // A process of this computer that runs, and one that has ended.
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished());
    struct Case {
        const char* what;
        QString computer, machine, boot;
        qint64 pid;
        State state;
    };
    const Case cases[] = {
        {"a running program here", QSysInfo::machineHostName(), machine(), boot(), running.processId(), State::Live},
        {"a program here that ended", QSysInfo::machineHostName(), machine(), boot(), ended.processId(), State::Stale},
        {"a program here before the computer started again", QSysInfo::machineHostName(), machine(),
         QStringLiteral("another-boot"), running.processId(), State::Stale},
        {"another computer's program", QStringLiteral("JIMU-PC"), QStringLiteral("other-machine"), boot(),
         running.processId(), State::Elsewhere},
        {"another computer of the same name", QSysInfo::machineHostName(), QStringLiteral("other-machine"), boot(),
         running.processId(), State::Elsewhere},
    };
    for (const Case& c : cases) {
        writeLock(c.computer, c.machine, c.boot, c.pid, 0);
        const folderlock::Look look = folderlock::inspect(dir_.path());
        EXPECT_EQ(int(look.state), int(c.state)) << c.what;
        EXPECT_EQ(look.holder.computer, c.computer) << c.what;
        EXPECT_EQ(look.holder.user, QStringLiteral("tanaka")) << c.what;
        EXPECT_EQ(look.holder.since, QDateTime(QDate(2026, 12, 12), QTime(8, 30))) << c.what;
    }
    // The same number given to another process since: the start time tells.
    writeLock(QSysInfo::machineHostName(), machine(), boot(), running.processId(), 1);
    EXPECT_EQ(int(folderlock::inspect(dir_.path()).state), int(State::Stale));
    running.kill();
    running.waitForFinished();
}

TEST_F(FolderLock, AnotherProgramsLockIsNeitherTakenNorRemovedUnlessReplaced) {
    writeLock(QStringLiteral("JIMU-PC"), QStringLiteral("other-machine"), boot(), 4242, 0);
    const QByteArray theirs = lockBytes();
    EXPECT_FALSE(folderlock::take(dir_.path(), false));
    folderlock::release();
    EXPECT_EQ(lockBytes(), theirs);

    // Replaced (the clerk chose to go on): this program's, whole.
    ASSERT_TRUE(folderlock::take(dir_.path(), true));
    EXPECT_EQ(folderlock::inspect(dir_.path()).state, State::Ours);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{folderlock::kName});

    // Taken over in turn by another program: this one's end leaves it.
    writeLock(QStringLiteral("JIMU-PC"), QStringLiteral("other-machine"), boot(), 4242, 0);
    folderlock::release();
    EXPECT_EQ(lockBytes(), theirs);
}

TEST_F(FolderLock, AFolderThatCannotTakeTheFileAndAGarbledFile) {
    EXPECT_FALSE(folderlock::take(QDir(dir_.path()).filePath(QStringLiteral("missing")), false));
    EXPECT_TRUE(folderlock::heldFolder().isEmpty());

    // A file nobody of ours wrote (old enough not to be caught mid-write).
    QFile f(lockPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nonsense");
    f.flush();
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(folderlock::inspect(dir_.path()).state, State::Stale);
    ASSERT_TRUE(folderlock::take(dir_.path(), true));
    EXPECT_EQ(folderlock::inspect(dir_.path()).state, State::Ours);
}

TEST_F(FolderLock, MovingToAnotherFolderGivesTheFirstUp) {
    QTemporaryDir other;
    ASSERT_TRUE(folderlock::take(dir_.path(), false));
    ASSERT_TRUE(folderlock::take(other.path(), false));
    EXPECT_FALSE(QFile::exists(lockPath()));
    EXPECT_EQ(folderlock::inspect(other.path()).state, State::Ours);
    EXPECT_EQ(folderlock::heldFolder(), other.path());
}

}  // namespace
