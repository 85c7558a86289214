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
QString g_root;

[[maybe_unused]] const bool rescueSeamReset = seams::onReset([] {
    g_waiting.clear();
    g_root.clear();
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

QString RESCUE_ROOT() {
    if (!g_root.isEmpty()) return g_root;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/zemlo2/保存できなかったデータ");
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
    const bool made = folders::make(folder) == files::Failure::None;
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
        if (made && files::writeAtomic(to, parts))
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

void setRescueRootForTests(const QString& folder) { g_root = folder; }

}  // namespace store
