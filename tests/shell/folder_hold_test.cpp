// One program per register, across computers: a data folder in use by
// another program (on this computer or another one on a shared folder) is
// named before anything is written there, in the words of the one-copy
// rule; the clerk stops or goes on. A lock left by a program that ended
// without giving it up is taken over. Two real program processes show it
// as two computers on one folder do.
#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/qt_backend.h"
#include "platform/settings_store.h"
#include "shell/start_fixture.h"
#include "store/plans_file.h"
#include "support/another_user.h"

namespace {

class FolderHold : public StartFixture {
protected:
    static constexpr const char* kJimuLock = "ZEMLO2-Jimu0001.LCK";
    // A lock file as another computer's program writes it.
    static void lockElsewhere(const QString& folder) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(kJimuLock)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("ゼムロ２ 使用中\r\ncomputer=JIMU-PC\r\nuser=tanaka\r\nsince=2026-12-12T08:30:00\r\n"
                               "pid=4242\r\nstart=1\r\nboot=b\r\nmachine=other-machine\r\ntoken=jimu-run\r\n")
                    .toUtf8());
    }
    // The lock files in a folder.
    static QStringList locks(const QString& folder) {
        QStringList l;
        for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            if (folderlock::isLockName(n)) l << n;
        return l;
    }
    // This program's own lock file's name (empty when it holds none).
    static QString ownLock() { return QFileInfo(folderlock::heldFile()).fileName(); }
    // Every file of a folder with its bytes.
    static QMap<QString, QByteArray> contents(const QString& folder) {
        QMap<QString, QByteArray> m;
        for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden)) m[n] = readBytes(QDir(folder).filePath(n));
        return m;
    }
    static constexpr const char* kQuestion = "ゼムロ２は複数実行しないでください、実行を中止しますか？";
};

// Another computer's program (JIMU-PC) works on the folder throughout; this
// program starts beside it and ends several times over: the other's lock
// outlives every end of this one, and each start names it.
TEST_F(FolderHold, AFolderHeldByAnotherComputerIsNamedBeforeAnythingIsWrittenAtEveryStart) {
    writeRegister(3);
    lockElsewhere(DATA_DIR);
    // Another program's save in progress beside the register.
    const QString temporary = dataPath(QStringLiteral("ZEMLO.ZMD") + QLatin1String(files::kTempMark) + "Ab12Cd");
    writeBytes(temporary, "half of a save");
    const auto before = contents(DATA_DIR);

    // 中止: the program ends, and the folder is as it was, byte for byte.
    msg.expect(QStringLiteral("データフォルダ（") + QDir::toNativeSeparators(DATA_DIR) +
                   QStringLiteral("）は、コンピュータ「JIMU-PC」のユーザー「tanaka」のゼムロ２が2026/12/12 08:30から使用しています。\r"
                                  "（そのコンピュータのゼムロ２が正しく終了しなかったときも、このように表示されます。"),
               ui::vbYes);
    ASSERT_TRUE(start());
    ASSERT_TRUE(msg.done());
    EXPECT_TRUE(msg.lastBox().text.endsWith(QStringLiteral("\r\r") + QString::fromUtf8(kQuestion)));
    EXPECT_EQ(msg.lastBox().style, ui::vbYesNo + int(ui::vbQuestion));
    EXPECT_TRUE(w->ended());
    EXPECT_FALSE(w->dataShown());
    EXPECT_EQ(contents(DATA_DIR), before);
    EXPECT_TRUE(reg::GetSetting(REG_APP, QStringLiteral("SCHOOL"), QStringLiteral("RUN_FLAG")).isEmpty());

    // 続ける: the register is read, this program's lock joins the other's,
    // and the other program's temporary file is left alone.
    msg.expect(QString::fromUtf8(kQuestion), ui::vbNo);
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(w->dataShown());
    EXPECT_EQ(ZEMLO_COUNT, 3);
    EXPECT_EQ(folderlock::heldFolder(), DATA_DIR);
    QStringList both{ownLock(), QString::fromLatin1(kJimuLock)};
    both.sort();
    EXPECT_EQ(locks(DATA_DIR), both);
    EXPECT_TRUE(QFile::exists(temporary));

    // 環境設定 → ＯＫ on the same folder: the clerk chose already.
    const int boxes = msg.boxCount();
    MENU_DIALOG_SET_FOR_TESTS(MENU_DIALOG::USER_SET, [] {});
    w->MENU_SET->trigger();
    gui::settle();
    MENU_DIALOG_SET_FOR_TESTS(MENU_DIALOG::USER_SET, {});
    EXPECT_EQ(msg.boxCount(), boxes);
    EXPECT_TRUE(w->dataShown());
    EXPECT_TRUE(QFile::exists(temporary));

    // This program's end removes its own lock only.
    w->close();
    ASSERT_TRUE(w->ended());
    EXPECT_EQ(locks(DATA_DIR), QStringList{QString::fromLatin1(kJimuLock)});

    // So the next start is asked again, and goes on again, and ends again.
    msg.clear();
    msg.expect(QStringLiteral("コンピュータ「JIMU-PC」"), ui::vbNo);
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
    w->close();
    ASSERT_TRUE(w->ended());
    EXPECT_EQ(locks(DATA_DIR), QStringList{QString::fromLatin1(kJimuLock)});

    // The other program has ended: alone on the folder, a temporary left by
    // a killed run is removed, and since it held other bytes than the
    // register, the start says that the last change may not have been saved.
    ASSERT_TRUE(QFile::remove(dataPath(QString::fromLatin1(kJimuLock))));
    msg.clear();
    msg.expect(QStringLiteral("前回の保存で残ったファイルを片付けました。"));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(msg.boxCount(), 1);
    EXPECT_TRUE(msg.lastBox().text.contains(QStringLiteral("保存が途中で終わっていたため、最後の変更は保存されていないことがあります。")));
    EXPECT_FALSE(QFile::exists(temporary));
    EXPECT_EQ(locks(DATA_DIR), QStringList{ownLock()});
}

