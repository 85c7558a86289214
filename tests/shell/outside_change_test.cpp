// Register files changed outside the program while it runs (a copy put in
// the data folder, a file restored by hand, another computer on the same
// stick): never written over without the clerk's answer, no version lost.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "category/category_change.h"
#include "category/change_log.h"
#include "category/master_editor.h"
#include "settings/settings_window.h"
#include "platform/files.h"
#include "platform/qt_backend.h"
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
        store::setKeptHandler([this](const QString& line) { kept_ << line; });
    }
    void TearDown() override {
        store::setKeptHandler({});
        store::setRefusedHandler({});
        ::chmod(QFile::encodeName(DATA_DIR).constData(), 0755);
        StartFixture::TearDown();
    }
    // Removes every file of the data folder but the settings.
    void clearData() {
        const QDir dir(DATA_DIR);
        for (const QString& n : dir.entryList(QDir::Files)) QFile::remove(dir.filePath(n));
        store::forgetDataFiles();
        kept_.clear();
    }
    QStringList kept_;  // the lines handed to the kept-file handler
    QString path(const RegisterFile& f) const { return dataPath(QString::fromUtf8(f.name)); }
    QString beside(const RegisterFile& f, const char* tag) const {
        return dataPath(store::besideName(QString::fromUtf8(f.name), QString::fromUtf8(tag), fixedNow()));
    }
    // The bytes the program writes for version `v`, written in a folder of
    // their own.
    QByteArray bytesOf(const RegisterFile& f, int v) {
        const QString data = DATA_DIR;
        DATA_DIR = scratch_.path();
        QFile::remove(QDir(scratch_.path()).filePath(QString::fromUtf8(f.name)));
        f.save(v);
        const QByteArray bytes = readBytes(QDir(scratch_.path()).filePath(QString::fromUtf8(f.name)));
        DATA_DIR = data;
        return bytes;
    }
    // Puts `bytes` in the file's place as the outside change `how` does.
    static void changeOutside(const QString& file, const QByteArray& bytes, Outside how) {
        if (how == Outside::CopiedIn) {  // also where there is no file at that moment
            const QString copy = file + QStringLiteral(".copy");
            writeBytes(copy, bytes);
            ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);
            return;
        }
        const QDateTime before = QFileInfo(file).lastModified();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));  // in place: the same file on disk
        ASSERT_EQ(f.write(bytes), bytes.size());
        ASSERT_TRUE(f.resize(bytes.size()));
        f.close();
        if (how == Outside::RestoredOldTime) {
            // Put back to the nanosecond, as cp -p and touch -r do.
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
        } else {
            QFile again(file);
            ASSERT_TRUE(again.open(QIODevice::ReadWrite));
            ASSERT_TRUE(again.setFileTime(before.addSecs(7), QFileDevice::FileModificationTime));
        }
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


// An outside write landing at each moment of the program's save (a second
// computer renaming its version in): both versions stay, the clerk is told
// (asked, or told at once), the next start names the file kept beside.
TEST_F(OutsideChange, AWriteLandingDuringTheSaveLosesNoVersion) {
    const files::Moment moments[] = {files::Moment::BeforeCheck, files::Moment::AfterCheck, files::Moment::AfterRename};
    for (const RegisterFile& f : kFiles) {
        for (files::Moment when : moments) {
            SCOPED_TRACE(std::string(f.name) + ", moment " + std::to_string(int(when)));
            const QByteArray outside = bytesOf(f, 9), ours = bytesOf(f, 2);
            clearData();
            f.save(1);
            bool landed = false;
            files::setMomentHookForTests([&](files::Moment m, const QString& target) {
                if (landed || m != when || QFileInfo(target).fileName() != QString::fromUtf8(f.name)) return;
                landed = true;
                changeOutside(path(f), outside, Outside::CopiedIn);
            });
            if (when == files::Moment::BeforeCheck)
                msg.expect(QString::fromUtf8(f.title) + QStringLiteral("は、このプログラムが読み込んだ後に"), ui::vbYes);
            else
                msg.expect(QString::fromUtf8(f.title) + QStringLiteral("は、保存と同時に"));
            f.save(2);
            files::setMomentHookForTests({});
            ASSERT_TRUE(landed);
            EXPECT_TRUE(msg.done());

            const QString own = beside(f, "本プログラム"), theirs = beside(f, "外部変更");
            if (when == files::Moment::AfterCheck) {
                EXPECT_EQ(readBytes(path(f)), ours);
                EXPECT_EQ(readBytes(theirs), outside);
                EXPECT_TRUE(msg.lastBox().text.contains(QFileInfo(theirs).fileName()));
                EXPECT_EQ(TABLES_TO_READ, 0u);
            } else {
                EXPECT_EQ(readBytes(path(f)), outside);
                EXPECT_EQ(readBytes(own), ours);
                EXPECT_TRUE(msg.lastBox().text.contains(QFileInfo(own).fileName()));
                EXPECT_EQ(TABLES_TO_READ, f.table);
            }
            ASSERT_EQ(kept_.size(), 1);
            EXPECT_TRUE(kept_[0].startsWith(QString::fromUtf8(f.name) + QStringLiteral(" → ") +
                                            QFileInfo(when == files::Moment::AfterCheck ? theirs : own).fileName()));
            // No temporary file is left, nor an empty name claimed for nothing.
            const QStringList left = QDir(DATA_DIR).entryList(QDir::Files);
            EXPECT_EQ(left.filter(QStringLiteral(".zemlo2~")), QStringList());
            for (const QString& n : left) EXPECT_GT(QFileInfo(QDir(DATA_DIR).filePath(n)).size(), 0) << n.toStdString();

            // The next save after the landing just after the rename: the file
            // found there is not the program's own, whatever it holds.
            msg.clear();
        }
    }
}

// An edit in place landing during the save (an editor saving into the file,
// cp -p onto it), and a copy landing where the file system cannot exchange
// two files in one rename (a shared folder, exFAT, FAT), also during the
// last look of the save: no version is lost, and the clerk hears of it at
// once or at the next save.
TEST_F(OutsideChange, AnEditInPlaceOrOnAShareLandingDuringTheSaveLosesNoVersion) {
    enum class Then { ToldAtOnceKeptOutside, ToldAtOnceKeptOwn, Asked };
    struct Case {
        const char* what;
        files::Moment when;
        Outside how;
        files::Renames renames;
        bool distrust;  // no usable stamps
        Then then;
    };
    using R = files::Renames;
    const Case cases[] = {
        {"just before the rename, its old time put back", files::Moment::AfterCheck, Outside::RestoredOldTime,
         R::Exchange, false, Then::ToldAtOnceKeptOutside},
        {"just after the rename, in a later clock step", files::Moment::AfterRename, Outside::SameSizeNewTime,
         R::Exchange, false, Then::ToldAtOnceKeptOwn},
        {"just after the rename, in the same clock step", files::Moment::AfterRename, Outside::RestoredOldTime,
         R::Exchange, false, Then::ToldAtOnceKeptOwn},
        {"a copy at the last look, over the program's file just exchanged in", files::Moment::LastLook,
         Outside::CopiedIn, R::Exchange, false, Then::ToldAtOnceKeptOwn},
        {"a copy just before the rename, no exchange rename", files::Moment::AfterCheck, Outside::CopiedIn,
         R::NoReplace, false, Then::ToldAtOnceKeptOutside},
        {"a copy just before the rename, hard links only", files::Moment::AfterCheck, Outside::CopiedIn, R::Link,
         false, Then::ToldAtOnceKeptOutside},
        {"just before the rename, its old time put back, no exchange rename nor usable stamps",
         files::Moment::AfterCheck, Outside::RestoredOldTime, R::NoReplace, true, Then::ToldAtOnceKeptOutside},
        {"a copy renamed in while the name is empty, no exchange rename", files::Moment::NameEmpty,
         Outside::CopiedIn, R::NoReplace, false, Then::Asked},
        {"a copy renamed in while the name is empty, plain rename only, no usable stamps", files::Moment::NameEmpty,
         Outside::CopiedIn, R::Plain, true, Then::Asked},
        {"a copy at the last look, over the program's file just put in, hard links only", files::Moment::LastLook,
         Outside::CopiedIn, R::Link, false, Then::ToldAtOnceKeptOwn},
        {"a copy between the hard link and the removal of the old name", files::Moment::LinkGap, Outside::CopiedIn,
         R::Link, false, Then::ToldAtOnceKeptOwn},
        {"a copy just before the look at the aside name, plain rename only, no usable stamps",
         files::Moment::LookGap, Outside::CopiedIn, R::Plain, true, Then::ToldAtOnceKeptOutside},
    };
    for (const RegisterFile& f : kFiles) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ", " + c.what);
            const QByteArray outside = bytesOf(f, 9), ours = bytesOf(f, 2);
            clearData();
            files::distrustStampsForTests(c.distrust);
            f.save(1);
            files::limitRenamesForTests(c.renames);
            bool landed = false;
            files::setMomentHookForTests([&](files::Moment m, const QString& target) {
                if (landed || m != c.when || QFileInfo(target).fileName() != QString::fromUtf8(f.name)) return;
                landed = true;
                changeOutside(path(f), outside, c.how);
            });
            const QString title = QString::fromUtf8(f.title);
            if (c.then == Then::Asked)
                msg.expect(title + QStringLiteral("は、このプログラムが読み込んだ後に"), ui::vbYes);
            else
                msg.expect(title + QStringLiteral("は、保存と同時に"));
            f.save(2);
            files::setMomentHookForTests({});
            files::limitRenamesForTests(files::Renames::Exchange);
            files::distrustStampsForTests(false);
            ASSERT_TRUE(landed);
            EXPECT_TRUE(msg.done());
            const QString own = beside(f, "本プログラム"), theirs = beside(f, "外部変更");
            switch (c.then) {
                case Then::ToldAtOnceKeptOutside:
                    EXPECT_EQ(readBytes(path(f)), ours);
                    EXPECT_EQ(readBytes(theirs), outside);
                    EXPECT_EQ(TABLES_TO_READ, 0u);
                    break;
                case Then::ToldAtOnceKeptOwn:
                case Then::Asked:
                    EXPECT_EQ(readBytes(path(f)), outside);
                    EXPECT_EQ(readBytes(own), ours);
                    EXPECT_EQ(TABLES_TO_READ, f.table);
                    break;
            }
            EXPECT_EQ(QDir(DATA_DIR).entryList(QDir::Files).filter(QStringLiteral(".zemlo2")), QStringList());
            msg.clear();
        }
    }
}

