// The atomic writer: it replaces a file only when every byte reached the
// medium; a failure at any step leaves the old file whole and no temporary
// file behind. Failures come from the kernel where a test can make it fail
// (a file-size limit, a full tmpfs) and from the step seam elsewhere.
#include "platform/files.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "support/save_moments.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashSeed>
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

// A checked save of `ours` over the file that holds `expected` (none where
// `expected` is null), checked by its content as the register's saves are.
files::Saved save(const QString& path, const QByteArray& ours, const char* expected) {
    const files::Digest want = expected ? files::digestOf({QByteArray(expected)}) : files::Digest{};
    return files::writeChecked(path, {ours}, files::digestOf({ours}), want, [path, want](files::Stamp* seen) {
        *seen = files::stampOf(path);
        return want.size < 0 ? !seen->exists : files::holds(path, want);
    });
}

// The content of every file in `dir`, sorted: no version may go missing.
QStringList contents(const QString& dir) {
    QStringList all;
    for (const QString& n : entries(dir)) all << QString::fromLatin1(get(QDir(dir).filePath(n)));
    all.sort();
    return all;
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

// The check just before the rename, and renames that replace only the file
// checked: an outside write landing at any moment of the save is never
// lost, and never taken for the program's own.
TEST_F(Files, AnOutsideWriteDuringTheSaveIsNeverLost) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    for (files::Moment when : {files::Moment::BeforeCheck, files::Moment::AfterCheck, files::Moment::AfterRename}) {
        SCOPED_TRACE(int(when));
        for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
        put(path, "program's old");
        files::setMomentHookForTests([&](files::Moment m, const QString&) {
            if (m == when) landOutside(path, "outside");
        });
        const files::Saved s = save(path, "program's new", "program's old");
        files::setMomentHookForTests({});
        if (when == files::Moment::BeforeCheck) {
            // Seen by the check: nothing replaced.
            EXPECT_EQ(s.outcome, files::Outcome::Refused);
            EXPECT_EQ(s.failure, files::Failure::ChangedOutside);
            EXPECT_EQ(files::lastFailure(), files::Failure::ChangedOutside);
            EXPECT_EQ(get(path), QByteArray("outside"));
            EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
        } else if (when == files::Moment::AfterCheck) {
            // Taken out by the rename, whole, for the caller to keep.
            EXPECT_EQ(s.outcome, files::Outcome::Handed);
            EXPECT_EQ(get(path), QByteArray("program's new"));
            ASSERT_FALSE(s.taken.isEmpty());
            EXPECT_EQ(get(s.taken), QByteArray("outside"));
            EXPECT_TRUE(files::stampOf(path).sameFile(s.written));
        } else {
            // The program's file is not taken for the one now there, and the
            // old one, not replaced by the program's after all, is handed over.
            EXPECT_EQ(s.outcome, files::Outcome::Overtaken);
            EXPECT_EQ(get(path), QByteArray("outside"));
            EXPECT_EQ(get(s.taken), QByteArray("program's old"));
        }
    }

    // Where the check found no file, a file put there meanwhile stays.
    for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
    files::setMomentHookForTests([&](files::Moment m, const QString&) {
        if (m == files::Moment::AfterCheck) landOutside(path, "outside");
    });
    const files::Saved s = save(path, "program's", nullptr);
    EXPECT_EQ(s.outcome, files::Outcome::Refused);
    EXPECT_EQ(s.failure, files::Failure::ChangedOutside);
    EXPECT_EQ(get(path), QByteArray("outside"));
    EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
}

