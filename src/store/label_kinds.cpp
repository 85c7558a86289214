/*
 * Turns label line kinds into their choice texts and back. LABEL_KIND_TEXT builds each text, and
 * joins the four level kinds from the current names through LABEL_LEVEL_NAME. LABEL_KINDS_OF
 * compares a stored text with every current choice. Only when none matches does it try to
 * recognise a text written under other level names. KUBUN_LEVEL_NAME_SET depends on this order of
 * calls: it reads every line's kind under the old names, then replaces KUBUN_LEVEL_NAME, then
 * writes the level kinds again.
 */
#include "store/label_kinds.h"

#include "store/state.h"

namespace {

const QString kBlank = QStringLiteral(" ");

// These four kinds are the ones whose text depends on the level names, so they are the only ones
// KUBUN_LEVEL_NAME_SET rewrites.
bool namesALevel(LabelKind k) {
    return k == LabelKind::CategoryLevel1 || k == LabelKind::CategoryLevel1Number || k == LabelKind::Level1 ||
           k == LabelKind::Level2;
}

// The level kind a text was written as under level names other than the
// current ones, if any.
QList<LabelKind> writtenUnderOtherNames(const QString& stored) {
    using namespace label_kind;
    const QString prefix = CATEGORY + kBlank;
    const QString suffix = kBlank + NUMBER;
    // The size checks require a non-empty name after the prefix, and before the suffix too. For
    // example, "備品区分 教科 備品番号" gives CategoryLevel1Number and "備品区分 教科" gives CategoryLevel1. The
    // text "備品区分 備品番号" never reaches here, because CategoryNumber always matches it first.
    if (stored.startsWith(prefix) && stored.size() > prefix.size()) {
        if (stored.endsWith(suffix) && stored.size() > prefix.size() + suffix.size())
            return {LabelKind::CategoryLevel1Number};
        return {LabelKind::CategoryLevel1};
    }
    // Among bare level names, only the default names of a new installation are recognised. Any
    // other former name no longer maps to a kind.
    if (stored == KUBUN_LEVEL_DEFAULT[0]) return {LabelKind::Level1};
    if (stored == KUBUN_LEVEL_DEFAULT[1]) return {LabelKind::Level2};
    return {};
}

}  // namespace

QString LABEL_LEVEL_NAME(int level, const QString& name) {
    // `level` must be 0 or 1, since it indexes the defaults directly.
    return name.isEmpty() ? KUBUN_LEVEL_DEFAULT[size_t(level)] : name;
}

QString LABEL_LEVEL_NAME(int level) { return LABEL_LEVEL_NAME(level, KUBUN_LEVEL_NAME[size_t(level)]); }

bool LABEL_LEVEL_NAMES_SAME(const QString& first, const QString& second) {
    // Two empty names are compared as the two default names.
    return LABEL_LEVEL_NAME(0, first) == LABEL_LEVEL_NAME(1, second);
}

QString LABEL_KIND_TEXT(LabelKind kind) {
    using namespace label_kind;
    switch (kind) {
        case LabelKind::None: return NONE;
        case LabelKind::Fixed: return FIXED;
        case LabelKind::School: return SCHOOL;
        case LabelKind::Category: return CATEGORY;
        case LabelKind::CategoryLevel1: return CATEGORY + kBlank + LABEL_LEVEL_NAME(0);
        case LabelKind::CategoryLevel1Number: return CATEGORY + kBlank + LABEL_LEVEL_NAME(0) + kBlank + NUMBER;
        case LabelKind::CategoryNumber: return CATEGORY_NO;
        case LabelKind::Level1: return LABEL_LEVEL_NAME(0);
        case LabelKind::Level2: return LABEL_LEVEL_NAME(1);
        case LabelKind::ItemName: return ITEM_NAME;
        case LabelKind::Number: return NUMBER;
        case LabelKind::Date: return DATE;
        case LabelKind::Remarks: return REMARKS;
    }
    return QString();
}

QStringList LABEL_KIND_CHOICES() {
    QStringList out;
    // Relies on the enum values running 0 to 12 with no gaps.
    for (int k = 0; k < LABEL_KIND_COUNT; ++k) out << LABEL_KIND_TEXT(LabelKind(k));
    return out;
}

QList<LabelKind> LABEL_KINDS_OF(const QString& stored) {
    if (stored.isEmpty()) return {};
    // The order in which the label print has always compared them.
    static constexpr LabelKind kCompared[] = {
        LabelKind::None,     LabelKind::Fixed,          LabelKind::School,
        LabelKind::CategoryNumber, LabelKind::Number,   LabelKind::Date,
        LabelKind::Category, LabelKind::Level1,         LabelKind::Level2,
        LabelKind::ItemName, LabelKind::Remarks,        LabelKind::CategoryLevel1,
        LabelKind::CategoryLevel1Number,
    };
    QList<LabelKind> out;
    // Every match is kept, so a level name equal to another choice yields several kinds.
    for (LabelKind k : kCompared)
        if (LABEL_KIND_TEXT(k) == stored) out << k;
    if (out.isEmpty()) out = writtenUnderOtherNames(stored);
    return out;
}

// An empty text means the line has no kind, which is not the same as an unknown kind.
bool LABEL_KIND_UNKNOWN(const QString& stored) { return !stored.isEmpty() && LABEL_KINDS_OF(stored).isEmpty(); }

void KUBUN_LEVEL_NAME_SET(const QString& first, const QString& second) {
    std::array<QString, 6>& kinds = LABEL_LAYOUT.L_P_DATA;
    // Each line's kind as the old names read it...
    std::array<QList<LabelKind>, 6> before;
    // This must happen before the names change, because after the change the old level texts would
    // match nothing.
    for (size_t i = 0; i < kinds.size(); ++i) before[i] = LABEL_KINDS_OF(kinds[i]);
    KUBUN_LEVEL_NAME = {first, second};
    // ...written again with the new ones.
    for (size_t i = 0; i < kinds.size(); ++i)
        if (!before[i].isEmpty() && namesALevel(before[i].first())) kinds[i] = LABEL_KIND_TEXT(before[i].first());
}
