// Writes a small register of invented items into a folder, for trying the
// program by hand: the settings file, the category master, the items (a few
// of them disposed of) and the name lists, as a school's data folder holds
// them. The folder is the program folder and the data folder at once, so the
// program started from an executable placed there (or linked there) opens it.
//
//   zemlo_sample_register <folder> [items] [unlisted]
//
// 300 items unless given. `unlisted` items (none unless given), the first
// ones, carry item names the master does not hold: the program's start asks
// about each whether it goes into the master, with its progress window up.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "fixtures.h"
#include "store/name_lists.h"
#include "store/settings_file.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [items] [unlisted]\n", argv[0]);
        return 2;
    }
    const QString dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int items = argc > 2 ? std::max(1, std::min(30000, std::atoi(argv[2]))) : 300;
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    fixtures::School school(dir);
    SCHOOL_NAME = QStringLiteral("ヌミカ市立北小学校");
    SCHOOL_CODE = 1234;
    KUBUN_LEVEL_NAME = {QStringLiteral("教科"), QStringLiteral("分類")};
    for (int i = 0; i < fixtures::places().size(); ++i) KEEP_LIST[i] = fixtures::places()[i];
    KEEP_COUNT = qint16(fixtures::places().size());
    fixtures::makeMaster(std::min(5000, std::max(40, items / 4)));
    fixtures::makeItems(items, 2, fixtures::Texts::School);
    const int unlisted = argc > 3 ? std::max(0, std::min(items, std::atoi(argv[3]))) : 0;
    for (int i = 0; i < unlisted; ++i) ZEMLO_DATA[i].NAME_D = QStringLiteral("見本外の品%1").arg(i + 1);
    fixtures::writeFiles();
    if (ENV_SAVE() != 1 || ETC_SAVE() != 1) return 1;
    std::printf("%d items written to %s\n", items, qPrintable(dir));
    return 0;
}