TEST_F(FolderHold, ALockLeftByAProgramOfThisComputerThatEndedIsRemovedWithoutAQuestion) {
    writeRegister(3);
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    // Left by the previous version, which kept one lock file for the folder.
    QFile f(dataPath(folderlock::kLegacyName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("ゼムロ２ 使用中\r\ncomputer=%1\r\nuser=tanaka\r\nsince=2026-12-12T08:30:00\r\npid=%2\r\n"
                           "start=0\r\nboot=%3\r\nmachine=%4\r\ntoken=crashed-run\r\n")
                .arg(QSysInfo::machineHostName())
                .arg(endedPid)
                .arg(QString::fromLatin1(QSysInfo::bootUniqueId()), QString::fromLatin1(QSysInfo::machineUniqueId()))
                .toUtf8());
    f.close();
    // And one cut short by a power cut while it was written.
    writeBytes(dataPath(QStringLiteral("ZEMLO2-Cut00001.LCK")), "ゼムロ２ 使用中\r\ncomputer=");
    ASSERT_TRUE(start());
    EXPECT_EQ(msg.boxCount(), 0);
    EXPECT_EQ(ZEMLO_COUNT, 3);
    EXPECT_EQ(locks(DATA_DIR), QStringList{ownLock()});
}

// Another program announced itself between this one's announcement and its
// look at the others (both started at the same moment on a free folder).
TEST_F(FolderHold, AStartThatLosesTheRaceForAFreeFolderIsAsked) {
    writeRegister(3);
    const auto before = contents(DATA_DIR);
    folderlock::setClaimHookForTests([](folderlock::Moment m) {
        if (m == folderlock::Moment::Announced) lockElsewhere(DATA_DIR);
    });
    msg.expect(QStringLiteral("コンピュータ「JIMU-PC」のユーザー「tanaka」"), ui::vbYes);
    ASSERT_TRUE(start());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(w->ended());
    auto after = before;
    after[QString::fromLatin1(kJimuLock)] = readBytes(dataPath(QString::fromLatin1(kJimuLock)));
    EXPECT_EQ(contents(DATA_DIR), after);
}

// Where the data folder is the program folder the write test's scratch file
// goes there too: not before the hold is decided.
TEST_F(FolderHold, TheWriteTestWaitsForTheHold) {
    DATA_DIR = PRG_DIR;
    writeRegister(3);
    lockElsewhere(DATA_DIR);
    QStringList written;
    files::setMomentHookForTests([&written](files::Moment m, const QString& path) {
        if (m == files::Moment::BeforeCheck && QFileInfo(path).dir() == QDir(DATA_DIR)) written << QFileInfo(path).fileName();
    });
    QStringList writtenWhileAsked;
    msg.expect(QString::fromUtf8(kQuestion), ui::vbNo, [&] { writtenWhileAsked = written; });
    ASSERT_TRUE(start());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(writtenWhileAsked.isEmpty()) << writtenWhileAsked.join(' ').toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("TEST.X")));
    EXPECT_TRUE(w->dataShown());
}

