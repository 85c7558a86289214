// The atomic writer: it replaces a file only when every byte reached the
// medium; a failure at any step leaves the old file whole and no temporary
// file behind. Failures come from the kernel where a test can make it fail
// (a file-size limit, a full tmpfs) and from the step seam elsewhere.
#include "platform/files.h"
#include "platform/seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QByteArray get(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

void put(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

QStringList entries(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// The check of a save that expects the file `checked` in `path` (by its
// stamp), with what else the caller tells the writer.
files::WriteGuard guardFor(const QString& path, const files::Stamp& checked) {
    files::WriteGuard guard;
    guard.beforeRename = [path, checked](files::Stamp* seen) {
        *seen = files::stampOf(path);
        return seen->sameFile(checked);
    };
    return guard;
}

// Another computer renames its version in as `path`.
void landOutside(const QString& path, const QByteArray& bytes) {
    put(path + ".copy", bytes);
    ASSERT_EQ(::rename(QFile::encodeName(path + ".copy").constData(), QFile::encodeName(path).constData()), 0);
}

class Files : public ::testing::Test {
protected:
    void TearDown() override {
        seams::resetAll();
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    }
    QTemporaryDir dir;
};

TEST_F(Files, WritesANewFileAndReplacesAnOldOne) {
    const QString path = dir.filePath("ETC.ZMD");
    ASSERT_TRUE(files::writeAtomic(path, "\"a\"\r\n"));
    EXPECT_EQ(get(path), QByteArray("\"a\"\r\n"));
    ASSERT_TRUE(files::writeAtomic(path, QByteArray()));  // an empty file is a file too
    EXPECT_EQ(get(path), QByteArray());
    const QByteArray big(3 * 1024 * 1024 + 7, 'x');
    ASSERT_TRUE(files::writeAtomic(path, big));
    EXPECT_EQ(get(path), big);
    EXPECT_EQ(entries(dir.path()), QStringList{"ETC.ZMD"});
}

TEST_F(Files, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporary) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    put(path, "old register\r\n");
    const struct {
        files::Step step;
        const char* name;
    } steps[] = {{files::Step::Write, "write"},
                 {files::Step::Sync, "sync"},
                 {files::Step::Close, "close"},
                 {files::Step::Rename, "rename"}};
    for (const auto& s : steps) {
        files::failStepForTests(s.step);
        QString why;
        EXPECT_FALSE(files::writeAtomic(path, "new register\r\n", &why)) << s.name;
        EXPECT_TRUE(why.startsWith(QLatin1String(s.name))) << why.toStdString();
        EXPECT_EQ(get(path), QByteArray("old register\r\n")) << s.name;
        EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"}) << s.name;
    }
    files::failStepForTests(files::Step::None);
    EXPECT_TRUE(files::writeAtomic(path, "new register\r\n"));
    EXPECT_EQ(get(path), QByteArray("new register\r\n"));
}

// A small file that the medium refuses: Qt's buffered writers meet the
// failure only when they flush at the commit, after every write "succeeded".
// A file-size limit makes the kernel refuse the bytes as a full medium does.
TEST_F(Files, ASmallFileRefusedAtTheFlushKeepsTheOldFile) {
    const QString path = dir.filePath("ETC.ZMD");
    put(path, "\"old shop\",\"\",\"\"\r\n");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = 4;  // fewer bytes than the new file
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    QString why;
    const bool written = files::writeAtomic(path, "\"new shop\",\"\",\"\"\r\n", &why);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(files::lastFailure(), files::Failure::DiskFull);
    EXPECT_EQ(files::withReason(QStringLiteral("保存に失敗しました")),
              QStringLiteral("保存に失敗しました\r（理由：ディスクがいっぱいです）"));
    EXPECT_EQ(get(path), QByteArray("\"old shop\",\"\",\"\"\r\n"));
    EXPECT_EQ(entries(dir.path()), QStringList{"ETC.ZMD"});
}

TEST_F(Files, AReplacedFileKeepsItsPermissionsAndALinkItsTarget) {
    const QString path = dir.filePath("KUBUN.ZMD");
    put(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(files::writeAtomic(path, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A data file that is a link to a file elsewhere: the target is replaced.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("ZEMLO.ZMD");
    put(target, "old");
    const QString link = dir.filePath("ZEMLO.ZMD");
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(files::writeAtomic(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(get(target), QByteArray("new"));
}

// Read-only files and folders are never written, also where a rename would
// pass (a 0444 file in a writable folder) or root would be let through.
TEST_F(Files, AReadOnlyFileOrFolderIsNotWrittenAndSaysWhy) {
    const QString path = dir.filePath("ETC.ZMD");
    put(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    EXPECT_FALSE(files::writeAtomic(path, "new"));
    EXPECT_EQ(files::lastFailure(), files::Failure::ReadOnly);
    EXPECT_TRUE(files::withReason(QStringLiteral("x")).contains(QStringLiteral("読み取り専用")));
    EXPECT_EQ(get(path), QByteArray("old"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);

    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    EXPECT_FALSE(files::writeAtomic(path, "new"));
    EXPECT_EQ(files::lastFailure(), files::Failure::ReadOnly);
    EXPECT_FALSE(files::writeAtomic(dir.filePath("KUBUN.ZMD"), "new"));
    EXPECT_EQ(files::claimName(dir.filePath("ETC_OWN.ZMD")), files::Failure::ReadOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
    EXPECT_EQ(get(path), QByteArray("old"));
    EXPECT_EQ(entries(dir.path()), QStringList{"ETC.ZMD"});

    EXPECT_FALSE(files::writeAtomic(dir.filePath("gone/ETC.ZMD"), "new"));
    EXPECT_EQ(files::lastFailure(), files::Failure::NoFolder);
    EXPECT_TRUE(files::writeAtomic(path, "new"));
    EXPECT_EQ(files::lastFailure(), files::Failure::None);
    EXPECT_EQ(files::withReason(QStringLiteral("x")), QStringLiteral("x"));
}

TEST_F(Files, EveryFailureKindHasTheClerksWords) {
    const files::Failure kinds[] = {files::Failure::DiskFull, files::Failure::ReadOnly,       files::Failure::Denied,
                                    files::Failure::NoFolder, files::Failure::BadName,        files::Failure::Medium,
                                    files::Failure::ChangedOutside, files::Failure::Exists,   files::Failure::Unreadable,
                                    files::Failure::Other};
    QStringList seen;
    for (files::Failure f : kinds) {
        const QString text = files::failureText(f);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(seen.contains(text)) << text.toStdString();
        seen << text;
    }
    EXPECT_EQ(files::failureOf(ENOSPC), files::Failure::DiskFull);
    EXPECT_EQ(files::failureOf(EROFS), files::Failure::ReadOnly);
    // Refused permission is not a read-only medium.
    EXPECT_EQ(files::failureOf(EACCES), files::Failure::Denied);
    EXPECT_EQ(files::failureOf(EPERM), files::Failure::Denied);
    EXPECT_EQ(files::failureOf(ENOENT), files::Failure::NoFolder);
    EXPECT_EQ(files::failureOf(EILSEQ), files::Failure::BadName);
    EXPECT_EQ(files::failureOf(EIO), files::Failure::Medium);

    // A file that cannot be read: named, with the system's reason.
    files::noteUnreadable(QStringLiteral("/data/ZEMLO.ZMD"), EACCES);
    EXPECT_EQ(files::withReason(QStringLiteral("x")),
              QStringLiteral("x\r（理由：ZEMLO.ZMDを読めません。ファイルまたはフォルダを使う権限がありません）"));
}

// The check just before the rename, and the rename that replaces only the
// file checked: an outside write landing at any moment of the save is never
// lost, and never taken for the program's own.
TEST_F(Files, AnOutsideWriteDuringTheSaveIsNeverLost) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    for (files::Moment when : {files::Moment::BeforeCheck, files::Moment::AfterCheck, files::Moment::AfterRename}) {
        SCOPED_TRACE(int(when));
        for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
        put(path, "program's old");
        const files::Stamp old = files::stampOf(path);
        files::setMomentHookForTests([&](files::Moment m, const QString&) {
            if (m == when) landOutside(path, "outside");
        });
        files::Stamp written;
        QString landed;
        files::WriteGuard guard = guardFor(path, old);
        guard.written = &written;
        guard.landed = &landed;
        const bool ok = files::writeAtomic(path, {"program's ", "new"}, guard);
        files::setMomentHookForTests({});
        if (when == files::Moment::BeforeCheck) {
            // Seen by the check: nothing replaced.
            EXPECT_FALSE(ok);
            EXPECT_EQ(files::lastFailure(), files::Failure::ChangedOutside);
            EXPECT_EQ(get(path), QByteArray("outside"));
            EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
        } else if (when == files::Moment::AfterCheck) {
            // Moved out by the rename, whole, for the caller to keep.
            ASSERT_TRUE(ok);
            EXPECT_EQ(get(path), QByteArray("program's new"));
            ASSERT_FALSE(landed.isEmpty());
            EXPECT_EQ(get(landed), QByteArray("outside"));
            EXPECT_TRUE(files::stampOf(path).sameFile(written));
        } else {
            // The program's file is not taken for the one now there.
            ASSERT_TRUE(ok);
            EXPECT_TRUE(landed.isEmpty());
            EXPECT_EQ(get(path), QByteArray("outside"));
            EXPECT_FALSE(files::stampOf(path).sameFile(written));
            EXPECT_EQ(written.size, 13);
        }
    }

    // Where the check found no file, a file put there meanwhile stays.
    for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
    files::setMomentHookForTests([&](files::Moment m, const QString&) {
        if (m == files::Moment::AfterCheck) landOutside(path, "outside");
    });
    files::WriteGuard none;
    none.beforeRename = [&](files::Stamp* seen) {
        *seen = files::stampOf(path);
        return !seen->exists;
    };
    EXPECT_FALSE(files::writeAtomic(path, {"program's"}, none));
    EXPECT_EQ(files::lastFailure(), files::Failure::ChangedOutside);
    EXPECT_EQ(get(path), QByteArray("outside"));
    EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
}

// An edit in place of the same size (an editor, cp -p onto the file) just
// before the rename, with the old time put back to the nanosecond, is taken
// out whole by the rename and not dropped as the file checked; one just
// after the rename is not taken for the program's own: by its time where
// it landed in a later step of the clock, by its content in the same step
// or where stamps cannot be trusted.
TEST_F(Files, AnEditInPlaceAroundTheRenameIsNeverTakenForAnotherFile) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    const QByteArray old = "program's old", ours = "program's new", theirs = "outsider's ed";
    const files::Digest oldContent = files::digestOf({old}), ourContent = files::digestOf({ours});
    struct Case {
        files::Moment when;
        bool distrust;  // a file system without usable stamps
        qint64 shift;   // the edit's time after the time the file had
    };
    const Case cases[] = {{files::Moment::AfterCheck, false, 0},
                          {files::Moment::AfterRename, false, 7000000000},
                          {files::Moment::AfterRename, false, 0},
                          {files::Moment::AfterRename, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.when)) + (c.distrust ? ", no usable stamps" : ""));
        for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
        files::distrustStampsForTests(c.distrust);
        put(path, old);
        const files::Stamp checked = files::stampOf(path);
        files::setMomentHookForTests([&](files::Moment m, const QString&) {
            if (m != c.when) return;
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));  // the same file on disk
            ASSERT_EQ(f.write(theirs), theirs.size());
            f.close();
            const qint64 at = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec + c.shift;
            const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(at / 1000000000), long(at % 1000000000)}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        });
        files::Stamp written;
        QString landed;
        bool overtaken = false;
        files::WriteGuard guard = guardFor(path, checked);
        guard.checkedContent = &oldContent;
        guard.writtenContent = &ourContent;
        guard.written = &written;
        guard.overtaken = &overtaken;
        guard.landed = &landed;
        ASSERT_TRUE(files::writeAtomic(path, {ours}, guard));
        files::setMomentHookForTests({});
        if (c.when == files::Moment::AfterCheck) {
            EXPECT_EQ(get(path), ours);
            ASSERT_FALSE(landed.isEmpty());
            EXPECT_EQ(get(landed), theirs);
            EXPECT_FALSE(overtaken);
            EXPECT_TRUE(files::stampOf(path).sameFile(written));
        } else {
            EXPECT_EQ(get(path), theirs);
            EXPECT_TRUE(landed.isEmpty());
            EXPECT_TRUE(overtaken);
            EXPECT_EQ(written.size, ours.size());
        }
        files::distrustStampsForTests(false);
    }
}

// Where the file system cannot exchange two files in one rename (exFAT and
// network shares with a rename that refuses to replace, NFS with hard
// links, FAT with neither), the file there is taken aside before the
// program's is put in: a copy put in place after the check is taken out
// whole and handed over to be kept (under a name no clean-up removes); one
// renamed in during the last look (while the file taken aside is compared)
// stays, and the program's file is not put in.
TEST_F(Files, WithoutAnExchangeRenameNoFileLandingAtTheLastMomentsIsReplaced) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    const files::Digest oldContent = files::digestOf({"program's old"});
    for (files::Renames renames : {files::Renames::NoReplace, files::Renames::Link, files::Renames::Plain}) {
        for (files::Moment when : {files::Moment::AfterCheck, files::Moment::LastLook}) {
            SCOPED_TRACE("renames " + std::to_string(int(renames)) + ", moment " + std::to_string(int(when)));
            for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
            files::limitRenamesForTests(renames);
            put(path, "program's old");
            const files::Stamp checked = files::stampOf(path);
            bool landed = false;
            files::setMomentHookForTests([&](files::Moment m, const QString&) {
                if (m != when || landed) return;
                landed = true;
                landOutside(path, "outside");
            });
            QString aside;
            files::Stamp written;
            files::WriteGuard guard = guardFor(path, checked);
            guard.checkedContent = &oldContent;
            guard.landed = &aside;
            guard.written = &written;
            const bool ok = files::writeAtomic(path, {"program's new"}, guard);
            files::setMomentHookForTests({});
            files::limitRenamesForTests(files::Renames::Exchange);
            ASSERT_TRUE(landed);
            if (when == files::Moment::AfterCheck) {
                ASSERT_TRUE(ok);
                EXPECT_EQ(get(path), QByteArray("program's new"));
                EXPECT_TRUE(files::stampOf(path).sameFile(written));
                ASSERT_TRUE(QFileInfo(aside).fileName().startsWith(QStringLiteral("ZEMLO.ZMD") + files::kAsideMark));
                EXPECT_EQ(get(aside), QByteArray("outside"));
                EXPECT_EQ(entries(dir.path()), (QStringList{"ZEMLO.ZMD", QFileInfo(aside).fileName()}));
                // Never removed as a temporary; put back by putBack.
                files::removeStaleTemporaries(dir.path());
                EXPECT_EQ(get(aside), QByteArray("outside"));
                EXPECT_EQ(files::putBack(aside, path, files::digestOf({"program's new"})), files::Failure::None);
                EXPECT_EQ(get(path), QByteArray("outside"));
            } else {
                EXPECT_FALSE(ok);
                EXPECT_EQ(files::lastFailure(), files::Failure::ChangedOutside);
                EXPECT_EQ(get(path), QByteArray("outside"));
                EXPECT_TRUE(aside.isEmpty());  // the file taken aside was the one checked
            }
            EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
        }
    }
}

// A version taken out during the save that can be held under no name (a
// full medium) is never left under the temporary name, which the next
// start removes: with the exchange rename it is exchanged back at once,
// without it it is never taken aside; the write fails.
TEST_F(Files, AVersionTakenOutThatCannotBeHeldGoesBackInItsPlace) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    const files::Digest oldContent = files::digestOf({"program's old"});
    for (files::Renames renames : {files::Renames::Exchange, files::Renames::NoReplace}) {
        SCOPED_TRACE(int(renames));
        for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
        files::limitRenamesForTests(renames);
        put(path, "program's old");
        const files::Stamp checked = files::stampOf(path);
        files::setMomentHookForTests([&](files::Moment m, const QString&) {
            if (m != files::Moment::AfterCheck) return;
            landOutside(path, "outside");
            files::noNewNamesForTests(true);
        });
        QString aside;
        files::WriteGuard guard = guardFor(path, checked);
        guard.checkedContent = &oldContent;
        guard.landed = &aside;
        EXPECT_FALSE(files::writeAtomic(path, {"program's new"}, guard));
        EXPECT_EQ(files::lastFailure(), files::Failure::DiskFull);
        files::setMomentHookForTests({});
        files::noNewNamesForTests(false);
        files::limitRenamesForTests(files::Renames::Exchange);
        EXPECT_EQ(get(path), QByteArray("outside"));
        EXPECT_TRUE(aside.isEmpty());
        EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
    }
}