// Where the medium is full before anything is taken out (no private name
// can be made), the version that landed stays in its place and the save
// fails with the reason: the program's version stays owed (handed to the
// refused handler), nothing is left beside, and the next save, once names
// can be made, asks about that version.
TEST_F(OutsideChange, OnAFullStickNothingIsTakenOutAndTheSaveFails) {
    const RegisterFile& f = kFiles[3];  // ETC.ZMD
    for (files::Renames renames : {files::Renames::Exchange, files::Renames::NoReplace}) {
        SCOPED_TRACE(int(renames));
        const QByteArray outside = bytesOf(f, 9), ours = bytesOf(f, 2);
        clearData();
        f.save(1);
        std::vector<std::vector<QByteArray>> refused;
        store::setRefusedHandler([&](const QString&, const std::vector<QByteArray>& parts) { refused.push_back(parts); });
        files::limitRenamesForTests(renames);
        files::setMomentHookForTests([&](files::Moment m, const QString& target) {
            if (target != path(f) || m != files::Moment::AfterCheck) return;
            changeOutside(path(f), outside, Outside::CopiedIn);
            files::noNewNamesForTests(true);
        });
        EXPECT_FALSE(store::writeFile(DATA_DIR, QString::fromUtf8(f.name), ours));
        EXPECT_EQ(files::lastFailure(), files::Failure::DiskFull);
        files::setMomentHookForTests({});
        files::noNewNamesForTests(false);
        files::limitRenamesForTests(files::Renames::Exchange);
        EXPECT_EQ(readBytes(path(f)), outside);
        EXPECT_EQ(QDir(DATA_DIR).entryList(QDir::Files).filter(QStringLiteral("ETC")), QStringList{"ETC.ZMD"});
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0], std::vector<QByteArray>{ours});
        EXPECT_TRUE(kept_.isEmpty());

        // Names can be made again: the version is asked about, and kept.
        msg.expect(QStringLiteral("項目データ（ETC.ZMD）は、このプログラムが読み込んだ後に"), ui::vbNo);
        EXPECT_TRUE(store::writeFile(DATA_DIR, QString::fromUtf8(f.name), ours));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(readBytes(path(f)), ours);
        EXPECT_EQ(readBytes(beside(f, "外部変更")), outside);
        ASSERT_EQ(refused.size(), 2u);
        EXPECT_TRUE(refused[1].empty());
        store::setRefusedHandler({});
        msg.clear();
    }
}

// A version taken out during the save that no kept name can be made for
// (the stick full just after it was taken out, or every kept name taken):
// the save stands, the version stays under its private name, which no
// clean-up removes, and the clerk is told that name at once. The next
// start alone on the folder gives it a kept name where one can be made,
// and names it; where none can, it stays and is named again.
TEST_F(OutsideChange, AVersionNoNameCanBeMadeForStaysUnderItsPrivateName) {
    const RegisterFile& f = kFiles[3];  // ETC.ZMD
    struct Case {
        const char* what;
        files::Renames renames;
        bool everyNameTaken;  // else the stick is full from the last look on
    };
    const Case cases[] = {{"exchange, full", files::Renames::Exchange, false},
                          {"no-replace, full", files::Renames::NoReplace, false},
                          {"links, full", files::Renames::Link, false},
                          {"plain, full", files::Renames::Plain, false},
                          {"no-replace, every kept name taken", files::Renames::NoReplace, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray outside = bytesOf(f, 9), ours = bytesOf(f, 2);
        clearData();
        QStringList taken;  // the kept names, all in use
        if (c.everyNameTaken) {
            const QString first = beside(f, "外部変更");
            taken << first;
            for (int n = 2; n < 1000; ++n)
                taken << first.left(first.size() - 4) + QLatin1Char('_') + QString::number(n) + QStringLiteral(".ZMD");
            for (int n = 1; n < 100; ++n)
                taken << path(f) + QStringLiteral(".outside") + (n > 1 ? QString::number(n) : QString());
            for (const QString& t : taken) writeBytes(t, "taken");
        }
        f.save(1);
        std::vector<std::vector<QByteArray>> refused;
        store::setRefusedHandler([&](const QString&, const std::vector<QByteArray>& parts) { refused.push_back(parts); });
        files::limitRenamesForTests(c.renames);
        files::setMomentHookForTests([&](files::Moment m, const QString& target) {
            if (target != path(f)) return;
            if (m == files::Moment::AfterCheck) changeOutside(path(f), outside, Outside::CopiedIn);
            if (m == files::Moment::LastLook && !c.everyNameTaken) files::noNewNamesForTests(true);
        });
        msg.expect(QStringLiteral("項目データ（ETC.ZMD）は、保存と同時に"));
        EXPECT_TRUE(store::writeFile(DATA_DIR, QString::fromUtf8(f.name), ours));
        files::setMomentHookForTests({});
        files::noNewNamesForTests(false);
        files::limitRenamesForTests(files::Renames::Exchange);
        ASSERT_TRUE(msg.done());
        EXPECT_TRUE(msg.lastBox().text.contains(QStringLiteral("このプログラムでの内容で置き換えました。")));
        EXPECT_EQ(readBytes(path(f)), ours);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_TRUE(refused[0].empty());
        const QStringList aside = QDir(DATA_DIR).entryList(QDir::Files).filter(QLatin1String(files::kAsideMark));
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(readBytes(dataPath(aside[0])), outside);
        EXPECT_TRUE(msg.lastBox().text.contains(aside[0]));
        ASSERT_EQ(kept_.size(), 1);
        EXPECT_TRUE(kept_[0].startsWith(QStringLiteral("ETC.ZMD → ") + aside[0]));

        // Saved quietly from now on.
        EXPECT_TRUE(store::writeFile(DATA_DIR, QString::fromUtf8(f.name), bytesOf(f, 3)));
        EXPECT_EQ(msg.boxCount(), 1);

        // The next start, alone on the folder.
        msg.expect(QStringLiteral("前回の保存で残ったファイルを片付けました。"));
        store::tidyAtStart(DATA_DIR, true);
        ASSERT_TRUE(msg.done());
        EXPECT_EQ(readBytes(path(f)), bytesOf(f, 3));
        if (c.everyNameTaken) {
            EXPECT_TRUE(msg.lastBox().text.contains(QStringLiteral("次の名前のまま残っています。")));
            EXPECT_TRUE(msg.lastBox().text.contains(aside[0]));
            EXPECT_EQ(readBytes(dataPath(aside[0])), outside);
        } else {
            EXPECT_TRUE(msg.lastBox().text.contains(QFileInfo(beside(f, "外部変更")).fileName()));
            EXPECT_EQ(readBytes(beside(f, "外部変更")), outside);
            EXPECT_EQ(QDir(DATA_DIR).entryList(QDir::Files).filter(QStringLiteral("ETC")),
                      (QStringList{"ETC.ZMD", QFileInfo(beside(f, "外部変更")).fileName()}));
        }
        // Never told as another program's change at the next start.
        EXPECT_EQ(kept_.size(), 1);
        store::setRefusedHandler({});
        msg.clear();
    }
}

// With an exchange rename on a stick that fills up just then: a version
// landed between the check and the rename is taken out, and a second one
// landing during the last look stays in place. The program's version
// cannot be kept beside, so the save is not reported as done and the
// program's version is owed; the first version stays under its private
// name and the clerk is told. The next start alone on the folder gives it
// a kept name and names it.
TEST_F(OutsideChange, ASecondVersionLandingOnAFullStickIsKeptAndTheSaveIsNotDone) {
    const RegisterFile& f = kFiles[3];  // ETC.ZMD
    const QByteArray first = bytesOf(f, 8), second = bytesOf(f, 9), ours = bytesOf(f, 2);
    clearData();
    f.save(1);
    std::vector<std::vector<QByteArray>> refused;
    store::setRefusedHandler([&](const QString&, const std::vector<QByteArray>& parts) { refused.push_back(parts); });
    files::setMomentHookForTests([&](files::Moment m, const QString& target) {
        if (target != path(f)) return;
        if (m == files::Moment::AfterCheck) changeOutside(path(f), first, Outside::CopiedIn);
        if (m != files::Moment::LastLook) return;
        files::noNewNamesForTests(true);
        changeOutside(path(f), second, Outside::CopiedIn);
    });
    msg.expect(QStringLiteral("項目データ（ETC.ZMD）は、保存と同時に"));
    EXPECT_FALSE(store::writeFile(DATA_DIR, QString::fromUtf8(f.name), ours));
    files::setMomentHookForTests({});
    files::noNewNamesForTests(false);
    ASSERT_TRUE(msg.done());
    EXPECT_TRUE(msg.lastBox().text.contains(QStringLiteral("このプログラムでの内容は、まだ保存していません。")));
    EXPECT_EQ(readBytes(path(f)), second);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], std::vector<QByteArray>{ours});
    ASSERT_EQ(kept_.size(), 1);
    const QString held = dataPath(kept_[0].section(QStringLiteral(" → "), 1).section(QStringLiteral("（"), 0, 0));
    EXPECT_EQ(readBytes(held), first);
    EXPECT_TRUE(msg.lastBox().text.contains(QFileInfo(held).fileName()));

    // The next start, alone on the folder: never removed; kept and named.
    msg.expect(QStringLiteral("前回の保存で残ったファイルを片付けました。"));
    store::tidyAtStart(DATA_DIR, true);
    ASSERT_TRUE(msg.done());
    EXPECT_EQ(readBytes(beside(f, "外部変更")), first);
    EXPECT_TRUE(msg.lastBox().text.contains(QFileInfo(beside(f, "外部変更")).fileName()));
    EXPECT_EQ(QDir(DATA_DIR).entryList(QDir::Files).filter(QStringLiteral("ETC")),
              (QStringList{"ETC.ZMD", QFileInfo(beside(f, "外部変更")).fileName()}));
    store::setRefusedHandler({});
}

