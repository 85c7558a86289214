// What a label line shows. Each of the (up to six) lines of a label has a
// kind (store/label_kinds.h), stored in the layout as the text of its choice
// ("品名", "備品番号", the first level name, ...); the label print, the label
// preview and the label text copy turn a kind and an item record into the
// line's text here.
#pragma once
#include <QString>
#include <QStringList>

#include "store/label_kinds.h"
#include "store/state.h"

// The caption of label line i (from 0) in ラベル設定: "項目１" to "項目６".
QString LABEL_LINE_CAPTION(int i);

// What the label print and the label copy say before they start when a line
// of the layout holds a kind that names nothing (a hand-edited file, or a
// level name that was changed outside this program): each such line with
// its caption and stored text, and that it stays empty. Empty when every
// line within the line count has a kind or none.
QString LABEL_UNKNOWN_NOTE();

// The item number of a label: " S", " H" or " R" by the era code (nothing
// for another code), then year, "-", number, "-", branch (" H12-5-1").
QString LABEL_NO_TEXT(const ZEMLO_REC& r);
// The purchase date by the Japanese calendar, era letter, era year, month and
// day without leading zeros ("H12/4/1"); empty when the item has no purchase
// date (a year up to 1900) or the stored date does not exist.
QString LABEL_DATE_TEXT(const ZEMLO_REC& r);

// Who asks: the three differ in small, long-standing ways.
//  Print:   the first kind that matches decides;
//  Preview: as Print, with the date as the lists show it (" H12/ 4/ 1");
//  Copy:    every kind that matches adds its text, and the last kind
//           ("備品区分 <level 1> 備品番号") puts a blank before the number.
enum class LabelUse { Print, Preview, Copy };

struct LabelLine {
    QString text;
    bool shrinks = false;  // fitted to the label's width by a smaller font
};

// The text of one label line whose stored kind is `kind` (with `fixedText`
// for "文字指定") for the item `r`. The kind is read as LABEL_KINDS_OF reads
// it, so a level line shows its level whatever the level is called now; a
// kind that names nothing gives an empty line.
LabelLine LABEL_LINE_OF(const QString& kind, const QString& fixedText, const ZEMLO_REC& r, LabelUse use);
