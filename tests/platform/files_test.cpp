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

// The kinds of file system the writer meets: a local disk (an exchange
// rename), exFAT and shares (a rename that refuses to replace), NFS (hard
// links), FAT (the plain rename only).
const files::Renames kEveryFileSystem[] = {files::Renames::Exchange, files::Renames::NoReplace, files::Renames::Link,
                                           files::Renames::Plain};
std::string nameOf(files::Renames r) {
    switch (r) {
        case files::Renames::Exchange: return "exchange";
        case files::Renames::NoReplace: return "no-replace";
        case files::Renames::Link: return "links only";
        case files::Renames::Plain: return "plain rename only";
    }
    return "";
}

// Another computer's version renamed into the file's name at any moment of
// the program's save, on every kind of file system, with stamps as a local
// disk gives them and as a FAT stick through a driver does (no usable
// stamps, and every rename giving the file a new time): the version is
// never lost; it is in the file's place or handed over to be kept, and no
// file is left under another name. Seen before the check, the save does not
// happen; landed between the check and the rename, it is taken out and
// handed over; landed in the empty name (a save without an exchange, after
// the file there went aside), it stays and the save fails; landed once the
// program's file is in (the last look, the gap of a hard link), the
// program's file is not taken for the one there. The moments inside a
// rename come only on the file systems that have them.
TEST_F(Files, AVersionLandingAtAnyMomentOfTheSaveIsNeverLost) {
    enum class Then { Refused, Handed, Overtaken };
    struct Case {
        files::Moment when;
        Then then;
    };
    const Case cases[] = {
        {files::Moment::BeforeCheck, Then::Refused},  {files::Moment::AfterCheck, Then::Handed},
        {files::Moment::NameEmpty, Then::Refused},    {files::Moment::LookGap, Then::Handed},
        {files::Moment::LinkGap, Then::Overtaken},    {files::Moment::LastLook, Then::Overtaken},
        {files::Moment::AfterRename, Then::Overtaken},
    };
    const QString path = dir.filePath("ZEMLO.ZMD");
    const QByteArray old = "program's old", ours = "program's new", theirs = "the outsider's";
    const files::Digest oldContent = files::digestOf({old}), ourContent = files::digestOf({ours});
    for (files::Renames renames : kEveryFileSystem) {
        for (bool stick : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(nameOf(renames) + (stick ? ", a stick's stamps" : "") + ", moment " +
                             std::to_string(int(c.when)));
                for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
                files::distrustStampsForTests(stick);
                files::renamesTouchForTests(stick);
                files::limitRenamesForTests(renames);
                put(path, old);
                const files::Stamp checked = files::stampOf(path);
                bool landed = false;
                files::setMomentHookForTests([&](files::Moment m, const QString&) {
                    if (m != c.when || landed) return;
                    landed = true;
                    landOutside(path, theirs);
                });
                QString aside;
                files::Stamp written;
                bool overtaken = false, stranded = false;
                files::WriteGuard guard = guardFor(path, checked);
                guard.checkedContent = &oldContent;
                guard.writtenContent = &ourContent;
                guard.landed = &aside;
                guard.written = &written;
                guard.overtaken = &overtaken;
                guard.stranded = &stranded;
                const bool ok = files::writeAtomic(path, {ours}, guard);
                const files::Failure why = files::lastFailure();
                const bool writtenInPlace = files::stampOf(path).sameFile(written);  // as the stick shows it
                seams::resetAll();
                EXPECT_FALSE(stranded);
                if (!landed) {
                    // That moment does not come on this file system: a quiet save.
                    EXPECT_TRUE(ok);
                    EXPECT_EQ(get(path), ours);
                    EXPECT_TRUE(aside.isEmpty());
                    EXPECT_FALSE(overtaken);
                    EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
                    continue;
                }
                ASSERT_TRUE(c.when != files::Moment::LinkGap || renames == files::Renames::Link);
                switch (c.then) {
                    case Then::Refused:
                        EXPECT_FALSE(ok);
                        EXPECT_EQ(why, files::Failure::ChangedOutside);
                        EXPECT_EQ(get(path), theirs);
                        EXPECT_TRUE(aside.isEmpty());
                        EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
                        break;
                    case Then::Handed:
                        ASSERT_TRUE(ok);
                        EXPECT_EQ(get(path), ours);
                        EXPECT_TRUE(writtenInPlace);
                        EXPECT_FALSE(overtaken);
                        ASSERT_TRUE(QFileInfo(aside).fileName().startsWith(QStringLiteral("ZEMLO.ZMD") + files::kAsideMark));
                        EXPECT_EQ(get(aside), theirs);
                        EXPECT_EQ(entries(dir.path()), (QStringList{"ZEMLO.ZMD", QFileInfo(aside).fileName()}));
                        break;
                    case Then::Overtaken:
                        ASSERT_TRUE(ok);
                        EXPECT_EQ(get(path), theirs);
                        EXPECT_TRUE(overtaken);
                        EXPECT_TRUE(aside.isEmpty());
                        EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
                        break;
                }
            }
        }
    }
}

