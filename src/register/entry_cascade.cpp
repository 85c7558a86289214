/*
 * Drives the cascade of the entry form's category, subject, classification and item-name combos,
 * with the subject and classification number boxes. The data comes from the category master
 * KUBUN_DATA and the subject index KYOUKA_INDEX. Choosing a level empties every level below it,
 * sets that level's number and refills the next list from the subject's range SUB_FIRST..SUB_LAST
 * plus the unsorted tail of the master. The mute counter is raised around programmatic changes so
 * the connected handlers ignore them, and the owner learns of changes only through onEnable,
 * onDirty and onLevel. The entry_ui helpers build, fill and read the form's controls.
 */
#include "register/entry_cascade.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QSignalBlocker>
#include <algorithm>

#include "store/category_lists.h"
#include "store/state.h"

namespace {

// A text of a combo's list, appended once: `seen` mirrors the list.
void addOnce(QComboBox* box, QSet<QString>& seen, const QString& s) {
    // seen must start as the combo's contents; a text already listed is skipped, so duplicates in
    // the master appear once.
    if (seen.contains(s)) return;
    seen.insert(s);
    box->addItem(s);
}

// Empties a combo's list and, when asked, its text, without raising handlers.
void emptyList(QComboBox* box, bool text) {
    // Signals stay blocked for the whole function, so no handler of the cascade runs. An editable
    // box gets its typed text back unless text is true.
    QSignalBlocker block(box);
    QString keep = box->isEditable() ? box->currentText() : QString();
    box->clear();
    if (box->isEditable()) box->setEditText(text ? QString() : keep);
}

void setNumberBox(QLineEdit* e, const QString& s) {
    // Setting only a changed text avoids a textChanged signal, and with it an enable and dirty
    // call, when the number is already right.
    if (e->text() != s) e->setText(s);
}

}  // namespace

// takeLastCode_ decides whether BUNRUI_Click takes the last or the first master entry of a
// classification for its code.
EntryCascade::EntryCascade(const Controls& c, bool takeLastCode) : c_(c), takeLastCode_(takeLastCode) {}

void EntryCascade::enable() {
    // Each hook is optional; an unset hook makes the call do nothing.
    if (onEnable) onEnable();
}

void EntryCascade::dirty() {
    if (onDirty) onDirty();
}

void EntryCascade::level(int n) {
    if (onLevel) onLevel(n);
}

void EntryCascade::tail(qint32* first, qint32* last) {
    // Appended entries lie from the sorted watermark to the end; a master
    // that started empty has the watermark at -1, so the scan starts at 0.
    *first = std::max<qint32>(KUBUN_SORTED, 0);
    *last = KUBUN_SORTED < KUBUN_COUNT - 1 ? KUBUN_COUNT - 1 : -1;
}

void EntryCascade::connectControls() {
    // The guard keeps a second call from connecting every handler twice.
    if (connected_) return;
    connected_ = true;
    // The category combo is always wired by index change, whether it is editable or not.
    QObject::connect(c_.KUBUN, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!mute) KUBUN_Click();
    });
    auto wire = [this](QComboBox* box, void (EntryCascade::*click)(), void (EntryCascade::*change)()) {
        if (box->isEditable()) {
            // An editable box reports a pick from its list through activated and typing through
            // editTextChanged. A fixed list has only the index change, which counts as a click.
            QObject::connect(box, &QComboBox::activated, this, [this, click](int) {
                if (!mute) (this->*click)();
            });
            QObject::connect(box, &QComboBox::editTextChanged, this, [this, change](const QString&) {
                if (!mute) (this->*change)();
            });
        } else {
            QObject::connect(box, &QComboBox::currentIndexChanged, this, [this, click](int) {
                if (!mute) (this->*click)();
            });
        }
    };
    wire(c_.KYOUKA, &EntryCascade::KYOUKA_Click, &EntryCascade::KYOUKA_Change);
    wire(c_.BUNRUI, &EntryCascade::BUNRUI_Click, &EntryCascade::BUNRUI_Change);
    wire(c_.NAME_D, &EntryCascade::NAME_D_Click, &EntryCascade::NAME_D_Change);
    // Typing a number only enables and dirties; it does not touch the lists.
    auto numberChange = [this](const QString&) {
        if (mute) return;
        enable();
        dirty();
    };
    QObject::connect(c_.NO_KY, &QLineEdit::textChanged, this, numberChange);
    QObject::connect(c_.NO_BU, &QLineEdit::textChanged, this, numberChange);
    for (QComboBox* box : {c_.KYOUKA, c_.BUNRUI}) {
        box->installEventFilter(this);
        // The filter also goes on the line edit, since the focus-out of an editable combo's text
        // field arrives there.
        if (box->lineEdit()) box->lineEdit()->installEventFilter(this);
    }
}

