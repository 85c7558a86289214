#include "store/data_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstring>

#include "platform/clock.h"
#include "platform/file_util.h"
#include "platform/files.h"
#include "platform/large_buffer.h"
#include "platform/ui.h"
#include "store/save_changed.h"
#include "store/state.h"

namespace store {

namespace {

// What the program last knew of one register file.
struct Known {
    files::Stamp stamp;              // the file when it was read or written (exists false: there was none)
    std::vector<QByteArray> bytes;   // its bytes then
    QString keptBeside;              // where its saves go while its table waits to be read again
};

QHash<QString, Known> g_known;  // by the file's path, its name in upper case
bool g_ask = true;
QStringList g_keptWhileUnasked;
std::function<void()> g_toReadHandler;

const QString kOutsideTag = QStringLiteral("外部変更");
const QString kOwnTag = QStringLiteral("本プログラム");

// Register files: the data files and the export templates.
bool isRegisterFile(const QString& name) {
    return name.endsWith(QStringLiteral(".ZMD"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral(".ZME"), Qt::CaseInsensitive);
}

QString keyOf(const QString& path) {
    const QFileInfo info(path);
    return QDir::cleanPath(info.absolutePath()) + QLatin1Char('/') + info.fileName().toUpper();
}

// The table a data file holds; 0 for the files the windows keep.
unsigned tableOf(const QString& name) {
    for (Table t : kTables)
        if (tableTitle(t).contains(QStringLiteral("（") + name.toUpper() + QStringLiteral("）"))) return t;
    return 0;
}

// What the clerk calls the file.
QString titleOf(const QString& name) {
    const QString upper = name.toUpper();
    if (const unsigned t = tableOf(name)) return tableTitle(Table(t));
    if (upper == QLatin1String("BASE.ZMD")) return QStringLiteral("振興備品の基準額（BASE.ZMD）");
    if (upper == QLatin1String("K_CHG.ZMD")) return QStringLiteral("備品区分変更の記録（K_CHG.ZMD）");
    if (upper.endsWith(QLatin1String(".ZME"))) return QStringLiteral("ファイル作成の記録（") + name + QStringLiteral("）");
    return name;
}

bool sameBytes(const std::vector<QByteArray>& a, const std::vector<QByteArray>& b) {
    qsizetype total = 0;
    for (const QByteArray& p : a) total += p.size();
    qsizetype other = 0;
    for (const QByteArray& p : b) other += p.size();
    if (total != other) return false;
    // Walks both lists of parts side by side.
    size_t ia = 0, ib = 0;
    qsizetype oa = 0, ob = 0;
    while (ia < a.size() && ib < b.size()) {
        const QByteArray& pa = a[ia];
        const QByteArray& pb = b[ib];
        const qsizetype n = std::min(pa.size() - oa, pb.size() - ob);
        if (n > 0 && std::memcmp(pa.constData() + oa, pb.constData() + ob, size_t(n)) != 0) return false;
        oa += n;
        ob += n;
        if (oa == pa.size()) ++ia, oa = 0;
        if (ob == pb.size()) ++ib, ob = 0;
    }
    return true;
}

// Is the file at `path` still the one the program knows? A file whose
// stamp moved but whose bytes are the same (touched, or copied back) is.
bool stillKnown(Known& k, const QString& path) {
    const files::Stamp now = files::stampOf(path);
    if (now == k.stamp) return true;
    if (!now.exists || !k.stamp.exists) return false;
    qsizetype size = 0;
    for (const QByteArray& p : k.bytes) size += p.size();
    if (now.size != size) return false;
    QByteArray bytes;
    files::Stamp read;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return false;
        read = files::stampOfOpen(f.handle());
        bytes = f.readAll();
        if (f.error() != QFileDevice::NoError) return false;
    }
    if (!sameBytes(k.bytes, {bytes})) return false;
    k.stamp = read;
    return true;
}

// What the file at `path` is now, after a read (`stamp` of the file read)
// or a write.
void remember(const QString& path, const files::Stamp& stamp, std::vector<QByteArray> bytes) {
    Known& k = g_known[keyOf(path)];
    k.stamp = stamp;
    k.bytes = std::move(bytes);
    k.keptBeside.clear();
}

// A free name beside `path` for a version of it.
QString besidePath(const QString& path, const QString& tag) {
    const QFileInfo info(path);
    const QString first = besideName(info.fileName(), tag, clk::now());
    QString name = first;
    for (int n = 2; fileutil::fileExists(info.absolutePath(), name); ++n) {
        const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
        name = first.left(dot) + QLatin1Char('_') + QString::number(n) + first.mid(dot);
    }
    return QDir(info.absolutePath()).filePath(name);
}

void tableToRead(const QString& name) {
    const unsigned t = tableOf(name);
    if (!t) return;
    TABLES_TO_READ |= t;
    if (g_toReadHandler) g_toReadHandler();
}

enum class Choice { KeepOnDisk, Replace };

Choice ask(const QString& path, const QString& ownBeside, const QString& outsideBeside) {
    const QString name = QFileInfo(path).fileName();
    const bool table = tableOf(name) != 0;
    // The names kept beside stand on lines of their own, so that they wrap
    // nowhere.
    const QString indent = QStringLiteral("\u3000\u3000\u3000");
    const QString text =
        titleOf(name) +
        QStringLiteral("は、このプログラムが読み込んだ後に、ほかのプログラムやファイルのコピーで変更されています。\r") +
        QDir::toNativeSeparators(path) + QStringLiteral("\r\r") +
        (table ? QStringLiteral("はい：フォルダのファイルをそのまま残して、読み込み直します。\r")
               : QStringLiteral("はい：フォルダのファイルをそのまま残します。\r")) +
        indent + QStringLiteral("このプログラムでの内容は、次の名前で保存します。\r") + indent +
        QFileInfo(ownBeside).fileName() + QStringLiteral("\r") +
        QStringLiteral("いいえ：このプログラムでの内容で置き換えます。\r") + indent +
        QStringLiteral("フォルダのファイルは、次の名前で残します。\r") + indent + QFileInfo(outsideBeside).fileName();
    const int a = ui::MsgBox(text, int(ui::vbYesNo) | ui::vbExclamation, ui::kTitle);
    return a == ui::vbNo ? Choice::Replace : Choice::KeepOnDisk;
}

bool writeAndRemember(const QString& path, const std::vector<QByteArray>& parts) {
    if (!files::writeAtomic(path, parts)) return false;
    remember(path, files::stampOf(path), parts);
    return true;
}

}  // namespace

QString dataPath(const QString& name) { return fileutil::locate(DATA_DIR, name); }

QString besideName(const QString& name, const QString& tag, const QDateTime& when) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    return stem + QLatin1Char('_') + tag + QLatin1Char('_') + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + ext;
}

