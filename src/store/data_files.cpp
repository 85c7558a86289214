#include "store/data_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/clock.h"
#include "platform/file_util.h"
#include "platform/files.h"
#include "platform/large_buffer.h"
#include "platform/seams.h"
#include "platform/ui.h"
#include "store/save_changed.h"
#include "store/state.h"

namespace store {

namespace {

// What the program last knew of one register file.
struct Known {
    files::Stamp stamp;    // the file when it was read or written (exists false: there was none)
    files::Digest digest;  // its content then
    QString keptBeside;    // where its saves go while its table waits to be read again
    // The file a failed save left under a private name, the file's own name
    // empty (files::Outcome::Stranded), with the content it was expected to
    // have: settled by the next save of the file.
    struct {
        QString file;
        files::Digest expected;
    } stranded;
};

QHash<QString, Known> g_known;  // by the file's path, its name in upper case
QSet<QString> g_unreadable;     // files whose loader could not make sense of them, by the same key
bool g_ask = true;
QStringList g_keptWhileUnasked;
std::function<void()> g_toReadHandler;
std::function<void(const QString&)> g_keptHandler;

const QString kOutsideTag = QStringLiteral("外部変更");
const QString kOwnTag = QStringLiteral("本プログラム");
// The tags where the file system refuses the names above.
const QString kOutsideTagAscii = QStringLiteral("OUTSIDE");
const QString kOwnTagAscii = QStringLiteral("OWN");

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

enum class Look { Same, Changed, Unreadable };

// Is the file at `path` still the one `k` remembers (none, where k knows of
// none)? A file whose stamp moved but whose content is the same (touched,
// or copied back) is. `deep`: where stamps cannot be trusted, or the stamp
// remembered was taken so soon after a change that an edit in the same
// clock step would not show in it, the content decides even when the stamp
// stayed. *seen is set to the file looked at; Unreadable where the content
// had to decide and the file could not be read (*readError: why).
Look stillKnown(Known& k, const QString& path, bool deep, files::Stamp* seen = nullptr, int* readError = nullptr) {
    const files::Stamp now = files::stampOf(path);
    if (seen) *seen = now;
    if (!now.exists || !k.stamp.exists) return now.exists == k.stamp.exists ? Look::Same : Look::Changed;
    if (now == k.stamp && !(deep && (k.stamp.racy || !files::stampsTrusted(path)))) return Look::Same;
    if (now.size != k.digest.size) return Look::Changed;
    files::Stamp read;
    int err = 0;
    const files::Digest content = files::digestOfFile(path, &read, &err);
    if (err && err != ENOENT) {
        if (readError) *readError = err;
        return Look::Unreadable;
    }
    if (content != k.digest || !read.exists) return Look::Changed;
    k.stamp = read;
    if (seen) *seen = read;
    return Look::Same;
}

// What the file at `path` is now, after a read or a write.
void remember(const QString& path, const files::Stamp& stamp, const files::Digest& digest) {
    const QString key = keyOf(path);
    Known& k = g_known[key];
    k.stamp = stamp;
    k.digest = digest;
    k.keptBeside.clear();
    g_unreadable.remove(key);
}

// A name beside a register file for a version of it.
struct Beside {
    QString path;  // empty: none could be made (files::lastFailure says why)
    QString tag;
    QDateTime when;
    int n = 1;  // 1: "<stem>_<tag>_<time>.<ext>"; n: "…_<n>.<ext>"
};

QString besidePath(const QString& path, const QString& tag, const QDateTime& when, int n) {
    const QFileInfo info(path);
    const QString first = besideName(info.fileName(), tag, when);
    const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
    const QString name = n == 1 ? first : first.left(dot) + QLatin1Char('_') + QString::number(n) + first.mid(dot);
    return QDir(info.absolutePath()).filePath(name);
}

// The first free name beside `path` for a version of it, from `from` on
// when given. With `claim` the name is made (empty, and only where no file
// of that name exists, so that no other program, nor a second save in the
// same second, is given it); without, it is only found free, for a
// question to offer. The name carries `tag`, or the ASCII tag where the
// medium refuses it, however it says so.
Beside findBeside(const QString& path, const QString& tag, const QString& asciiTag, bool claim, const Beside& from = {}) {
    const bool given = !from.path.isEmpty();
    const QDateTime when = given ? from.when : clk::now();
    for (const QString& t : {tag, asciiTag}) {
        if (given && from.tag == asciiTag && t == tag) continue;
        files::Failure f = files::Failure::None;
        for (int n = given && from.tag == t ? from.n : 1; n < 1000; ++n) {
            const QString candidate = besidePath(path, t, when, n);
            f = claim ? files::claimName(candidate) : files::tryName(candidate);
            if (f == files::Failure::None) return {candidate, t, when, n};
            if (f != files::Failure::Exists) break;
        }
        // Every name of the tag taken: the other tag's would be no clearer.
        if (f == files::Failure::Exists) return {};
    }
    return {};
}

// Gives up a name claimed for a version and not used: the empty file goes,
// as the program's own content that never went in.
void unclaim(const QString& claimed) {
    if (!claimed.isEmpty()) files::removeIfProven(claimed, {files::Digest{}, files::digestOf({}), QString()});
}

// A version of `path` now kept beside it as `kept`: the next start names it
// until the clerk has seen it.
void noteKept(const QString& path, const QString& kept) {
    const QFileInfo info(path);
    const QString line = info.fileName() + QStringLiteral(" → ") + QFileInfo(kept).fileName() + QStringLiteral("（") +
                         QDir::toNativeSeparators(info.absolutePath()) + QStringLiteral("）");
    if (!g_ask) g_keptWhileUnasked << line;
    if (g_keptHandler) g_keptHandler(line);
}

void tableToRead(const QString& name) {
    const unsigned t = tableOf(name);
    if (!t) return;
    TABLES_TO_READ |= t;
    if (g_toReadHandler) g_toReadHandler();
}

enum class Choice { KeepOnDisk, Replace };

// The names kept beside stand on lines of their own, so that they wrap
// nowhere.
const QString kIndent = QStringLiteral("\u3000\u3000\u3000");

Choice ask(const QString& path, const QString& ownBeside, const QString& outsideBeside, bool neverRead) {
    const QString name = QFileInfo(path).fileName();
    const bool table = tableOf(name) != 0;
    const QString text =
        titleOf(name) +
        (neverRead ? QStringLiteral("は、このプログラムがまだ読み込んでいないファイルです。\r")
                   : QStringLiteral("は、このプログラムが読み込んだ後に、ほかのプログラムやファイルのコピーで変更されています。\r")) +
        QDir::toNativeSeparators(path) + QStringLiteral("\r\r") +
        (table ? QStringLiteral("はい：フォルダのファイルをそのまま残して、読み込み直します。\r")
               : QStringLiteral("はい：フォルダのファイルをそのまま残します。\r")) +
        kIndent + QStringLiteral("このプログラムでの内容は、次の名前で保存します。\r") + kIndent +
        QFileInfo(ownBeside).fileName() + QStringLiteral("\r") +
        QStringLiteral("いいえ：このプログラムでの内容で置き換えます。\r") + kIndent +
        QStringLiteral("フォルダのファイルは、次の名前で残します。\r") + kIndent + QFileInfo(outsideBeside).fileName();
    const int a = ui::MsgBox(text, int(ui::vbYesNo) | ui::vbExclamation, ui::kTitle);
    return a == ui::vbNo ? Choice::Replace : Choice::KeepOnDisk;
}

// What became of the program's version when a version was kept beside
// during the save.
enum class Kept {
    Own,          // the file on disk stays; the program's version is the one kept
    Outside,      // the program's version replaced the file; the one found there is kept
    OutsideOnly,  // the one found there is kept; the program's version is not saved yet
    OutsideOwnBeside,  // the one found there is kept; the program's version is kept beside too
};

// Tells the clerk at once of a version kept beside during the save (while
// somebody can be told; the next start names it in any case).
void tellKeptDuringSave(const QString& path, const QString& kept, Kept what) {
    if (!g_ask) return;
    const QString name = QFileInfo(path).fileName();
    const QString done =
        what == Kept::Own
            ? QStringLiteral("フォルダのファイルをそのまま残しました。このプログラムでの内容は、次の名前で保存しました。\r")
        : what == Kept::Outside
            ? QStringLiteral("このプログラムでの内容で置き換えました。フォルダにあったファイルは、次の名前で残しました。\r")
        : what == Kept::OutsideOnly
            ? QStringLiteral("このプログラムでの内容は、まだ保存していません。フォルダにあったファイルは、次の名前で残しました。\r")
            : QStringLiteral("このプログラムでの内容は別の名前で保存しました。フォルダにあったファイルは、次の名前で残しました。\r");
    ui::MsgBox(titleOf(name) + QStringLiteral("は、保存と同時にほかのプログラムやファイルのコピーで変更されました。\r") +
                   QDir::toNativeSeparators(path) + QStringLiteral("\r\r") + done + kIndent + QFileInfo(kept).fileName(),
               int(ui::vbOKOnly) | ui::vbExclamation, ui::kTitle);
}

// Tells the clerk that the name a question gave was taken meanwhile (by
// another computer in the same second), and the name used instead.
void tellNameTaken(const QString& path, const QString& kept, bool own) {
    if (!g_ask) return;
    ui::MsgBox(titleOf(QFileInfo(path).fileName()) +
                   (own ? QStringLiteral("のこのプログラムでの内容は、") : QStringLiteral("のフォルダにあったファイルは、")) +
                   QStringLiteral("お知らせした名前がほかのプログラムに使われたため、次の名前で") +
                   (own ? QStringLiteral("保存しました。\r") : QStringLiteral("残しました。\r")) + kIndent +
                   QFileInfo(kept).fileName(),
               int(ui::vbOKOnly) | ui::vbExclamation, ui::kTitle);
}

// Tells the clerk that a failed save left the register file under the
// name it was taken aside to (its own name empty), and when it goes back:
// at the next save of the file, or else at the next start.
void tellStranded(const QString& path, const QString& aside) {
    if (!g_ask) return;
    ui::MsgBox(titleOf(QFileInfo(path).fileName()) +
                   QStringLiteral("を保存できず、フォルダにあったファイルも元の名前に戻せませんでした。\r") +
                   QDir::toNativeSeparators(path) +
                   QStringLiteral("\r\rフォルダにあったファイルは、次の名前で残っています。"
                                  "このファイルを次に保存するとき、またはこのプログラムを次に起動したときに元の名前に戻します。\r") +
                   kIndent + QFileInfo(aside).fileName(),
               int(ui::vbOKOnly) | ui::vbExclamation, ui::kTitle);
}

// Reads the file whole; *stamp is the file read.
bool readWithStamp(const QString& path, QByteArray* out, files::Stamp* stamp, int* readError = nullptr) {
    if (readError) *readError = 0;
    const int fd = files::openForReading(path);
    QFile f;
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int err = fd < 0 ? errno : EBADF;
        if (fd >= 0) ::close(fd);
        if (readError) *readError = err;
        files::noteUnreadable(path, err);
        return false;
    }
    *stamp = files::stampOfOpen(f.handle());
    const qint64 size = f.size();
    QByteArray bytes;
    if (size <= 0 || size >= qint64(1) << 31) {
        bytes = f.readAll();
    } else {
        bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
        largebuf::advise(bytes.data(), size);
        const qint64 got = f.read(bytes.data(), size);
        if (got < 0) {
            if (readError) *readError = EIO;
            files::noteUnreadable(path, EIO);
            return false;
        }
        bytes.truncate(qsizetype(got));
        bytes += f.readAll();  // a file that grew meanwhile is read whole
    }
    if (f.error() != QFileDevice::NoError) {
        if (readError) *readError = EIO;
        files::noteUnreadable(path, EIO);
        return false;
    }
    *out = bytes;
    return true;
}

// Sets the modification time of `path` to the nanosecond.
void setModified(const QString& path, qint64 nanoseconds) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(nanoseconds / 1000000000);
    times[1].tv_nsec = long(nanoseconds % 1000000000);
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

enum class Replaced { Written, ChangedOutside, Failed };

// Keeps the file a save took out of `path` (at `taken`) under a name of
// its own: a name with `tag`, or where none can be made, a plain one
// ("ZEMLO.ZMD.outside"); never over a file. Empty where no name could be
// made (files::lastFailure says why): it stays under its private name.
QString keepTakenOut(const QString& path, const QString& taken, const QString& tag, const QString& asciiTag) {
    const Beside kept = findBeside(path, tag, asciiTag, true);
    // Renamed over the empty file claimed for it.
    if (!kept.path.isEmpty() &&
        ::rename(QFile::encodeName(taken).constData(), QFile::encodeName(kept.path).constData()) == 0)
        return kept.path;
    const files::Failure why = kept.path.isEmpty() ? files::lastFailure() : files::failureOf(errno);
    unclaim(kept.path);
    for (int n = 1; n < 100; ++n) {
        const QString plain = path + QStringLiteral(".outside") + (n > 1 ? QString::number(n) : QString());
        const files::Failure f = files::moveTo(taken, plain);
        if (f == files::Failure::None) return plain;
        if (f != files::Failure::Exists) break;
    }
    if (files::lastFailure() == files::Failure::Exists) files::noteFailure(why);
    return {};
}

// A file an earlier version of the program kept read-only under a
// temporary name holds its mark until it has a name of its own.
void unmark(const QString& file) {
    QFile f(file);
    if (!(f.permissions() & QFileDevice::WriteOwner))
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// The versions that the saves of one file took out of its name and did
// not remove (files::Saved::taken). Once the program's version has its
// place (in the file, or kept beside it), each is removed where that
// proves it replaced (files::removeIfProven); every other is kept beside
// under a name of its own and the clerk is told. A version an earlier
// save left stranded (its name empty) goes back into its name where this
// save could not put the program's version anywhere either.
class TakenOut {
public:
    TakenOut(const QString& path, const files::Digest& ours) : path_(path), ours_(ours) {}
    void add(const QString& file, const files::Digest& expected, bool stranded = false) {
        if (!file.isEmpty()) taken_.push_back({file, expected, stranded});
    }
    // `ours`: where the program's version now is (the file itself, a file
    // kept beside it, or empty: nowhere yet).
    void settle(const QString& ours) {
        for (const Entry& e : taken_) {
            if (!QFileInfo::exists(e.file)) continue;  // put back by a start beside
            if (e.stranded && ours.isEmpty()) {
                // Back under its name; where the medium refuses that too, it
                // stays stranded for the next save or the next start. Only a
                // version put into the empty name meanwhile keeps it out.
                const files::Failure back = files::putInPlace(e.file, path_);
                if (back == files::Failure::None) continue;
                if (back != files::Failure::Exists) {
                    g_known[keyOf(path_)].stranded = {e.file, e.expected};
                    tellStranded(path_, e.file);
                    continue;
                }
            }
            if (files::removeIfProven(e.file, {e.expected, ours_, ours.isEmpty() ? path_ : ours})) continue;
            // The program's own content (nothing of its own changed since it
            // was saved) is kept as the program's; anything else as the file
            // that was in the folder.
            const bool own = files::holds(e.file, ours_);
            QString kept = own ? keepTakenOut(path_, e.file, kOwnTag, kOwnTagAscii)
                               : keepTakenOut(path_, e.file, kOutsideTag, kOutsideTagAscii);
            if (kept.isEmpty()) kept = e.file;
            noteKept(path_, kept);
            tellKeptDuringSave(path_, kept,
                               own                    ? Kept::Own
                               : ours == path_        ? Kept::Outside
                               : ours.isEmpty()       ? Kept::OutsideOnly
                                                      : Kept::OutsideOwnBeside);
        }
        taken_.clear();
    }

private:
    struct Entry {
        QString file;
        files::Digest expected;
        bool stranded;  // left by an earlier save, the file's name empty
    };
    const QString path_;
    const files::Digest ours_;
    std::vector<Entry> taken_;
};

// Writes the program's version in `path`, where the file must still be
// `expected` (checked again just before the rename). *ours is set to where
// the program's version went (`path`, or a file kept beside it).
Replaced replaceChecked(const QString& path, const std::vector<QByteArray>& parts, const files::Digest& ours,
                        const Known& expected, TakenOut& taken, QString* oursAt) {
    int unreadable = 0;
    const files::Saved s = files::writeChecked(
        path, parts, ours, expected.stamp.exists ? expected.digest : files::Digest{}, [&](files::Stamp* seen) {
            Known k = expected;
            return stillKnown(k, path, true, seen, &unreadable) == Look::Same;
        });
    switch (s.outcome) {
        case files::Outcome::InPlace:
        case files::Outcome::Handed:
            taken.add(s.taken, expected.digest);
            remember(path, s.written, ours);
            *oursAt = path;
            return Replaced::Written;
        case files::Outcome::Overtaken: {
            // Another file put in its place just after the rename: the
            // program's version goes beside it, and the table is read from
            // that file. Where it cannot go there, the save counts as
            // failed: the table stays owed, and its next save asks.
            taken.add(s.taken, expected.digest);
            const QString own = findBeside(path, kOwnTag, kOwnTagAscii, true).path;
            if (own.isEmpty() || !files::writeAtomic(own, parts)) {
                unclaim(own);
                return Replaced::Failed;
            }
            files::Stamp notOurs;  // whatever is there now is not the program's file
            notOurs.exists = true;
            remember(path, notOurs, ours);
            g_known[keyOf(path)].keptBeside = own;
            *oursAt = own;
            noteKept(path, own);
            tellKeptDuringSave(path, own, Kept::Own);
            tableToRead(QFileInfo(path).fileName());
            return Replaced::Written;
        }
        case files::Outcome::Stranded:
            // Neither the program's file nor the one taken out could be
            // renamed in: that one stays under its private name until the
            // next save of the file replaces it or puts it back, or the next
            // start puts it back; the clerk is told where it is.
            g_known[keyOf(path)].stranded = {s.taken, expected.digest};
            tellStranded(path, s.taken);
            files::noteFailure(s.failure);
            return Replaced::Failed;
        case files::Outcome::Refused:
            taken.add(s.taken, expected.digest);
            if (unreadable) {
                files::noteUnreadable(path, unreadable);
                return Replaced::Failed;
            }
            files::noteFailure(s.failure);
            return s.failure == files::Failure::ChangedOutside ? Replaced::ChangedOutside : Replaced::Failed;
    }
    return Replaced::Failed;
}

}  // namespace

QString dataPath(const QString& name) { return fileutil::locate(DATA_DIR, name); }

QString fileTitle(const QString& name) { return titleOf(name); }

QString besideName(const QString& name, const QString& tag, const QDateTime& when) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    return stem + QLatin1Char('_') + tag + QLatin1Char('_') + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + ext;
}

