// Register files changed outside the program while it runs (a copy put in
// the data folder, a file restored by hand, another computer on the same
// stick): never written over without the clerk's answer, no version lost.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "category/change_log.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "start_fixture.h"
#include "store/category_file.h"
#include "store/data_files.h"
#include "store/items_file.h"
#include "store/name_lists.h"
#include "store/plans_file.h"
#include "store/save_changed.h"
#include "store/state.h"
#include "totals/subsidy_base_file.h"

namespace {

// One register file: how the program writes version `v` of it (v one digit,
// so that every version has the same size) and how its loader reads it.
struct RegisterFile {
    const char* name;
    const char* title;  // what the question calls it
    unsigned table;     // the table read again; 0 for the files the windows keep
    std::function<void(int v)> save;
    std::function<void()> load;
};

void saveItems(int v) {
    ZEMLO_COUNT = 1;
    ZEMLO_DATA[0].NAME_D = QStringLiteral("ビーカー") + QString::number(v);
    ASSERT_EQ(ZEMLO_SAVE(), 1);
}
void saveMaster(int v) {
    KUBUN_COUNT = 1;
    KUBUN_DATA[0].NAME_D = QStringLiteral("顕微鏡") + QString::number(v);
    ASSERT_EQ(KUBUN_SAVE(), 1);
}
void savePlans(int v) {
    P_ZEMLO_COUNT = 1;
    P_ZEMLO_DATA[0].SHOP = QStringLiteral("山田商店") + QString::number(v);
    ASSERT_EQ(P_ZEMLO_SAVE(), 1);
}
void saveNames(int v) {
    SHOP_COUNT = 1;
    SHOP_LIST[0] = QStringLiteral("北理科") + QString::number(v);
    ASSERT_EQ(ETC_SAVE(), 1);
}
// The files the windows write themselves, through the same writer.
std::function<void(int)> windowSave(const char* name, const char* line) {
    return [name, line](int v) {
        ASSERT_TRUE(store::writeFile(DATA_DIR, QString::fromUtf8(name),
                                     QByteArray(line) + QByteArray::number(v) + "\r\n"));
    };
}
std::function<void()> windowLoad(const char* name) {
    return [name] {
        const QString path = store::dataPath(QString::fromUtf8(name));
        QByteArray bytes;
        if (QFileInfo(path).isFile())
            ASSERT_TRUE(store::readWhole(path, &bytes, true));
        else
            store::noteMissing(path);
    };
}

const RegisterFile kFiles[] = {
    {"ZEMLO.ZMD", "備品データ（ZEMLO.ZMD）", store::ITEMS, saveItems, [] { ZEMLO_READ(); }},
    {"KUBUN.ZMD", "備品区分（KUBUN.ZMD）", store::MASTER, saveMaster, [] { KUBUN_READ(0); }},
    {"P_ZEMLO.ZMD", "備品購入計画（P_ZEMLO.ZMD）", store::PLANS, savePlans, [] { P_ZEMLO_READ(); }},
    {"ETC.ZMD", "項目データ（ETC.ZMD）", store::NAME_LISTS, saveNames, [] { ETC_READ(); }},
    {"BASE.ZMD", "振興備品の基準額（BASE.ZMD）", 0, windowSave("BASE.ZMD", "2024,1,"),
     [] { BASE_FILE_READ(store::dataPath(BASE_FILE_NAME)); }},
    {"K_CHG.ZMD", "備品区分変更の記録（K_CHG.ZMD）", 0, windowSave("K_CHG.ZMD", "\"x\","),
     [] {
         std::vector<KCHG_REC> log;
         qint32 bad = 0;
         KCHG_READ_FILE(store::dataPath(KCHG_FILE), log, &bad, true);
     }},
    {"理科室.ZME", "ファイル作成の記録（理科室.ZME）", 0, windowSave("理科室.ZME", "1,"), windowLoad("理科室.ZME")},
};

// How the file was changed outside the program.
enum class Outside {
    CopiedIn,          // another file put in its place (a copy, a save by another program)
    RestoredOldTime,   // rewritten in place, its old modification time put back
    SameSizeNewTime,   // rewritten in place with the same size
};
const Outside kOutside[] = {Outside::CopiedIn, Outside::RestoredOldTime, Outside::SameSizeNewTime};
const char* nameOf(Outside o) {
    switch (o) {
        case Outside::CopiedIn: return "copied in";
        case Outside::RestoredOldTime: return "restored with its old time";
        case Outside::SameSizeNewTime: return "same size, new time";
    }
    return "";
}

class OutsideChange : public StartFixture {
protected:
    void SetUp() override {
        StartFixture::SetUp();
        LOADED.ZEMLO = LOADED.KUBUN = LOADED.P_ZEMLO = LOADED.ETC = true;
        ASSERT_TRUE(scratch_.isValid());
    }
    QString path(const RegisterFile& f) const { return dataPath(QString::fromUtf8(f.name)); }
    QString beside(const RegisterFile& f, const char* tag) const {
        return dataPath(store::besideName(QString::fromUtf8(f.name), QString::fromUtf8(tag), fixedNow()));
    }
    // The bytes the program writes for version `v`, written in a folder of
    // their own.
    QByteArray bytesOf(const RegisterFile& f, int v) {
        const QString data = DATA_DIR;
        DATA_DIR = scratch_.path();
        f.save(v);
        const QByteArray bytes = readBytes(QDir(scratch_.path()).filePath(QString::fromUtf8(f.name)));
        DATA_DIR = data;
        return bytes;
    }
    // Puts `bytes` in the file's place as the outside change `how` does.
    static void changeOutside(const QString& file, const QByteArray& bytes, Outside how) {
        const QDateTime before = QFileInfo(file).lastModified();
        if (how == Outside::CopiedIn) {
            const QString copy = file + QStringLiteral(".copy");
            writeBytes(copy, bytes);
            QFile::remove(file);
            ASSERT_TRUE(QFile::rename(copy, file));
            return;
        }
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));  // in place: the same file on disk
        ASSERT_EQ(f.write(bytes), bytes.size());
        ASSERT_TRUE(f.resize(bytes.size()));
        ASSERT_TRUE(f.setFileTime(how == Outside::RestoredOldTime ? before : before.addSecs(7),
                                  QFileDevice::FileModificationTime));
    }
    QTemporaryDir scratch_;
};