// The version taken out is removed only once the folder that now names the
// program's file has reached the medium: a stick pulled right then holds
// one of the two under the register's name, never only a temporary.
TEST_F(Files, TheVersionTakenOutIsRemovedOnlyAfterTheFolderIsSynced) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    const files::Digest oldContent = files::digestOf({"program's old"});
    for (files::Renames renames : kEveryFileSystem) {
        SCOPED_TRACE(nameOf(renames));
        for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
        files::limitRenamesForTests(renames);
        put(path, "program's old");
        int syncs = 0;
        files::setMomentHookForTests([&](files::Moment m, const QString&) {
            if (m != files::Moment::Synced || syncs++) return;
            EXPECT_EQ(get(path), QByteArray("program's new"));
            QStringList old;
            for (const QString& n : entries(dir.path()))
                if (get(dir.filePath(n)) == "program's old") old << n;
            EXPECT_EQ(old.size(), 1) << "the old version is already gone at the first sync";
        });
        files::WriteGuard guard = guardFor(path, files::stampOf(path));
        guard.checkedContent = &oldContent;
        EXPECT_TRUE(files::writeAtomic(path, {"program's new"}, guard));
        EXPECT_GE(syncs, 1);
        files::setMomentHookForTests({});
        EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
    }
}

// A rename into the file's name refused (a failing medium, a share that
// refuses access for a moment), however the file system says so: the save
// fails with that reason and never takes the file there away. Where the
// file taken aside cannot go back either, it stays under its aside name,
// handed over as stranded; the start puts it back.
TEST_F(Files, ARenameRefusedIntoTheNameNeverTakesTheFileAway) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    const files::Digest oldContent = files::digestOf({"program's old"});
    for (files::Renames renames : kEveryFileSystem) {
        for (int err : {EIO, EACCES}) {
            for (int refusals : {1, 2}) {
                SCOPED_TRACE(nameOf(renames) + ", errno " + std::to_string(err) + ", refused " +
                             std::to_string(refusals));
                for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
                files::limitRenamesForTests(renames);
                put(path, "program's old");
                files::refuseRenamesIntoForTests("zemlo.zmd", err, refusals);
                QString aside;
                bool stranded = false;
                files::WriteGuard guard = guardFor(path, files::stampOf(path));
                guard.checkedContent = &oldContent;
                guard.landed = &aside;
                guard.stranded = &stranded;
                EXPECT_FALSE(files::writeAtomic(path, {"program's new"}, guard));
                EXPECT_EQ(files::lastFailure(), files::failureOf(err));
                files::refuseRenamesIntoForTests(QString(), 0, 0);
                // Only where the file went aside first can two refusals strand it.
                if (refusals == 1 || renames == files::Renames::Exchange) {
                    EXPECT_FALSE(stranded);
                    EXPECT_TRUE(aside.isEmpty());
                    EXPECT_EQ(get(path), QByteArray("program's old"));
                    EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
                } else {
                    EXPECT_TRUE(stranded);
                    ASSERT_FALSE(aside.isEmpty());
                    EXPECT_EQ(get(aside), QByteArray("program's old"));
                    EXPECT_EQ(entries(dir.path()), QStringList{QFileInfo(aside).fileName()});
                    // Never a stale temporary; found and put back at start.
                    EXPECT_EQ(files::removeStaleTemporaries(dir.path()), 0);
                    const std::vector<files::TakenAside> taken = files::takenAsideIn(dir.path());
                    ASSERT_EQ(taken.size(), 1u);
                    EXPECT_EQ(taken[0].file, aside);
                    EXPECT_EQ(taken[0].path, path);
                    EXPECT_EQ(files::putInPlace(aside, path), files::Failure::None);
                    EXPECT_EQ(get(path), QByteArray("program's old"));
                }
                files::limitRenamesForTests(files::Renames::Exchange);
            }
        }
    }
}