// A lock this user may not read (another user's, 0600, on a share):
// somebody's, named by what is known of it. The program looks at the others'
// locks as another user, so that the open really fails.
TEST_F(FolderHold, ALockThatCannotBeReadIsAskedAbout) {
    writeRegister(3);
    const QString secret = dataPath(QStringLiteral("ZEMLO2-Secret01.LCK"));
    writeBytes(secret, "ゼムロ２ 使用中\r\ncomputer=JIMU-PC\r\n");
    QFile f(secret);
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 12), QTime(8, 30)), QFileDevice::FileModificationTime));
    f.close();
    ASSERT_TRUE(anotheruser::makeUnreadable(secret));
    const anotheruser::Scope back;  // whatever fails below
    int switched = 0;
    folderlock::setClaimHookForTests([&switched](folderlock::Moment m) {
        if (m == folderlock::Moment::Announced) switched += anotheruser::begin();
        if (m == folderlock::Moment::LookedAt) anotheruser::end();
    });
    const auto before = contents(DATA_DIR);

    msg.expect(QStringLiteral("データフォルダ（") + QDir::toNativeSeparators(DATA_DIR) +
                   QStringLiteral("）は、ほかのゼムロ２が2026/12/12 08:30から使用しています。\r"
                                  "（使用中であることを示すファイル「ZEMLO2-Secret01.LCK」を読むことができないため、"
                                  "どのコンピュータのどのユーザーかはわかりません。そのゼムロ２が正しく終了しなかったときも"),
               ui::vbYes);
    ASSERT_TRUE(start());
    ASSERT_TRUE(msg.done());
    anotheruser::end();
    EXPECT_EQ(switched, 1);
    EXPECT_TRUE(msg.lastBox().text.endsWith(QString::fromUtf8(kQuestion)));
    EXPECT_TRUE(w->ended());
    EXPECT_EQ(contents(DATA_DIR), before);
}

// The question names the other computer and its user whole: the box never
// breaks a name at its hyphen ("JIMUSHITSU-" at a line's end, "PC01" on the
// next), whatever width it gives its text; the text itself is the question's.
TEST_F(FolderHold, TheQuestionKeepsTheComputersAndTheUsersNameWhole) {
    writeRegister(3);
    writeBytes(dataPath(QString::fromLatin1(kJimuLock)),
               QStringLiteral("ゼムロ２ 使用中\r\ncomputer=JIMUSHITSU-PC01\r\nuser=sato-hanako\r\nsince=2026-12-12T08:30:00\r\n"
                              "pid=4242\r\nstart=1\r\nboot=b\r\nmachine=other-machine\r\ntoken=jimu-run\r\n")
                   .toUtf8());
    platform::QtBackend real;
    ui::Backend* script = ui::setBackend(&real);
    QString shown;
    QFont font;
    int width = 0;
    gui::whenShownRaw(
        gui::shownMessageBox,
        [&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            const QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label) {
                shown = label->text();
                font = label->font();
                width = label->contentsRect().width();
            }
            gui::shot(box, QStringLiteral("folder_hold_question"));
            for (QAbstractButton* b : box->buttons())
                if (b->text().startsWith(QStringLiteral("はい"))) b->click();
        },
        QStringLiteral("question"), 5000);
    ASSERT_TRUE(start());
    ui::setBackend(script);
    EXPECT_TRUE(w->ended());
    ASSERT_GT(width, 0);
    // What the box shows reads as the question does.
    QString read = shown;
    read.remove(QChar(0x2060));
    EXPECT_TRUE(read.contains(QStringLiteral("データフォルダ（") + QDir::toNativeSeparators(DATA_DIR) +
                              QStringLiteral("）は、コンピュータ「JIMUSHITSU-PC01」のユーザー「sato-hanako」のゼムロ２が")))
        << read.toStdString();
    // The box's text laid out as a label lays out its text, at every width
    // from the name's own up to twice the box's: the name on one line.
    const QFontMetrics metrics(font);
    for (const QString& name : {QStringLiteral("「JIMUSHITSU-PC01」"), QStringLiteral("「sato-hanako」")}) {
        int split = 0;
        for (int lineWidth = metrics.horizontalAdvance(name) + 1; lineWidth <= 2 * width; ++lineWidth) {
            QTextLayout layout(shown, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            bool whole = false;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(lineWidth);
                whole = whole || shown.mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).contains(name);
            }
            layout.endLayout();
            split += !whole;
        }
        EXPECT_EQ(split, 0) << name.toStdString() << " broken at " << split << " widths";
    }
}