// A version that an earlier version of the program held under a temporary
// name, marked read-only so that no clean-up removed it, keeps that mark
// until the rename that gives it a name of its own has succeeded: beside
// another program and on a full medium it stays as it is, marked; a start
// alone keeps it under a kept name, or puts it back where the register's
// name is empty, and it can be written there again.
TEST_F(OutsideChange, AVersionHeldReadOnlyByAnEarlierVersionKeepsItsMarkUntilItIsMoved) {
    const RegisterFile& f = kFiles[3];  // ETC.ZMD
    const QByteArray outside = bytesOf(f, 9), ours = bytesOf(f, 2);
    const auto writable = [](const QString& p) { return bool(QFile(p).permissions() & QFileDevice::WriteOwner); };
    for (bool nameEmpty : {false, true}) {
        SCOPED_TRACE(nameEmpty ? "the register's name empty" : "the register in place");
        clearData();
        if (!nameEmpty) writeBytes(path(f), ours);
        const QString held = path(f) + QStringLiteral(".zemlo2~Qx2K8a");
        writeBytes(held, outside);
        ASSERT_TRUE(QFile(held).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

        // Beside another program, and alone on a medium still full: nothing
        // can move it but into an empty name.
        if (!nameEmpty) {
            store::tidyAtStart(DATA_DIR, false);
            files::noNewNamesForTests(true);
            msg.expect(QStringLiteral("次の名前のまま残っています。"));
            store::tidyAtStart(DATA_DIR, true);
            files::noNewNamesForTests(false);
            ASSERT_TRUE(msg.done());
            EXPECT_TRUE(msg.lastBox().text.contains(QFileInfo(held).fileName()));
            EXPECT_EQ(readBytes(held), outside);
            EXPECT_FALSE(writable(held));
        }
        msg.expect(QStringLiteral("前回の保存で残ったファイルを片付けました。"));
        store::tidyAtStart(DATA_DIR, nameEmpty ? false : true);
        ASSERT_TRUE(msg.done());
        const QString moved = nameEmpty ? path(f) : beside(f, "外部変更");
        EXPECT_EQ(readBytes(moved), outside);
        EXPECT_TRUE(writable(moved));
        EXPECT_FALSE(QFileInfo::exists(held));
        if (nameEmpty) {
            f.load();
            EXPECT_TRUE(store::writeFile(DATA_DIR, QString::fromUtf8(f.name), ours));
            EXPECT_EQ(readBytes(path(f)), ours);
        }
        msg.clear();
    }
}

// A save that nobody else interferes with says nothing and keeps nothing,
// on every kind of file system, also on a stick whose driver gives every
// file the time of its rename and whose stamps cannot be trusted: every
// register file, saved again and again, read and saved again.
TEST_F(OutsideChange, ASaveNobodyElseTouchesIsQuietOnEveryMedium) {
    for (files::Renames renames :
         {files::Renames::Exchange, files::Renames::NoReplace, files::Renames::Link, files::Renames::Plain}) {
        for (bool stick : {false, true}) {
            for (const RegisterFile& f : kFiles) {
                SCOPED_TRACE(std::string(f.name) + ", renames " + std::to_string(int(renames)) +
                             (stick ? ", a stick through a driver" : ""));
                const QByteArray last = bytesOf(f, 5);
                clearData();
                files::limitRenamesForTests(renames);
                files::distrustStampsForTests(stick);
                files::renamesTouchForTests(stick);
                for (int v = 1; v <= 4; ++v) f.save(v);
                f.load();
                f.save(5);
                files::limitRenamesForTests(files::Renames::Exchange);
                files::distrustStampsForTests(false);
                files::renamesTouchForTests(false);
                EXPECT_EQ(msg.boxCount(), 0);
                EXPECT_TRUE(kept_.isEmpty());
                EXPECT_EQ(readBytes(path(f)), last);
                // The file, and the rotating copies its loader makes.
                const QStringList left = QDir(DATA_DIR).entryList(QDir::Files).filter(
                    QRegularExpression(QStringLiteral("^(?!.*\\.BA\\d$)")));
                EXPECT_EQ(left, QStringList{QString::fromUtf8(f.name)});
                EXPECT_EQ(TABLES_TO_READ, 0u);
            }
        }
    }
}

// A rename into the register file's name refused twice in a row (a failing
// medium, a share that refuses access for a moment): neither the program's
// file nor the one taken aside can go in. The file stays under its private
// name, the clerk is told that name and when it goes back; the program's
// version is owed (handed to the refused handler). Then:
// - the next save of the file in the same run puts the program's version
//   in and the file goes as replaced, asking nothing;
// - a next save that fails too (refused again, or the medium full) puts
//   the file back into its empty name; where the medium refuses that as
//   well, it stays under its private name, told again, and the next start
//   puts it back. Never is it told as another program's change;
// - a start, also one beside another program, puts the file back before
//   anything is read, and says so.
// After a start the register is under its name.
TEST_F(OutsideChange, BothRenamesIntoTheNameRefusedLeaveTheFileForTheNextSaveOrStart) {
    const RegisterFile& f = kFiles[3];  // ETC.ZMD
    enum class Then { Save, Start, SaveRefused, SaveOnAFullMedium, SaveRefusedOnAndOn };
    const struct {
        Then then;
        const char* what;
    } follow[] = {{Then::Save, "the next save"},
                  {Then::Start, "a start beside another"},
                  {Then::SaveRefused, "a next save refused once"},
                  {Then::SaveOnAFullMedium, "a next save on a full medium"},
                  {Then::SaveRefusedOnAndOn, "a next save refused, its put-back too"}};
    const QString stranded = QStringLiteral("項目データ（ETC.ZMD）を保存できず、フォルダにあったファイルも元の名前に戻せませんでした。");
    for (files::Renames renames : {files::Renames::NoReplace, files::Renames::Link, files::Renames::Plain}) {
        for (int err : {EIO, EACCES}) {
            for (const auto& next : follow) {
                SCOPED_TRACE(std::to_string(int(renames)) + ", errno " + std::to_string(err) + ", then " + next.what);
                const QByteArray first = bytesOf(f, 1), ours = bytesOf(f, 2);
                clearData();
                f.save(1);
                std::vector<std::vector<QByteArray>> refused;
                store::setRefusedHandler(
                    [&](const QString&, const std::vector<QByteArray>& parts) { refused.push_back(parts); });
                files::limitRenamesForTests(renames);
                files::refuseRenamesIntoForTests(QString::fromUtf8(f.name), err, 2);
                msg.expect(stranded);
                EXPECT_FALSE(store::writeFile(DATA_DIR, QString::fromUtf8(f.name), ours));
                EXPECT_EQ(files::lastFailure(), files::failureOf(err));
                files::refuseRenamesIntoForTests(QString(), 0, 0);
                ASSERT_TRUE(msg.done());
                EXPECT_TRUE(msg.lastBox().text.contains(QStringLiteral("このファイルを次に保存するとき")));
                EXPECT_FALSE(QFileInfo::exists(path(f)));
                const QStringList aside = QDir(DATA_DIR).entryList(QDir::Files);
                ASSERT_EQ(aside.size(), 1);
                EXPECT_TRUE(aside[0].startsWith(QStringLiteral("ETC.ZMD") + files::kAsideMark));
                EXPECT_EQ(readBytes(dataPath(aside[0])), first);
                EXPECT_TRUE(msg.lastBox().text.contains(aside[0]));
                ASSERT_EQ(refused.size(), 1u);
                EXPECT_EQ(refused[0], std::vector<QByteArray>{ours});
                EXPECT_TRUE(kept_.isEmpty());

                const int boxes = msg.boxCount();
                switch (next.then) {
                    case Then::Save:
                        EXPECT_TRUE(store::writeFile(DATA_DIR, QString::fromUtf8(f.name), ours));
                        EXPECT_EQ(readBytes(path(f)), ours);
                        EXPECT_EQ(msg.boxCount(), boxes);
                        break;
                    case Then::Start:
                        store::forgetDataFiles();
                        msg.expect(QStringLiteral("前回の保存で残ったファイルを片付けました。"));
                        store::besideWaitForTests(0);
                        store::tidyAtStart(DATA_DIR, false);
                        ASSERT_TRUE(msg.done());
                        EXPECT_TRUE(msg.lastBox().text.contains(QStringLiteral("保存の前のファイルを元の名前に戻しました。")));
                        EXPECT_EQ(readBytes(path(f)), first);
                        break;
                    case Then::SaveRefused:
                    case Then::SaveOnAFullMedium:
                        // Put back at once; the failed save says why, as it would anyway.
                        if (next.then == Then::SaveRefused)
                            files::refuseRenamesIntoForTests(QString::fromUtf8(f.name), err, 1);
                        else
                            files::noNewNamesForTests(true);
                        EXPECT_FALSE(store::writeFile(DATA_DIR, QString::fromUtf8(f.name), ours));
                        EXPECT_EQ(files::lastFailure(),
                                  next.then == Then::SaveRefused ? files::failureOf(err) : files::Failure::DiskFull);
                        files::refuseRenamesIntoForTests(QString(), 0, 0);
                        files::noNewNamesForTests(false);
                        EXPECT_EQ(msg.boxCount(), boxes);
                        EXPECT_EQ(readBytes(path(f)), first);
                        break;
                    case Then::SaveRefusedOnAndOn:
                        files::refuseRenamesIntoForTests(QString::fromUtf8(f.name), err);
                        msg.expect(stranded);
                        EXPECT_FALSE(store::writeFile(DATA_DIR, QString::fromUtf8(f.name), ours));
                        files::refuseRenamesIntoForTests(QString(), 0, 0);
                        ASSERT_TRUE(msg.done());
                        EXPECT_TRUE(msg.lastBox().text.contains(aside[0]));
                        EXPECT_EQ(QDir(DATA_DIR).entryList(QDir::Files), aside);
                        store::forgetDataFiles();
                        msg.expect(QStringLiteral("前回の保存で残ったファイルを片付けました。"));
                        store::tidyAtStart(DATA_DIR, true);
                        ASSERT_TRUE(msg.done());
                        EXPECT_EQ(readBytes(path(f)), first);
                        break;
                }
                files::limitRenamesForTests(files::Renames::Exchange);
                // Never another program's change; the register under its name.
                for (const MsgScript::Box& b : msg.boxes())
                    EXPECT_FALSE(b.text.contains(QStringLiteral("ほかのプログラム"))) << b.text.toStdString();
                EXPECT_TRUE(kept_.isEmpty());
                EXPECT_EQ(QDir(DATA_DIR).entryList(QDir::Files), QStringList{"ETC.ZMD"});
                // And it saves as ever.
                f.load();
                EXPECT_TRUE(store::writeFile(DATA_DIR, QString::fromUtf8(f.name), bytesOf(f, 3)));
                EXPECT_EQ(readBytes(path(f)), bytesOf(f, 3));
                EXPECT_EQ(QDir(DATA_DIR).entryList(QDir::Files), QStringList{"ETC.ZMD"});
                store::setRefusedHandler({});
                msg.clear();
            }
        }
    }
}

// Files under the private names of the program's earlier form, whose
// digests were a hash of its own: found and settled, but their word proves
// nothing. At a start alone, one that is a copy of the register, byte for
// byte, goes; any other is kept beside and told, never removed; where the
// register's name is empty, one goes back into it.
TEST_F(OutsideChange, APrivateNameOfTheEarlierFormIsKeptAndToldNeverRemovedOnItsWord) {
    const RegisterFile& f = kFiles[3];  // ETC.ZMD
    const QByteArray now = bytesOf(f, 1), before = bytesOf(f, 0), never = bytesOf(f, 2);
    const QString earlier = QStringLiteral("ETC.ZMD") + files::kAsideMark;
    // As the earlier form named them: "<size>-<16 hex>" for the version it
    // expected and for its own.
    const auto legacy = [&](const char* suffix, const QByteArray& held) {
        const QString name = earlier + QString::fromLatin1(suffix);
        writeBytes(dataPath(name), held);
        return name;
    };
    clearData();
    f.save(1);
    const QString copy = legacy("Cop1ed.84-0123456789abcdef.84-fedcba9876543210", now);
    const QString replaced = legacy("Repl4c.84-00000000000000aa.84-00000000000000bb", before);
    const QString ownNeverIn = legacy("N3verI.84-00000000000000cc.84-00000000000000dd", never);
    ASSERT_EQ(files::asidesIn(DATA_DIR).size(), 3u);
    msg.expect(QStringLiteral("前回の保存で残ったファイルを片付けました。"));
    store::tidyAtStart(DATA_DIR, true);
    ASSERT_TRUE(msg.done());
    EXPECT_FALSE(QFileInfo::exists(dataPath(copy)));
    EXPECT_EQ(readBytes(path(f)), now);
    const QStringList left = QDir(DATA_DIR).entryList(QDir::Files).filter(QStringLiteral("外部変更"));
    ASSERT_EQ(left.size(), 2);
    QList<QByteArray> kept;
    for (const QString& n : left) {
        kept << readBytes(dataPath(n));
        EXPECT_TRUE(msg.lastBox().text.contains(n)) << n.toStdString();
    }
    std::sort(kept.begin(), kept.end());
    QList<QByteArray> want{before, never};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(kept, want);
    EXPECT_TRUE(files::asidesIn(DATA_DIR).empty());

    // The register's name empty: the newest goes back in, the rest is kept.
    clearData();
    const QString older = legacy("0ld3st.84-00000000000000aa.84-00000000000000bb", before);
    const QString newer = legacy("N3w3st.84-00000000000000aa.84-00000000000000bb", now);
    {
        QFile o(dataPath(older));
        ASSERT_TRUE(o.open(QIODevice::Append));
        ASSERT_TRUE(o.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    msg.expect(QStringLiteral("前回の保存で残ったファイルを片付けました。"));
    store::tidyAtStart(DATA_DIR, true);
    ASSERT_TRUE(msg.done());
    EXPECT_TRUE(msg.lastBox().text.contains(QStringLiteral("保存が途中で終わっていたため、フォルダにあったファイルを元の名前に戻しました。")));
    EXPECT_EQ(readBytes(path(f)), now);
    const QStringList rest = QDir(DATA_DIR).entryList(QDir::Files).filter(QStringLiteral("外部変更"));
    ASSERT_EQ(rest.size(), 1);
    EXPECT_EQ(readBytes(dataPath(rest[0])), before);
    EXPECT_FALSE(QFileInfo::exists(dataPath(newer)));
}

// A save with no change of its own (what it writes is what it read) that
// meets another's version landing in the register's empty name: that
// version stays in the name, the table is read again from it, and the
// version the save took out, the program's own content, is kept beside
// under the program's own name and told as such, never as another's.
TEST_F(OutsideChange, ASaveWithoutAChangeKeepsWhatItTookOutAsTheProgramsOwn) {
    const RegisterFile& f = kFiles[3];  // ETC.ZMD
    for (files::Renames renames : {files::Renames::NoReplace, files::Renames::Link, files::Renames::Plain}) {
        SCOPED_TRACE(int(renames));
        const QByteArray ours = bytesOf(f, 1), outside = bytesOf(f, 9);
        clearData();
        f.save(1);
        files::limitRenamesForTests(renames);
        files::setMomentHookForTests([&](files::Moment m, const QString& target) {
            if (m == files::Moment::NameEmpty && target == path(f)) changeOutside(path(f), outside, Outside::CopiedIn);
        });
        msg.expect(QStringLiteral("項目データ（ETC.ZMD）は、保存と同時に"));
        EXPECT_TRUE(store::writeFile(DATA_DIR, QString::fromUtf8(f.name), ours));
        files::setMomentHookForTests({});
        files::limitRenamesForTests(files::Renames::Exchange);
        ASSERT_TRUE(msg.done());
        EXPECT_TRUE(msg.lastBox().text.contains(
            QStringLiteral("フォルダのファイルをそのまま残しました。このプログラムでの内容は、次の名前で保存しました。")));
        EXPECT_TRUE(msg.lastBox().text.contains(QFileInfo(beside(f, "本プログラム")).fileName()));
        EXPECT_EQ(readBytes(path(f)), outside);
        EXPECT_EQ(readBytes(beside(f, "本プログラム")), ours);
        EXPECT_EQ(QDir(DATA_DIR).entryList(QDir::Files).size(), 2);
        ASSERT_EQ(kept_.size(), 1);
        EXPECT_TRUE(kept_[0].contains(QStringLiteral("本プログラム")));
        EXPECT_TRUE(TABLES_TO_READ & store::NAME_LISTS);
        msg.clear();
    }
}

// Where no kept name is free beside the file (every one taken), a version
// taken out by the rename keeps a plain name, never one already in use.
TEST_F(OutsideChange, AVersionTakenOutByTheRenameKeepsAPlainNameWhereNoKeptNameIsFree) {
    const RegisterFile& f = kFiles[3];  // ETC.ZMD
    const QByteArray outside = bytesOf(f, 9), ours = bytesOf(f, 2);
    clearData();
    const QString first = beside(f, "外部変更");
    writeBytes(first, "taken");
    for (int n = 2; n < 1000; ++n)
        writeBytes(first.left(first.size() - 4) + QLatin1Char('_') + QString::number(n) + QStringLiteral(".ZMD"), "taken");
    writeBytes(path(f) + QStringLiteral(".outside"), "an earlier one");
    f.save(1);
    bool landed = false;
    files::setMomentHookForTests([&](files::Moment m, const QString& target) {
        if (landed || m != files::Moment::AfterCheck || target != path(f)) return;
        landed = true;
        changeOutside(path(f), outside, Outside::CopiedIn);
    });
    msg.expect(QStringLiteral("項目データ（ETC.ZMD）は、保存と同時に"));
    f.save(2);
    files::setMomentHookForTests({});
    ASSERT_TRUE(msg.done());
    EXPECT_TRUE(msg.lastBox().text.contains(QStringLiteral("ETC.ZMD.outside2")));
    EXPECT_EQ(readBytes(path(f)), ours);
    EXPECT_EQ(readBytes(path(f) + QStringLiteral(".outside2")), outside);
    EXPECT_EQ(readBytes(path(f) + QStringLiteral(".outside")), QByteArray("an earlier one"));
    ASSERT_EQ(kept_.size(), 1);
    EXPECT_TRUE(kept_[0].startsWith(QStringLiteral("ETC.ZMD → ETC.ZMD.outside2")));
}

// Two programs on one folder keeping versions in the same second: a name
// already taken (by the other computer) is never written over; the next
// free one is used. Taken before the question, that is the name the
// question gives. The names the question gives are made only after the
// answer (none is there while it waits, so a power cut then leaves no empty
// file under a kept name); one taken while it waits gives the next, and the
// clerk is told which.
TEST_F(OutsideChange, NamesKeptBesideAreNeverReused) {
    const RegisterFile& f = kFiles[3];  // ETC.ZMD
    const QString own = beside(f, "本プログラム"), theirs = beside(f, "外部変更");
    const auto second = [](const QString& p) { return p.left(p.size() - 4) + QStringLiteral("_2.ZMD"); };
    for (bool whileAsked : {false, true}) {
        for (int answer : {ui::vbYes, ui::vbNo}) {
            SCOPED_TRACE(std::string(whileAsked ? "taken while asked, " : "taken before, ") +
                         (answer == ui::vbYes ? "はい" : "いいえ"));
            clearData();
            f.save(1);
            changeOutside(path(f), bytesOf(f, 9), Outside::CopiedIn);
            const QString used = answer == ui::vbYes ? own : theirs, unused = answer == ui::vbYes ? theirs : own;
            if (!whileAsked) {
                // What the other computer kept a moment ago, under this second's names.
                writeBytes(own, "the other computer's own version");
                writeBytes(theirs, "the version the other computer found");
            }
            msg.expect(QStringLiteral("項目データ（ETC.ZMD）は、このプログラムが読み込んだ後に"), answer, [&] {
                if (!whileAsked) return;
                EXPECT_FALSE(QFileInfo::exists(own));
                EXPECT_FALSE(QFileInfo::exists(theirs));
                writeBytes(used, "the other computer's");
            });
            if (whileAsked) msg.expect(QStringLiteral("お知らせした名前がほかのプログラムに使われたため"));
            f.save(2);
            ASSERT_TRUE(msg.done());
            EXPECT_TRUE(msg.lastBox().text.contains(QFileInfo(second(used)).fileName()));
            if (!whileAsked) {
                EXPECT_TRUE(msg.lastBox().text.contains(QFileInfo(second(unused)).fileName()));
            }
            EXPECT_EQ(readBytes(used), whileAsked                ? QByteArray("the other computer's")
                                       : answer == ui::vbYes ? QByteArray("the other computer's own version")
                                                             : QByteArray("the version the other computer found"));
            EXPECT_EQ(readBytes(second(used)), answer == ui::vbYes ? bytesOf(f, 2) : bytesOf(f, 9));
            EXPECT_EQ(readBytes(path(f)), answer == ui::vbYes ? bytesOf(f, 9) : bytesOf(f, 2));
            EXPECT_FALSE(QFileInfo::exists(second(unused)));  // the name for the other answer is never made
            EXPECT_EQ(QFileInfo::exists(unused), !whileAsked);
            ASSERT_EQ(kept_.size(), 1);
            EXPECT_TRUE(kept_[0].contains(QFileInfo(second(used)).fileName()));
            msg.setLenient(true);
            f.load();
            msg.setLenient(false);
            msg.clear();
        }
    }
}

// Where the file system refuses names with Japanese characters, however it
// says so (a FAT stick answers EPERM), the kept versions get ASCII names,
// for both answers, and the save goes through. On the FAT stick the file
// was edited outside with its size and time as they were.
TEST_F(OutsideChange, WhereTheJapaneseNameIsRefusedAnAsciiNameIsUsed) {
    const RegisterFile& f = kFiles[0];  // ZEMLO.ZMD
    const QString stamp = fixedNow().toString("yyyyMMdd-HHmmss");
    for (int err : {EPERM, EACCES, EINVAL}) {
        for (int answer : {ui::vbYes, ui::vbNo}) {
            SCOPED_TRACE(std::to_string(err) + (answer == ui::vbYes ? ", はい" : ", いいえ"));
            clearData();
            const bool fat = err == EPERM;
            files::distrustStampsForTests(fat);
            f.save(1);
            changeOutside(path(f), bytesOf(f, 9), fat ? Outside::RestoredOldTime : Outside::CopiedIn);
            files::refuseNonAsciiNamesForTests(err);
            msg.expect(QStringLiteral("備品データ（ZEMLO.ZMD）は、このプログラムが読み込んだ後に"), answer);
            f.save(2);
            files::refuseNonAsciiNamesForTests(0);
            files::distrustStampsForTests(false);
            ASSERT_TRUE(msg.done());
            EXPECT_TRUE(msg.lastBox().text.contains("ZEMLO_OWN_" + stamp + ".ZMD"));
            EXPECT_TRUE(msg.lastBox().text.contains("ZEMLO_OUTSIDE_" + stamp + ".ZMD"));
            if (answer == ui::vbYes) {
                EXPECT_EQ(readBytes(dataPath("ZEMLO_OWN_" + stamp + ".ZMD")), bytesOf(f, 2));
                EXPECT_EQ(readBytes(path(f)), bytesOf(f, 9));
            } else {
                EXPECT_EQ(readBytes(dataPath("ZEMLO_OUTSIDE_" + stamp + ".ZMD")), bytesOf(f, 9));
                EXPECT_EQ(readBytes(path(f)), bytesOf(f, 2));
            }
            EXPECT_EQ(QDir(DATA_DIR).entryList(QDir::Files).filter(QStringLiteral("ZEMLO_")).size(), 1);
            msg.setLenient(true);
            f.load();
            msg.setLenient(false);
            msg.clear();
        }
    }
}

// A read-only register file or folder is not written: the saver's message
// with the reason, and the table stays owed.
TEST_F(OutsideChange, AReadOnlyFileOrFolderIsNotWrittenAndTheChangeStaysOwed) {
    const RegisterFile& f = kFiles[0];
    const QByteArray folder = QFile::encodeName(DATA_DIR);
    const QByteArray file = QFile::encodeName(path(f));
    for (bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "folder" : "file");
        clearData();
        f.save(1);
        const QByteArray before = readBytes(path(f));
        ASSERT_EQ(::chmod(wholeFolder ? folder.constData() : file.constData(), wholeFolder ? 0555 : 0444), 0);
        ZEMLO_DATA[0].NAME_D = QStringLiteral("ビーカー2");
        msg.expect(QStringLiteral("備品リストファイルの保存に失敗しました\r（理由：ファイルまたはフォルダが読み取り専用です）"));
        EXPECT_FALSE(store::saveChanged(store::ITEMS));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(readBytes(path(f)), before);
        EXPECT_TRUE(TABLES_UNSAVED & store::ITEMS);
        EXPECT_EQ(QDir(DATA_DIR).entryList(QDir::Files).filter(QStringLiteral(".ZMD")), QStringList{"ZEMLO.ZMD"});

        ASSERT_EQ(::chmod(wholeFolder ? folder.constData() : file.constData(), wholeFolder ? 0755 : 0644), 0);
        EXPECT_TRUE(store::saveChanged(0));  // the owed change, once the file may be written
        EXPECT_EQ(TABLES_UNSAVED & store::ITEMS, 0u);
        EXPECT_TRUE(readSjisLines(path(f)).join('\n').contains(QStringLiteral("ビーカー2")));
        EXPECT_EQ(msg.boxCount(), 1);
        msg.clear();
    }
}

// Every saver of the store says why its save failed, and the reason is this
// save's: a table that cannot be put into lines is not reported with the
// reason of an earlier failure.
TEST_F(OutsideChange, EveryFailedSaveOfTheStoreSaysWhy) {
    struct Saver {
        const char* file;
        const char* message;
        std::function<qint16()> save;
        qint32* count;  // the table's count, spoilt to make it fail before the write
    };
    const Saver savers[] = {
        {"ZEMLO.ZMD", "備品リストファイルの保存に失敗しました", [] { return ZEMLO_SAVE(); }, &ZEMLO_COUNT},
        {"KUBUN.ZMD", "備品区分ファイルの保存に失敗しました", [] { return KUBUN_SAVE(); }, &KUBUN_COUNT},
        {"P_ZEMLO.ZMD", "備品購入計画ファイルの保存に失敗しました", [] { return P_ZEMLO_SAVE(); }, &P_ZEMLO_COUNT},
        {"ETC.ZMD", "その他の設定ファイルの保存に失敗しました", [] { return ETC_SAVE(); }, nullptr},
        {"ZEMLO2.SEW", "環境設定ファイルの保存に失敗しました", [] { return ENV_SAVE(); }, nullptr},
    };
    for (const Saver& s : savers) {
        SCOPED_TRACE(s.file);
        clearData();
        const QString message = QString::fromUtf8(s.message) + QStringLiteral("\r（理由：");
        files::failWritesForTests(QString::fromUtf8(s.file));
        msg.expect(message + QStringLiteral("ディスクの読み書きに失敗しました）"));
        EXPECT_EQ(s.save(), -1);
        files::failWritesForTests(QString());
        EXPECT_TRUE(msg.done());
        if (s.count) {
            const qint32 kept = *s.count;
            *s.count = -1;
            msg.expect(message + QStringLiteral("原因のわからないエラーです）"));
            EXPECT_EQ(s.save(), -1);
            EXPECT_TRUE(msg.done());
            *s.count = kept;
        }
    }
}

// An edit in place of the same size whose time is put back to the
// nanosecond (as cp -p and touch -r do): on a local disk the status time
// gives it away; where stamps cannot be trusted (simulated: times in
// 2-second steps, no status time, no file numbers), the content does; and
// so it does where the edit fell in the same step of a coarse clock as the
// program's save (simulated: times in steps of a day), every time alike.
TEST_F(OutsideChange, AnEditWithItsTimePutBackExactlyIsSeenAlsoWithoutUsableStamps) {
    enum Medium { LocalDisk, CoarseClock, NoUsableStamps };
    for (Medium medium : {LocalDisk, CoarseClock, NoUsableStamps}) {
        const bool fat = medium == NoUsableStamps;
        for (const RegisterFile& f : kFiles) {
            SCOPED_TRACE(std::string(f.name) + (fat                     ? ", no usable stamps"
                                                : medium == CoarseClock ? ", coarse clock"
                                                                        : ", local disk"));
            clearData();
            files::distrustStampsForTests(fat);
            // On the local disk the program's save is long past (no stamp
            // racy): the status time alone must tell.
            files::clockStepForTests(medium == CoarseClock ? qint64(86400) * 1000000000 : medium == LocalDisk ? 1 : 0);
            f.save(1);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path(f)).constData(), &st), 0);
            const files::Stamp before = files::stampOf(path(f));
            {
                QFile in(path(f));
                ASSERT_TRUE(in.open(QIODevice::ReadWrite));
                const QByteArray outside = bytesOf(f, 9);
                ASSERT_EQ(in.write(outside), outside.size());
            }
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(f)).constData(), times, 0), 0);
            if (medium != LocalDisk) {
                EXPECT_EQ(files::stampOf(path(f)), before);  // the stamp alone cannot tell
            } else {
                EXPECT_EQ(files::stampOf(path(f)).modified, before.modified);
                EXPECT_NE(files::stampOf(path(f)), before);
            }
            msg.expect(QString::fromUtf8(f.title) + QStringLiteral("は、このプログラムが読み込んだ後に"), ui::vbYes);
            f.save(2);
            EXPECT_TRUE(msg.done());
            EXPECT_EQ(readBytes(path(f)), bytesOf(f, 9));
            EXPECT_EQ(readBytes(beside(f, "本プログラム")), bytesOf(f, 2));

            // Touched only, with the same bytes: no question.
            msg.setLenient(true);
            f.load();
            msg.setLenient(false);
            msg.clear();
            {
                QFile touched(path(f));
                ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
                ASSERT_TRUE(touched.setFileTime(fixedNow().addDays(1), QFileDevice::FileModificationTime));
            }
            f.save(3);
            EXPECT_EQ(readBytes(path(f)), bytesOf(f, 3));
            EXPECT_EQ(msg.boxCount(), 0);
            files::distrustStampsForTests(false);
            files::clockStepForTests(0);
        }
    }
}

