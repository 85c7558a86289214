// The program on a removable stick: what the next start names after a run
// whose stick was pulled out, and a pulled stick noticed where its mount
// folder stays.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "platform/medium_watch.h"
#include "platform/settings_store.h"
#include "start_fixture.h"
#include "store/save_changed.h"

namespace {

const QString kTold = QStringLiteral("前回、次のファイルは");
const QString kQuestion = QStringLiteral("備品データ（ZEMLO.ZMD）は、このプログラムが読み込んだ後に");

class PortableStick : public StartFixture {
protected:
    void SetUp() override {
        StartFixture::SetUp();
        drives::setRemovableForTests(true);
        setCommandLine(QStringLiteral("/D"));
        DATA_DIR = PRG_DIR;  // a portable copy keeps its data beside the program
        // The stick mounted at the program folder, on its disk 8:17.
        stick_ = QFileInfo(prgDir_.path()).canonicalFilePath();
        QDir().mkpath(system_.filePath("block/8:1"));
        QDir().mkpath(system_.filePath("block/8:17"));
        mount(true);
        medium::setSystemViewsForTests(system_.filePath("mountinfo"), system_.filePath("block"));
        // Two registers: the one the program starts on, and another copied
        // in by hand while it runs.
        writeRegister(2);
        other_ = readBytes(prgPath("ZEMLO.ZMD"));
        writeRegister(1);
        ours_ = readBytes(prgPath("ZEMLO.ZMD"));
    }
    // The mount table with the stick mounted, or with it gone (its folder stays).
    void mount(bool mounted) {
        QByteArray t = "21 1 8:1 / / rw - ext4 /dev/sda1 rw\n";
        if (mounted) t += "90 21 8:17 / " + QFile::encodeName(stick_) + " rw - vfat /dev/sdb1 rw\n";
        writeBytes(system_.filePath("mountinfo"), t);
    }
    // A version of the item file copied in while the program holds a change
    // of its own: はい keeps the file and the program's version beside it.
    // Returns the name kept.
    QString keepOne() {
        const QStringList before = QDir(DATA_DIR).entryList({QStringLiteral("ZEMLO_*.ZMD")});
        writeBytes(prgPath("ZEMLO.ZMD"), readBytes(prgPath("ZEMLO.ZMD")) == other_ ? ours_ : other_);
        ZEMLO_DATA[0].MSG = QStringLiteral("変更");
        msg.expect(kQuestion, ui::vbYes);
        EXPECT_TRUE(store::saveChanged(store::ITEMS));
        gui::settle();  // the table read again at the quiet moment
        EXPECT_TRUE(msg.done());
        QStringList now = QDir(DATA_DIR).entryList({QStringLiteral("ZEMLO_*.ZMD")});
        for (const QString& b : before) now.removeAll(b);
        EXPECT_EQ(now.size(), 1);
        return now.value(0);
    }
    // The pull: the one-second check ends the program at once. Then the
    // stick goes back in, for the next start.
    void pull() {
        mount(false);
        msg.expect(QStringLiteral("ゼムロ２を強制終了します"));
        w->MAIN_F_Timer1_Timer();
        ASSERT_EQ(ended_, 1);
        ASSERT_TRUE(msg.done());
        ended_ = 0;
        mount(true);
    }
    QString kept() const { return reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("KEPT")); }
    QString stick_;
    QTemporaryDir system_;
    QByteArray other_, ours_;
};

// The stick's mount folder stays when the stick is pulled out: the folder
// is there, its file system is not. The check ends the program with its
// message before the next action reaches the files that are gone.
TEST_F(PortableStick, APulledStickIsNoticedWhereItsMountFolderStays) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(w->Timer1->isActive());
    w->MAIN_F_Timer1_Timer();
    EXPECT_EQ(ended_, 0);
    mount(false);
    EXPECT_TRUE(QFileInfo(PRG_DIR).isDir());
    msg.expect(QStringLiteral("ゼムロ２を強制終了します"));
    w->MAIN_F_Timer1_Timer();
    ASSERT_TRUE(msg.done());
    EXPECT_EQ(msg.lastBox().style, int(ui::vbOKOnly));
    EXPECT_EQ(ended_, 1);
    EXPECT_FALSE(w->Timer1->isActive());
}

// The same with the stick's file system left mounted on a disk that is gone.
TEST_F(PortableStick, AStickWhoseDiskIsGoneIsNoticedThoughItStaysMounted) {
    ASSERT_TRUE(start());
    w->MAIN_F_Timer1_Timer();
    EXPECT_EQ(ended_, 0);
    QDir(system_.filePath("block/8:17")).removeRecursively();
    msg.expect(QStringLiteral("ゼムロ２を強制終了します"));
    w->MAIN_F_Timer1_Timer();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(ended_, 1);
}

// What the next start names is what was kept and not yet shown: the files
// kept during a run whose stick was pulled out, and not the one the start
// of that run showed already.
TEST_F(PortableStick, ARunPulledOutLosesNoKeptFileAndTheNextStartNamesNoneTwice) {
    ASSERT_TRUE(start());
    const QString first = keepOne();
    w->close();
    ASSERT_TRUE(w->ended());

    msg.expect(kTold);
    ASSERT_TRUE(restart());
    ASSERT_TRUE(msg.done());
    ASSERT_TRUE(msg.lastBox().text.contains(first));
    const QStringList during = {keepOne(), keepOne(), keepOne()};
    pull();

    msg.expect(kTold);
    ASSERT_TRUE(restart());
    ASSERT_TRUE(msg.done());
    for (const QString& k : during) EXPECT_TRUE(msg.lastBox().text.contains(k)) << k.toStdString();
    EXPECT_FALSE(msg.lastBox().text.contains(first));
    // Told once, also where the stick is pulled again.
    pull();
    msg.clear();
    ASSERT_TRUE(restart());
    EXPECT_EQ(msg.boxCount(), 0);
}

// The stick goes from computer to computer: the next start names the files
// kept during a pulled run on another computer, and the first computer's
// settings store, which still holds them, does not name them again.
TEST_F(PortableStick, AnotherComputerNamesWhatAPulledRunKeptAndTheFirstDoesNotAgain) {
    ASSERT_TRUE(start());
    const QStringList during = {keepOne(), keepOne()};
    pull();
    ASSERT_EQ(kept().count(QLatin1Char('|')), 1);  // this computer's store holds both

    // Another computer: a settings store of its own.
    const QString first = reg::root();
    QTemporaryDir second;
    reg::setRootForTests(second.path());
    msg.expect(kTold);
    ASSERT_TRUE(restart());
    ASSERT_TRUE(msg.done());
    for (const QString& k : during) EXPECT_TRUE(msg.lastBox().text.contains(k)) << k.toStdString();
    w->close();
    ASSERT_TRUE(w->ended());

    // Back on the first computer.
    reg::setRootForTests(first);
    msg.clear();
    ASSERT_TRUE(restart());
    EXPECT_EQ(msg.boxCount(), 0);
}

}  // namespace