bool EntryCascade::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !mute) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // Focus moving to the combo's own drop-down arrives with PopupFocusReason and does not
        // count as leaving the box, so no number is filled then.
        if (fe->reason() != Qt::PopupFocusReason) {
            auto owner = [&](QComboBox* box) {
                return watched == box || (box->lineEdit() && watched == box->lineEdit());
            };
            if (owner(c_.KYOUKA)) KYOUKA_LostFocus();
            else if (owner(c_.BUNRUI)) BUNRUI_LostFocus();
        }
    }
    // The event is never consumed, so the boxes still handle their own focus-out.
    return QObject::eventFilter(watched, event);
}

void EntryCascade::KUBUN_Click() {
    ++mute;
    // The box lists the non-empty category names: its position gives the index.
    SEL_KUBUN_IDX = KUBUN_LIST_IDX(c_.KUBUN->currentIndex());
    // Lower levels are emptied together with their typed text under mute, so clearing them does
    // not run their click handlers.
    emptyList(c_.KYOUKA, true);
    c_.NO_KY->clear();
    emptyList(c_.BUNRUI, true);
    c_.NO_BU->clear();
    emptyList(c_.NAME_D, true);
    --mute;
    // mute is lowered first; KYOUKA_COMBO_SET raises it again itself.
    KYOUKA_COMBO_SET();
    level(1);
    enable();
    dirty();
}

void EntryCascade::KYOUKA_COMBO_SET() {
    ++mute;
    emptyList(c_.KYOUKA, false);
    QStringList names;
    // Fills names and K_NO_LIST in parallel, and the highest subject number into NO_KY_MAX.
    KYOUKA_NAME_LIST_SET(SEL_KUBUN_IDX, names, K_NO_LIST, &NO_KY_MAX);
    if (const qsizetype e = names.indexOf(QString()); subjectBlankLine && e >= 0) {
        // The empty first line stands for an unnamed subject: it is not listed twice.
        names.removeAt(e);
        K_NO_LIST.removeAt(e);
        // The maximum is recomputed from the numbers left: with 0, 4 and 9, where 9 belonged to
        // the empty name, NO_KY_MAX becomes 4.
        NO_KY_MAX = 0;
        for (qint16 n : K_NO_LIST) NO_KY_MAX = std::max<qint32>(NO_KY_MAX, n);
    }
    {
        QSignalBlocker block(c_.KYOUKA);
        const QString keep = c_.KYOUKA->isEditable() ? c_.KYOUKA->currentText() : QString();
        if (subjectBlankLine) c_.KYOUKA->addItem(QString());
        c_.KYOUKA->addItems(names);
        if (c_.KYOUKA->isEditable()) c_.KYOUKA->setEditText(keep);
        else c_.KYOUKA->setCurrentIndex(-1);
    }
    --mute;
}