// An edit in place of the same size (an editor, cp -p onto the file) just
// before the rename, with the old time put back to the nanosecond, is taken
// out whole by the rename and not dropped as the file checked; one just
// after the rename is not taken for the program's own, whether or not the
// stamps can be trusted and whatever time the edit leaves.
TEST_F(Files, AnEditInPlaceAroundTheRenameIsNeverTakenForAnotherFile) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    const QByteArray theirs = "outsider's ed";
    struct Case {
        files::Moment when;
        bool distrust;  // a file system without usable stamps
        qint64 shift;   // the edit's time after the time the file had
    };
    const Case cases[] = {{files::Moment::AfterCheck, false, 0},
                          {files::Moment::AfterCheck, true, 0},
                          {files::Moment::AfterRename, false, 7000000000},
                          {files::Moment::AfterRename, false, 0},
                          {files::Moment::AfterRename, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.when)) + (c.distrust ? ", no usable stamps" : "") + ", shift " +
                     std::to_string(c.shift));
        for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
        files::distrustStampsForTests(c.distrust);
        put(path, "program's old");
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
        const files::Saved s = save(path, "program's new", "program's old");
        files::setMomentHookForTests({});
        files::distrustStampsForTests(false);
        if (c.when == files::Moment::AfterCheck) {
            EXPECT_EQ(s.outcome, files::Outcome::Handed);
            EXPECT_EQ(get(path), QByteArray("program's new"));
            EXPECT_EQ(get(s.taken), theirs);
        } else {
            EXPECT_EQ(s.outcome, files::Outcome::Overtaken);
            EXPECT_EQ(get(path), theirs);
            EXPECT_EQ(get(s.taken), QByteArray("program's old"));
        }
        EXPECT_EQ(contents(dir.path()), (QStringList{QString::fromLatin1(theirs), QStringLiteral("program's ") +
                                                         (c.when == files::Moment::AfterCheck ? "new" : "old")}));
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
// never lost, and the outcome says where everything is. Seen before the
// check, the save does not happen; landed before the program's file goes
// in, it is taken out and handed over; landed in the empty name (a save
// without an exchange, after the file there went aside), it stays, the
// save is refused and the old version handed over; landed once the
// program's file is in (the last look, the gap of a hard link, the sync),
// the program's file is not taken for the one there, and the old version,
// not replaced by it after all, is handed over. The moments inside a
// rename come only on the file systems that have them.
TEST_F(Files, AVersionLandingAtAnyMomentOfTheSaveIsNeverLost) {
    struct Case {
        files::Moment when;
        files::Outcome then;
    };
    const Case cases[] = {
        {files::Moment::BeforeCheck, files::Outcome::Refused}, {files::Moment::AfterCheck, files::Outcome::Handed},
        {files::Moment::Aside, files::Outcome::Handed},        {files::Moment::LookGap, files::Outcome::Handed},
        {files::Moment::NameEmpty, files::Outcome::Refused},   {files::Moment::LinkGap, files::Outcome::Overtaken},
        {files::Moment::LastLook, files::Outcome::Overtaken},  {files::Moment::AfterRename, files::Outcome::Overtaken},
        {files::Moment::Synced, files::Outcome::Overtaken},
    };
    const QString path = dir.filePath("ZEMLO.ZMD");
    const QByteArray old = "program's old", ours = "program's new", theirs = "the outsider's";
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
                bool landed = false;
                files::setMomentHookForTests([&](files::Moment m, const QString&) {
                    if (m != c.when || landed) return;
                    landed = true;
                    landOutside(path, theirs);
                });
                const files::Saved s = save(path, ours, old.constData());
                const bool writtenInPlace = files::stampOf(path).sameFile(s.written);  // as the stick shows it
                seams::resetAll();
                ASSERT_EQ(landed, savemoments::reaches(renames, c.when));
                if (!landed) {
                    // That moment does not come on this file system: a quiet save.
                    EXPECT_EQ(s.outcome, files::Outcome::InPlace);
                    EXPECT_EQ(get(path), ours);
                    EXPECT_TRUE(s.taken.isEmpty());
                    EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
                    continue;
                }
                EXPECT_EQ(s.outcome, c.then);
                // What was taken out and not removed is under a private name
                // that the start knows.
                if (!s.taken.isEmpty()) {
                    EXPECT_TRUE(QFileInfo(s.taken).fileName().startsWith(QStringLiteral("ZEMLO.ZMD") + files::kAsideMark));
                    EXPECT_TRUE(files::temporariesIn(dir.path()).isEmpty());
                }
                switch (c.then) {
                    case files::Outcome::Refused:
                        EXPECT_EQ(s.failure, files::Failure::ChangedOutside);
                        EXPECT_EQ(get(path), theirs);
                        if (c.when == files::Moment::BeforeCheck) {
                            EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
                        } else {
                            EXPECT_EQ(get(s.taken), old);
                            EXPECT_EQ(contents(dir.path()), (QStringList{old, theirs}));
                        }
                        break;
                    case files::Outcome::Handed:
                        EXPECT_EQ(get(path), ours);
                        EXPECT_TRUE(writtenInPlace);
                        EXPECT_EQ(get(s.taken), theirs);
                        EXPECT_EQ(contents(dir.path()), (QStringList{ours, theirs}));
                        break;
                    default:
                        EXPECT_EQ(get(path), theirs);
                        EXPECT_EQ(get(s.taken), old);
                        EXPECT_EQ(contents(dir.path()), (QStringList{old, theirs}));
                        break;
                }
            }
        }
    }
}