bool readWhole(const QString& path, QByteArray* out, bool remember) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const files::Stamp stamp = files::stampOfOpen(f.handle());
    const qint64 size = f.size();
    QByteArray bytes;
    if (size <= 0 || size >= qint64(1) << 31) {
        bytes = f.readAll();
    } else {
        bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
        largebuf::advise(bytes.data(), size);
        const qint64 got = f.read(bytes.data(), size);
        if (got < 0) return false;
        bytes.truncate(qsizetype(got));
        bytes += f.readAll();  // a file that grew meanwhile is read whole
    }
    if (f.error() != QFileDevice::NoError) return false;
    *out = bytes;
    if (remember) {
        store::remember(path, stamp, {bytes});
        TABLES_TO_READ &= ~tableOf(QFileInfo(path).fileName());
    }
    return true;
}

void noteMissing(const QString& path) {
    Known& k = g_known[keyOf(path)];
    k = Known{};
    TABLES_TO_READ &= ~tableOf(QFileInfo(path).fileName());
}

bool mayWrite(bool loaded, const QString& folder, const QString& name) {
    if (loaded || !fileutil::fileExists(folder, name)) return true;
    ui::MsgBox(name + QStringLiteral(" は読み込めなかったため保存しません"), int(ui::vbOKOnly) | ui::vbExclamation, ui::kTitle);
    return false;
}

bool writeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    return writeFile(folder, name, std::vector<QByteArray>{bytes});
}

bool writeFile(const QString& folder, const QString& name, const std::vector<QByteArray>& parts) {
    if (folder.isEmpty()) return false;
    const QString path = fileutil::locate(folder, name);
    if (!isRegisterFile(name)) return files::writeAtomic(path, parts);
    const QString key = keyOf(path);
    const auto known = g_known.find(key);
    if (known == g_known.end()) return writeAndRemember(path, parts);

    // The table waits to be read again: its saves go beside the file.
    if (!known->keptBeside.isEmpty()) return files::writeAtomic(known->keptBeside, parts);
    // Still the file the program knows, or gone (nothing there to lose).
    if (stillKnown(*known, path) || !QFileInfo(path).isFile()) return writeAndRemember(path, parts);

    // Changed outside. Nothing of the program's own to keep: the file stays.
    if (known->stamp.exists && sameBytes(known->bytes, parts)) {
        tableToRead(name);
        return true;
    }
    const QString own = besidePath(path, kOwnTag);
    if (!g_ask) {
        if (!files::writeAtomic(own, parts)) return false;
        known->keptBeside = own;
        g_keptWhileUnasked << QFileInfo(path).fileName() + QStringLiteral(" → ") + QFileInfo(own).fileName();
        return true;
    }
    const QString outside = besidePath(path, kOutsideTag);
    // The question lets events in: `known` is looked up again after it.
    if (ask(path, own, outside) == Choice::KeepOnDisk) {
        if (!files::writeAtomic(own, parts)) return false;
        g_known[key].keptBeside = own;
        tableToRead(name);
        return true;
    }
    // The version on disk is kept first, whole and with its time, through the
    // atomic writer (synced before the original is replaced), then replaced.
    QByteArray theirs;
    const QDateTime theirTime = QFileInfo(path).lastModified();
    if (!readWhole(path, &theirs) || !files::writeAtomic(outside, theirs)) return false;
    {
        QFile kept(outside);
        if (kept.open(QIODevice::ReadWrite)) kept.setFileTime(theirTime, QFileDevice::FileModificationTime);
    }
    return writeAndRemember(path, parts);
}

void setAskAboutOutsideChanges(bool ask) { g_ask = ask; }

QStringList takeKeptWhileUnasked() {
    QStringList kept;
    kept.swap(g_keptWhileUnasked);
    return kept;
}

void setTablesToReadHandler(std::function<void()> handler) { g_toReadHandler = std::move(handler); }

void forgetDataFiles() {
    g_known.clear();
    g_ask = true;
    g_keptWhileUnasked.clear();
    TABLES_TO_READ = 0;
}

}  // namespace store