// Putting a version back takes out only the program's file: a file of
// another's found in its place instead is kept under an aside name (and the
// version goes in), also where neither can then be renamed into the name;
// one renamed in while the name is empty stays, and so does the version at
// its aside name.
TEST_F(Files, APutBackRemovesOnlyTheProgramsFile) {
    const QString path = dir.filePath("ZEMLO.ZMD"), aside = path + files::kAsideMark + QStringLiteral("Ab12Cd");
    const QByteArray ours = "program's new";
    enum class Other { None, InPlace, InPlaceBothRefused, InTheEmptyName };
    for (files::Renames renames : kEveryFileSystem) {
        for (Other other : {Other::None, Other::InPlace, Other::InPlaceBothRefused, Other::InTheEmptyName}) {
            SCOPED_TRACE(nameOf(renames) + ", case " + std::to_string(int(other)));
            for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
            files::limitRenamesForTests(renames);
            const bool third = other == Other::InPlace || other == Other::InPlaceBothRefused;
            put(path, third ? QByteArray("a third one") : ours);
            put(aside, "taken out");
            if (other == Other::InPlaceBothRefused) files::refuseRenamesIntoForTests("ZEMLO.ZMD", EIO, 2);
            bool landed = false;
            files::setMomentHookForTests([&](files::Moment m, const QString&) {
                if (other != Other::InTheEmptyName || m != files::Moment::NameEmpty || landed) return;
                landed = true;
                landOutside(path, "a third one");
            });
            QString taken;
            const files::Failure f = files::putBack(aside, path, files::digestOf({ours}), &taken);
            seams::resetAll();
            // Every version is somewhere, and nothing else is left.
            QStringList versions;
            for (const QString& n : entries(dir.path())) versions << QString::fromLatin1(get(dir.filePath(n)));
            versions.sort();
            if (other == Other::None) {
                EXPECT_EQ(f, files::Failure::None);
                EXPECT_EQ(get(path), QByteArray("taken out"));
                EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
            } else if (other == Other::InPlace) {
                EXPECT_EQ(f, files::Failure::ChangedOutside);
                EXPECT_EQ(get(path), QByteArray("taken out"));
                ASSERT_FALSE(taken.isEmpty());
                EXPECT_EQ(get(taken), QByteArray("a third one"));
                EXPECT_EQ(entries(dir.path()), (QStringList{"ZEMLO.ZMD", QFileInfo(taken).fileName()}));
            } else if (other == Other::InPlaceBothRefused) {
                EXPECT_EQ(f, files::Failure::Medium);
                EXPECT_EQ(get(aside), QByteArray("taken out"));
                EXPECT_EQ(versions, (QStringList{"a third one", "taken out"}));
                if (!taken.isEmpty()) {
                    EXPECT_EQ(get(taken), QByteArray("a third one"));
                }
            } else if (landed) {
                EXPECT_EQ(f, files::Failure::ChangedOutside);
                EXPECT_EQ(get(path), QByteArray("a third one"));
                EXPECT_EQ(get(aside), QByteArray("taken out"));
                EXPECT_EQ(entries(dir.path()), (QStringList{"ZEMLO.ZMD", QFileInfo(aside).fileName()}));
            } else {
                // An exchange leaves the name empty at no moment.
                EXPECT_EQ(renames, files::Renames::Exchange);
                EXPECT_EQ(f, files::Failure::None);
            }
        }
    }
}

