// The program a school installs reads no test switch: ending at the first
// paint (the start timed as a whole process) and meeting another process at
// the claim of the data folder are compiled only into the build that the
// tests and the benchmarks start. The installed file does not even name them.
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray wholeFile(const char* path) {
    QFile f(QString::fromLocal8Bit(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path;
    return f.readAll();
}

TEST(ProgramBuilds, TheInstalledProgramNamesNoTestSwitch) {
    const QByteArray installed = wholeFile(ZEMLO_SHIPPED_PROGRAM), forTests = wholeFile(ZEMLO_PROGRAM);
    ASSERT_FALSE(installed.isEmpty());
    for (const char* name : {"ZEMLO2_END_AT_FIRST_PAINT", "ZEMLO2_CLAIM_MEET", "ZEMLO2_CLAIM_MEET_EARLY"}) {
        EXPECT_FALSE(installed.contains(name)) << name << " in " << ZEMLO_SHIPPED_PROGRAM;
        // (Where the tests' build names it, a name the program reads is found.)
        EXPECT_TRUE(forTests.contains(name)) << name << " in " << ZEMLO_PROGRAM;
    }
}

}  // namespace