// A register file there from the start, never read nor written in this run
// (a folder switched to, a template saved under an existing name), is
// another's version: asked about before it is replaced.
TEST_F(OutsideChange, AFileNeverReadHereIsNotReplacedWithoutTheQuestion) {
    for (const RegisterFile& f : kFiles) {
        SCOPED_TRACE(f.name);
        clearData();
        writeBytes(path(f), bytesOf(f, 9));
        store::forgetDataFiles();
        msg.expect(QString::fromUtf8(f.title) + QStringLiteral("は、このプログラムがまだ読み込んでいないファイルです。"),
                   ui::vbYes);
        f.save(2);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(readBytes(path(f)), bytesOf(f, 9));
        EXPECT_EQ(readBytes(beside(f, "本プログラム")), bytesOf(f, 2));

        // The same bytes as the program's: nothing to ask.
        clearData();
        writeBytes(path(f), bytesOf(f, 4));
        store::forgetDataFiles();
        f.save(4);
        f.save(5);
        EXPECT_EQ(readBytes(path(f)), bytesOf(f, 5));
        msg.clear();
    }
}

// A register file that cannot be read when the program must look at its
// content (its permissions changed, a failing medium) is not taken for a
// file changed outside: the save fails naming the file and why, nothing is
// asked or kept, and what the program read stays known: once the file can
// be read again, unchanged, it is saved without a question.
TEST_F(OutsideChange, AFileThatCannotBeReadSaysSoAndIsNotForgotten) {
    const RegisterFile& f = kFiles[0];  // ZEMLO.ZMD
    for (bool fat : {false, true}) {
        SCOPED_TRACE(fat ? "no usable stamps" : "local disk");
        clearData();
        files::distrustStampsForTests(fat);
        f.save(1);
        const QByteArray before = readBytes(path(f));
        ASSERT_EQ(::chmod(QFile::encodeName(path(f)).constData(), 0600), 0);  // its status time moves
        files::failReadsForTests(QStringLiteral("ZEMLO.ZMD"), EACCES);
        ZEMLO_DATA[0].NAME_D = QStringLiteral("ビーカー2");
        msg.expect(QStringLiteral("備品リストファイルの保存に失敗しました\r（理由：ZEMLO.ZMDを読めません。"
                                  "ファイルまたはフォルダを使う権限がありません）"));
        EXPECT_EQ(ZEMLO_SAVE(), -1);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(readBytes(path(f)), before);
        EXPECT_TRUE(kept_.isEmpty());

        files::failReadsForTests(QString(), 0);
        f.save(3);
        files::distrustStampsForTests(false);
        EXPECT_EQ(msg.boxCount(), 1);
        EXPECT_EQ(readBytes(path(f)), bytesOf(f, 3));
        EXPECT_EQ(QDir(DATA_DIR).entryList(QDir::Files).filter(QStringLiteral("ZEMLO_")), QStringList());
        msg.clear();
    }
}