// A file is removed only once the folder that now names the program's file
// has reached the medium: a stick pulled right then holds one of the two
// under the register's name, never only a private name.
TEST_F(Files, TheVersionTakenOutIsRemovedOnlyAfterTheFolderIsSynced) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    for (files::Renames renames : kEveryFileSystem) {
        SCOPED_TRACE(nameOf(renames));
        for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
        files::limitRenamesForTests(renames);
        put(path, "program's old");
        int syncs = 0;
        files::setMomentHookForTests([&](files::Moment m, const QString&) {
            if (m != files::Moment::Synced || syncs++) return;
            EXPECT_EQ(get(path), QByteArray("program's new"));
            EXPECT_EQ(contents(dir.path()), (QStringList{"program's new", "program's old"}))
                << "the old version is already gone at the first sync";
        });
        EXPECT_EQ(save(path, "program's new", "program's old").outcome, files::Outcome::InPlace);
        EXPECT_GE(syncs, 1);
        files::setMomentHookForTests({});
        EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
    }
}

// A rename into the file's name refused (a failing medium, a share that
// refuses access for a moment), however the file system says so: the save
// is refused with that reason and never takes the file there away. Where
// the file taken aside cannot go back either, it is stranded under its
// private name, which carries what the start needs to put it back.
TEST_F(Files, ARenameRefusedIntoTheNameNeverTakesTheFileAway) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    for (files::Renames renames : kEveryFileSystem) {
        for (int err : {EIO, EACCES}) {
            for (int refusals : {1, 2}) {
                SCOPED_TRACE(nameOf(renames) + ", errno " + std::to_string(err) + ", refused " +
                             std::to_string(refusals));
                for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
                files::limitRenamesForTests(renames);
                put(path, "program's old");
                files::refuseRenamesIntoForTests("zemlo.zmd", err, refusals);
                const files::Saved s = save(path, "program's new", "program's old");
                EXPECT_EQ(s.failure, files::failureOf(err));
                EXPECT_EQ(files::lastFailure(), files::failureOf(err));
                seams::resetAll();
                // Only where the file went aside first can two refusals strand it.
                if (refusals == 1 || renames == files::Renames::Exchange) {
                    EXPECT_EQ(s.outcome, files::Outcome::Refused);
                    EXPECT_TRUE(s.taken.isEmpty());
                    EXPECT_EQ(get(path), QByteArray("program's old"));
                    EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
                } else {
                    EXPECT_EQ(s.outcome, files::Outcome::Stranded);
                    ASSERT_FALSE(s.taken.isEmpty());
                    EXPECT_EQ(get(s.taken), QByteArray("program's old"));
                    EXPECT_EQ(entries(dir.path()), QStringList{QFileInfo(s.taken).fileName()});
                    EXPECT_TRUE(files::temporariesIn(dir.path()).isEmpty());
                    const std::vector<files::Aside> aside = files::asidesIn(dir.path());
                    ASSERT_EQ(aside.size(), 1u);
                    EXPECT_EQ(aside[0].file, s.taken);
                    EXPECT_EQ(aside[0].path, path);
                    EXPECT_EQ(aside[0].expected, files::digestOf({"program's old"}));
                    EXPECT_EQ(aside[0].own, files::digestOf({"program's new"}));
                    EXPECT_EQ(files::putInPlace(s.taken, path), files::Failure::None);
                    EXPECT_EQ(get(path), QByteArray("program's old"));
                }
            }
        }
    }
}