TEST_F(OutsideChange, EveryRegisterFileAsksBeforeItIsReplacedAndLosesNoVersion) {
    for (const RegisterFile& f : kFiles) {
        for (Outside how : kOutside) {
            for (int answer : {ui::vbYes, ui::vbNo}) {
                SCOPED_TRACE(std::string(f.name) + ", " + nameOf(how) + (answer == ui::vbYes ? ", はい" : ", いいえ"));
                const QByteArray outside = bytesOf(f, 9), ours = bytesOf(f, 2);
                QFile::remove(path(f));
                QFile::remove(beside(f, "本プログラム"));
                QFile::remove(beside(f, "外部変更"));
                TABLES_TO_READ = 0;
                f.save(1);  // the program wrote version 1
                changeOutside(path(f), outside, how);
                const QDateTime outsideTime = QFileInfo(path(f)).lastModified();

                // The clerk's change of version 1 is saved: the question.
                msg.expect(QString::fromUtf8(f.title) + QStringLiteral("は、このプログラムが読み込んだ後に"), answer);
                f.save(2);
                ASSERT_TRUE(msg.done());
                EXPECT_TRUE(msg.lastBox().text.contains(QDir::toNativeSeparators(path(f))));
                EXPECT_TRUE(msg.lastBox().text.contains(QFileInfo(beside(f, "本プログラム")).fileName()));
                EXPECT_TRUE(msg.lastBox().text.contains(QFileInfo(beside(f, "外部変更")).fileName()));

                if (answer == ui::vbYes) {
                    // The file on disk stays; the program's version is beside it,
                    // and goes on there until the table is read again.
                    EXPECT_EQ(readBytes(path(f)), outside);
                    EXPECT_EQ(readBytes(beside(f, "本プログラム")), ours);
                    EXPECT_FALSE(QFileInfo::exists(beside(f, "外部変更")));
                    EXPECT_EQ(TABLES_TO_READ, f.table);
                    f.save(3);
                    EXPECT_EQ(readBytes(path(f)), outside);
                    EXPECT_EQ(readBytes(beside(f, "本プログラム")), bytesOf(f, 3));
                } else {
                    // The outside version is kept beside, with its time; ours replaces it.
                    EXPECT_EQ(readBytes(path(f)), ours);
                    EXPECT_EQ(readBytes(beside(f, "外部変更")), outside);
                    EXPECT_EQ(QFileInfo(beside(f, "外部変更")).lastModified(), outsideTime);
                    EXPECT_FALSE(QFileInfo::exists(beside(f, "本プログラム")));
                    EXPECT_EQ(TABLES_TO_READ, 0u);
                }
                // Once read again, the file is the program's own: saved without a question.
                msg.setLenient(true);  // the loaders' own notices
                f.load();
                msg.setLenient(false);
                msg.clear();
                EXPECT_EQ(TABLES_TO_READ, 0u);
                f.save(4);
                EXPECT_EQ(readBytes(path(f)), bytesOf(f, 4));
                EXPECT_EQ(msg.boxCount(), 0);
            }
        }
    }
}