// A read-only register file changed outside is refused before the question:
// nothing is kept beside a file the save could not replace.
TEST_F(OutsideChange, AReadOnlyFileChangedOutsideIsRefusedBeforeAnythingIsKept) {
    const RegisterFile& f = kFiles[0];  // ZEMLO.ZMD
    clearData();
    f.save(1);
    changeOutside(path(f), bytesOf(f, 9), Outside::CopiedIn);
    ASSERT_EQ(::chmod(QFile::encodeName(path(f)).constData(), 0444), 0);
    ZEMLO_DATA[0].NAME_D = QStringLiteral("ビーカー2");
    msg.expect(QStringLiteral("備品リストファイルの保存に失敗しました\r（理由：ファイルまたはフォルダが読み取り専用です）"));
    EXPECT_EQ(ZEMLO_SAVE(), -1);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(readBytes(path(f)), bytesOf(f, 9));
    EXPECT_EQ(QDir(DATA_DIR).entryList(QDir::Files).filter(QStringLiteral("ZEMLO_")), QStringList());
    EXPECT_TRUE(kept_.isEmpty());
    ASSERT_EQ(::chmod(QFile::encodeName(path(f)).constData(), 0644), 0);
}

// A stick pulled while the program runs and put back with the same files
// (each a new file on disk, with the times the copy gave it): a save while
// it was out fails, and the next one asks nothing, for nothing changed.
TEST_F(OutsideChange, AStickPutBackWithTheSameFilesAsksNothing) {
    const RegisterFile& f = kFiles[3];  // ETC.ZMD
    clearData();
    f.save(1);
    const QByteArray saved = readBytes(path(f));
    const QString out = DATA_DIR + QStringLiteral("-pulled");
    ASSERT_TRUE(QDir().rename(DATA_DIR, out));
    EXPECT_FALSE(store::writeFile(DATA_DIR, QString::fromUtf8(f.name), bytesOf(f, 2)));
    EXPECT_EQ(files::lastFailure(), files::Failure::NoFolder);
    ASSERT_TRUE(QDir().rename(out, DATA_DIR));
    const QString copy = path(f) + QStringLiteral(".copy");
    writeBytes(copy, saved);
    QFile::remove(path(f));
    ASSERT_TRUE(QFile::rename(copy, path(f)));
    {
        QFile touched(path(f));
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(fixedNow().addDays(-3), QFileDevice::FileModificationTime));
    }
    f.save(2);
    EXPECT_EQ(msg.boxCount(), 0);
    EXPECT_EQ(readBytes(path(f)), bytesOf(f, 2));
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
    // The plans of the data folder: `count` plans of the shop `shop`1, 2, ...
    static void writePlans(int count, const QString& shop) {
        P_ZEMLO_DATA.assign(P_ZEMLO_DATA.size(), P_ZEMLO_REC{});
        for (int i = 0; i < count; ++i) P_ZEMLO_DATA[i].SHOP = shop + QString::number(i + 1);
        P_ZEMLO_COUNT = count;
        LOADED.P_ZEMLO = true;
        ASSERT_EQ(P_ZEMLO_SAVE(), 1);
    }
    // 環境設定 → data folder `to` → ＯＫ; `afterSave` runs once the settings are saved.
    void switchDataFolder(const QString& to, const std::function<void()>& afterSave = {}) {
        MENU_DIALOG_SET_FOR_TESTS(MENU_DIALOG::USER_SET, [&] {
            DATA_DIR = to;
            ASSERT_EQ(ENV_SAVE(), 1);
            if (afterSave) afterSave();
        });
        w->MENU_SET->trigger();
        gui::settle();
        MENU_DIALOG_SET_FOR_TESTS(MENU_DIALOG::USER_SET, {});
    }
    // The program started on 3 items with 備品データ open and a change not
    // yet saved (saved when the list closes); then 22 items copied in.
    void changeInTheListThenCopyIn() {
        registerElsewhere(22);
        writeRegister(3);
        ASSERT_TRUE(start());
        w->MENU_ALL->trigger();
        ZEMLO_DATA[0].MSG = QStringLiteral("変更");
        ZEMLO_CHANGED = 1;
        copyIn();
    }
    QMap<QString, QByteArray> elsewhere_;
    QTemporaryDir otherFolder_;  // a second data folder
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
    msg.expect(QStringLiteral("前回、次のファイルは"));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.lastBox().text.contains(QStringLiteral("ZEMLO.ZMD → ") + QFileInfo(ours).fileName()));
    EXPECT_EQ(ZEMLO_COUNT, 22);
    // Told once.
    EXPECT_TRUE(reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("KEPT")).isEmpty());
}