bool isKeptBesideName(const QString& name) {
    static const QRegularExpression kept(QStringLiteral("_(") + kOwnTag + QLatin1Char('|') + kOutsideTag +
                                         QLatin1Char('|') + kOwnTagAscii + QLatin1Char('|') + kOutsideTagAscii +
                                         QStringLiteral(")_\\d{8}-\\d{6}(_\\d+)?(\\.[^.]*)?$"));
    return kept.match(name).hasMatch();
}

namespace {
// The twins already named in this run ("<folder>/<read>|<left>|…").
QSet<QString> g_twinsTold;

// A register file read from a folder that also holds a file of the same
// name in other letter case (a copy made on another computer, say): the
// clerk is told which was read and which left as it is, once a run.
void tellTwins(const QString& path) {
    const QFileInfo read(path);
    const QStringList same = fileutil::sameNames(read.absolutePath(), read.fileName());
    if (same.size() < 2 || same.front() != read.fileName()) return;
    const QString key = read.absolutePath() + QLatin1Char('/') + same.join(QLatin1Char('|'));
    if (g_twinsTold.contains(key)) return;
    g_twinsTold.insert(key);
    const QDir dir(read.absolutePath());
    const auto named = [&dir](const QString& n) {
        return QStringLiteral("「") + n + QStringLiteral("」（") +
               QFileInfo(dir.filePath(n)).lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) +
               QStringLiteral(" 更新）");
    };
    QStringList left;
    for (qsizetype i = 1; i < same.size(); ++i) left << named(same[i]);
    ui::MsgBox(QStringLiteral("データフォルダ（") + QDir::toNativeSeparators(dir.path()) +
                   QStringLiteral("）に、名前の大文字と小文字だけが違うファイルがあります。\r\r読み込んだファイル：") +
                   named(same.front()) + QStringLiteral("\rそのまま残したファイル：") + left.join(QStringLiteral("、")) +
                   QStringLiteral("\r\r更新日時の新しいほうを読み込み、このあとの保存もそのファイルに行います。"
                                  "もう一方が要らないときは、データフォルダから移してください。"),
               int(ui::vbOKOnly) | ui::vbExclamation, ui::kTitle);
}
}  // namespace