// This program's lock cannot be made: in a folder that takes no file at all
// there is nothing to clash over; anywhere else the clerk is asked.
TEST_F(FolderHold, ALockThatCannotBeMadeIsAskedAboutUnlessTheFolderTakesNoFile) {
    writeRegister(3);
    const QString temporary = dataPath(QStringLiteral("ZEMLO.ZMD") + QLatin1String(files::kTempMark) + "Ab12Cd");
    writeBytes(temporary, "left by a killed run, or another program's save");

    // A full disk: 中止 ends the program.
    folderlock::failMakingForTests(ENOSPC);
    const QString failed = QStringLiteral("データフォルダ（") + QDir::toNativeSeparators(DATA_DIR) +
                           QStringLiteral("）に、使用中であることを示すファイルを作ることができません（理由：ディスクがいっぱいです）。"
                                          "このまま続けると、あとから起動したゼムロ２には、このゼムロ２が使用していることが伝わりません。\r\r") +
                           QString::fromUtf8(kQuestion);
    msg.expect(failed, ui::vbYes);
    ASSERT_TRUE(start());
    ASSERT_TRUE(msg.done());
    EXPECT_EQ(msg.lastBox().text, failed);
    EXPECT_TRUE(w->ended());

    // 続ける: the program works without a lock, and leaves the temporary.
    msg.expect(failed, ui::vbNo);
    ASSERT_TRUE(restart());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(w->dataShown());
    EXPECT_EQ(ZEMLO_COUNT, 3);
    EXPECT_TRUE(locks(DATA_DIR).isEmpty());
    EXPECT_TRUE(QFile::exists(temporary));
    w->close();
    ASSERT_TRUE(w->ended());

    // A read-only medium: nothing asked, nothing held.
    folderlock::failMakingForTests(EROFS);
    msg.clear();
    ASSERT_TRUE(restart());
    EXPECT_EQ(msg.boxCount(), 0);
    EXPECT_TRUE(w->dataShown());
    EXPECT_TRUE(locks(DATA_DIR).isEmpty());
    EXPECT_TRUE(QFile::exists(temporary));
    w->close();
    ASSERT_TRUE(w->ended());

    // There too another program's lock is named.
    lockElsewhere(DATA_DIR);
    msg.expect(QStringLiteral("コンピュータ「JIMU-PC」"), ui::vbYes);
    ASSERT_TRUE(restart());
    ASSERT_TRUE(msg.done());
    EXPECT_FALSE(msg.lastBox().text.contains(QStringLiteral("作ることができません")));
    EXPECT_TRUE(w->ended());
}

// 環境設定 → a data folder another computer works in → 中止: the tables of
// the folder left are not written into it, and the program ends.
TEST_F(FolderHold, SwitchingToAFolderHeldElsewhereAndStoppingWritesNothingThere) {
    const QString a = DATA_DIR;
    QTemporaryDir bDir;
    const QString b = bDir.path();
    DATA_DIR = b;
    writeRegister(5);
    lockElsewhere(b);
    const auto bBefore = contents(b);
    DATA_DIR = a;
    writeRegister(3);
    ASSERT_TRUE(start());
    w->MENU_ALL->trigger();
    ASSERT_EQ(FORM_KIND, 3);
    ZEMLO_DATA[0].MSG = QStringLiteral("Aの変更");
    ZEMLO_CHANGED = 1;  // written into A when the list closes
    EXPECT_EQ(folderlock::heldFolder(), a);
    EXPECT_EQ(locks(a), QStringList{ownLock()});

    MENU_DIALOG_SET_FOR_TESTS(MENU_DIALOG::USER_SET, [&] {  // data folder B → ＯＫ
        DATA_DIR = b;
        ASSERT_EQ(ENV_SAVE(), 1);
    });
    msg.expect(QStringLiteral("コンピュータ「JIMU-PC」"), ui::vbYes);
    w->MENU_SET->trigger();
    gui::settle();
    MENU_DIALOG_SET_FOR_TESTS(MENU_DIALOG::USER_SET, {});
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(w->ended());
    EXPECT_EQ(contents(b), bBefore);
    EXPECT_TRUE(readSjisLines(QDir(a).filePath("ZEMLO.ZMD")).join('\n').contains(QStringLiteral("Aの変更")));
    EXPECT_TRUE(locks(a).isEmpty());
}

