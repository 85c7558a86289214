/*
 * Keeps each application's settings in its own UTF-8 text file of bracketed sections and key=value
 * lines under one root folder. Every public call reads the whole file afresh with readFile, works
 * on the in-memory Sections, and, when something changed, writes all of it back through writeFile,
 * which hands the text to files::writeAtomic. Section and key names match without regard to case.
 * Two test seams, a root folder and failing writes, are put back by the reset registered with
 * seams::onReset.
 */
#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>

#include "platform/files.h"
#include "platform/seams.h"

namespace reg {
namespace {

// Empty means root() falls back to the standard configuration location.
QString g_root;
// While set, writeFile refuses, and calls that would change nothing also answer false, so a test
// sees the same answer whether or not a write was needed.
bool g_failWrites = false;

// Sections and their keys keep the order they were read or added in, which is the order writeFile
// writes them.
struct Section {
    QString name;
    KeyValues keys;
};
using Sections = std::vector<Section>;

// Backslash escapes keep line breaks, the key separator and brackets out of
// the file's structure.
QString escape(const QString& s, const QString& specials) {
    // Each character in `specials` gets a backslash before it, and line breaks become \n or \r, so
    // "a=b" with "=[;" is written as a\=b.
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u'\\') out += QStringLiteral("\\\\");
        else if (c == u'\n') out += QStringLiteral("\\n");
        else if (c == u'\r') out += QStringLiteral("\\r");
        else if (specials.contains(c)) { out += u'\\'; out += c; }
        else out += c;
    }
    return out;
}

// A backslash keeps the next character as it is, except n and r, which become line breaks; a
// backslash at the very end stays.
QString unescape(QStringView s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == u'\\' && i + 1 < s.size()) {
            QChar n = s[++i];
            if (n == u'n') out += u'\n';
            else if (n == u'r') out += u'\r';
            else out += n;
        } else {
            out += c;
        }
    }
    return out;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

Section* findSection(Sections& secs, const QString& name) {
    for (Section& s : secs)
        if (sameName(s.name, name)) return &s;
    return nullptr;
}

// A file that is missing or cannot be opened reads as no sections. Lines starting with ';' and
// blank lines are skipped, and key lines before the first header are dropped.
Sections readFile(const QString& path) {
    Sections secs;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return secs;
    const QString text = QString::fromUtf8(f.readAll());
    Section* cur = nullptr;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && !line.endsWith(u"\\]")) {
            // A section written twice (a file edited by hand) is one section.
            const QString name = unescape(line.mid(1, line.size() - 2));
            cur = findSection(secs, name);
            if (!cur) {
                secs.push_back({name, {}});
                cur = &secs.back();
            }
            continue;
        }
        if (!cur) continue;
        // The first '=' not after a backslash splits key from value, so the line a\=b=c gives the
        // key "a=b" and the value "c".
        qsizetype eq = -1;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == u'\\') { ++i; continue; }
            if (line[i] == u'=') { eq = i; break; }
        }
        if (eq < 0) continue;
        // A key written twice counts once, with its first value (the one
        // read), so that a delete or a save leaves no other copy behind.
        const QString key = unescape(line.left(eq));
        if (std::none_of(cur->keys.cbegin(), cur->keys.cend(), [&](const auto& kv) { return sameName(kv.first, key); }))
            cur->keys.emplace_back(key, unescape(line.mid(eq + 1)));
    }
    return secs;
}

// Keys escape '=', '[' and ';' so that none is read back as the separator, a header or a comment;
// values escape only backslashes and line breaks, since everything after the first unescaped '='
// is value.
bool writeFile(const QString& path, const Sections& secs) {
    if (g_failWrites) return false;
    if (!QDir().mkpath(root())) return false;
    QString text;
    for (const Section& s : secs) {
        text += u'[' + escape(s.name, QStringLiteral("[]")) + QStringLiteral("]\n");
        for (const auto& [k, v] : s.keys) text += escape(k, QStringLiteral("=[;")) + u'=' + escape(v, QString()) + u'\n';
        text += u'\n';
    }
    return files::writeAtomic(path, text.toUtf8());
}

}  // namespace