bool readWhole(const QString& path, QByteArray* out, bool remember) {
    files::Stamp stamp;
    if (!readWithStamp(path, out, &stamp)) return false;
    if (remember) {
        tellTwins(path);
        store::remember(path, stamp, files::digestOf({*out}));
        TABLES_TO_READ &= ~tableOf(QFileInfo(path).fileName());
    }
    return true;
}

void noteMissing(const QString& path) {
    const QString key = keyOf(path);
    g_known[key] = Known{};
    g_unreadable.remove(key);
    TABLES_TO_READ &= ~tableOf(QFileInfo(path).fileName());
}

void noteUnreadable(const QString& path) { g_unreadable.insert(keyOf(path)); }

QString whyNotRead(const QString& folder, const QString& name) {
    const QString path = fileutil::locate(folder, name);
    if (tableOf(name) == ITEMS && !LOADED.KUBUN)
        return QStringLiteral("備品区分（KUBUN.ZMD）が読み込めないため、読み込んでいません");
    if (tableOf(name) == ITEMS && !fileutil::fileExists(folder, QStringLiteral("KUBUN.ZMD")))
        return QStringLiteral("備品区分ファイル（KUBUN.ZMD）が有りません");
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("ファイルを開けません");
    }
    if (g_unreadable.contains(keyOf(path))) return QStringLiteral("ファイルの内容を読み取れませんでした");
    return QStringLiteral("このフォルダのファイルはまだ読み込んでいません");
}