void EntryCascade::KYOUKA_Click() {
    ++mute;
    emptyList(c_.BUNRUI, true);
    c_.NO_BU->clear();
    emptyList(c_.NAME_D, true);
    const QString subject = c_.KYOUKA->currentText(), kubun = c_.KUBUN->currentText();
    qint32 number = -1;
    // With numberOfLine set, the number is taken by list position. Otherwise KYOUKA_INDEX is
    // searched by subject and category text, and the last matching row wins.
    if (numberOfLine) {
        const int line = c_.KYOUKA->currentIndex() - (subjectBlankLine ? 1 : 0);
        if (line >= 0 && line < K_NO_LIST.size()) number = K_NO_LIST[line];
    } else {
        for (qint32 i = 0; i < KYOUKA_COUNT; ++i) {
            const KYOUKA_INDEX_REC& k = KYOUKA_INDEX[i];
            if (k.KYOUKA == subject && k.KUBUN == kubun) number = k.NO_KY;
        }
    }
    if (number >= 0) {
        QString text = QString::number(number);
        // The number is right-aligned to numberWidth with spaces: width 3 and number 7 give "  7".
        if (numberWidth > text.size()) text = QString(numberWidth - text.size(), QLatin1Char(' ')) + text;
        setNumberBox(c_.NO_KY, text);
    }
    --mute;
    BUNRUI_COMBO_SET();
    level(2);
    enable();
    dirty();
}

void EntryCascade::KYOUKA_Change() {
    enable();
    dirty();
}

void EntryCascade::KYOUKA_LostFocus() {
    // Only a named subject with an empty number gets one, one above NO_KY_MAX: with 12, the new
    // subject is 13. NEW_SUBJECT marks it as new. This runs unmuted, so the number box's handler
    // enables and dirties.
    if (!c_.KYOUKA->currentText().trimmed().isEmpty() && c_.NO_KY->text().trimmed().isEmpty()) {
        c_.NO_KY->setText(QString::number(NO_KY_MAX + 1));
        NEW_SUBJECT = 1;
    }
}

void EntryCascade::BUNRUI_COMBO_SET() {
    ++mute;
    NO_BU_MAX = 0;
    usedCodes_.clear();
    const QString subject = c_.KYOUKA->currentText();
    bool found = false;
    // SUB_FIRST comes from the first matching index row and SUB_LAST is the largest KY_LAST among
    // the matches, so rows 5..9 then 12..15 give the range 5..15.
    for (qint32 i = 0; i < KYOUKA_COUNT; ++i) {
        const KYOUKA_INDEX_REC& k = KYOUKA_INDEX[i];
        if (k.KYOUKA != subject || k.KUBUN_IDX != SEL_KUBUN_IDX) continue;
        if (!found) {
            SUB_FIRST = k.KY_FIRST;
            SUB_LAST = k.KY_LAST;
            found = true;
        } else if (k.KY_LAST > SUB_LAST) {
            SUB_LAST = k.KY_LAST;
        }
    }
    {
        QSignalBlocker block(c_.BUNRUI);
        const QString keep = c_.BUNRUI->isEditable() ? c_.BUNRUI->currentText() : QString();
        c_.BUNRUI->clear();
        QSet<QString> seen;
        auto take = [&](const KUBUN_REC& e) {
            if (e.KYOUKA != subject || e.KUBUN_IDX != SEL_KUBUN_IDX) return;
            // Every code under 1000 is recorded in usedCodes_, even for a classification already
            // listed, but only the first entry of each name can raise NO_BU_MAX.
            if (e.BU_KEY >= 0 && e.BU_KEY < 1000) usedCodes_.insert(e.BU_KEY);
            // The blank first line is added just before the first matching entry, so a subject
            // with no entries leaves the list empty.
            if (c_.BUNRUI->count() == 0) addOnce(c_.BUNRUI, seen, QString());
            if (seen.contains(e.BUNRUI)) return;
            addOnce(c_.BUNRUI, seen, e.BUNRUI);
            if (e.BU_KEY > NO_BU_MAX && e.BU_KEY < 1000) NO_BU_MAX = e.BU_KEY;
        };
        // The range is clipped to the master's end; entries appended after sorting are read from
        // the tail instead.
        const qint32 last = std::min<qint32>(SUB_LAST, KUBUN_COUNT - 1);
        for (qint32 i = std::max<qint32>(SUB_FIRST, 0); i <= last; ++i) take(KUBUN_DATA[i]);
        qint32 tf, tl;
        tail(&tf, &tl);
        for (qint32 i = tf; i <= tl; ++i) take(KUBUN_DATA[i]);
        if (c_.BUNRUI->isEditable()) c_.BUNRUI->setEditText(keep);
        else c_.BUNRUI->setCurrentIndex(-1);
    }
    --mute;
}

