// What no save could write, kept out of harm's way. A register file whose
// save failed (a read-only or full medium, a pulled stick, a name the file
// system refuses) is remembered with the bytes the program meant for it until
// a later save of that file succeeds. Where the data folder still refuses it
// when the program ends (or before it switches to another data folder), the
// program's version is written to the rescue folder under the user's own data
// folder ("…/zemlo2/保存できなかったデータ/<yyyyMMdd-HHmmss>/ZEMLO.ZMD"), and
// the next start names each file with its table and time.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace store {

// The writer's report (store::setRefusedHandler): the bytes no save could
// write for `path`, or empty parts once a save of it succeeded.
void RESCUE_NOTE(const QString& path, const std::vector<QByteArray>& parts);
// The files whose version waits (their paths in the data folder).
std::vector<QString> RESCUE_WAITING_FILES();

// One file taken to the rescue folder.
struct Rescued {
    QString title;  // what the clerk calls the file: "備品データ（ZEMLO.ZMD）"
    QString from;   // its path in the data folder
    QString to;     // where the program's version went; empty when even that failed
    QString why;    // when it failed: the reason in the clerk's words (a file
                    // in the way named with where it is)
    QDateTime when;
};
// Writes every waiting version to a new folder under the rescue folder and
// forgets them; each file as it went.
std::vector<Rescued> RESCUE_WRITE();
// The line the clerk is shown for one rescued file.
QString RESCUE_LINE(const Rescued& r);
// What follows the name of a file saved nowhere: "：どこにも保存できませんでした"
// and the reason `why` where there is one.
QString RESCUE_NOWHERE(const QString& why);

// The rescue folder: the user's data folder + "/zemlo2/保存できなかったデータ".
// Where a plain file stands in the way of one of these two folders, the
// folder is the next free name beside it ("保存できなかったデータ_2"): the
// file stays as it is, and what the program held still goes somewhere safe.
QString RESCUE_ROOT();
// Forgets every waiting version (the state at start).
void RESCUE_FORGET();
// Test seam: the user's data folder, under which the rescue folder is made
// (empty: the system's, ~/.local/share).
void setUserDataFolderForTests(const QString& folder);

}  // namespace store