void setRootForTests(const QString& path) { g_root = path; }
void failWritesForTests(bool fail) { g_failWrites = fail; }
[[maybe_unused]] const bool settingsStoreSeamReset = seams::onReset([] {
    setRootForTests(QString());
    failWritesForTests(false);
});

QString root() {
    if (!g_root.isEmpty()) return g_root;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zemlo2-registry");
}

// Example: "ab c" becomes AB%20C.ini. A code above 0xFF gives more than two hex digits, as %3000
// for the ideographic blank.
QString fileOf(const QString& app) {
    // Upper case keeps one file per application whatever case the callers
    // use; characters that a file name cannot carry are written as %XX.
    QString name;
    for (QChar c : app.toUpper()) {
        const char16_t u = c.unicode();
        // Characters from 0x80 up pass unless they are blanks or the full-width slash and
        // backslash.
        const bool plain = u >= 0x80 ? !c.isSpace() && u != 0xFF0F && u != 0xFF3C
                                     : (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || u == '-' || u == '_' || u == '.';
        if (plain) name += c;
        else name += QStringLiteral("%%1").arg(int(u), 2, 16, QChar(u'0')).toUpper();
    }
    // An empty name or one starting with a dot gets '%' in front: "" is %.ini, ".x" is %.X.ini.
    if (name.isEmpty() || name.startsWith(u'.')) name.prepend(u'%');
    return root() + u'/' + name + QStringLiteral(".ini");
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def) {
    Sections secs = readFile(fileOf(app));
    if (Section* s = findSection(secs, section))
        for (const auto& [k, v] : s->keys)
            if (sameName(k, key)) return v;
    return def;
}

// Empty names are refused without touching the file. Saving the value already stored writes
// nothing; a new section or key goes at the end.
bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    if (app.isEmpty() || section.isEmpty() || key.isEmpty()) return false;
    const QString path = fileOf(app);
    Sections secs = readFile(path);
    Section* s = findSection(secs, section);
    if (!s) {
        secs.push_back({section, {}});
        s = &secs.back();
    }
    bool found = false;
    for (auto& [k, v] : s->keys) {
        if (sameName(k, key)) {
            if (v == value) return !g_failWrites;
            v = value;
            found = true;
            break;
        }
    }
    if (!found) s->keys.emplace_back(key, value);
    return writeFile(path, secs);
}

// A file that does not exist counts as already deleted. An empty section removes the whole file,
// an empty key the whole section, else the one key.
bool DeleteSetting(const QString& app, const QString& section, const QString& key) {
    const QString path = fileOf(app);
    if (!QFile::exists(path)) return !g_failWrites;
    if (section.isEmpty()) {
        if (g_failWrites) return false;
        return QFile::remove(path);
    }
    Sections secs = readFile(path);
    bool changed = false;
    for (auto it = secs.begin(); it != secs.end(); ++it) {
        if (!sameName(it->name, section)) continue;
        if (key.isEmpty()) {
            secs.erase(it);
            changed = true;
        } else {
            for (auto k = it->keys.begin(); k != it->keys.end(); ++k) {
                if (sameName(k->first, key)) {
                    it->keys.erase(k);
                    changed = true;
                    break;
                }
            }
        }
        // Only the first matching section is handled; readFile merges repeated headers, so there
        // is at most one, and leaving here also keeps the erased iterator from being advanced.
        break;
    }
    // Nothing matched, so the file is left as it was.
    if (!changed) return !g_failWrites;
    return writeFile(path, secs);
}

// Keys come in file order; an absent section or file gives an empty list.
KeyValues GetAllSettings(const QString& app, const QString& section) {
    Sections secs = readFile(fileOf(app));
    if (Section* s = findSection(secs, section)) return s->keys;
    return {};
}

std::vector<QString> GetAllSections(const QString& app) {
    std::vector<QString> out;
    for (const Section& s : readFile(fileOf(app))) out.push_back(s.name);
    return out;
}

bool SectionExists(const QString& app, const QString& section) {
    Sections secs = readFile(fileOf(app));
    return findSection(secs, section) != nullptr;
}

}  // namespace reg