bool mayWrite(bool loaded, const QString& folder, const QString& name) {
    if (loaded || !fileutil::fileExists(folder, name)) return true;
    ui::MsgBox(name + QStringLiteral(" は読み込めなかったため保存しません\r（") + whyNotRead(folder, name) +
                   QStringLiteral("）"),
               int(ui::vbOKOnly) | ui::vbExclamation, ui::kTitle);
    return false;
}

bool writeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    return writeFile(folder, name, std::vector<QByteArray>{bytes});
}

namespace {
bool writeRegister(const QString& path, const QString& name, const std::vector<QByteArray>& parts);
std::function<void(const QString&, const std::vector<QByteArray>&)> g_refusedHandler;
}  // namespace

void setRefusedHandler(std::function<void(const QString&, const std::vector<QByteArray>&)> handler) {
    g_refusedHandler = std::move(handler);
}

bool writeFile(const QString& folder, const QString& name, const std::vector<QByteArray>& parts) {
    if (folder.isEmpty()) {
        files::noteFailure(files::Failure::NoFolder);
        return false;
    }
    const QString path = fileutil::locate(folder, name);
    if (!isRegisterFile(name)) return files::writeAtomic(path, parts);
    const bool written = writeRegister(path, name, parts);
    if (g_refusedHandler) g_refusedHandler(path, written ? std::vector<QByteArray>{} : parts);
    return written;
}