TEST_F(OutsideChange, NoQuestionWhereNothingOfTheProgramsOwnWouldBeLost) {
    int toRead = 0;
    store::setTablesToReadHandler([&] { ++toRead; });
    for (const RegisterFile& f : kFiles) {
        SCOPED_TRACE(f.name);
        const QByteArray outside = bytesOf(f, 9);
        QFile::remove(path(f));
        TABLES_TO_READ = 0;
        toRead = 0;
        msg.clear();

        // Touched only (same bytes, a new time): written as before.
        f.save(1);
        {
            QFile touched(path(f));
            ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
            ASSERT_TRUE(touched.setFileTime(fixedNow().addDays(1), QFileDevice::FileModificationTime));
        }
        f.save(2);
        EXPECT_EQ(readBytes(path(f)), bytesOf(f, 2));

        // Changed outside while the program holds nothing new for it: the
        // file stays as it is and the table is read again.
        changeOutside(path(f), outside, Outside::CopiedIn);
        f.save(2);
        EXPECT_EQ(readBytes(path(f)), outside);
        EXPECT_EQ(TABLES_TO_READ, f.table);
        EXPECT_EQ(toRead, f.table ? 1 : 0);
        EXPECT_EQ(msg.boxCount(), 0);

        // A file put where the loader found none is someone else's too.
        QFile::remove(path(f));
        msg.setLenient(true);  // the loaders' notices of a missing file
        f.load();
        msg.setLenient(false);
        msg.clear();
        writeBytes(path(f), outside);
        msg.expect(QStringLiteral("は、このプログラムが読み込んだ後に"), ui::vbYes);
        f.save(3);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(readBytes(path(f)), outside);
    }
    store::setTablesToReadHandler({});
}

// ---------------------------------------------------------------- the program as a whole

class OutsideChangeRunning : public StartFixture {
protected:
    // The files of a register of `items` items, as another computer wrote them.
    void registerElsewhere(int items) {
        writeRegister(items);
        for (const char* n : {"ZEMLO.ZMD", "KUBUN.ZMD"}) elsewhere_[n] = readBytes(dataPath(n));
    }
    void copyIn() {
        for (auto it = elsewhere_.cbegin(); it != elsewhere_.cend(); ++it) {
            const QString copy = dataPath(it.key() + QStringLiteral(".copy"));
            writeBytes(copy, it.value());
            QFile::remove(dataPath(it.key()));
            ASSERT_TRUE(QFile::rename(copy, dataPath(it.key())));
        }
    }
    // What a registration does: one item more, saved at once.
    static void registerOne() {
        ZEMLO_DATA[ZEMLO_COUNT] = ZEMLO_DATA[0];
        ZEMLO_DATA[ZEMLO_COUNT].B_NO = qint16(ZEMLO_COUNT + 1);
        ++ZEMLO_COUNT;
        ZEMLO_CHANGED = 1;  // saved again when the list closes
        ASSERT_TRUE(store::saveChanged(store::ITEMS));
    }
    QMap<QString, QByteArray> elsewhere_;
};