void EntryCascade::BUNRUI_Click() {
    ++mute;
    const QString bunrui = c_.BUNRUI->currentText();
    const qint32 last = std::min<qint32>(SUB_LAST, KUBUN_COUNT - 1);
    qint32 hit = -1;
    // Without takeLastCode_ the first entry with that classification gives the code; with it, the
    // scan runs on and the last one wins.
    for (qint32 i = std::max<qint32>(SUB_FIRST, 0); i <= last; ++i) {
        if (KUBUN_DATA[i].BUNRUI != bunrui) continue;
        hit = i;
        if (!takeLastCode_) break;
    }
    if (hit >= 0) setNumberBox(c_.NO_BU, KUBUN_DATA[hit].NO_BU.trimmed());
    emptyList(c_.NAME_D, true);
    --mute;
    NAME_COMBO_SET();
    level(3);
    enable();
    dirty();
}

void EntryCascade::BUNRUI_Change() {
    enable();
    dirty();
}

QString EntryCascade::NEXT_CODE() const {
    // Example: NO_BU_MAX 41 gives "042". At 999, with codes 1 and 2 in use, the result is "003".
    // With every code 1..999 used, the result is empty.
    qint32 code = NO_BU_MAX + 1;
    if (code > 999) {
        // The highest code is taken: the lowest free one (a cut "1000" would
        // be "100", a code in use).
        code = 1;
        while (code <= 999 && usedCodes_.contains(code)) ++code;
        if (code > 999) return QString();
    }
    return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

void EntryCascade::BUNRUI_LostFocus() {
    // A code is filled only for a named classification with no code, and only when a free code
    // exists.
    if (!c_.BUNRUI->currentText().trimmed().isEmpty() && c_.NO_BU->text().trimmed().isEmpty()) {
        const QString code = NEXT_CODE();
        if (!code.isEmpty()) c_.NO_BU->setText(code);
    }
}

void EntryCascade::NAME_COMBO_SET() {
    ++mute;
    const QString subject = c_.KYOUKA->currentText(), bunrui = c_.BUNRUI->currentText();
    {
        QSignalBlocker block(c_.NAME_D);
        const QString keep = c_.NAME_D->isEditable() ? c_.NAME_D->currentText() : QString();
        c_.NAME_D->clear();
        QSet<QString> seen;
        const qint32 last = std::min<qint32>(SUB_LAST, KUBUN_COUNT - 1);
        for (qint32 i = std::max<qint32>(SUB_FIRST, 0); i <= last; ++i) {
            const KUBUN_REC& e = KUBUN_DATA[i];
            // Entries in the subject's range are matched by subject and classification text, and a
            // blank first line precedes the first match.
            if (e.KYOUKA != subject || e.BUNRUI != bunrui) continue;
            if (c_.NAME_D->count() == 0) addOnce(c_.NAME_D, seen, QString());
            addOnce(c_.NAME_D, seen, e.NAME_D);
        }
        qint32 tf, tl;
        tail(&tf, &tl);
        for (qint32 i = tf; i <= tl; ++i) {
            const KUBUN_REC& e = KUBUN_DATA[i];
            // Tail entries must also belong to the selected category, as the tail is not limited
            // to the subject's range.
            if (e.BUNRUI != bunrui || e.KYOUKA != subject || e.KUBUN_IDX != SEL_KUBUN_IDX) continue;
            addOnce(c_.NAME_D, seen, e.NAME_D);
        }
        if (c_.NAME_D->isEditable()) c_.NAME_D->setEditText(keep);
        else c_.NAME_D->setCurrentIndex(-1);
    }
    --mute;
}

void EntryCascade::NAME_D_Click() {
    // The owner is told of the pick before the lookup, even when no entry matches.
    level(4);
    enable();
    dirty();
    const QString subject = c_.KYOUKA->currentText(), bunrui = c_.BUNRUI->currentText(),
                  name = c_.NAME_D->currentText();
    qint32 hit = -1;
    const qint32 last = std::min<qint32>(SUB_LAST, KUBUN_COUNT - 1);
    // The first match in the subject's range wins; the tail is searched only when the range has
    // none.
    for (qint32 i = std::max<qint32>(SUB_FIRST, 0); i <= last && hit < 0; ++i) {
        const KUBUN_REC& e = KUBUN_DATA[i];
        if (e.KYOUKA == subject && e.BUNRUI == bunrui && e.NAME_D == name) hit = i;
    }
    if (hit < 0) {
        qint32 tf, tl;
        tail(&tf, &tl);
        for (qint32 i = tf; i <= tl && hit < 0; ++i) {
            const KUBUN_REC& e = KUBUN_DATA[i];
            if (e.BUNRUI == bunrui && e.KYOUKA == subject && e.KUBUN_IDX == SEL_KUBUN_IDX && e.NAME_D == name)
                hit = i;
        }
    }
    // A hidden function box (the editor's, for the first category) keeps its choice.
    if (hit >= 0 && !c_.FUNC_D->isHidden() && KUBUN_DATA[hit].FUNC_NO >= 0 &&
        KUBUN_DATA[hit].FUNC_NO < c_.FUNC_D->count())
        c_.FUNC_D->setCurrentIndex(KUBUN_DATA[hit].FUNC_NO);
}

// Typing a name enables but does not mark the form dirty.
void EntryCascade::NAME_D_Change() { enable(); }

void EntryCascade::leaving(QObject* box) {
    // Called when Enter moves on from a box, so the same numbers are filled as on focus loss; the
    // focus-out that follows changes nothing more.
    if (box == c_.KYOUKA) KYOUKA_LostFocus();
    else if (box == c_.BUNRUI) BUNRUI_LostFocus();
}

void EntryCascade::showStored(const QString& kubun, const QString& kyouka, const QString& noKy,
                              const QString& bunrui, const QString& noBu, int funcNo, const QString& nameD,
                              bool keepUnlisted) {
    auto click = [this] { KUBUN_Click(); };
    // Choosing the category runs KUBUN_Click, which empties the lower levels before the stored
    // values go in. keepUnlisted adds a stored category that is missing from the list.
    if (keepUnlisted) entry_ui::chooseOrAdd(c_.KUBUN, kubun, click);
    else entry_ui::chooseText(c_.KUBUN, kubun, click);
    c_.KYOUKA->setEditText(kyouka);
    c_.NO_KY->setText(noKy);
    // Each list is built from the boxes above it, so the classification list waits for the stored
    // subject text and the name list for the stored classification.
    BUNRUI_COMBO_SET();
    c_.BUNRUI->setEditText(bunrui);
    c_.NO_BU->setText(noBu);
    c_.FUNC_D->setCurrentIndex(funcNo >= 0 && funcNo <= 4 ? funcNo : 0);
    NAME_COMBO_SET();
    c_.NAME_D->setEditText(nameD);
}

// ---------------------------------------------------------------- entry_ui

#include <QLabel>
#include "platform/controls.h"
#include "platform/forms.h"

namespace entry_ui {

QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    return ctl::label(parent, text, left, top, width, height);
}

bool chooseText(QComboBox* box, const QString& text, const std::function<void()>& click) {
    // Matching is exact and case-sensitive; a text not in the list leaves the box with no choice
    // and returns false.
    int row = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row < 0) {
        box->setCurrentIndex(-1);
        return false;
    }
    chooseRow(box, row, click);
    return true;
}