// ---------------------------------------------------------------- two real programs

// The program and a sample register in a folder of their own, started as a
// clerk starts it: each start as another user of this computer (its own
// settings and runtime folders).
class TwoPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prg_.isValid());
        QProcess sample;
        sample.start(QStringLiteral(ZEMLO_SAMPLE_REGISTER), {prg_.path(), QStringLiteral("50")});
        ASSERT_TRUE(sample.waitForFinished(60000));
        ASSERT_EQ(sample.exitCode(), 0);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZEMLO_PROGRAM), exe()));
    }
    QString exe() const { return prg_.filePath(QStringLiteral("zemlo2")); }
    QString path(const QString& name) const { return prg_.filePath(name); }
    // A program process of a user of its own; `endAtFirstPaint` answers
    // every box with its first button and ends at the list's first paint.
    // With `meet`, it claims the data folder side by side with another
    // program given the same folder (see main.cpp), `early` also before it
    // looks at the other locks.
    std::unique_ptr<QProcess> launch(const QString& user, bool endAtFirstPaint, const QString& meet = QString(),
                                     bool early = false) {
        const QString home = users_.filePath(user);
        for (const char* sub : {"config", "runtime", "home"}) QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub));
        QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The item list was open when this user last ended the program.
        reg::setRootForTests(home + QStringLiteral("/config/zemlo2-registry"));
        reg::SaveSetting(QStringLiteral("ZEMLO2"), QStringLiteral("FORM"), QStringLiteral("LAST"), QStringLiteral("3"));
        reg::setRootForTests(QString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("HOME"), home + QStringLiteral("/home"));
        env.insert(QStringLiteral("USER"), user);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        if (endAtFirstPaint) env.insert(QStringLiteral("ZEMLO2_END_AT_FIRST_PAINT"), QStringLiteral("1"));
        if (!meet.isEmpty()) env.insert(QStringLiteral("ZEMLO2_CLAIM_MEET"), meet);
        if (early) env.insert(QStringLiteral("ZEMLO2_CLAIM_MEET_EARLY"), QStringLiteral("1"));
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(exe(), {});
        return p;
    }
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The lock files in the program's folder (its data folder).
    QStringList lockFiles() const {
        QStringList l;
        for (const QString& n : QDir(prg_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            if (folderlock::isLockName(n)) l << n;
        return l;
    }
    // What they say, one after another.
    QString lockText() const {
        QString t;
        for (const QString& n : lockFiles()) t += QString::fromUtf8(bytesOf(path(n)));
        return t;
    }
    QTemporaryDir prg_, users_;
};

TEST_F(TwoPrograms, TheSecondNamesTheFirstAndALockLeftByAKilledProgramIsTakenOver) {
    // The first program works on the folder.
    auto first = launch(QStringLiteral("sato"), false);
    ASSERT_TRUE(first->waitForStarted());
    const QString firstPid = QStringLiteral("pid=") + QString::number(first->processId()) + QStringLiteral("\r\n");
    for (int i = 0; i < 1200 && !lockText().contains(firstPid); ++i) QThread::msleep(50);
    ASSERT_TRUE(lockText().contains(firstPid)) << lockText().toStdString();
    ASSERT_TRUE(lockText().contains(QStringLiteral("user=sato\r\n")));
    QThread::msleep(500);  // its start has written what it writes
    const QByteArray items = bytesOf(path("ZEMLO.ZMD")), master = bytesOf(path("KUBUN.ZMD"));

    // The second is told who holds the folder, stops (the first button),
    // and has written nothing.
    auto second = launch(QStringLiteral("suzuki"), true);
    ASSERT_TRUE(second->waitForFinished(60000));
    const QString said = QString::fromUtf8(second->readAllStandardError());
    const QString out = QString::fromUtf8(second->readAllStandardOutput());
    EXPECT_EQ(second->exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("このコンピュータのユーザー「sato」のゼムロ２が"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("複数実行しないでください、実行を中止しますか？"))) << said.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("painted"))) << out.toStdString();
    EXPECT_EQ(bytesOf(path("ZEMLO.ZMD")), items);
    EXPECT_EQ(bytesOf(path("KUBUN.ZMD")), master);
    EXPECT_TRUE(lockText().contains(firstPid));

    // The first is killed (a power cut); the next start takes the folder
    // over without a question.
    first->kill();
    ASSERT_TRUE(first->waitForFinished());
    auto third = launch(QStringLiteral("takahashi"), true);
    ASSERT_TRUE(third->waitForStarted());
    const qint64 thirdPid = third->processId();
    ASSERT_TRUE(third->waitForFinished(60000));
    const QString thirdSaid = QString::fromUtf8(third->readAllStandardError());
    EXPECT_TRUE(QString::fromUtf8(third->readAllStandardOutput()).startsWith(QStringLiteral("painted ")));
    EXPECT_FALSE(thirdSaid.contains(QStringLiteral("複数実行"))) << thirdSaid.toStdString();
    // Its lock alone is there (it ended at once, leaving it).
    ASSERT_EQ(lockFiles().size(), 1) << lockFiles().join(' ').toStdString();
    EXPECT_TRUE(lockText().contains(QStringLiteral("pid=") + QString::number(thirdPid) + QStringLiteral("\r\n")));
}