// Without an exchange rename the register's name is empty between the
// rename that takes the file there aside and the one that puts a file in:
// the program's, or, where that is refused, the one taken out, at once.
// Nothing is read and the folder is not synced while it is empty, so a
// stick pulled or a program looking in the meantime finds the name empty
// for the least time the renames allow.
TEST_F(Files, TheNameIsEmptyOnlyBetweenTwoRenames) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    for (files::Renames renames : {files::Renames::NoReplace, files::Renames::Link, files::Renames::Plain}) {
        for (bool refused : {false, true}) {
            SCOPED_TRACE(nameOf(renames) + (refused ? ", the program's file refused once" : ""));
            for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
            files::limitRenamesForTests(renames);
            put(path, "program's old");
            bool wasEmpty = false;
            QStringList whileEmpty;
            files::setMomentHookForTests([&](files::Moment m, const QString&) {
                if (m == files::Moment::NameEmpty) {
                    wasEmpty = true;
                    if (refused) files::refuseRenamesIntoForTests("ZEMLO.ZMD", EIO, 1);
                }
                if (!QFileInfo::exists(path) && (m == files::Moment::Reading || m == files::Moment::Synced))
                    whileEmpty << (m == files::Moment::Reading ? "a read" : "a sync");
            });
            const files::Saved s = save(path, "program's new", "program's old");
            files::setMomentHookForTests({});
            files::refuseRenamesIntoForTests(QString(), 0, 0);
            EXPECT_TRUE(wasEmpty);
            EXPECT_EQ(whileEmpty, QStringList());
            EXPECT_EQ(s.outcome, refused ? files::Outcome::Refused : files::Outcome::InPlace);
            EXPECT_EQ(get(path), refused ? QByteArray("program's old") : QByteArray("program's new"));
            EXPECT_EQ(entries(dir.path()), QStringList{"ZEMLO.ZMD"});
        }
    }
}