bool enterChain(QObject* watched, QEvent* event, std::initializer_list<std::pair<QObject*, QWidget*>> chain,
                EntryCascade* cascade) {
    // Anything but Return or Enter returns false, so the caller passes the event on.
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    for (const auto& [from, to] : chain) {
        if (from != watched) continue;
        // The cascade hears that the box is being left before focus moves, so its number is filled
        // as on a focus loss.
        if (cascade) cascade->leaving(from);
        to->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

bool chooseOrAdd(QComboBox* box, const QString& text, const std::function<void()>& click) {
    // An unlisted, non-empty text is appended with signals blocked and the old index restored, so
    // adding it fires nothing. chooseText then selects it.
    if (!text.isEmpty() && box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        QSignalBlocker block(box);
        const int keep = box->currentIndex();
        box->addItem(text);
        box->setCurrentIndex(keep);
    }
    return chooseText(box, text, click);
}

void chooseRow(QComboBox* box, int row, const std::function<void()>& click) {
    // setCurrentIndex raises no change signal when the row is already current, so the click
    // handler is called directly for the same effect.
    if (box->currentIndex() == row) {
        if (click) click();
    } else {
        box->setCurrentIndex(row);
    }
}

}  // namespace entry_ui

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "register/registration.h"
#include "store/amounts.h"

namespace entry_ui {

QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width, int maxLen, bool number) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // Height is fixed at 300 twips, and number boxes are right-aligned.
    e->setMaxLength(maxLen);
    if (number) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(e, left, top, width, 300);
    return e;
}

