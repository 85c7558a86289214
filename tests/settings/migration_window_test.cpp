// The migration window for the previous version's data, driven as a user does.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "platform/csv.h"
#include "platform/settings_store.h"
#include "settings/migration_window.h"
#include "store/settings_file.h"
#include "store/state.h"
#include "support/app_fixture.h"
#include "support/gui.h"

namespace {

// The previous version is a temporary pair of folders: the program folder, stored under the old
// app's DIR_ME setting, holds ZEMLO.SEW, and DATA holds two data files and one text file. The
// current school name and code differ from the old file's, so a takeover is visible.
class MigrationWindow : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        oldPrg = oldDir.filePath("ZEMLO");
        oldData = oldDir.filePath("DATA");
        QDir().mkpath(oldPrg);
        QDir().mkpath(oldData);
        reg::SaveSetting("ZEMLO", "SCHOOL", "DIR_ME", oldPrg);
        // First-line fields: 0 is the school name, 1 the code 4321, and 7 the old data folder,
        // which the window reads as DATA_DIR.
        writeSjisLines(oldPrg + "/ZEMLO.SEW",
                       {QStringLiteral("\"旧小学校\",4321,\"\",\"\",\"\",10,0,\"%1\",1,2").arg(oldData),
                        QStringLiteral("\"second line\"")});
        writeBytes(oldData + "/ZEMLO.ZMD", "old items");
        writeBytes(oldData + "/kubun.zmd", "old master");
        // Not a data file; the copy must leave it out.
        writeBytes(oldData + "/NOTE.TXT", "not data");
        SCHOOL_NAME = QStringLiteral("今の学校");
        SCHOOL_CODE = 1;
    }
    // Shows the window modally as the settings apply step does; `act` runs on it.
    void run(std::function<void(F1_2*)> act) {
        // ShowModal returns only once the window closes, so act is registered beforehand to run
        // while it is shown; nullptr is passed only where the window closes by itself.
        if (act) gui::whenShown<F1_2>(act);
        platform::FormInstance<F1_2>::get()->ShowModal();
    }
    QStringList sewLine1() {
        // Reads the first eight fields of the new settings file's first line; a missing file gives
        // an empty list, so value() lookups return empty strings.
        QStringList out;
        QFile f(prgPath("ZEMLO2.SEW"));
        if (!f.open(QIODevice::ReadOnly)) return out;
        csv::Reader r = csv::Reader::fromBytes(f.readAll());
        for (int i = 0; i < 8; ++i) out << r.readString();
        return out;
    }
    QTemporaryDir oldDir;
    QString oldPrg, oldData;
};

TEST_F(MigrationWindow, StartCopiesTheOldFilesAndMakesTheProgramFolderTheDataFolder) {
    run([this](F1_2* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("備品データ移行"));
        EXPECT_EQ(DATA_DIR, oldData);  // read at activation
        gui::shot(w, "migration_window");
        msg.expect("データのコピーが終わりました");
        gui::click(w, "B_START");
    });
    EXPECT_EQ(msg.lastBox().title, QStringLiteral("ゼムロデータコピー"));
    EXPECT_EQ(msg.lastBox().style, ui::vbOKOnly);
    EXPECT_EQ(readBytes(prgPath("ZEMLO.ZMD")), "old items");
    EXPECT_EQ(readBytes(prgPath("kubun.zmd")), "old master");
    EXPECT_TRUE(QFile::exists(prgPath("ZEMLO.SEW")));
    EXPECT_FALSE(QFile::exists(prgPath("NOTE.TXT")));
    // After the copy the data folder is the program folder, and field 7 of the written settings
    // says so.
    EXPECT_EQ(DATA_DIR, PRG_DIR);
    EXPECT_EQ(SCHOOL_NAME, QStringLiteral("旧小学校"));
    EXPECT_EQ(SCHOOL_CODE, 4321);
    const QStringList l1 = sewLine1();
    ASSERT_EQ(l1.size(), 8);
    EXPECT_EQ(l1[0], QStringLiteral("旧小学校"));
    EXPECT_EQ(l1[1], QStringLiteral("4321"));
    EXPECT_EQ(l1[7], PRG_DIR);
    EXPECT_TRUE(msg.done());
}

