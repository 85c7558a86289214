// A register copied into the data folder under names that differ from the
// files there only in letter case ("zemlo.zmd" beside "ZEMLO.ZMD"): the
// newer is read and saved to, the other stays as it is, and the clerk is
// told which is which, naming both.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "shell/start_fixture.h"

namespace {

class TwinFiles : public StartFixture {
protected:
    // The item file of a register of `items` items, as another computer wrote it.
    QByteArray itemsElsewhere(int items) {
        const QString here = DATA_DIR;
        QTemporaryDir other;
        DATA_DIR = other.path();
        writeRegister(items);
        const QByteArray bytes = readBytes(QDir(other.path()).filePath("ZEMLO.ZMD"));
        DATA_DIR = here;
        return bytes;
    }
    // Writes `bytes` as `name` in the data folder, modified at `when`.
    void place(const QString& name, const QByteArray& bytes, const QDateTime& when) {
        writeBytes(dataPath(name), bytes);
        QFile f(dataPath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
};

TEST_F(TwinFiles, TheNewerIsReadAndSavedToTheOtherIsLeftAndBothAreNamed) {
    const QByteArray copied = itemsElsewhere(5);
    writeRegister(3);
    const QByteArray old = readBytes(dataPath("ZEMLO.ZMD"));
    place(QStringLiteral("ZEMLO.ZMD"), old, QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    place(QStringLiteral("zemlo.zmd"), copied, QDateTime(QDate(2024, 6, 14), QTime(17, 30)));

    msg.expect(QStringLiteral("名前の大文字と小文字だけが違うファイルがあります。\r\r読み込んだファイル：「zemlo.zmd」（2024/06/14 17:30:00 更新）\r"
                              "そのまま残したファイル：「ZEMLO.ZMD」（2024/06/01 09:00:00 更新）"));
    ASSERT_TRUE(start());
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(ZEMLO_COUNT, 5);

    // A change is saved into the file read; the other stays byte for byte.
    w->MENU_ALL->trigger();
    ZEMLO_DATA[0].MSG = QStringLiteral("双子");
    ZEMLO_CHANGED = 1;
    FORM_CHANGE(0);
    EXPECT_TRUE(readSjisLines(dataPath("zemlo.zmd")).join('\n').contains(QStringLiteral("双子")));
    EXPECT_EQ(readBytes(dataPath("ZEMLO.ZMD")), old);
    // Read again in the same run (環境設定 → ＯＫ): not told twice.
    MENU_DIALOG_SET_FOR_TESTS(MENU_DIALOG::USER_SET, [] {});
    w->MENU_SET->trigger();
    MENU_DIALOG_SET_FOR_TESTS(MENU_DIALOG::USER_SET, {});
    EXPECT_EQ(msg.boxCount(), 1);
    EXPECT_EQ(ZEMLO_COUNT, 5);
}

// A copy kept with its old time (cp -p) is the older one: the register on
// disk is read, and the clerk learns that the copy was not.
TEST_F(TwinFiles, AnOlderCopyIsNotPassedOverInSilence) {
    const QByteArray copied = itemsElsewhere(5);
    writeRegister(3);
    place(QStringLiteral("ZEMLO.ZMD"), readBytes(dataPath("ZEMLO.ZMD")), QDateTime(QDate(2024, 6, 14), QTime(9, 0)));
    place(QStringLiteral("Zemlo.Zmd"), copied, QDateTime(QDate(2023, 3, 31), QTime(12, 0)));
    msg.expect(QStringLiteral("読み込んだファイル：「ZEMLO.ZMD」"));
    ASSERT_TRUE(start());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.lastBox().text.contains(QStringLiteral("そのまま残したファイル：「Zemlo.Zmd」（2023/03/31 12:00:00 更新）")));
    EXPECT_EQ(ZEMLO_COUNT, 3);
    EXPECT_EQ(readBytes(dataPath("Zemlo.Zmd")), copied);
}

}  // namespace
