#include "store/rescue.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/seams.h"
#include "store/data_files.h"

namespace store {
namespace {

// The waiting versions by the file's path, in the order they failed.
std::vector<std::pair<QString, std::vector<QByteArray>>> g_waiting;
QString g_userData;

[[maybe_unused]] const bool rescueSeamReset = seams::onReset([] {
    g_waiting.clear();
    g_userData.clear();
});

auto findWaiting(const QString& path) {
    return std::find_if(g_waiting.begin(), g_waiting.end(), [&](const auto& w) { return w.first == path; });
}

}  // namespace

void RESCUE_NOTE(const QString& path, const std::vector<QByteArray>& parts) {
    const auto it = findWaiting(path);
    if (parts.empty()) {
        if (it != g_waiting.end()) g_waiting.erase(it);
    } else if (it != g_waiting.end()) {
        it->second = parts;
    } else {
        g_waiting.emplace_back(path, parts);
    }
}

std::vector<QString> RESCUE_WAITING_FILES() {
    std::vector<QString> out;
    for (const auto& w : g_waiting) out.push_back(w.first);
    return out;
}

namespace {

// The user's own data folder, under which the rescue folder is made.
QString userDataFolder() {
    return g_userData.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : g_userData;
}

// The folders the rescue makes below the user's data folder, outermost first.
const QStringList& rescueFolderNames() {
    static const QStringList names = {QStringLiteral("zemlo2"), QStringLiteral("保存できなかったデータ")};
    return names;
}

// Where no folder can stand at `path` because something else does (a plain
// file, a link to no folder): the file in the way, named with where it is.
QString inTheWay(const QString& path) {
    return files::failureText(files::Failure::Exists) + QStringLiteral("：") +
           QDir::toNativeSeparators(QDir::cleanPath(path));
}

}  // namespace

QString RESCUE_ROOT() {
    // A folder of ours that a file stands in the way of is made beside it
    // under the next free name ("保存できなかったデータ_2"), or found there
    // from an earlier end: the file is left as it is, and the data still go
    // somewhere safe. Folders above ours are the user's: a file in their way
    // stays a reason.
    QString path = userDataFolder();
    for (const QString& name : rescueFolderNames()) {
        QString folder = path + QLatin1Char('/') + name;
        for (int n = 2; n < 1000; ++n) {
            const QFileInfo at(folder);
            if (!at.exists() && !at.isSymLink()) break;
            if (at.isDir()) break;
            folder = path + QLatin1Char('/') + name + QLatin1Char('_') + QString::number(n);
        }
        path = folder;
    }
    return path;
}

std::vector<Rescued> RESCUE_WRITE() {
    std::vector<Rescued> out;
    if (g_waiting.empty()) return out;
    const QDateTime when = clk::now();
    // A folder of its own for this end: an earlier rescue is never written over.
    const QString stamp = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString folder = RESCUE_ROOT() + QLatin1Char('/') + stamp;
    for (int n = 2; QFileInfo::exists(folder) && n < 1000; ++n)
        folder = RESCUE_ROOT() + QLatin1Char('/') + stamp + QLatin1Char('_') + QString::number(n);
    QString failedAt;
    const files::Failure madeOrNot = folders::make(folder, &failedAt);
    const bool made = madeOrNot == files::Failure::None;
    // A name in the way is named: the file, and where it is.
    const QString folderWhy = madeOrNot == files::Failure::Exists ? inTheWay(failedAt) : files::lastFailureText();
    for (const auto& [path, parts] : g_waiting) {
        Rescued r;
        r.from = path;
        r.title = fileTitle(QFileInfo(path).fileName());
        r.when = when;
        QString to = QDir(folder).filePath(QFileInfo(path).fileName());
        // Two files of one name (from two data folders) each keep theirs.
        for (int n = 2; QFileInfo::exists(to) && n < 1000; ++n)
            to = QDir(folder).filePath(QFileInfo(path).completeBaseName() + QLatin1Char('_') + QString::number(n) +
                                       QLatin1Char('.') + QFileInfo(path).suffix());
        // (Where the folder could not be made, the reason is why not.)
        if (!made)
            r.why = folderWhy;
        else if (files::writeAtomic(to, parts))
            r.to = to;
        else
            r.why = files::lastFailureText();
        out.push_back(r);
    }
    g_waiting.clear();
    return out;
}

QString RESCUE_LINE(const Rescued& r) {
    QString line = r.title + QStringLiteral("（") + r.when.toString(QStringLiteral("yyyy/MM/dd HH:mm")) +
                   QStringLiteral("）");
    if (r.to.isEmpty()) return line + RESCUE_NOWHERE(r.why);
    // The path on a line of its own, so that it wraps nowhere.
    return line + QStringLiteral("\r\u3000\u3000→ ") + QDir::toNativeSeparators(r.to);
}

QString RESCUE_NOWHERE(const QString& why) {
    return QStringLiteral("：どこにも保存できませんでした") +
           (why.isEmpty() ? QString() : QStringLiteral("（理由：") + why + QStringLiteral("）"));
}

void RESCUE_FORGET() { g_waiting.clear(); }

void setUserDataFolderForTests(const QString& folder) { g_userData = folder; }

}  // namespace store