TEST_F(Files, ANameIsClaimedOnlyWhereNoFileHasIt) {
    const QString path = dir.filePath("ZEMLO_本プログラム_20261212-052845.ZMD");
    EXPECT_EQ(files::claimName(path), files::Failure::None);
    EXPECT_EQ(get(path), QByteArray());
    put(path, "the other computer's version");
    EXPECT_EQ(files::claimName(path), files::Failure::Exists);
    EXPECT_EQ(get(path), QByteArray("the other computer's version"));

    EXPECT_EQ(files::tryName(path), files::Failure::Exists);
    EXPECT_EQ(files::tryName(dir.filePath("ZEMLO_外部変更_20261212-052845.ZMD")), files::Failure::None);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("ZEMLO_外部変更_20261212-052845.ZMD")));

    // A medium that refuses Japanese names, however it says so: the name is
    // what it refuses (never "read-only"); a plain ASCII name is made.
    for (int err : {EPERM, EACCES, EINVAL}) {
        SCOPED_TRACE(err);
        files::refuseNonAsciiNamesForTests(err);
        EXPECT_EQ(files::claimName(dir.filePath("ZEMLO_外部変更_1.ZMD")), files::Failure::BadName);
        EXPECT_EQ(files::tryName(dir.filePath("ZEMLO_外部変更_1.ZMD")), files::Failure::BadName);
        EXPECT_FALSE(files::writeAtomic(dir.filePath("理科室.ZME"), "1,"));
        EXPECT_EQ(files::lastFailure(), files::Failure::BadName);
        EXPECT_EQ(files::claimName(dir.filePath("ZEMLO_OUTSIDE_1.ZMD")), files::Failure::None);
        QFile::remove(dir.filePath("ZEMLO_OUTSIDE_1.ZMD"));
    }
    // Where no name at all can be made, the system's refusal is the reason.
    files::noNewNamesForTests(true);
    EXPECT_EQ(files::claimName(dir.filePath("ZEMLO_外部変更_1.ZMD")), files::Failure::DiskFull);
    files::noNewNamesForTests(false);
    files::refuseNonAsciiNamesForTests(0);
    EXPECT_EQ(entries(dir.path()), QStringList{QFileInfo(path).fileName()});
}

