/*
 * Turns a label line's stored kind and an item record into the text that the label print, the
 * label preview and the label copy show. LABEL_LINE_OF reads the stored kind through
 * LABEL_KINDS_OF and builds each kind's text from the record's fields. It uses LABEL_NO_TEXT for
 * the item number and the purchase date helpers for the date. The LabelUse decides whether only
 * the first kind counts or every kind's text is joined. LABEL_UNKNOWN_NOTE reads the shared
 * LABEL_LAYOUT and lists each line whose kind names nothing, under the caption that
 * LABEL_LINE_CAPTION gives.
 */
#include "printing/label_text.h"

#include <QDate>
#include <algorithm>

#include "platform/era.h"
#include "store/helpers.h"

namespace {

QString num(qint64 n) { return QString::number(n); }

// The purchase date when the item has one.
QDate purchaseDate(const ZEMLO_REC& r) {
    // A year of 1900 or less means the item has no purchase date, so an invalid QDate comes back
    // and the callers print nothing.
    if (r.BIN_Y <= 1900) return QDate();
    return QDate(r.BIN_Y, r.BIN_M, r.BIN_D);  // invalid when the stored date does not exist
}

// The first level's number with its name right after it and no blank between, e.g. number 3 gives
// "3" followed by the name.
QString subject(const ZEMLO_REC& r) { return num(r.NO_KY) + r.KYOUKA; }

}  // namespace

QString LABEL_LINE_CAPTION(int i) {
    // Full-width digits one to nine: index 0 gives "項目１". An index outside 0 to 8 falls back to
    // the plain number i + 1, so i = 9 gives "項目10".
    static const QString kDigits = QStringLiteral("１２３４５６７８９");
    return QStringLiteral("項目") + (i >= 0 && i < kDigits.size() ? QString(kDigits[i]) : QString::number(i + 1));
}

QString LABEL_UNKNOWN_NOTE() {
    const LABEL_LAYOUT_REC& l = LABEL_LAYOUT;
    QStringList lines;
    // Only lines within both the layout's line count and its stored data are checked, so a count
    // larger than the data never reads past it.
    for (int i = 0; i < std::min<int>(l.L_D_COUNT, int(l.L_P_DATA.size())); ++i)
        if (LABEL_KIND_UNKNOWN(l.L_P_DATA[i]))
            lines << QStringLiteral("ラベル設定の%1「%2」は不明な項目です").arg(LABEL_LINE_CAPTION(i), l.L_P_DATA[i]);
    // With no unknown kind the note is empty and gets no closing line.
    if (lines.isEmpty()) return QString();
    // The closing line is added once, after every captioned line, and all lines are joined with
    // carriage returns.
    lines << QStringLiteral("その行は空欄になります");
    return lines.join(QLatin1Char('\r'));
}

QString LABEL_NO_TEXT(const ZEMLO_REC& r) {
    QString s;
    // Era codes 3, 4 and 5 get a blank and their letter; any other code gives no prefix. For
    // example, code 4, year 12, number 5 and branch 1 give " H12-5-1".
    switch (r.BY_W) {
        case 3: s = QStringLiteral(" S"); break;
        case 4: s = QStringLiteral(" H"); break;
        case 5: s = QStringLiteral(" R"); break;
        default: break;
    }
    s += num(r.BY_Y) + QLatin1Char('-') + num(r.B_NO) + QLatin1Char('-') + num(r.B_NOS);
    return s;
}

QString LABEL_DATE_TEXT(const ZEMLO_REC& r) {
    const QDate d = purchaseDate(r);
    if (!d.isValid()) return QString();
    // Month and day are not padded, so 1 April of era year 12 reads as the letter + "12/4/1".
    return era::letter(d) + num(era::year(d)) + QLatin1Char('/') + num(d.month()) + QLatin1Char('/') + num(d.day());
}

LabelLine LABEL_LINE_OF(const QString& kind, const QString& fixedText, const ZEMLO_REC& r, LabelUse use) {
    // Builds the text for one kind, with a flag that says whether the line may shrink to the
    // label's width; only Category, Date and empty lines are marked not to shrink.
    auto lineOf = [&](LabelKind k) -> LabelLine {
        switch (k) {
            case LabelKind::None: return {};
            case LabelKind::Fixed: return {fixedText, true};
            case LabelKind::School: return {SCHOOL_NAME, true};
            case LabelKind::Category: return {r.KUBUN, false};
            case LabelKind::CategoryLevel1: return {r.KUBUN + QLatin1Char(' ') + subject(r), true};
            case LabelKind::CategoryLevel1Number: {
                // Only the copy puts a blank before the number; print and preview join the subject
                // and LABEL_NO_TEXT directly.
                const QString sep = use == LabelUse::Copy ? QStringLiteral(" ") : QString();
                return {r.KUBUN + QLatin1Char(' ') + subject(r) + sep + LABEL_NO_TEXT(r), true};
            }
            case LabelKind::CategoryNumber: return {r.KUBUN + LABEL_NO_TEXT(r), true};
            case LabelKind::Level1: return {subject(r), true};
            case LabelKind::Level2: return {r.NO_BU + QLatin1Char(' ') + r.BUNRUI, true};
            case LabelKind::ItemName: return {r.NAME_D, true};
            case LabelKind::Number: return {LABEL_NO_TEXT(r), true};
            case LabelKind::Date: {
                // Print and copy take the unpadded date text; only the preview uses ERA_DATE_STR
                // with width 2.
                if (use != LabelUse::Preview) return {LABEL_DATE_TEXT(r), false};
                const QDate d = purchaseDate(r);
                return {d.isValid() ? ERA_DATE_STR(d, 2) : QString(), false};
            }
            case LabelKind::Remarks: return {r.MSG, true};
        }
        // Reached only for a value outside the enumerators, which gives an empty line that does
        // not shrink.
        return {};
    };

    const QList<LabelKind> kinds = LABEL_KINDS_OF(kind);
    if (kinds.isEmpty()) return {};  // no kind, or one that names nothing
    // Print and preview take the first kind only.
    if (use != LabelUse::Copy) return lineOf(kinds.first());
    // The copy adds the text of every kind the text names.
    LabelLine out;
    for (LabelKind k : kinds) {
        const LabelLine one = lineOf(k);
        out.text += one.text;
        // The joined line shrinks when any of its parts would.
        out.shrinks = out.shrinks || one.shrinks;
    }
    return out;
}
