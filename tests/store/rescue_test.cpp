// The rescue folder: what no save could write goes there at the end; what
// cannot go there either is named with the reason.
#include "store/rescue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <cerrno>
#include <sys/stat.h>

#include "platform/files.h"
#include "support/app_fixture.h"

namespace {

class Rescue : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        root_ = rescueDir_.path() + QStringLiteral("/zemlo2/保存できなかったデータ");
        store::setUserDataFolderForTests(rescueDir_.path());
    }
    void TearDown() override {
        ::chmod(QFile::encodeName(rescueDir_.path()).constData(), 0755);
        AppFixture::TearDown();
    }
    // A plain file of a few bytes at `path` (its folder made first).
    static void fileAt(const QString& path) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a folder");
    }
    QTemporaryDir rescueDir_;  // the user's data folder
    QString root_;             // the rescue folder as it is named
};

TEST_F(Rescue, AFileTakenToTheRescueFolderIsNamedWithWhereItWent) {
    store::RESCUE_NOTE(dataPath("ZEMLO.ZMD"), {QByteArray("items")});
    const std::vector<store::Rescued> r = store::RESCUE_WRITE();
    ASSERT_EQ(r.size(), 1u);
    const QString to = root_ + QStringLiteral("/20240615-100000/ZEMLO.ZMD");
    EXPECT_EQ(r[0].to, to);
    EXPECT_EQ(readBytes(to), "items");
    EXPECT_EQ(store::RESCUE_LINE(r[0]),
              QStringLiteral("備品データ（ZEMLO.ZMD）（2024/06/15 10:00）\r\u3000\u3000→ ") + QDir::toNativeSeparators(to));
    EXPECT_TRUE(store::RESCUE_WAITING_FILES().empty());
}

// Where the rescue folder cannot take the file either, the line says why.
TEST_F(Rescue, AFileSavedNowhereIsNamedWithTheReason) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* why;
    };
    const Case cases[] = {
        {"a full medium", [] { files::noNewNamesForTests(true); }, "ディスクがいっぱいです"},
        {"a folder nobody may write",
         [this] { ASSERT_EQ(::chmod(QFile::encodeName(rescueDir_.path()).constData(), 0555), 0); },
         "ファイルまたはフォルダが読み取り専用です"},
        {"a medium that refuses Japanese names", [] { files::refuseNonAsciiNamesForTests(EPERM); },
         "この名前はファイル名に使えません"},
        {"a failing medium", [] { files::failWritesForTests(QStringLiteral("ZEMLO.ZMD")); },
         "ディスクの読み書きに失敗しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        store::RESCUE_NOTE(dataPath("ZEMLO.ZMD"), {QByteArray("items")});
        const std::vector<store::Rescued> r = store::RESCUE_WRITE();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(r[0].to.isEmpty());
        EXPECT_EQ(store::RESCUE_LINE(r[0]), QStringLiteral("備品データ（ZEMLO.ZMD）（2024/06/15 10:00）：どこにも保存できませんでした（理由：") +
                                                QString::fromUtf8(c.why) + QStringLiteral("）"));
        files::noNewNamesForTests(false);
        files::refuseNonAsciiNamesForTests(0);
        files::failWritesForTests(QString());
        ::chmod(QFile::encodeName(rescueDir_.path()).constData(), 0755);
    }
}

// A plain file (or a link to nothing) standing where one of the rescue's
// own folders is to be made is left as it is: the folder is made beside it
// under the next free name (or found there from an earlier end), and what
// the program held goes there.
TEST_F(Rescue, AFileInTheWayOfTheRescueFolderIsPassedByUnderTheNextFreeName) {
    struct Case {
        const char* what;
        QStringList filesInTheWay;  // below the user's data folder
        QStringList foldersThere;
        QString used;               // the rescue folder the data go to
    };
    const QString zemlo = QStringLiteral("zemlo2"), rescue = QStringLiteral("zemlo2/保存できなかったデータ");
    const Case cases[] = {
        {"a file named as the rescue folder", {rescue}, {}, rescue + QStringLiteral("_2")},
        {"a file named as the program's folder", {zemlo}, {}, QStringLiteral("zemlo2_2/保存できなかったデータ")},
        {"files under the first two names", {rescue, rescue + QStringLiteral("_2")}, {}, rescue + QStringLiteral("_3")},
        {"the folder beside it made by an earlier end", {rescue}, {rescue + QStringLiteral("_2")}, rescue + QStringLiteral("_2")},
        {"a link to nothing", {}, {}, rescue + QStringLiteral("_2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(rescueDir_.path()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(rescueDir_.path()));
        for (const QString& f : c.filesInTheWay) ASSERT_NO_FATAL_FAILURE(fileAt(rescueDir_.filePath(f)));
        for (const QString& d : c.foldersThere) ASSERT_TRUE(QDir().mkpath(rescueDir_.filePath(d)));
        if (c.filesInTheWay.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(rescueDir_.filePath(zemlo)));
            ASSERT_TRUE(QFile::link(rescueDir_.filePath(QStringLiteral("nowhere")), rescueDir_.filePath(rescue)));
        }
        const QString used = rescueDir_.filePath(c.used);
        EXPECT_EQ(store::RESCUE_ROOT(), used);  // also what the end's question names

        store::RESCUE_NOTE(dataPath("ZEMLO.ZMD"), {QByteArray("items")});
        const std::vector<store::Rescued> r = store::RESCUE_WRITE();
        ASSERT_EQ(r.size(), 1u);
        const QString to = used + QStringLiteral("/20240615-100000/ZEMLO.ZMD");
        EXPECT_EQ(r[0].to, to);
        EXPECT_EQ(readBytes(to), "items");
        EXPECT_EQ(store::RESCUE_LINE(r[0]), QStringLiteral("備品データ（ZEMLO.ZMD）（2024/06/15 10:00）\r\u3000\u3000→ ") +
                                                QDir::toNativeSeparators(to));
        for (const QString& f : c.filesInTheWay) EXPECT_EQ(readBytes(rescueDir_.filePath(f)), "not a folder");
    }
}

// A file standing where a folder above the rescue's own must be (the user's
// data folder, or one above it) is not passed by: the file saved nowhere is
// named with the reason, and the reason names the file in the way and where
// it is.
TEST_F(Rescue, AFileInTheWayOfTheUsersFoldersIsNamedWithWhereItIs) {
    const QString blocker = rescueDir_.filePath(QStringLiteral("share"));
    struct Case {
        const char* what;
        QString userData;
    };
    const Case cases[] = {
        {"the user's data folder is a file", blocker},
        {"a folder above it is a file", blocker + QStringLiteral("/local/share")},
    };
    ASSERT_NO_FATAL_FAILURE(fileAt(blocker));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store::setUserDataFolderForTests(c.userData);
        store::RESCUE_NOTE(dataPath("ZEMLO.ZMD"), {QByteArray("items")});
        const std::vector<store::Rescued> r = store::RESCUE_WRITE();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(r[0].to.isEmpty());
        EXPECT_EQ(store::RESCUE_LINE(r[0]),
                  QStringLiteral("備品データ（ZEMLO.ZMD）（2024/06/15 10:00）：どこにも保存できませんでした"
                                 "（理由：同じ名前のファイルがあります：") +
                      QDir::toNativeSeparators(blocker) + QStringLiteral("）"));
        EXPECT_EQ(readBytes(blocker), "not a folder");
    }
}

}  // namespace