TEST_F(Files, TheDigestDependsOnTheContentNotOnItsParts) {
    QByteArray big(300 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i) big[i] = char(i * 131 + (i >> 9));
    const files::Digest whole = files::digestOf({big});
    EXPECT_EQ(whole.size, big.size());
    EXPECT_EQ(files::digestOf({big.left(1), big.mid(1, 70000), big.mid(70001)}), whole);
    EXPECT_EQ(files::digestOf({big.left(65536), QByteArray(), big.mid(65536)}), whole);
    QByteArray changed = big;
    changed[200000] = char(changed[200000] ^ 1);
    EXPECT_NE(files::digestOf({changed}), whole);
    EXPECT_NE(files::digestOf({big.left(big.size() - 1)}), whole);

    const QString path = dir.filePath("ZEMLO.ZMD");
    put(path, big);
    files::Stamp read;
    EXPECT_EQ(files::digestOfFile(path, &read), whole);
    EXPECT_EQ(read, files::stampOf(path));
    EXPECT_EQ(files::digestOfFile(dir.filePath("none")).size, -1);
}

TEST_F(Files, StampsAreTrustedOnALocalDiskOnly) {
    EXPECT_TRUE(files::stampsTrusted(dir.filePath("ZEMLO.ZMD")));
    files::distrustStampsForTests(true);
    EXPECT_FALSE(files::stampsTrusted(dir.filePath("ZEMLO.ZMD")));
    put(dir.filePath("ZEMLO.ZMD"), "x");
    const files::Stamp s = files::stampOf(dir.filePath("ZEMLO.ZMD"));
    EXPECT_EQ(s.changed, 0);
    EXPECT_EQ(s.modified % 2000000000, 0);
}