namespace {
// The write of a register file as the head of this file says.
bool saveRounds(const QString& path, const QString& name, const std::vector<QByteArray>& parts,
                const files::Digest& ours, TakenOut& taken, QString* oursAt);

bool writeRegister(const QString& path, const QString& name, const std::vector<QByteArray>& parts) {
    const QString key = keyOf(path);
    // The table waits to be read again: its saves go beside the file.
    if (const auto it = g_known.constFind(key); it != g_known.cend() && !it->keptBeside.isEmpty())
        return files::writeAtomic(it->keptBeside, parts);

    const files::Digest ours = files::digestOf(parts);
    TakenOut taken(path, ours);
    // The file an earlier save of this run left under a private name, the
    // file's own name empty, is settled with what this save takes out: it
    // goes once the program's version proves it replaced, and goes back
    // into its name where this save fails too.
    if (const auto it = g_known.find(key); it != g_known.end() && !it->stranded.file.isEmpty())
        taken.add(std::exchange(it->stranded.file, QString()), it->stranded.expected, true);
    QString oursAt;
    const bool saved = saveRounds(path, name, parts, ours, taken, &oursAt);
    // What the settling does (a put-back, a kept name) leaves why the save
    // failed as it was.
    const files::Failure why = files::lastFailure();
    taken.settle(oursAt);
    if (!saved) files::noteFailure(why);
    return saved;
}

// The rounds of writeRegister; *oursAt is set to where the program's
// version went (the file itself, or a file kept beside it).
bool saveRounds(const QString& path, const QString& name, const std::vector<QByteArray>& parts,
                const files::Digest& ours, TakenOut& taken, QString* oursAt) {
    const QString key = keyOf(path);
    // Each round finds the file as it is; a file changed again while the
    // program wrote (or asked) gives another round. What the program knows
    // of the file is changed only by a read or a write: a file missing for
    // a while (a medium pulled) or unreadable is not forgotten.
    for (int round = 0; round < 8; ++round) {
        const auto it = g_known.find(key);
        const bool neverRead = it == g_known.end();
        // A file the program never read nor wrote here is expected not to be there.
        Known expected = neverRead ? Known{} : *it;
        // After a round that found the file changed at the last moment, the
        // content decides also where the stamps cannot tell.
        int readError = 0;
        const Look look = stillKnown(expected, path, round > 0, nullptr, &readError);
        if (look == Look::Unreadable) {
            files::noteUnreadable(path, readError);
            return false;
        }
        // A file gone (deleted, or its medium pulled) leaves nothing to lose.
        const bool gone = look == Look::Changed && !files::stampOf(path).exists;
        if (look == Look::Same || gone) {
            if (!neverRead && !gone) it->stamp = expected.stamp;  // touched only
            const Replaced r = replaceChecked(path, parts, ours, gone ? Known{} : expected, taken, oursAt);
            if (r == Replaced::Written) return true;
            if (r == Replaced::Failed) return false;
            continue;
        }

        // Changed outside (or there from outside).
        files::Stamp theirStamp;
        const files::Digest theirs = files::digestOfFile(path, &theirStamp, &readError);
        if (readError == ENOENT) continue;  // gone meanwhile
        if (readError) {
            files::noteUnreadable(path, readError);
            return false;
        }
        // What the program would write is there already.
        if (theirs == ours) {
            remember(path, theirStamp, ours);
            *oursAt = path;
            return true;
        }
        // Nothing of the program's own to keep: the file stays.
        if (!neverRead && expected.stamp.exists && expected.digest == ours) {
            tableToRead(name);
            return true;
        }
        if (!g_ask) {
            const QString own = findBeside(path, kOwnTag, kOwnTagAscii, true).path;
            if (own.isEmpty() || !files::writeAtomic(own, parts)) {
                unclaim(own);
                return false;
            }
            g_known[key].keptBeside = own;
            *oursAt = own;
            noteKept(path, own);
            return true;
        }
        // A file that cannot be replaced is refused before the question, and
        // so before anything is kept beside it.
        if (files::readOnlyAt(path)) {
            files::noteFailure(files::Failure::ReadOnly);
            return false;
        }
        // The names the question gives are found free now and made only
        // after the answer: nothing is left under them while it waits.
        const Beside ownOffered = findBeside(path, kOwnTag, kOwnTagAscii, false);
        if (ownOffered.path.isEmpty()) return false;
        const Beside outsideOffered = findBeside(path, kOutsideTag, kOutsideTagAscii, false);
        if (outsideOffered.path.isEmpty()) return false;
        // The question lets events in: the known files are looked up again after it.
        if (ask(path, ownOffered.path, outsideOffered.path, neverRead) == Choice::KeepOnDisk) {
            const QString own = findBeside(path, kOwnTag, kOwnTagAscii, true, ownOffered).path;
            if (own.isEmpty() || !files::writeAtomic(own, parts)) {
                unclaim(own);
                return false;
            }
            if (own != ownOffered.path) tellNameTaken(path, own, true);
            Known& k = g_known[key];
            if (neverRead) k.stamp = theirStamp, k.digest = theirs;
            k.keptBeside = own;
            *oursAt = own;
            noteKept(path, own);
            tableToRead(name);
            return true;
        }
        // The version on disk is kept first, whole and with its time, through
        // the atomic writer (synced before the original is replaced); then the
        // next round replaces exactly that version.
        QByteArray bytes;
        files::Stamp read;
        if (!readWithStamp(path, &bytes, &read, &readError)) {
            if (readError == ENOENT) continue;  // gone during the question: nothing there to keep
            return false;
        }
        const QString outside = findBeside(path, kOutsideTag, kOutsideTagAscii, true, outsideOffered).path;
        if (outside.isEmpty() || !files::writeAtomic(outside, bytes)) {
            unclaim(outside);
            return false;
        }
        if (outside != outsideOffered.path) tellNameTaken(path, outside, false);
        setModified(outside, read.modified);
        noteKept(path, outside);
        remember(path, read, files::digestOf({bytes}));
    }
    files::noteFailure(files::Failure::ChangedOutside);
    return false;
}
}  // namespace