// A save killed between its two renames on a share (the register taken
// aside, the program's file not yet in), then a start beside another
// program, the clerk going on at the lock question: the register is back
// under its own name before anything is read, the clerk is told that the
// save was cut short, and the list holds every item; the program's own
// file of the cut save is left alone (it might be the other's save).
TEST_F(OutsideChangeRunning, ASaveKilledBetweenItsRenamesHidesNoRegisterFromAStartBesideAnother) {
    writeRegister(22);
    const QString items = dataPath("ZEMLO.ZMD");
    const QByteArray bytes = readBytes(items);
    QByteArray read;
    ASSERT_TRUE(store::readWhole(items, &read, true));
    struct Killed {};
    files::limitRenamesForTests(files::Renames::NoReplace);
    files::setMomentHookForTests([&](files::Moment m, const QString& target) {
        if (m == files::Moment::NameEmpty && target == items) throw Killed{};
    });
    EXPECT_THROW(store::writeFile(DATA_DIR, QStringLiteral("ZEMLO.ZMD"), bytes + "\"x\"\r\n"), Killed);
    files::setMomentHookForTests({});
    files::limitRenamesForTests(files::Renames::Exchange);
    ASSERT_FALSE(QFileInfo::exists(items));
    ASSERT_EQ(QDir(DATA_DIR).entryList(QDir::Files).filter(QLatin1String(files::kAsideMark)).size(), 2);
    ASSERT_TRUE(QDir(DATA_DIR).entryList(QDir::Files).filter(QLatin1String(files::kTempMark)).isEmpty());

    // Another computer's program works on the folder.
    {
        QFile lock(dataPath("ZEMLO2-Jimu0001.LCK"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QStringLiteral("ゼムロ２ 使用中\r\ncomputer=JIMU-PC\r\nuser=tanaka\r\nsince=2026-12-12T08:30:00\r\n"
                                  "pid=4242\r\nstart=1\r\nboot=b\r\nmachine=other-machine\r\ntoken=jimu-run\r\n")
                       .toUtf8());
    }
    resetAsAtStart();
    msg.expect(QStringLiteral("ゼムロ２は複数実行しないでください、実行を中止しますか？"), ui::vbNo);
    msg.expect(QStringLiteral("前回の保存で残ったファイルを片付けました。"));
    ASSERT_TRUE(start());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.lastBox().text.contains(QStringLiteral("備品データ（ZEMLO.ZMD）\r") + QDir::toNativeSeparators(items) +
                                            QStringLiteral("\r保存が途中で終わっていたため、保存の前のファイルを元の名前に戻しました。")));
    EXPECT_TRUE(w->dataShown());
    EXPECT_EQ(ZEMLO_COUNT, 22);
    EXPECT_EQ(readBytes(items), bytes);
    const QStringList left = QDir(DATA_DIR).entryList(QDir::Files).filter(QLatin1String(files::kAsideMark));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(readBytes(dataPath(left[0])), bytes + "\"x\"\r\n");
}

