// The kinds of a label line: what each line of an item label prints (the
// "項目名" of ラベル設定). The settings file keeps a line's kind as the text
// of its choice, and the four kinds that name a level ("備品区分 分類･教科",
// "備品区分 分類･教科 備品番号", "分類･教科", "区分･分類") are written with
// the level names of the day. Here a stored text is turned back into its
// kind, also when the level names have changed since it was written, and a
// change of the level names carries the stored kinds along, so that the
// settings file keeps the choice texts of the current names.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The kinds, in the order ラベル設定 offers them (the value is the position).
enum class LabelKind {
    None,                  // "無し": nothing
    Fixed,                 // "文字指定": the line's own text
    School,                // "学校名"
    Category,              // "備品区分"
    CategoryLevel1,        // "備品区分 " + first level name
    CategoryLevel1Number,  // "備品区分 " + first level name + " 備品番号"
    CategoryNumber,        // "備品区分 備品番号"
    Level1,                // the first level name: subject number and name
    Level2,                // the second level name: classification code and name
    ItemName,              // "品名"
    Number,                // "備品番号"
    Date,                  // "購入年月日"
    Remarks,               // "備考"
};
inline constexpr int LABEL_KIND_COUNT = 13;

// The fixed kind texts.
namespace label_kind {
inline const QString NONE = QStringLiteral("無し");
inline const QString FIXED = QStringLiteral("文字指定");
inline const QString SCHOOL = QStringLiteral("学校名");
inline const QString CATEGORY = QStringLiteral("備品区分");
inline const QString CATEGORY_NO = QStringLiteral("備品区分 備品番号");
inline const QString ITEM_NAME = QStringLiteral("品名");
inline const QString NUMBER = QStringLiteral("備品番号");
inline const QString DATE = QStringLiteral("購入年月日");
inline const QString REMARKS = QStringLiteral("備考");
}  // namespace label_kind

// The name the label kinds give level `level` (0 or 1) when it is called
// `name`: the name itself, or the name of a new installation for an empty
// name (an emptied "区分名" box; the next start reads it so).
QString LABEL_LEVEL_NAME(int level, const QString& name);
// The same for the level's current name.
QString LABEL_LEVEL_NAME(int level);

// True when the two levels, called `first` and `second`, read the same on
// the labels: a line of either level would be stored as the same text, and
// the lines of the second level could never again be told from those of the
// first. 環境設定 refuses such names.
bool LABEL_LEVEL_NAMES_SAME(const QString& first, const QString& second);

// The choice text of a kind with the current level names.
QString LABEL_KIND_TEXT(LabelKind kind);
// The thirteen choice texts, in the order of LabelKind.
QStringList LABEL_KIND_CHOICES();

// The kinds a stored kind text stands for, in the order the label print
// compares them:
//  - the choices of the current level names that equal it (more than one
//    only where a level name equals another choice, "品名" say);
//  - else the level kind it was written as under other level names:
//    "備品区分 <name> 備品番号", "備品区分 <name>", or a level name of a new
//    installation;
//  - else none: an empty text (the line has no kind) or a text that names
//    no kind at all.
QList<LabelKind> LABEL_KINDS_OF(const QString& stored);

// True when a line's stored kind is a text that names no kind: its labels
// show nothing on that line.
bool LABEL_KIND_UNKNOWN(const QString& stored);

// Gives the two levels their new names (the "区分名１" and "区分名２" of
// 環境設定) and rewrites the stored label kinds that name a level to the
// new names, each kind as it stood before: a label line keeps its level.
// The new names must read apart (LABEL_LEVEL_NAMES_SAME): under two names
// that read the same, the lines of both levels would be written alike.
void KUBUN_LEVEL_NAME_SET(const QString& first, const QString& second);