// The one removal: a file goes only where one of its grounds holds at that
// moment; everything else stays. Each row is a file, what it holds, and
// what the proof says.
TEST_F(Files, TheRemovalTakesOnlyWhatIsProven) {
    const files::Digest checked = files::digestOf({"checked"}), own = files::digestOf({"own"});
    const QString at = dir.filePath("ZEMLO.ZMD");
    struct Row {
        const char* what;
        const char* name;      // the file's name
        const char* holds;     // its content
        const char* atHolds;   // what the register's name holds (null: nothing there)
        files::Proof proof;
        bool removed;
    };
    const files::Digest none;
    const QString aside = QStringLiteral("ZEMLO.ZMD") + files::kAsideMark + QStringLiteral("Ab12Cd");
    const std::vector<Row> rows = {
        {"a writer's temporary", "ZEMLO.ZMD.zemlo2~a8K2xQ", "anything", "own", {checked, own, at}, true},
        {"a copy of what is in place", "", "other", "other", {checked, own, at}, true},
        {"the program's own bytes that never went in", "", "own", "checked", {checked, own, at}, true},
        {"the program's own bytes, the same as the checked", "", "checked", "other", {checked, checked, at}, false},
        {"the same, its save under way holding them", "", "checked", "other", {checked, checked, at, true}, true},
        {"the checked version, replaced by the program's", "", "checked", "own", {checked, own, at}, true},
        {"the checked version, something else in place", "", "checked", "other", {checked, own, at}, false},
        {"the checked version, the name empty", "", "checked", nullptr, {checked, own, at}, false},
        {"a left-over lock read as it is", "", "checked", nullptr, files::Proof::leftOverLock(checked), true},
        {"a lock changed since it was read", "", "other", nullptr, files::Proof::leftOverLock(checked), false},
        {"the checked content with no name given, not a lock", "", "checked", nullptr, {checked, none, QString()}, false},
        {"another's version", "", "other", "own", {checked, own, at}, false},
        {"nothing proven at all", "", "own", "own", {none, none, QString()}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
        const QString file = dir.filePath(*r.name ? QString::fromLatin1(r.name) : aside);
        put(file, r.holds);
        if (r.atHolds) put(at, r.atHolds);
        bool syncedFirst = false;
        files::setMomentHookForTests([&](files::Moment m, const QString&) {
            if (m == files::Moment::Synced) syncedFirst = QFileInfo::exists(file);
        });
        files::Found found;
        EXPECT_EQ(files::removeIfProven(file, r.proof, &found), r.removed);
        files::setMomentHookForTests({});
        EXPECT_EQ(QFileInfo::exists(file), !r.removed);
        if (!*r.name) {
            EXPECT_TRUE(syncedFirst) << "removed before the folder was synced";
            EXPECT_EQ(found.content, r.proof.at.isEmpty() || !r.atHolds ? none : files::digestOf({QByteArray(r.atHolds)}));
        }
    }
    // A file that cannot be read proves nothing.
    put(dir.filePath(aside), "checked");
    files::failReadsForTests(aside, EIO);
    EXPECT_FALSE(files::removeIfProven(dir.filePath(aside), files::Proof::leftOverLock(checked)));
    files::failReadsForTests(QString(), 0);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(aside)));

    // A copy is told by its bytes, not by its digest: with every digest
    // made to meet (the size alone), a file one character apart from what
    // is in place stays, and a true copy goes.
    files::digestsBySizeForTests(true);
    put(at, "the register");
    put(dir.filePath(aside), "the regisTer");
    EXPECT_FALSE(files::removeIfProven(dir.filePath(aside), {none, none, at}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(aside)));
    put(dir.filePath(aside), "the register");
    EXPECT_TRUE(files::removeIfProven(dir.filePath(aside), {none, none, at}));
    files::digestsBySizeForTests(false);
}

// Whether two files hold the same bytes: every byte compared, across the
// chunks the files are read in; a file that cannot be read is never the
// same as another.
TEST_F(Files, TwoFilesAreTheSameOnlyByteForByte) {
    QByteArray big(3 * 1024 * 1024 + 5, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i) big[i] = char(i * 7 + (i >> 11));
    const QString a = dir.filePath("a"), b = dir.filePath("b");
    put(a, big);
    put(b, big);
    EXPECT_TRUE(files::sameBytes(a, b));
    for (qsizetype at : {qsizetype(0), qsizetype(1024 * 1024 - 1), qsizetype(1024 * 1024), big.size() - 1}) {
        QByteArray other = big;
        other[at] = char(other[at] ^ 0x01);
        put(b, other);
        EXPECT_FALSE(files::sameBytes(a, b)) << at;
    }
    put(b, big + "x");
    EXPECT_FALSE(files::sameBytes(a, b));
    EXPECT_FALSE(files::sameBytes(b, a));
    put(b, QByteArray());
    put(dir.filePath("empty"), QByteArray());
    EXPECT_TRUE(files::sameBytes(b, dir.filePath("empty")));
    EXPECT_FALSE(files::sameBytes(a, dir.filePath("none")));
    put(b, big);
    files::failReadsAfterOpenForTests("b");
    EXPECT_FALSE(files::sameBytes(a, b));
}