// A data-folder switch: every table is read from the new folder or emptied
// and marked not read; no table of the old folder reaches the new one.
TEST_F(OutsideChangeRunning, AFolderSwitchLeavesNoTableOfTheOldFolder) {
    const QString a = DATA_DIR, b = otherFolder_.path();
    auto saveNames = [](const QString& shop) {
        SHOP_LIST.fill(QString());
        SHOP_LIST[0] = shop;
        SHOP_COUNT = 1;
        LOADED.ETC = true;
        ASSERT_EQ(ETC_SAVE(), 1);
    };
    // Folder B: 5 items, 1 plan, its name lists and the files the windows keep.
    DATA_DIR = b;
    writeRegister(5);
    writePlans(1, QStringLiteral("B商店"));
    saveNames(QStringLiteral("B理科"));
    for (const char* n : {"BASE.ZMD", "K_CHG.ZMD", "理科室.ZME"})
        writeBytes(QDir(b).filePath(QString::fromUtf8(n)), QByteArray("B's ") + n + "\r\n");
    const QByteArray bPlans = readBytes(QDir(b).filePath("P_ZEMLO.ZMD"));
    // Folder A: 3 items, 3 plans; the program starts there.
    DATA_DIR = a;
    writeRegister(3);
    writePlans(3, QStringLiteral("A商店"));
    saveNames(QStringLiteral("A理科"));
    resetAsAtStart();
    ASSERT_TRUE(start());
    w->MENU_ALL->trigger();  // 備品データ: A's plans are read
    ASSERT_EQ(P_ZEMLO_COUNT, 3);

    switchDataFolder(b);
    EXPECT_EQ(ZEMLO_COUNT, 5);
    EXPECT_EQ(KUBUN_COUNT, 2);
    EXPECT_EQ(P_ZEMLO_COUNT, 0);
    EXPECT_FALSE(LOADED.P_ZEMLO);
    EXPECT_EQ(SHOP_COUNT, 1);
    EXPECT_EQ(SHOP_LIST[0], QStringLiteral("B理科"));

    // A saver of the plans before they are read: refused, and says why.
    msg.expect(QStringLiteral("P_ZEMLO.ZMD は読み込めなかったため保存しません\r（このフォルダのファイルはまだ読み込んでいません）"));
    EXPECT_FALSE(store::saveChanged(store::PLANS));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(readBytes(QDir(b).filePath("P_ZEMLO.ZMD")), bPlans);
    // 備品区分変更 reads the plans when there are none: B's, saved as B's.
    msg.clear();
    if (P_ZEMLO_COUNT == 0) P_ZEMLO_READ();
    EXPECT_EQ(P_ZEMLO_COUNT, 1);
    EXPECT_TRUE(store::saveChanged(store::PLANS));
    EXPECT_EQ(readBytes(QDir(b).filePath("P_ZEMLO.ZMD")), bPlans);

    // The files the windows keep, never read in B: asked about first.
    for (const char* n : {"BASE.ZMD", "K_CHG.ZMD", "理科室.ZME"}) {
        SCOPED_TRACE(n);
        msg.expect(QStringLiteral("このプログラムがまだ読み込んでいないファイルです"), ui::vbYes);
        EXPECT_TRUE(store::writeFile(DATA_DIR, QString::fromUtf8(n), QByteArray("A's\r\n")));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(readBytes(QDir(b).filePath(QString::fromUtf8(n))), QByteArray("B's ") + n + "\r\n");
    }
}

// The way the plans of one register reached another: 備品購入計画 open on
// folder A, 環境設定 → folder B → ＯＫ, then a change in 備品区分変更 saved
// with はい. Folder B's plan file holds B's plan, and A's stay A's.
TEST_F(OutsideChangeRunning, ACategoryChangeAfterAFolderSwitchSavesTheNewFoldersPlans) {
    const QString a = DATA_DIR, b = otherFolder_.path();
    DATA_DIR = b;
    writeRegister(5);
    writePlans(1, QStringLiteral("B商店"));
    DATA_DIR = a;
    writeRegister(3);
    writePlans(3, QStringLiteral("A商店"));
    const QByteArray aPlans = readBytes(QDir(a).filePath("P_ZEMLO.ZMD"));
    resetAsAtStart();
    ASSERT_TRUE(start());
    FORM_CHANGE(1);  // 備品購入計画: A's plans are read
    ASSERT_EQ(P_ZEMLO_COUNT, 3);
    switchDataFolder(b);

    bool seen = false;
    whenWindowShows(QStringLiteral("KUBUN_CHGF"), seen, [](platform::Form* f) {
        auto* c = static_cast<KUBUN_CHGF*>(f);
        c->CHG_FLAG = 1;  // a change made
        gui::click(c->B_CLOSE);
    });
    msg.expect(QStringLiteral("データを保存しますか？"), ui::vbYes);
    FORM_CHANGE(12);  // 備品区分変更
    gui::settle();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(msg.done());
    const QString bPlans = readSjisLines(QDir(b).filePath("P_ZEMLO.ZMD")).join('\n');
    EXPECT_TRUE(bPlans.contains(QStringLiteral("B商店1")));
    EXPECT_FALSE(bPlans.contains(QStringLiteral("A商店")));
    EXPECT_EQ(readSjisLines(QDir(b).filePath("P_ZEMLO.ZMD")).size(), 1 + 1);
    EXPECT_EQ(readBytes(QDir(a).filePath("P_ZEMLO.ZMD")), aPlans);
}