// Pairs of programs started at once on a folder with a lock left over: never
// both go on unasked. Neither acts on what it found before the other has
// looked (so neither ends first); in every other pair the two also meet
// right after putting their locks in place, before either looks (the moment
// that is hardest on the lock): both must be asked then.
TEST_F(TwoPrograms, ProgramsStartingTogetherOnALeftOverLockNeverBothGoOnUnasked) {
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    const QByteArray whole =
        QStringLiteral("ゼムロ２ 使用中\r\ncomputer=%1\r\nuser=tanaka\r\nsince=2026-12-12T08:30:00\r\npid=%2\r\n"
                       "start=0\r\nboot=%3\r\nmachine=%4\r\ntoken=crashed-run\r\n")
            .arg(QSysInfo::machineHostName())
            .arg(endedPid)
            .arg(QString::fromLatin1(QSysInfo::bootUniqueId()), QString::fromLatin1(QSysInfo::machineUniqueId()))
            .toUtf8();
    // Left by a power cut while it was written, by the previous version, by a crash.
    const struct {
        QString name;
        QByteArray bytes;
    } leftOvers[] = {
        {folderlock::kLegacyName, QByteArray()},
        {QStringLiteral("ZEMLO2-Cut00001.LCK"), whole.left(whole.size() / 2)},
        {folderlock::kLegacyName, whole},
    };
    constexpr int kPairs = 12;
    for (int round = 0; round < kPairs; ++round) {
        const bool early = round % 2 == 0;
        QTemporaryDir meet;
        ASSERT_TRUE(meet.isValid());
        {
            QFile f(path(leftOvers[round % 3].name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(leftOvers[round % 3].bytes);
        }
        const QString tag = QStringLiteral(" in pair %1").arg(round);
        std::unique_ptr<QProcess> p[2];
        for (int i = 0; i < 2; ++i)
            p[i] = launch(QStringLiteral("u%1%2").arg(round).arg(i), true, meet.path(), early);
        int asked = 0, wentOn = 0;
        for (auto& one : p) {
            ASSERT_TRUE(one->waitForFinished(60000)) << tag.toStdString();
            const QString said = QString::fromUtf8(one->readAllStandardError());
            const QString out = QString::fromUtf8(one->readAllStandardOutput());
            EXPECT_EQ(one->exitCode(), 0) << said.toStdString();
            const bool question = said.contains(QStringLiteral("データフォルダ（")) &&
                                  said.contains(QStringLiteral("のユーザー「u%1").arg(round));
            const bool painted = out.startsWith(QStringLiteral("painted "));
            // Each is asked (and stops: the first button) or goes on unasked.
            EXPECT_NE(question, painted) << (said + out + tag).toStdString();
            asked += question;
            wentOn += painted;
        }
        EXPECT_GE(asked, 1) << tag.toStdString();
        if (early) {
            EXPECT_EQ(asked, 2) << tag.toStdString();
        }
        // The left-over lock is gone; what stays is the lock of the one that
        // went on (it ended at once, leaving it).
        EXPECT_EQ(lockFiles().size(), wentOn) << (lockFiles().join(' ') + tag).toStdString();
        if (HasFailure()) break;
    }
}

}  // namespace