// With an exchange rename on a full medium, a version that landed between
// the check and the rename goes back in its place; a second one landing
// during the last look comes out of the exchange back and is kept where it
// is, marked, never left to the clean-up at start.
TEST_F(Files, OnAFullMediumASecondVersionLandingIsNeverLeftToTheCleanUp) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    const files::Digest oldContent = files::digestOf({"program's old"});
    put(path, "program's old");
    files::setMomentHookForTests([&](files::Moment m, const QString&) {
        if (m == files::Moment::AfterCheck) landOutside(path, "first outside");
        if (m != files::Moment::LastLook) return;
        files::noNewNamesForTests(true);
        landOutside(path, "second outside");
    });
    QString aside;
    files::WriteGuard guard = guardFor(path, files::stampOf(path));
    guard.checkedContent = &oldContent;
    guard.landed = &aside;
    EXPECT_FALSE(files::writeAtomic(path, {"program's new"}, guard));
    EXPECT_EQ(files::lastFailure(), files::Failure::DiskFull);
    seams::resetAll();
    EXPECT_EQ(get(path), QByteArray("first outside"));
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_EQ(get(aside), QByteArray("second outside"));
    EXPECT_EQ(files::removeStaleTemporaries(dir.path()), 0);
    EXPECT_EQ(get(aside), QByteArray("second outside"));
    const std::vector<files::TakenAside> taken = files::takenAsideIn(dir.path());
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].file, aside);
    EXPECT_EQ(taken[0].path, path);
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

// The clean-up at start removes the writer's own temporaries and those a
// rotating copy (Qt's file copy) left, nothing else: a file a save took
// aside, or a temporary marked as holding another's version, is listed for
// the start to put back or name.
TEST_F(Files, RemovesOnlyItsOwnStaleTemporaries) {
    const QStringList own = {"ZEMLO.ZMD.zemlo2~a8K2xQ", "ETC.ZMD.zemlo2~000000", "ZEMLO2.SEW.zemlo2~Zz9Zz9",
                             "qt_temp.Ab3dE9"};
    const QStringList others = {"ZEMLO.ZMD",        "ZEMLO.ZMD.backup",       "ZEMLO.ZMD.zemlo2~a8K2x",
                                "ZEMLO.ZMD.zemlo2~a8K2xQ7", "ZEMLO.ZMD.zemlo2~a8K-xQ", "memo.txt", "qt_temp.txt",
                                "ZEMLO.ZMD.zemlo2-aside~b7Hq2Z"};
    for (const QString& n : own + others) put(dir.filePath(n), "x");
    put(dir.filePath("KUBUN.ZMD.zemlo2~Qx2K8a"), "another's version, marked");
    ::chmod(QFile::encodeName(dir.filePath("KUBUN.ZMD.zemlo2~Qx2K8a")).constData(), 0444);
    EXPECT_EQ(files::removeStaleTemporaries(dir.path()), 4);
    QStringList left = others;
    left << "KUBUN.ZMD.zemlo2~Qx2K8a";
    left.sort();
    EXPECT_EQ(entries(dir.path()), left);
    const std::vector<files::TakenAside> taken = files::takenAsideIn(dir.path());
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].file, dir.filePath("KUBUN.ZMD.zemlo2~Qx2K8a"));
    EXPECT_EQ(taken[0].path, dir.filePath("KUBUN.ZMD"));
    EXPECT_EQ(taken[1].file, dir.filePath("ZEMLO.ZMD.zemlo2-aside~b7Hq2Z"));
    EXPECT_EQ(taken[1].path, dir.filePath("ZEMLO.ZMD"));
    EXPECT_EQ(files::removeStaleTemporaries(QString()), 0);
    EXPECT_TRUE(files::takenAsideIn(QString()).empty());
}

}  // namespace