// A data-folder switch whose settings cannot be applied (the settings file
// unreadable after ＯＫ): the tables of the old folder are emptied all the
// same, and a change of the old folder still owed is never written into the
// new one at the end.
TEST_F(OutsideChangeRunning, ASwitchWhoseSettingsCannotBeAppliedLeavesNoTableOfTheOldFolder) {
    const QString a = DATA_DIR, b = otherFolder_.path();
    DATA_DIR = b;
    writeRegister(5);
    const QStringList bFiles = QDir(b).entryList(QDir::Files);
    const QByteArray bItems = readBytes(QDir(b).filePath("ZEMLO.ZMD"));
    DATA_DIR = a;
    writeRegister(3);
    ASSERT_TRUE(start());

    // A change of folder A that could not be written, and is owed.
    files::failWritesForTests(QStringLiteral("ZEMLO.ZMD"));
    ZEMLO_DATA[0].MSG = QStringLiteral("Aの変更");
    msg.expect(QStringLiteral("備品リストファイルの保存に失敗しました"));
    EXPECT_FALSE(store::saveChanged(store::ITEMS));
    files::failWritesForTests(QString());

    msg.expect(QStringLiteral("備品データ（ZEMLO.ZMD）が保存されていません。"), ui::vbNo);
    msg.expect(QStringLiteral("データフォルダに保存できなかったデータがあります。"));  // kept in the rescue folder
    msg.expect(QStringLiteral("環境設定ファイルの読込に失敗しました"));
    switchDataFolder(b, [] {  // the settings file spoilt after its save
        const QString settings = QDir(PRG_DIR).filePath(QStringLiteral("ZEMLO2.SEW"));
        const QByteArray bytes = readBytes(settings);
        writeBytes(settings, bytes.left(bytes.indexOf("\r\n") + 2));
    });
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(DATA_DIR, b);
    EXPECT_EQ(ZEMLO_COUNT, 0);
    EXPECT_EQ(KUBUN_COUNT, 0);
    EXPECT_FALSE(LOADED.ZEMLO || LOADED.KUBUN || LOADED.P_ZEMLO || LOADED.ETC);
    EXPECT_EQ(TABLES_UNSAVED, 0u);

    // The end asks nothing and writes nothing of folder A into folder B.
    msg.clear();
    w->close();
    ASSERT_TRUE(w->ended());
    EXPECT_EQ(msg.boxCount(), 0);
    EXPECT_EQ(QDir(b).entryList(QDir::Files), bFiles);
    EXPECT_EQ(readBytes(QDir(b).filePath("ZEMLO.ZMD")), bItems);
}

// A table that waits to be read again and cannot be (its master deleted
// outside) is not left saving beside its file in silence: the clerk is
// told why and where; the next start names the file, though it was kept
// during the run and not at its end.
TEST_F(OutsideChangeRunning, ATableThatCannotBeReadAgainSaysWhyAndWhereItsSavesGo) {
    registerElsewhere(22);
    elsewhere_.remove("KUBUN.ZMD");
    writeRegister(3);
    ASSERT_TRUE(start());
    w->MENU_ALL->trigger();
    copyIn();
    ASSERT_TRUE(QFile::remove(dataPath("KUBUN.ZMD")));
    const QString ours = dataPath(store::besideName("ZEMLO.ZMD", QStringLiteral("本プログラム"), fixedNow()));
    msg.expect(QStringLiteral("備品データ（ZEMLO.ZMD）は、このプログラムが読み込んだ後に"), ui::vbYes);
    msg.expect(QStringLiteral("備品区分ファイルが有りません"));
    msg.expect(QStringLiteral("備品データ（ZEMLO.ZMD）を読み込み直せませんでした。\r（備品区分ファイル（KUBUN.ZMD）が有りません）"));
    registerOne();
    gui::settle();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.lastBox().text.contains(QDir::toNativeSeparators(ours)));
    msg.setLenient(true);  // what the list window says on a register without a master
    registerOne();
    msg.setLenient(false);
    EXPECT_EQ(readSjisLines(ours).size(), 1 + 5);
    EXPECT_EQ(readBytes(dataPath("ZEMLO.ZMD")), elsewhere_["ZEMLO.ZMD"]);

    // The refusal of a table not read says why.
    msg.expect(QStringLiteral("ZEMLO.ZMD は読み込めなかったため保存しません\r（備品区分ファイル（KUBUN.ZMD）が有りません）"));
    EXPECT_FALSE(store::mayWrite(false, DATA_DIR, QStringLiteral("ZEMLO.ZMD")));
    EXPECT_TRUE(msg.done());

    msg.setLenient(true);
    w->close();
    ASSERT_TRUE(w->ended());
    msg.setLenient(false);
    msg.clear();
    msg.expect(QStringLiteral("備品区分ファイルが有りません"));
    msg.expect(QStringLiteral("前回、次のファイルは"));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.lastBox().text.contains(QStringLiteral("ZEMLO.ZMD → ") + QFileInfo(ours).fileName()));
}

// A table changed outside is read again at a quiet moment: never while a
// question waits for its answer.
TEST_F(OutsideChangeRunning, AReReadAskedForUnderAQuestionWaitsUntilItCloses) {
    registerElsewhere(22);
    writeRegister(3);
    ASSERT_TRUE(start());
    bool asked = false;
    msg.expect(QStringLiteral("質問"), ui::vbOK, [&] {
        asked = true;
        copyIn();
        EXPECT_TRUE(store::saveChanged(store::ITEMS));  // nothing of its own: to be read again
        EXPECT_EQ(TABLES_TO_READ, unsigned(store::ITEMS));
        for (int i = 0; i < 3; ++i) gui::settle();
        EXPECT_EQ(ZEMLO_COUNT, 3);  // not under the question
    });
    ui::MsgBox(QStringLiteral("質問"), ui::vbOKOnly);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(QTest::qWaitFor([] { return ZEMLO_COUNT == 22; }, 10000));
    EXPECT_EQ(TABLES_TO_READ, 0u);
}

// 環境設定 → ＯＫ where the closing function window raises the question:
// after はい the settings window still finishes, and the files are read.
TEST_F(OutsideChangeRunning, SettingsOkFinishesAfterTheClosingWindowsQuestion) {
    ASSERT_NO_FATAL_FAILURE(changeInTheListThenCopyIn());
    msg.expect(QStringLiteral("備品データ（ZEMLO.ZMD）は、このプログラムが読み込んだ後に"), ui::vbYes);
    EXPECT_EQ(settingsOk(), 1);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(platform::FormInstance<USER_SET>::peek() && platform::FormInstance<USER_SET>::peek()->isVisible(), false);
    EXPECT_EQ(ZEMLO_COUNT, 22);
    EXPECT_EQ(readBytes(dataPath("ZEMLO.ZMD")), elsewhere_["ZEMLO.ZMD"]);
}

// 環境設定 → ＯＫ with the real message boxes and their event loops: はい to
// the outside-change question the closing window raises, then ＯＫ in the
// settings window; the settings window closes and the files are read.
void settingsOkAfterARealQuestion(MAIN_F* w) {
    platform::QtBackend real;
    ui::Backend* script = ui::setBackend(&real);
    int asked = 0, shown = 0;
    gui::whenShownRaw(
        gui::shownMessageBox,
        [&](QWidget* box) {
            ++asked;
            for (QAbstractButton* b : static_cast<QMessageBox*>(box)->buttons())
                if (b->text().contains(QStringLiteral("はい"))) b->click();
        },
        QStringLiteral("question"), 5000);
    gui::whenShown<USER_SET>(
        [&](USER_SET* s) {
            ++shown;
            gui::click(s->OK);
        },
        5000);
    w->MENU_SET->trigger();
    for (int i = 0; i < 5; ++i) gui::settle();
    ui::setBackend(script);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(platform::FormInstance<USER_SET>::peek() && platform::FormInstance<USER_SET>::peek()->isVisible());
    EXPECT_EQ(ZEMLO_COUNT, 22);
}

TEST_F(OutsideChangeRunning, SettingsOkFinishesAfterTheClosingWindowsRealQuestion) {
    ASSERT_NO_FATAL_FAILURE(changeInTheListThenCopyIn());
    settingsOkAfterARealQuestion(w);
}

// The same where the closing window is 備品区分, whose function-class change
// reaches the item file when it closes (under the hourglass).
TEST_F(OutsideChangeRunning, SettingsOkFinishesAfterTheMasterEditorsRealQuestion) {
    registerElsewhere(22);
    writeRegister(3);
    ASSERT_TRUE(start());
    FORM_CHANGE(5);
    ASSERT_TRUE(platform::FormInstance<KUBUN_F>::exists());
    platform::FormInstance<KUBUN_F>::peek()->FUNC_CHANGE_FLAG = 1;
    ZEMLO_DATA[0].MSG = QStringLiteral("変更");  // what the items take at the close
    elsewhere_.remove("KUBUN.ZMD");              // only the item file is copied in
    copyIn();
    settingsOkAfterARealQuestion(w);
}

}  // namespace