namespace {
// How long a start beside another program gives a register file's empty
// name to be filled before it puts a version back: the other program's
// save may be between its two renames (a moment on a disk, longer on a
// slow share).
constexpr int kBesideWaitMs = 2000;
int g_besideWaitMs = kBesideWaitMs;
[[maybe_unused]] const bool tidySeamReset = seams::onReset([] { g_besideWaitMs = kBesideWaitMs; });

// How the start tells a save cut short, at the head of what it says of it.
const QString kCutShort = QStringLiteral("保存が途中で終わっていたため、");

bool nameEmpty(const QString& path) {
    const QFileInfo reg(path);
    return fileutil::sameNames(reg.absolutePath(), reg.fileName()).isEmpty();
}

// Whether the empty name `path` is filled within `ms` milliseconds.
bool filledWithin(const QString& path, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (nameEmpty(path)) {
        if (waited.elapsed() >= ms) return false;
        QThread::msleep(10);
    }
    return true;
}

// What the tidy-up at start did with one register file.
struct Tidied {
    QStringList lines;  // what the clerk is told, one sentence or name a line
    bool cutTold() const {
        return std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) { return l.startsWith(kCutShort); });
    }
};

// Whether `a` holds the program's own bytes that its save never put in
// (it was cut short before), the file's name holding `inPlace`: not a
// version of the file, and the clerk's last change, not saved.
bool ownNeverIn(const files::Aside& a, const files::Digest& inPlace = {}) {
    return a.own.size >= 0 && a.own != a.expected && a.own != inPlace && files::holds(a.file, a.own);
}

