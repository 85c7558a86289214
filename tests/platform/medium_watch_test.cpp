// Whether the medium a folder was on is still there, told from the system's
// mount table and its list of block devices (both given by the test).
#include "platform/medium_watch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/seams.h"

namespace {

class MediumWatch : public ::testing::Test {
protected:
    void SetUp() override {
        seams::resetAll();
        QDir().mkpath(stick());
        QDir().mkpath(blocks());
        medium::setSystemViewsForTests(table(), blocks());
    }
    void TearDown() override { seams::resetAll(); }
    QString stick() const { return root_.path() + "/media/my stick"; }
    QString blocks() const { return root_.path() + "/block"; }
    QString table() const { return root_.path() + "/mountinfo"; }
    // The mount table: the root file system on 8:1, the stick (whose mount
    // point has a blank, written "\040") on `stickDevice` unless empty.
    void mounts(const QByteArray& stickDevice) {
        QByteArray t = "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                       "25 21 0:5 / /dev rw - devtmpfs udev rw\n";
        if (!stickDevice.isEmpty())
            t += "90 21 " + stickDevice + " / " + QFile::encodeName(root_.path()) +
                 "/media/my\\040stick rw,nosuid - vfat /dev/sdb1 rw,fmask=0022\n";
        QFile f(table());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(t);
    }
    void blockDevice(const QString& device, bool there) {
        if (there)
            QDir().mkpath(blocks() + "/" + device);
        else
            QDir(blocks() + "/" + device).removeRecursively();
    }
    QTemporaryDir root_;
};

TEST_F(MediumWatch, TheMarkNamesTheMountThatHoldsTheFolder) {
    mounts("8:17");
    blockDevice("8:17", true);
    QDir().mkpath(stick() + "/ゼムロ");
    const medium::Mark m = medium::markOf(stick() + "/ゼムロ");
    EXPECT_EQ(m.mountPoint, stick());
    EXPECT_EQ(m.device, QStringLiteral("8:17"));
    EXPECT_TRUE(m.blockDevice);
    EXPECT_FALSE(medium::pulled(m));

    // A folder beside the mount point, whose name begins alike, is on the root.
    QDir().mkpath(stick() + "2");
    EXPECT_EQ(medium::markOf(stick() + "2").device, QStringLiteral("8:1"));

    // The deepest mount point holds the folder, wherever the table lists it.
    QFile f(table());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("90 21 8:17 / " + QFile::encodeName(root_.path()) + "/media/my\\040stick rw - vfat /dev/sdb1 rw\n" +
            "21 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
    f.close();
    EXPECT_EQ(medium::markOf(stick() + "/ゼムロ").device, QStringLiteral("8:17"));
}

// The stick pulled out while its mount folder stays: the folder is still
// there, the medium is not.
TEST_F(MediumWatch, APulledStickIsToldWhileItsFolderStays) {
    struct Case {
        const char* what;
        QByteArray deviceAfter;  // the stick's line in the table afterwards (empty: gone)
        bool diskListedAfter;
        bool pulled;
    };
    const Case cases[] = {
        {"nothing changed", "8:17", true, false},
        {"unmounted: the table no longer lists it", "", false, true},
        {"unmounted, its disk still listed", "", true, true},
        {"another stick mounted in its place", "8:33", true, true},
        {"mounted still, its disk gone", "8:17", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mounts("8:17");
        blockDevice("8:17", true);
        const medium::Mark m = medium::markOf(stick());
        mounts(c.deviceAfter);
        blockDevice("8:17", c.diskListedAfter);
        EXPECT_TRUE(QFileInfo(stick()).isDir());
        EXPECT_EQ(medium::pulled(m), c.pulled);
    }
}

TEST_F(MediumWatch, WhatCannotBeToldIsNotTakenForPulled) {
    // A file system on no block device (a network or memory one): its
    // device is never in the list, which tells nothing.
    mounts("0:48");
    const medium::Mark net = medium::markOf(stick());
    EXPECT_EQ(net.device, QStringLiteral("0:48"));
    EXPECT_FALSE(net.blockDevice);
    EXPECT_FALSE(medium::pulled(net));

    // A mount table that cannot be read, when marked or afterwards.
    mounts("8:17");
    blockDevice("8:17", true);
    const medium::Mark m = medium::markOf(stick());
    QFile::remove(table());
    EXPECT_FALSE(medium::pulled(m));
    const medium::Mark blind = medium::markOf(stick());
    EXPECT_TRUE(blind.mountPoint.isEmpty());
    mounts("");
    EXPECT_FALSE(medium::pulled(blind));
}

// Without the seam the program reads the system's own table: the folder of
// this test is on a mount that stays.
TEST(MediumWatchSystem, TheSystemsOwnTableHoldsEveryFolder) {
    QTemporaryDir dir;
    const medium::Mark m = medium::markOf(dir.path());
    EXPECT_FALSE(m.mountPoint.isEmpty());
    EXPECT_FALSE(medium::pulled(m));
}

}  // namespace