// A file a save took aside is never removed: put back where its name is
// free (a save cut short before the program's file was put in), left where
// it is otherwise.
TEST_F(Files, RemovesOnlyItsOwnStaleTemporaries) {
    const QStringList own = {"ZEMLO.ZMD.zemlo2~a8K2xQ", "ETC.ZMD.zemlo2~000000", "ZEMLO2.SEW.zemlo2~Zz9Zz9"};
    const QStringList others = {"ZEMLO.ZMD",        "ZEMLO.ZMD.backup",       "ZEMLO.ZMD.zemlo2~a8K2x",
                                "ZEMLO.ZMD.zemlo2~a8K2xQ7", "ZEMLO.ZMD.zemlo2~a8K-xQ", "memo.txt",
                                "ZEMLO.ZMD.zemlo2-aside~b7Hq2Z"};
    for (const QString& n : own + others) put(dir.filePath(n), "x");
    put(dir.filePath("KUBUN.ZMD.zemlo2-aside~Qx2K8a"), "the master taken aside");
    EXPECT_EQ(files::removeStaleTemporaries(dir.path()), 3);
    QStringList left = others;
    left << "KUBUN.ZMD";
    left.sort();
    EXPECT_EQ(entries(dir.path()), left);
    EXPECT_EQ(get(dir.filePath("KUBUN.ZMD")), QByteArray("the master taken aside"));
    EXPECT_EQ(files::removeStaleTemporaries(QString()), 0);
}

}  // namespace