// Tidies what saves of the register file `path` cut short left under
// private names (`aside`, the newest first); see tidyAtStart.
Tidied tidyFile(const QString& path, std::vector<files::Aside> aside, bool alone) {
    Tidied done;
    // The name is empty: the newest version goes back in, a version taken
    // out before the program's own bytes of a save never put in. Beside
    // another program, the name may be that program's save between its two
    // renames: given a moment, its file goes in, and nothing is filled.
    if (nameEmpty(path) && (alone || !filledWithin(path, g_besideWaitMs))) {
        auto pick = std::find_if(aside.begin(), aside.end(), [](const files::Aside& a) { return !ownNeverIn(a); });
        if (pick == aside.end()) pick = aside.begin();
        const bool before = pick->expected.size >= 0 && files::holds(pick->file, pick->expected);
        const bool ours = !before && pick->own.size >= 0 && files::holds(pick->file, pick->own);
        if (files::putInPlace(pick->file, path) == files::Failure::None) {
            unmark(path);
            done.lines << kCutShort +
                              (before ? QStringLiteral("保存の前のファイルを元の名前に戻しました。最後の変更は保存されていないことがあります。")
                               : ours ? QStringLiteral("このプログラムが保存しようとしたファイルを元の名前に置きました。")
                                      : QStringLiteral("フォルダにあったファイルを元の名前に戻しました。"));
            aside.erase(pick);
        }
    }
    // Beside another program, the rest may be its save under way.
    if (!alone) return done;
    const files::Digest inPlace = files::digestOfFile(path);
    bool lost = false;
    for (const files::Aside& a : aside) {
        // The version the save replaced with its own, now in place, and the
        // program's own bytes that never went in go; the clerk is told when
        // those held a change that is now lost.
        const bool ownLost = ownNeverIn(a, inPlace);
        if (files::removeIfProven(a.file, {a.expected, a.own, path})) {
            lost = lost || ownLost;
            continue;
        }
        const QString kept = keepTakenOut(path, a.file, kOutsideTag, kOutsideTagAscii);
        if (kept.isEmpty()) {
            done.lines << QStringLiteral("保存のときにフォルダから取り出したファイルは、次の名前のまま残っています。")
                       << kIndent + QFileInfo(a.file).fileName();
        } else {
            unmark(kept);
            done.lines << QStringLiteral("保存のときにフォルダから取り出したファイルを、次の名前で残しました。")
                       << kIndent + QFileInfo(kept).fileName();
        }
    }
    if (lost && !done.cutTold()) done.lines.prepend(kCutShort + QStringLiteral("最後の変更は保存されていません。"));
    return done;
}
}  // namespace

