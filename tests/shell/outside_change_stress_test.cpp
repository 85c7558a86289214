// Randomized, from fixed seeds: outside writes of every kind (a copy put in
// place, an edit in place with or without its old time put back, a delete)
// between the program's saves and at every moment of them, the program's
// saves, reads and both answers, with nobody asked at times, on media with
// and without usable stamps, exchange rename or Japanese names: no version
// of the register file is lost, and every file kept beside is named.
// STRESS_SEQUENCES and STRESS_SEED run more of them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <array>

#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/ui.h"
#include "start_fixture.h"
#include "store/data_files.h"
#include "store/state.h"

namespace {

// Answers every question with はい or いいえ at random.
class RandomAnswersBackend : public ui::Backend {
public:
    explicit RandomAnswersBackend(std::mt19937* rng) : rng_(rng) {}
    int msgBox(const QString&, int style, const QString&) override {
        if ((style & 7) == ui::vbYesNo) return (*rng_)() % 2 ? ui::vbYes : ui::vbNo;
        return ui::vbOK;
    }
    void setBusy(bool) override {}
    void doEvents() override {}
    void progressShow(const QString&) override {}
    void progressSet(int) override {}
    void progressClose() override {}

private:
    std::mt19937* rng_;
};

class OutsideStress : public StartFixture {};

QByteArray stressBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

TEST_F(OutsideStress, NoVersionIsLost) {
    const int sequences = qEnvironmentVariableIntValue("STRESS_SEQUENCES") > 0
                              ? qEnvironmentVariableIntValue("STRESS_SEQUENCES")
                              : 100;
    const unsigned seed0 = qEnvironmentVariableIntValue("STRESS_SEED");
    long steps = 0;
    int kept = 0;
    for (int seq = 0; seq < sequences; ++seq) {
        std::mt19937 rng(seed0 * 100003u + unsigned(seq));
        auto chance = [&](int percent) { return int(rng() % 100) < percent; };
        RandomAnswersBackend answers(&rng);
        // Put back however the sequence ends.
        struct Restore {
            ui::Backend* backend;
            ~Restore() {
                ui::setBackend(backend);
                store::setKeptHandler({});
                files::setMomentHookForTests({});
            }
        } restore{ui::setBackend(&answers)};
        const QDir dir(DATA_DIR);
        for (const QString& n : dir.entryList(QDir::Files)) QFile::remove(dir.filePath(n));
        store::forgetDataFiles();
        QStringList keptLines;
        store::setKeptHandler([&](const QString& line) { keptLines << line; });

        const bool distrust = chance(25), coarse = chance(20), ascii = chance(10);
        // Half the sequences on a file system without the exchange rename:
        // with a rename that refuses to replace, with hard links only, or
        // with the plain rename only.
        const std::array<files::Renames, 3> without = {files::Renames::NoReplace, files::Renames::Link,
                                                       files::Renames::Plain};
        const files::Renames renames = chance(50) ? files::Renames::Exchange : without[rng() % 3];
        files::distrustStampsForTests(distrust);
        files::limitRenamesForTests(renames);
        files::clockStepForTests(coarse ? qint64(86400) * 1000000000 : 0);
        files::refuseNonAsciiNamesForTests(ascii ? EPERM : 0);
        const std::string mode = "seq " + std::to_string(seq) + (distrust ? " distrust" : "") + " renames " +
                                 std::to_string(int(renames)) + (coarse ? " coarse" : "") + (ascii ? " ascii" : "");
        SCOPED_TRACE(mode);

        const QString name = QStringLiteral("ETC.ZMD");
        const QString path = dir.filePath(name);
        int nextP = 0, nextO = 0;
        QByteArray program;          // what the program holds
        QSet<QByteArray> outside;    // every outside version written
        QSet<QByteArray> superseded; // replaced or deleted by an outside writer, or taken in by the program
        auto newP = [&] { return QByteArray("P") + QByteArray::number(100000 + ++nextP) + "\r\n"; };
        auto newO = [&] { return QByteArray("O") + QByteArray::number(100000 + ++nextO) + "\r\n"; };
        QStringList log;

        // One outside write of a random kind (what it replaces is the outside's doing).
        auto outsideWrite = [&](const char* when) {
            const QByteArray now = stressBytes(path);
            const bool there = QFileInfo::exists(path);
            if (there) superseded.insert(now);
            const int kind = int(rng() % 5);
            if (there && kind == 4) {
                log << QStringLiteral("%1: delete %2").arg(when, QString::fromLatin1(now.trimmed()));
                QFile::remove(path);
                return;
            }
            const QByteArray o = newO();
            outside.insert(o);
            log << QStringLiteral("%1: outside %2 kind %3").arg(when, QString::fromLatin1(o.trimmed())).arg(kind);
            if (!there || kind <= 1) {
                const QString copy = path + QStringLiteral(".copy");
                QFile f(copy);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(o);
                f.close();
                ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
                return;
            }
            struct stat st {};
            ::stat(QFile::encodeName(path).constData(), &st);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.write(o);
            f.resize(o.size());
            f.close();
            if (kind == 3) {  // its old time put back to the nanosecond
                const struct timespec times[2] = {st.st_atim, st.st_mtim};
                ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
            }
        };

        for (int step = 0; step < 30; ++step, ++steps) {
            const int op = int(rng() % 100);
            if (op < 45) {
                // A change of the program, saved; sometimes with an outside
                // write landing at a moment of the save.
                program = newP();
                int landAt = chance(40) ? int(rng() % 4) : -1;
                files::setMomentHookForTests([&](files::Moment m, const QString& target) {
                    if (landAt < 0 || int(m) != landAt || QFileInfo(target).fileName() != name) return;
                    landAt = -1;
                    outsideWrite("during");
                });
                const bool unasked = chance(10);
                store::setAskAboutOutsideChanges(!unasked);
                const bool ok = store::writeFile(DATA_DIR, name, program);
                store::setAskAboutOutsideChanges(true);
                files::setMomentHookForTests({});
                log << QStringLiteral("save %1 %2%3").arg(QString::fromLatin1(program.trimmed()), ok ? "ok" : "FAILED",
                                                          unasked ? " unasked" : "");
                ASSERT_TRUE(ok) << log.join('\n').toStdString() << "\nreason " << int(files::lastFailure());
            } else if (op < 75) {
                outsideWrite("between");
            } else if (op < 90 || TABLES_TO_READ) {
                // The table read again from its file.
                QByteArray bytes;
                if (QFileInfo::exists(path)) {
                    ASSERT_TRUE(store::readWhole(path, &bytes, true));
                    program = bytes;
                    superseded.insert(bytes);  // taken in: the program's changes build on it
                } else {
                    store::noteMissing(path);
                    program.clear();
                }
                log << QStringLiteral("read %1").arg(QString::fromLatin1(program.trimmed()));
            } else {
                // Touched only.
                if (QFileInfo::exists(path)) {
                    QFile f(path);
                    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                    f.setFileTime(AppFixture::fixedNow().addSecs(step), QFileDevice::FileModificationTime);
                    log << QStringLiteral("touch");
                }
            }
        }
        // The end: the program's version is saved once more, with nobody to ask.
        if (!program.isEmpty()) {
            store::setAskAboutOutsideChanges(false);
            const bool ok = store::writeFile(DATA_DIR, name, program);
            store::setAskAboutOutsideChanges(true);
            ASSERT_TRUE(ok) << log.join('\n').toStdString();
            log << QStringLiteral("end save %1").arg(QString::fromLatin1(program.trimmed()));
        }
        files::distrustStampsForTests(false);
        files::limitRenamesForTests(files::Renames::Exchange);
        files::clockStepForTests(0);
        files::refuseNonAsciiNamesForTests(0);

        QSet<QByteArray> onDisk;
        for (const QString& n : dir.entryList(QDir::Files)) {
            const QByteArray b = stressBytes(dir.filePath(n));
            EXPECT_FALSE(n.contains(QStringLiteral(".zemlo2~"))) << n.toStdString();
            EXPECT_FALSE(b.isEmpty()) << "empty " << n.toStdString() << "\n" << log.join('\n').toStdString();
            onDisk.insert(b);
            if (n != name) {
                ++kept;
                bool named = false;
                for (const QString& l : keptLines) named = named || l.contains(n);
                EXPECT_TRUE(named) << n.toStdString() << " never named";
            }
        }
        for (const QByteArray& o : outside) {
            if (!superseded.contains(o)) {
                EXPECT_TRUE(onDisk.contains(o)) << "lost " << o.trimmed().toStdString() << "\n"
                                                << log.join('\n').toStdString();
            }
        }
        if (!program.isEmpty() && !superseded.contains(program)) {
            EXPECT_TRUE(onDisk.contains(program)) << "lost the program's " << program.trimmed().toStdString() << "\n"
                                                  << log.join('\n').toStdString();
        }
        if (HasFailure()) break;
    }
    std::printf("%d sequences, %ld steps, %d files kept beside\n", sequences, steps, kept);
}

}  // namespace