// With an exchange rename on a medium that fills up at the last look, a
// version that landed between the check and the rename is taken out to a
// private name made while names could still be made, and a second one
// landing over the program's file stays in place: nothing is ever left
// under a temporary name for the clean-up at start.
TEST_F(Files, OnAFullMediumASecondVersionLandingIsNeverLeftToTheCleanUp) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    put(path, "program's old");
    files::setMomentHookForTests([&](files::Moment m, const QString&) {
        if (m == files::Moment::AfterCheck) landOutside(path, "first outside");
        if (m != files::Moment::LastLook) return;
        files::noNewNamesForTests(true);
        landOutside(path, "second outside");
    });
    const files::Saved s = save(path, "program's new", "program's old");
    seams::resetAll();
    EXPECT_EQ(s.outcome, files::Outcome::Overtaken);
    EXPECT_EQ(get(path), QByteArray("second outside"));
    EXPECT_EQ(get(s.taken), QByteArray("first outside"));
    EXPECT_TRUE(files::temporariesIn(dir.path()).isEmpty());
    const std::vector<files::Aside> aside = files::asidesIn(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].file, s.taken);
    EXPECT_EQ(aside[0].path, path);
}

// Where no private name can be made (a full medium), nothing is taken out
// at all: the version there stays in its place, and the save is refused.
TEST_F(Files, OnAFullMediumNothingIsTakenOut) {
    const QString path = dir.filePath("ZEMLO.ZMD");
    for (files::Renames renames : kEveryFileSystem) {
        SCOPED_TRACE(nameOf(renames));
        for (const QString& n : entries(dir.path())) QFile::remove(dir.filePath(n));
        files::limitRenamesForTests(renames);
        put(path, "program's old");
        files::setMomentHookForTests([&](files::Moment m, const QString&) {
            if (m != files::Moment::AfterCheck) return;
            landOutside(path, "outside");
            files::noNewNamesForTests(true);
        });
        const files::Saved s = save(path, "program's new", "program's old");
        seams::resetAll();
        EXPECT_EQ(s.outcome, files::Outcome::Refused);
        EXPECT_EQ(s.failure, files::Failure::DiskFull);
        EXPECT_EQ(get(path), QByteArray("outside"));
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

    // The same in every run of the program (the private names of a save
    // carry it to the next start): whatever seed Qt's own hashes get.
    QHashSeed::setDeterministicGlobalSeed();
    EXPECT_EQ(files::digestOf({big}), whole);
    QHashSeed::resetRandomGlobalSeed();
    EXPECT_EQ(files::digestOf({big}), whole);
    EXPECT_NE(files::digestOf({"ab"}), files::digestOf({"ba"}));
    EXPECT_NE(files::digestOf({QByteArray("ab", 2)}), files::digestOf({QByteArray("ab\0", 3)}));
    // It is xxHash's XXH3 of 128 bits, as the reference tool (xxhsum -H2)
    // gives it: the same in every run and on every computer.
    EXPECT_EQ(files::digestOf({}), (files::Digest{0, 0x99aa06d3014798d8ull, 0x6001c324468d497full}));
    EXPECT_EQ(files::digestOf({"a", "bc"}), (files::Digest{3, 0x06b05ab6733a6185ull, 0x78af5f94892f3950ull}));

    const QString path = dir.filePath("ZEMLO.ZMD");
    put(path, big);
    files::Stamp read;
    EXPECT_EQ(files::digestOfFile(path, &read), whole);
    EXPECT_EQ(read, files::stampOf(path));
    EXPECT_EQ(files::digestOfFile(dir.filePath("none")).size, -1);
}

// A register and its everyday near misses: one or two characters changed,
// two bits close together flipped (the edits that keep Shift-JIS text
// Shift-JIS), two characters or two bytes swapped, at the head, in the
// middle, at the tail and across the digest's stripes (64 bytes) and blocks
// (1,024). None passes for the register: not by its digest, not as the
// file holding it, not as a copy of it.
TEST_F(Files, NearMissesNeverPassForTheSameContent) {
    const QString line = QStringLiteral("\"ヌミカ市立北小学校\",\"理科\",\"顕微鏡\",\"第二理科室\",12,2019,4,1,35000\r\n");
    QByteArray reg;
    for (int i = 0; reg.size() < 24 * 1024; ++i)
        reg += sjis::encode(QString(line).replace(QStringLiteral("12,"), QString::number(i % 97) + QLatin1Char(',')));
    const QByteArray original = reg;
    const files::Digest whole = files::digestOf({reg});
    const std::vector<qsizetype> at = {0,    1,    7,    15,   16,   31,   63,           64,           127,
                                       255,  256,  1023, 1024, 1025, 2047, 4096 - 3,     reg.size() / 2,
                                       8191, 8192, reg.size() - 16, reg.size() - 4};
    int cases = 0;
    // The register with an edit made in place, then put back.
    const auto differs = [&](const std::string& what) {
        ++cases;
        if (reg != original) {
            EXPECT_NE(files::digestOf({reg}), whole) << what;
        }
        reg = original;
    };
    const auto flip = [&](qsizetype i, int bit) { reg[i] = char(reg[i] ^ (1 << bit)); };
    for (qsizetype p : at) {
        const std::string where = " at " + std::to_string(p);
        // Two bits at most fifteen bytes apart, every pair of bit places.
        for (int gap : {0, 1, 2, 4, 7, 8, 15}) {
            if (p + gap >= reg.size()) continue;
            for (int b1 = 0; b1 < 8; ++b1)
                for (int b2 = 0; b2 < 8; ++b2) {
                    if (gap == 0 && b1 == b2) continue;
                    flip(p, b1);
                    flip(p + gap, b2);
                    differs("bits " + std::to_string(b1) + "," + std::to_string(b2) + where + "+" + std::to_string(gap));
                }
        }
        // Bytes and two-byte characters swapped, one and two characters
        // changed (a two-byte character for another).
        std::swap(reg[p], reg[p + 1]);
        differs("bytes swapped" + where);
        std::swap(reg[p], reg[p + 2]);
        std::swap(reg[p + 1], reg[p + 3]);
        differs("characters swapped" + where);
        reg.replace(p, 2, sjis::encode(QStringLiteral("素")));
        differs("a character changed" + where);
        reg.replace(p, 4, sjis::encode(QStringLiteral("素絡")));
        differs("two characters changed" + where);
    }
    EXPECT_GT(cases, 8000);

    // The line that a hand-made hash once took for its neighbour: 「第二理科室」
    // and 「素二絡科室」 differ by the top bit of one byte and one bit four
    // bytes on.
    const QByteArray first = sjis::encode(line);
    const QByteArray near = sjis::encode(QString(line).replace(QStringLiteral("第二理科室"), QStringLiteral("素二絡科室")));
    ASSERT_EQ(first.size(), near.size());
    EXPECT_NE(files::digestOf({first}), files::digestOf({near}));

    // As files: the file holding a near miss does not hold the register,
    // and is no copy of it.
    const QString path = dir.filePath("ETC.ZMD"), other = dir.filePath("ETC.ZMD.zemlo2-aside~Near01");
    put(path, first);
    put(other, near);
    EXPECT_FALSE(files::holds(other, files::digestOf({first})));
    EXPECT_FALSE(files::removeIfProven(other, {files::digestOf({first}), files::Digest{}, path}));
    EXPECT_FALSE(files::removeIfProven(other, {files::Digest{}, files::Digest{}, path}));
    EXPECT_TRUE(QFileInfo::exists(other));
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

// What the start finds in a folder: the writers' temporaries (its own and
// those of a rotating copy) apart from the files under private names, the
// newest first, with what their names say; a temporary that an earlier
// version marked read-only counts as one of those, never as a temporary.
TEST_F(Files, TemporariesAndPrivateNamesAreFoundApart) {
    const QStringList own = {"ETC.ZMD.zemlo2~000000", "ZEMLO.ZMD.zemlo2~a8K2xQ", "ZEMLO2.SEW.zemlo2~Zz9Zz9",
                             "qt_temp.Ab3dE9"};
    const QStringList others = {"ZEMLO.ZMD", "ZEMLO.ZMD.backup", "ZEMLO.ZMD.zemlo2~a8K2x", "ZEMLO.ZMD.zemlo2~a8K2xQ7",
                                "ZEMLO.ZMD.zemlo2~a8K-xQ", "memo.txt", "qt_temp.txt",
                                "ZEMLO.ZMD.zemlo2-aside~b7Hq2Z.12-0123456789abcdef",
                                "ZEMLO.ZMD.zemlo2-aside~b7Hq2Z.12-0123456789abcdef0123456789abcdef"};
    for (const QString& n : own + others) put(dir.filePath(n), "x");
    const files::Digest c = files::digestOf({"checked"}), o = files::digestOf({"own"});
    QString withDigests;
    put(dir.filePath("ETC.ZMD"), "checked");
    ASSERT_EQ(files::takeAside(dir.filePath("ETC.ZMD"), c, o, &withDigests), files::Failure::None);
    put(dir.filePath("ZEMLO.ZMD.zemlo2-aside~Old001"), "an earlier version's");
    put(dir.filePath("KUBUN.ZMD.zemlo2~Qx2K8a"), "another's version, marked");
    ::chmod(QFile::encodeName(dir.filePath("KUBUN.ZMD.zemlo2~Qx2K8a")).constData(), 0444);
    // The earlier form's digests, a hash of the program's own: found, but
    // read as none, so that nothing is ever removed on their word.
    const QString legacy = QStringLiteral("P_ZEMLO.ZMD.zemlo2-aside~Leg4cy.7-0123456789abcdef.x");
    put(dir.filePath(legacy), "checked");
    const auto age = [this](const char* name, int seconds) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
    };
    age("ZEMLO.ZMD.zemlo2-aside~Old001", 60);
    age("KUBUN.ZMD.zemlo2~Qx2K8a", 30);
    age("P_ZEMLO.ZMD.zemlo2-aside~Leg4cy.7-0123456789abcdef.x", 90);

    QStringList temporaries;
    for (const QString& n : own) temporaries << dir.filePath(n);
    EXPECT_EQ(files::temporariesIn(dir.path()), temporaries);
    const std::vector<files::Aside> aside = files::asidesIn(dir.path());
    ASSERT_EQ(aside.size(), 4u);
    EXPECT_EQ(aside[0].file, withDigests);
    EXPECT_EQ(aside[0].path, dir.filePath("ETC.ZMD"));
    EXPECT_EQ(aside[0].expected, c);
    EXPECT_EQ(aside[0].own, o);
    EXPECT_EQ(aside[1].file, dir.filePath("KUBUN.ZMD.zemlo2~Qx2K8a"));
    EXPECT_EQ(aside[1].path, dir.filePath("KUBUN.ZMD"));
    EXPECT_EQ(aside[2].file, dir.filePath("ZEMLO.ZMD.zemlo2-aside~Old001"));
    EXPECT_EQ(aside[2].path, dir.filePath("ZEMLO.ZMD"));
    EXPECT_EQ(aside[3].file, dir.filePath(legacy));
    EXPECT_EQ(aside[3].path, dir.filePath("P_ZEMLO.ZMD"));
    for (int i : {1, 2, 3}) EXPECT_EQ(aside[size_t(i)].expected.size, -1);
    EXPECT_EQ(aside[3].own.size, -1);
    EXPECT_FALSE(files::removeIfProven(aside[3].file, files::Proof::leftOverLock(aside[3].expected)));
    // A temporary names the file whose save it was.
    EXPECT_EQ(files::temporaryOf(dir.filePath("ZEMLO.ZMD.zemlo2~a8K2xQ")), dir.filePath("ZEMLO.ZMD"));
    EXPECT_EQ(files::temporaryOf(dir.filePath("qt_temp.Ab3dE9")), QString());
    EXPECT_EQ(files::temporaryOf(withDigests), QString());
    EXPECT_TRUE(files::temporariesIn(QString()).isEmpty());
    EXPECT_TRUE(files::asidesIn(QString()).empty());
}

}  // namespace