TEST_F(MigrationWindow, CloseWithoutCopyStillTakesTheSchoolOverAndWritesTheSettings) {
    // Closing without copying still writes ZEMLO2.SEW with the old school and the program folder
    // as data folder, and copies no data file.
    run([](F1_2* w) { gui::click(w, "B_CLOSE"); });
    EXPECT_FALSE(QFile::exists(prgPath("ZEMLO.ZMD")));
    EXPECT_EQ(sewLine1().value(0), QStringLiteral("旧小学校"));
    EXPECT_EQ(sewLine1().value(7), PRG_DIR);
    EXPECT_EQ(msg.boxCount(), 0);
}

TEST_F(MigrationWindow, ClosesAtOnceWhenThePreviousVersionIsHereOrUnknown) {
    // The old folder equal to the program folder, the same with a trailing slash, and unset all
    // close the window at once; each pass removes ZEMLO2.SEW first, so its return shows the
    // settings are written anyway.
    for (const QString& dir : {PRG_DIR, PRG_DIR + "/", QString()}) {
        QFile::remove(prgPath("ZEMLO2.SEW"));
        reg::SaveSetting("ZEMLO", "SCHOOL", "DIR_ME", dir);
        run(nullptr);
        EXPECT_TRUE(QFile::exists(prgPath("ZEMLO2.SEW")));
        EXPECT_FALSE(QFile::exists(prgPath("ZEMLO.SEW")));
        EXPECT_EQ(SCHOOL_NAME, QStringLiteral("今の学校"));  // nothing read
        EXPECT_EQ(DATA_DIR, PRG_DIR);
    }
}

TEST_F(MigrationWindow, MissingOldFilesAreReportedAndTheWindowStays) {
    // Without the old settings file, start reports it and nothing is taken over, yet closing still
    // writes the settings.
    QFile::remove(oldPrg + "/ZEMLO.SEW");
    run([this](F1_2* w) {
        msg.expect("旧備品データが見つかりません");
        gui::click(w, "B_START");
        EXPECT_EQ(msg.lastBox().style, ui::vbOKOnly);
        EXPECT_FALSE(w->isUnloaded());
        gui::click(w, "B_CLOSE");
    });
    EXPECT_EQ(SCHOOL_NAME, QStringLiteral("今の学校"));
    EXPECT_EQ(sewLine1().value(7), PRG_DIR);
    EXPECT_TRUE(msg.done());
}

TEST_F(MigrationWindow, AnEmptyOldDataFolderCopiesOnlyTheSettingsAndAMissingOneFails) {
    // A missing data folder fails with its reason; recreated empty, a second start succeeds and
    // copies only the settings file.
    QDir(oldData).removeRecursively();
    run([this](F1_2* w) {
        msg.expect("データのコピーに失敗しました");
        gui::click(w, "B_START");
        EXPECT_TRUE(msg.lastBox().text.endsWith(QStringLiteral("\r（理由：フォルダがありません）")));
        EXPECT_FALSE(w->isUnloaded());  // the program goes on; the user may close
        QDir().mkpath(oldData);
        msg.expect("データのコピーが終わりました");
        gui::click(w, "B_START");
    });
    EXPECT_TRUE(QFile::exists(prgPath("ZEMLO.SEW")));
    EXPECT_FALSE(QFile::exists(prgPath("ZEMLO.ZMD")));
    EXPECT_TRUE(msg.done());
}

TEST_F(MigrationWindow, AShortOldSettingsFileKeepsWhatWasRead) {
    // A one-line file with a non-numeric code: the name is taken and the code keeps its current 1.
    writeSjisLines(oldPrg + "/ZEMLO.SEW", {QStringLiteral("\"旧中学校\",\"not a number\"")});
    run([](F1_2* w) { gui::click(w, "B_CLOSE"); });
    EXPECT_EQ(SCHOOL_NAME, QStringLiteral("旧中学校"));
    EXPECT_EQ(SCHOOL_CODE, 1);
    EXPECT_EQ(DATA_DIR, PRG_DIR);
}

}  // namespace
