#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace folders {

files::Failure make(const QString& path, QString* failedAt) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The folders to make, from the nearest existing one down.
    QStringList missing;
    for (QString p = clean; !QFileInfo(p).isDir();) {
        missing.prepend(p);
        const QString up = QFileInfo(p).path();
        if (up == p) break;
        p = up;
    }
    for (const QString& folder : missing) {
        // A twin in another letter case (Exists) does not stand in the way
        // of a folder where names keep their case.
        files::Failure f = files::tryName(folder);
        if (f == files::Failure::None || f == files::Failure::Exists) {
            const int err = ::mkdir(QFile::encodeName(folder).constData(), 0777) == 0 ? 0 : errno;
            // (One made by another program in the meantime will do.)
            f = err == 0 || QFileInfo(folder).isDir() ? files::Failure::None : files::failureOf(err);
            files::noteFailure(f);
        }
        if (f != files::Failure::None) {
            if (failedAt) *failedAt = folder;
            return f;
        }
    }
    files::noteFailure(files::Failure::None);
    return files::Failure::None;
}

}  // namespace folders
