// Tables whose file changed outside the program, with nothing of the
// program's own to keep, are read again at the next quiet moment; a table
// that the closing window adds to them on the way (its save found its file
// changed) is read in the same round, not told as "not read".
#include <QAction>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "settings/settings_window.h"
#include "shell/start_fixture.h"
#include "store/name_lists.h"
#include "store/save_changed.h"

namespace {

class ReadAgain : public StartFixture {
protected:
    // The register as another computer saved it (`items` items), and this
    // program's register of three items with a name list of one shop; the
    // name list as the other computer saved it is kept aside.
    void writeRegisters(int items) {
        writeRegister(items);
        for (const char* n : {"ZEMLO.ZMD", "KUBUN.ZMD"}) elsewhere_[QString::fromUtf8(n)] = readBytes(dataPath(n));
        writeRegister(3);
        for (const char* shop : {"北理科", "南理科"}) {
            SHOP_LIST[0] = QString::fromUtf8(shop);
            SHOP_COUNT = 1;
            LOADED.ETC = true;
            ASSERT_EQ(ETC_SAVE(), 1);
            if (names_.isEmpty()) names_ = readBytes(dataPath("ETC.ZMD"));
        }
        resetAsAtStart();
    }
    // Puts a file in place as a copy from outside does (a new file renamed in).
    void putInPlace(const QString& name, const QByteArray& bytes) {
        writeBytes(dataPath(name + QStringLiteral(".copy")), bytes);
        QFile::remove(dataPath(name));
        ASSERT_TRUE(QFile::rename(dataPath(name + QStringLiteral(".copy")), dataPath(name)));
    }
    void copyIn() {
        for (auto it = elsewhere_.cbegin(); it != elsewhere_.cend(); ++it) putInPlace(it.key(), it.value());
    }
    QMap<QString, QByteArray> elsewhere_;
    QByteArray names_;  // the other computer's name list
};

// The item list open, its table marked changed with nothing new in it, its
// file replaced outside; a round of reading again starts for another table
// and closes the list on the way: both tables are read, nothing is told.
TEST_F(ReadAgain, ATableTheClosingWindowAddsIsReadInTheSameRound) {
    writeRegisters(22);
    ASSERT_TRUE(start());
    w->MENU_ALL->trigger();
    ASSERT_EQ(FORM_KIND, 3);
    ZEMLO_CHANGED = 1;  // saved again when the list closes: the same items
    copyIn();
    // The name list waits to be read again: its file replaced outside, and
    // saved here with nothing of this program's own.
    putInPlace(QStringLiteral("ETC.ZMD"), names_);
    ASSERT_EQ(ETC_SAVE(), 1);
    ASSERT_TRUE(TABLES_TO_READ & store::NAME_LISTS);
    for (int i = 0; i < 5; ++i) gui::settle();
    EXPECT_EQ(msg.boxCount(), 0);
    EXPECT_EQ(TABLES_TO_READ, 0u);
    EXPECT_EQ(ZEMLO_COUNT, 22);
    EXPECT_EQ(SHOP_LIST[0], QStringLiteral("北理科"));
    EXPECT_EQ(FORM_KIND, 3);  // the list opened again on the tables read
}

// 環境設定 → ＯＫ with the item list open in the same state: the files of the
// folder are read, and nothing is told.
TEST_F(ReadAgain, SettingsOkWithAListHoldingNothingOfItsOwnTellsNothing) {
    writeRegisters(22);
    ASSERT_TRUE(start());
    w->MENU_ALL->trigger();
    ZEMLO_CHANGED = 1;
    copyIn();
    EXPECT_EQ(settingsOk(), 1);
    EXPECT_EQ(msg.boxCount(), 0);
    EXPECT_EQ(TABLES_TO_READ, 0u);
    EXPECT_EQ(ZEMLO_COUNT, 22);
}

}  // namespace