void besideWaitForTests(int milliseconds) { g_besideWaitMs = milliseconds; }

void tidyAtStart(const QString& folder, bool alone, const QString& workFolder) {
    // By the register file they belong to (a lock's are the folder lock's).
    QMap<QString, std::vector<files::Aside>> byFile;
    for (const files::Aside& a : files::asidesIn(folder))
        if (isRegisterFile(a.path)) byFile[fileutil::locate(folder, QFileInfo(a.path).fileName())].push_back(a);
    QMap<QString, Tidied> tidied;
    for (auto it = byFile.cbegin(); it != byFile.cend(); ++it) tidied[it.key()] = tidyFile(it.key(), it.value(), alone);
    // Then the writers' temporary files a kill left (beside another program
    // they may be its save under way). One of a register file's save holds
    // its last change unless it holds what the file holds: a save cut short
    // before its bytes were renamed anywhere.
    if (alone) {
        QStringList temporaries = files::temporariesIn(folder);
        if (!workFolder.isEmpty() && QDir(workFolder) != QDir(folder)) temporaries << files::temporariesIn(workFolder);
        for (const QString& t : temporaries) {
            const QString of = files::temporaryOf(t);
            if (isRegisterFile(of) && QDir(QFileInfo(of).absolutePath()) == QDir(folder)) {
                const QString reg = fileutil::locate(folder, QFileInfo(of).fileName());
                Tidied& done = tidied[reg];
                if (!done.cutTold() && !files::sameBytes(t, reg))
                    done.lines.prepend(kCutShort + QStringLiteral("最後の変更は保存されていないことがあります。"));
            }
            files::removeIfProven(t, {});
        }
    }
    QStringList told;
    for (auto it = tidied.cbegin(); it != tidied.cend(); ++it) {
        if (it->lines.isEmpty()) continue;
        told << titleOf(QFileInfo(it.key()).fileName()) + QStringLiteral("\r") + QDir::toNativeSeparators(it.key()) +
                    QStringLiteral("\r") + it->lines.join(QStringLiteral("\r"));
    }
    if (told.isEmpty()) return;
    ui::MsgBox(QStringLiteral("前回の保存で残ったファイルを片付けました。\r\r") + told.join(QStringLiteral("\r\r")),
               int(ui::vbOKOnly) | ui::vbExclamation, ui::kTitle);
}

void setAskAboutOutsideChanges(bool ask) { g_ask = ask; }

QStringList takeKeptWhileUnasked() {
    QStringList kept;
    kept.swap(g_keptWhileUnasked);
    return kept;
}

void setKeptHandler(std::function<void(const QString&)> handler) { g_keptHandler = std::move(handler); }

void setTablesToReadHandler(std::function<void()> handler) { g_toReadHandler = std::move(handler); }

QString keptBesideOf(const QString& path) {
    const auto it = g_known.constFind(keyOf(path));
    return it == g_known.cend() ? QString() : it->keptBeside;
}

void tellTablesNotReadAgain() {
    for (Table t : kTables) {
        if (!(TABLES_TO_READ & t)) continue;
        const QString title = tableTitle(t);
        const qsizetype open = title.indexOf(QStringLiteral("（"));
        const QString name = title.mid(open + 1, title.size() - open - 2);
        const QString kept = keptBesideOf(dataPath(name));
        QString text = title + QStringLiteral("を読み込み直せませんでした。\r（") + whyNotRead(DATA_DIR, name) +
                       QStringLiteral("）");
        // A loader that failed part-way has emptied the table: it is not
        // saved at all until it is read.
        const bool held = t == ITEMS ? LOADED.ZEMLO : t == MASTER ? LOADED.KUBUN : t == PLANS ? LOADED.P_ZEMLO : LOADED.ETC;
        if (!kept.isEmpty() && held)
            text += QStringLiteral("\r\rこのプログラムでの変更は、読み込み直せるまで次のファイルに保存します。\r") +
                    kIndent + QDir::toNativeSeparators(kept);
        else if (!kept.isEmpty())
            text += QStringLiteral("\r\r読み込み直せるまで保存しません。それまでのこのプログラムでの変更は、次のファイルに保存してあります。\r") +
                    kIndent + QDir::toNativeSeparators(kept);
        ui::MsgBox(text, int(ui::vbOKOnly) | ui::vbExclamation, ui::kTitle);
    }
}

void forgetTablesToRead() {
    TABLES_TO_READ = 0;
    for (Known& k : g_known) k.keptBeside.clear();
}

void forgetDataFiles() {
    g_known.clear();
    g_unreadable.clear();
    g_ask = true;
    g_keptWhileUnasked.clear();
    g_twinsTold.clear();
    TABLES_TO_READ = 0;
}

}  // namespace store