TEST_F(OutsideChangeRunning, ARegisterCopiedInIsReadAtEnvironmentSettingsOk) {
    registerElsewhere(22);
    writeRegister(3);
    ASSERT_TRUE(start());
    w->MENU_ALL->trigger();  // 備品データ open
    ASSERT_EQ(FORM_KIND, 3);
    registerOne();
    ASSERT_EQ(ZEMLO_COUNT, 4);

    copyIn();
    MENU_DIALOG_SET_FOR_TESTS(MENU_DIALOG::USER_SET, [] {});  // 環境設定 → ＯＫ
    w->MENU_SET->trigger();
    gui::settle();
    EXPECT_EQ(msg.boxCount(), 0);
    EXPECT_EQ(ZEMLO_COUNT, 22);
    EXPECT_EQ(readBytes(dataPath("ZEMLO.ZMD")), elsewhere_["ZEMLO.ZMD"]);
}

TEST_F(OutsideChangeRunning, AChangeAfterTheCopyAsksAndKeepingTheCopyReadsItInTheOpenWindow) {
    registerElsewhere(22);
    writeRegister(3);
    ASSERT_TRUE(start());
    w->MENU_ALL->trigger();
    copyIn();
    msg.expect(QStringLiteral("備品データ（ZEMLO.ZMD）は、このプログラムが読み込んだ後に"), ui::vbYes);
    registerOne();
    EXPECT_TRUE(msg.done());
    gui::settle();  // the quiet moment after the action
    EXPECT_EQ(ZEMLO_COUNT, 22);
    EXPECT_EQ(FORM_KIND, 3);  // the list opens again, on the register read
    EXPECT_EQ(readBytes(dataPath("ZEMLO.ZMD")), elsewhere_["ZEMLO.ZMD"]);
    const QString ours = dataPath(store::besideName("ZEMLO.ZMD", QStringLiteral("本プログラム"), fixedNow()));
    ASSERT_TRUE(QFileInfo::exists(ours));
    EXPECT_EQ(readSjisLines(ours).size(), 1 + 4);  // the 4 items of this run
}

TEST_F(OutsideChangeRunning, AtTheEndTheFileOnDiskStaysAndTheNextStartSaysWhereTheChangesWent) {
    registerElsewhere(22);
    writeRegister(3);
    ASSERT_TRUE(start());
    copyIn();
    ZEMLO_DATA[0].MSG = QStringLiteral("変更");
    ZEMLO_CHANGED = 1;  // unsaved until the end
    msg.expect("備品データ（ZEMLO.ZMD）が保存されていません。", ui::vbYes);
    w->close();
    ASSERT_TRUE(w->ended());
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(readBytes(dataPath("ZEMLO.ZMD")), elsewhere_["ZEMLO.ZMD"]);
    const QString ours = dataPath(store::besideName("ZEMLO.ZMD", QStringLiteral("本プログラム"), fixedNow()));
    EXPECT_TRUE(readSjisLines(ours).join('\n').contains(QStringLiteral("変更")));

    // The next start, from the state main() begins with.
    msg.expect(QStringLiteral("前回の終了時"));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.lastBox().text.contains(QStringLiteral("ZEMLO.ZMD → ") + QFileInfo(ours).fileName()));
    EXPECT_EQ(ZEMLO_COUNT, 22);
    // Told once.
    EXPECT_TRUE(reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("KEPT")).isEmpty());
}

}  // namespace