QLineEdit* numberBox(QWidget* parent, const char* name, int left, int top, int width) {
    // Number boxes accept up to 12 characters.
    QLineEdit* e = box(parent, name, left, top, width, 12, true);
    ctl::fitFigures(e);
    return e;
}

QComboBox* combo(QWidget* parent, const char* name, bool editable, int left, int top, int width) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    if (editable) {
        // NoInsert keeps typed text out of the list, and typed text is capped at 50 characters.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(50);
    }
    ctl::plainCombo(c);
    c->setMaxVisibleItems(20);
    place(c, left, top, width, 300);
    return c;
}

QLabel* display(QWidget* parent, const char* name, int left, int top, int width) {
    auto* l = new ctl::FigureLabel(parent, QString::fromLatin1(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(l, left, top, width, 300);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
    return ctl::button(parent, QString::fromLatin1(name), text, left, top, width, 420);
}

// A zero shows as an empty box, so an unset month or day stays blank.
QString numText(qint64 v) { return v == 0 ? QString() : QString::number(v); }

DateBoxes dateBoxes(QWidget* parent, const char* era, const char* y, const char* m, const char* d, int top) {
    DateBoxes b;
    b.era = combo(parent, era, false, 1620, top, 900);
    b.y = numberBox(parent, y, 2580, top, 500);
    // Unit captions sit 30 twips lower than the boxes, just right of each box.
    caption(parent, QStringLiteral("年"), 3110, top + 30, 270);
    b.m = numberBox(parent, m, 3390, top, 420);
    caption(parent, QStringLiteral("月"), 3840, top + 30, 270);
    b.d = numberBox(parent, d, 4120, top, 420);
    caption(parent, QStringLiteral("日"), 4570, top + 30, 270);
    return b;
}

void showDate(const DateBoxes& b, int year, int month, int day) {
    // Year 0 empties only the year box; month and day are still shown, with zero as blank.
    if (year == 0) {
        b.y->clear();
    } else {
        int row = ERA_ROW_OF(QDate(year, month, day));
        // An era row is chosen only when the date falls in one; otherwise the current choice
        // stays. The year is counted from the chosen row, or from row 0 when nothing is chosen.
        if (row >= 0) b.era->setCurrentIndex(row);
        b.y->setText(QString::number(year - ERA_TABLE[std::max(b.era->currentIndex(), 0)].ERA_BASE));
    }
    b.m->setText(numText(month));
    b.d->setText(numText(day));
}

namespace {
QRadioButton* option(QWidget* frame, const char* name, const QString& text, int left, int width) {
    auto* r = new QRadioButton(text, frame);
    r->setObjectName(QString::fromLatin1(name));
    place(r, left, 300, width, 270);
    return r;
}
}  // namespace

OptionPair optionPair(QWidget* parent, const QString& title, int left, int top, const char* firstName,
                      const QString& firstText, const char* secondName, const QString& secondText) {
    auto* frame = new QGroupBox(title, parent);
    place(frame, left, top, 2700, 630);
    OptionPair p;
    p.first = option(frame, firstName, firstText, 240, 1000);
    p.second = option(frame, secondName, secondText, 1440, 1000);
    return p;
}

void showMoveName(QLineEdit* name, QLabel* label, bool on) {
    // Hiding the field also clears the name, so no hidden text is kept.
    if (!on) name->clear();
    name->setVisible(on);
    label->setVisible(on);
}

TaxOptions taxOptions(QWidget* parent, int left, int top, bool stacked, int rowHeight) {
    auto* frame = new QGroupBox(QStringLiteral("消費税"), parent);
    TaxOptions t;
    t.frame = frame;
    // In the stacked layout the three options share one column, 240 twips apart, and are moved
    // from the row positions that option gave them.
    if (stacked) {
        place(frame, left, top, 1815, 1095);
        t.out = option(frame, "TAX_OUT", QStringLiteral("外税"), 120, 800);
        t.in = option(frame, "TAX_IN", QStringLiteral("内税"), 120, 800);
        t.no = option(frame, "TAX_NO", QStringLiteral("無し"), 120, 800);
        place(t.out, 120, 240, 800, 240);
        place(t.in, 120, 480, 800, 240);
        place(t.no, 120, 720, 800, 240);
    } else {
        place(frame, left, top, 2550, rowHeight);
        t.out = option(frame, "TAX_OUT", QStringLiteral("外税"), 120, 800);
        t.in = option(frame, "TAX_IN", QStringLiteral("内税"), 930, 800);
        t.no = option(frame, "TAX_NO", QStringLiteral("無し"), 1740, 780);
    }
    // setTaxOption and taxOption rely on these ids: 1 for 外税, 2 for 内税 and 3 for 無し.
    t.group = new QButtonGroup(parent);
    t.group->addButton(t.out, 1);
    t.group->addButton(t.in, 2);
    t.group->addButton(t.no, 3);
    return t;
}

void setTaxOption(QButtonGroup* group, int taxK) {
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while all are cleared. A taxK with no button, such as 0, leaves none checked.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
    if (QAbstractButton* b = group->button(taxK)) b->setChecked(true);
}

int taxOption(const QButtonGroup* group) {
    for (int id : {3, 1, 2})
        if (group->button(id)->isChecked()) return id;
    // With no option checked the result is 0.
    return 0;
}

void fillChoiceLists(std::initializer_list<QComboBox*> eras, QComboBox* keihi, QComboBox* kubun, QComboBox* func) {
    for (QComboBox* c : eras) {
        for (const ERA_ROW& e : ERA_TABLE) c->addItem(e.ERA_NAME);
        // Each era list gets every ERA_TABLE row in order with row 2 chosen, so a list index
        // equals an era row.
        c->setCurrentIndex(2);
    }
    // Empty expense names are skipped, so list positions need not match KEIHI_NAMES positions.
    for (const QString& k : KEIHI_NAMES)
        if (!k.isEmpty()) keihi->addItem(k);
    kubun->addItems(KUBUN_LIST_NAMES());
    keihi->setCurrentIndex(-1);
    kubun->setCurrentIndex(-1);
    for (const char* f : {"", "発表", "道具", "実験", "情報"}) func->addItem(QString::fromUtf8(f));
    func->setCurrentIndex(0);
}

void fillNameList(QComboBox* box, const std::array<QString, NAME_LIST_SLOTS>& list) {
    // Signals are blocked while the box is refilled, and empty slots are skipped rather than
    // ending the list.
    QSignalBlocker block(box);
    box->clear();
    for (int i = 0; i <= 200; ++i)
        if (!list[i].isEmpty()) box->addItem(list[i]);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

bool showAmount(QLabel* total, qint64 count, qint64 price, bool taxOut, qint64 rate) {
    // A zero count or price clears the total and returns false; otherwise ITEM_AMOUNT's result is
    // shown through MONEY_TEXT.
    if (count == 0 || price == 0) {
        total->clear();
        return false;
    }
    total->setText(MONEY_TEXT(ITEM_AMOUNT(price, count, taxOut, rate)));
    return true;
}

}  // namespace entry_ui
