// The rescue folder: what no save could write goes there at the end; what
// cannot go there either is named with the reason.
#include "store/rescue.h"

#include <QDir>
#include <QFile>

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
        root_ = rescueDir_.path() + QStringLiteral("/保存できなかったデータ");
        store::setRescueRootForTests(root_);
    }
    void TearDown() override {
        ::chmod(QFile::encodeName(rescueDir_.path()).constData(), 0755);
        AppFixture::TearDown();
    }
    QTemporaryDir rescueDir_;
    QString root_;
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

}  // namespace
