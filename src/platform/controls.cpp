#include "platform/controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QCompleter>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>
#include <QWindow>
#include <algorithm>

#include "platform/twips.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace ctl {

namespace {
// The text without the characters Shift-JIS cannot hold (a surrogate pair
// counts as one character).
QString keepEncodable(const QString& t) {
    QString kept;
    kept.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const qsizetype n = (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) ? 2 : 1;
        const QString ch = t.mid(i, n);
        if (sjis::canEncode(ch)) kept += ch;
        i += n - 1;
    }
    return kept;
}

// How a refused character is named in its message: inside 「」, or by its
// code where the font has no glyph for it (the box would show an empty
// square).
QString badCharName(const QString& ch) {
    const QList<uint> codes = ch.toUcs4();
    const char32_t u = codes.isEmpty() ? 0 : char32_t(codes.first());
    if (QFontMetrics(QApplication::font()).inFontUcs4(u)) return QStringLiteral("「") + ch + QStringLiteral("」");
    return QStringLiteral("（U+%1）").arg(QString::number(quint32(u), 16).toUpper().rightJustified(4, u'0'));
}

// Removes refused characters from a line edit, keeping the cursor where the
// typing was, then tells the user (the box no longer holds the character
// while the message shows).
bool fixLineEdit(QLineEdit* e) {
    const QString t = e->text();
    const QString bad = sjis::firstUnencodable(t);
    if (bad.isEmpty()) return false;
    const int cursor = e->cursorPosition();
    const QString kept = keepEncodable(t);
    {
        QSignalBlocker block(e);
        e->setText(kept);
        e->setCursorPosition(std::clamp<int>(cursor - int(t.size() - kept.size()), 0, int(kept.size())));
    }
    ui::MsgBox(refusedCharMessage(bad), ui::vbExclamation);
    return true;
}

// Turns the control characters of a line edit's text (a pasted tab or line
// break, or one set by code from an old file) into blanks, keeping the
// cursor. A line break of two characters (CR LF) becomes one blank.
bool fixControls(QLineEdit* e) {
    const QString t = e->text();
    if (!text::hasControl(t)) return false;
    const int cursor = e->cursorPosition();
    const QString kept = text::withoutControls(t);
    QSignalBlocker block(e);
    e->setText(kept);
    e->setCursorPosition(std::clamp<int>(cursor - int(t.size() - kept.size()), 0, int(kept.size())));
    return true;
}

// Inserts `text` where the cursor (or the selection) is, as a paste does:
// control characters become blanks, and what goes past the box's limit is
// cut with a word to the user, so that nothing is lost unseen.
void pasteInto(QLineEdit* e, const QString& pasted) {
    if (e->isReadOnly()) return;
    QString t = text::withoutControls(pasted);
    const qsizetype room = std::max<qsizetype>(0, e->maxLength() - (e->text().size() - e->selectedText().size()));
    bool cut = false;
    if (t.size() > room) {
        qsizetype n = room;
        if (n > 0 && t[n - 1].isHighSurrogate()) --n;  // never half a character
        t = t.left(n);
        cut = true;
    }
    e->insert(t);
    if (cut) ui::MsgBox(QString(kPasteCutMessage).arg(e->maxLength()), ui::vbExclamation);
}

// The paste entry of a text box's own menu: named so by newer Qt, and
// shown with the paste keys in every Qt.
bool isPasteAction(const QAction* a) {
    static const QString keys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    return a->objectName() == QLatin1String("edit-paste") || (!keys.isEmpty() && a->text().endsWith(u'\t' + keys));
}

// What every text box of a window gets: control characters made blanks,
// characters Shift-JIS cannot hold refused (unless the box says otherwise),
// pastes cut with a word at the box's limit, and a text set by code shown
// from its start (Qt leaves the cursor at the end, which scrolls a long
// text so that its start is hidden).
class BoxGuard : public QObject {
public:
    BoxGuard(QLineEdit* box, std::function<bool()> sjisOnly, bool announce)
        : QObject(box), box_(box), sjisOnly_(std::move(sjisOnly)), announce_(announce) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this] { changed(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress:
                if (static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) {
                    pasteInto(box_, QGuiApplication::clipboard()->text());
                    return true;
                }
                break;
            case QEvent::MouseButtonRelease: {
                // The middle button pastes the selection where the desktop has one.
                auto* m = static_cast<QMouseEvent*>(e);
                if (m->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
                    !box_->isReadOnly()) {
                    box_->setCursorPosition(box_->cursorPositionAt(m->position().toPoint()));
                    pasteInto(box_, QGuiApplication::clipboard()->text(QClipboard::Selection));
                    return true;
                }
                break;
            }
            case QEvent::ContextMenu: {
                // The box's own menu, its paste going the same way.
                auto* c = static_cast<QContextMenuEvent*>(e);
                QPointer<QMenu> menu = box_->createStandardContextMenu();
                if (!menu) break;
                for (QAction* a : menu->actions()) {
                    if (!isPasteAction(a)) continue;
                    a->disconnect();
                    connect(a, &QAction::triggered, box_, [box = box_] { pasteInto(box, QGuiApplication::clipboard()->text()); });
                }
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(c->globalPos());
                return true;
            }
            case QEvent::Drop: {
                auto* d = static_cast<QDropEvent*>(e);
                if (d->source() == box_ || !d->mimeData()->hasText() || box_->isReadOnly()) break;
                box_->setCursorPosition(box_->cursorPositionAt(d->position().toPoint()));
                pasteInto(box_, d->mimeData()->text());
                d->acceptProposedAction();
                return true;
            }
            default:
                break;
        }
        return false;
    }

private:
    void changed() {
        if (fixing_) return;
        fixing_ = true;
        // A text set by code (setText) leaves the box unmodified; typing
        // and pasting mark it.
        const bool byCode = !box_->isModified();
        bool fixed = fixControls(box_);
        if (sjisOnly_()) fixed = fixLineEdit(box_) || fixed;
        if (byCode) box_->setCursorPosition(0);
        // The others who watch the box see the text it now holds.
        if (fixed && announce_) emit box_->textChanged(box_->text());
        fixing_ = false;
    }

    QLineEdit* box_;
    std::function<bool()> sjisOnly_;
    bool announce_;
    bool fixing_ = false;
};
}  // namespace

QString refusedCharMessage(const QString& ch) { return kBadCharMessage + badCharName(ch); }

void guardAllSjis(QWidget* window) {
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (!box->isReadOnly()) guardSjis(box);
        else if (!box->property(kGuardProperty).toBool() && !box->property("zemloFromStart").toBool()) {
            // A box that only shows texts shows each from its start too.
            box->setProperty("zemloFromStart", true);
            QObject::connect(box, &QLineEdit::textChanged, box, [box] {
                if (!box->isModified()) box->setCursorPosition(0);
            });
        }
        // What the window's loading put there shows from its start.
        if (!box->hasFocus()) box->setCursorPosition(0);
    }
}

bool refuseUnencodable(QString& text) {
    const QString bad = sjis::firstUnencodable(text);
    if (bad.isEmpty()) return false;
    text = keepEncodable(text);
    ui::MsgBox(refusedCharMessage(bad), ui::vbExclamation);
    return true;
}

void guardSjis(QLineEdit* box) {
    if (box->property(kGuardProperty).toBool()) return;
    box->setProperty(kGuardProperty, true);
    new BoxGuard(box, [] { return true; }, true);
}

// ------------------------------------------------------------------ plain combo boxes
namespace {
// The look of the combo boxes. The windows' boxes were sized for a
// drop-down button as narrow as a desktop scroll bar's arrow; the style
// underneath may draw a wider one (Fusion's is 19 pixels), which would take
// the room of the text: a box of 735 twips would show only the left half of
// the 和 of "令和". The button is kept to kButtonWidth pixels and the text
// field takes what that leaves, in every combo box of every window, typed
// or not; the box keeps its size.
class ComboStyle : public QProxyStyle {
public:
    static constexpr int kButtonWidth = 16;

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w) const override {
        QRect r = QProxyStyle::subControlRect(cc, opt, sc, w);
        if (cc != CC_ComboBox || (sc != SC_ComboBoxArrow && sc != SC_ComboBoxEditField)) return r;
        const QRect button = QProxyStyle::subControlRect(cc, opt, SC_ComboBoxArrow, w);
        const int spare = button.width() - kButtonWidth;
        if (spare <= 0) return r;
        const bool rightToLeft = opt->direction == Qt::RightToLeft;
        if (sc == SC_ComboBoxArrow) return rightToLeft ? r.adjusted(0, 0, -spare, 0) : r.adjusted(spare, 0, 0, 0);
        return rightToLeft ? r.adjusted(-spare, 0, 0, 0) : r.adjusted(0, 0, spare, 0);
    }
};

// The one ComboStyle of the program, over the application's style.
QStyle* comboStyle() {
    static QPointer<ComboStyle> style;
    if (!style) {
        style = new ComboStyle;
        style->setParent(qApp);
    }
    return style;
}

// Opens a drop-down list wide enough for its longest entry: when the list
// is narrower than its entries need, it is widened (never past the screen's
// width) and moved left as far as the screen's right edge asks. The box
// keeps its size.
constexpr int kListSlack = 4;
void widenList(QComboBox* box) {
    QAbstractItemView* view = box->view();
    QWidget* list = view ? view->window() : nullptr;
    if (!list || list == box->window()) return;
    const int entries = view->sizeHintForColumn(box->modelColumn());
    if (entries <= 0) return;
    // What the list draws beside its entries: its frame and margins, and
    // the scroll bar when it has one; and a little white after the longest.
    const int wanted = entries + list->width() - view->viewport()->width() + kListSlack;
    // The screen's room for the list, less any frame the window system
    // draws around it.
    const QScreen* screen = box->screen();
    const QMargins frame = list->windowHandle() ? list->windowHandle()->frameMargins() : QMargins();
    const QRect room = (screen ? screen->availableGeometry() : list->geometry()) - frame;
    const int width = std::min(wanted, room.width());
    if (width <= list->width()) return;
    QRect g = list->geometry();
    g.setWidth(width);
    if (g.right() > room.right()) g.moveRight(room.right());
    if (g.left() < room.left()) g.moveLeft(room.left());
    list->setGeometry(g);
}

// Keeps a combo box plain whatever is done to it later, and widens its
// drop-down list as it opens.
class PlainComboKeeper : public QObject {
public:
    explicit PlainComboKeeper(QComboBox* box) : QObject(box), box_(box) {}
    static void apply(QComboBox* box) {
        static bool applying = false;
        if (applying) return;
        applying = true;
        if (box->isEditable() && box->completer()) box->setCompleter(nullptr);
        // The lists come from the program's name lists: Enter adds nothing.
        if (box->insertPolicy() != QComboBox::NoInsert) box->setInsertPolicy(QComboBox::NoInsert);
        if (QAbstractItemView* v = box->view(); v && v->font() != box->font()) v->setFont(box->font());
        applying = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != box_) {
            // The drop-down list.
            if (e->type() == QEvent::Show) widenList(box_);
            return false;
        }
        switch (e->type()) {
            case QEvent::FontChange:
            case QEvent::FocusIn:
            case QEvent::Show:
            case QEvent::MouseButtonPress:
            case QEvent::KeyPress:
                if (auto* box = qobject_cast<QComboBox*>(watched)) apply(box);
                break;
            default:
                break;
        }
        return false;
    }

private:
    QComboBox* box_;
};
}  // namespace

void plainCombo(QComboBox* box) {
    if (!box) return;
    if (!box->property(kPlainProperty).toBool()) {
        box->setProperty(kPlainProperty, true);
        auto* keeper = new PlainComboKeeper(box);
        box->installEventFilter(keeper);
        // (view() makes the drop-down list; it stays the box's list when
        // its view is replaced.)
        if (QWidget* list = box->view()->parentWidget()) list->installEventFilter(keeper);
        box->setStyle(comboStyle());
    }
    PlainComboKeeper::apply(box);
}

// ------------------------------------------------------------------ figures
double fittedPointSize(const QFont& font, const std::function<bool(const QFont&)>& fits, double minPoints) {
    double size = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    QFont f = font;
    for (;;) {
        f.setPointSizeF(size);
        if (fits(f)) return size;
        if (size - 0.25 < minPoints - 1e-9) return size;
        size -= 0.25;
    }
}

double fittedPointSize(const QFont& font, const QString& text, int width, double minPoints) {
    if (text.isEmpty()) return font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    return fittedPointSize(
        font, [&](const QFont& f) { return QFontMetrics(f).horizontalAdvance(text) <= width; }, minPoints);
}

FigureLabel::FigureLabel(QWidget* parent, const QString& name) : Label(QString(), parent, name) {}

namespace {
// The clear space kept between a figure and each side of its box.
int figurePad(const QLabel* l) {
    return l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 + 1 : 1;
}
}  // namespace

int FigureLabel::textRoom() const { return contentsRect().width() - 2 * margin() - 2 * figurePad(this); }

double FigureLabel::shownPointSize() const { return fittedPointSize(font(), text(), textRoom()); }

void FigureLabel::paintEvent(QPaintEvent* e) {
    const double size = shownPointSize();
    if (text().isEmpty() || size >= font().pointSizeF() - 1e-9) {
        QLabel::paintEvent(e);
        return;
    }
    // Too wide at the label's own size: the frame as usual, then the text
    // in a smaller font, with the label's alignment, clear of the edges.
    QPainter p(this);
    drawFrame(&p);
    QFont f = font();
    f.setPointSizeF(size);
    p.setFont(f);
    const int pad = figurePad(this);
    const QRect r = contentsRect().adjusted(margin() + pad, margin(), -margin() - pad, -margin());
    style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), text(), foregroundRole());
}

namespace {
// Lowers a line edit's font while its text would not fit, and gives the box
// its own font back once the text fits again.
class FigureFitter : public QObject {
public:
    explicit FigureFitter(QLineEdit* box) : QObject(box), box_(box) {
        connect(box, &QLineEdit::textChanged, this, [this] { fit(); });
        box->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) fit();
        return false;
    }

private:
    void fit() {
        if (fitting_) return;
        fitting_ = true;
        const QFont natural = lowered_ ? base_ : box_->font();
        // Room for the text: the box less its frame and text margins.
        const QMargins m = box_->textMargins();
        const int frame = box_->hasFrame() ? box_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box_) : 0;
        const int room = box_->width() - m.left() - m.right() - 2 * frame - 4;
        const double size = fittedPointSize(natural, box_->text(), room);
        if (size < natural.pointSizeF() - 1e-9) {
            if (!lowered_) {
                base_ = natural;
                ownFont_ = box_->testAttribute(Qt::WA_SetFont);
                lowered_ = true;
            }
            QFont f = base_;
            f.setPointSizeF(size);
            box_->setFont(f);
        } else if (lowered_) {
            lowered_ = false;
            box_->setFont(ownFont_ ? base_ : QFont());
        }
        fitting_ = false;
    }
    QLineEdit* box_;
    QFont base_;
    bool lowered_ = false, ownFont_ = false, fitting_ = false;
};
}  // namespace

void fitFigures(QLineEdit* box) {
    if (!box || box->property("zemloFitFigures").toBool()) return;
    box->setProperty("zemloFitFigures", true);
    new FigureFitter(box);
}

// ------------------------------------------------------------------ names
namespace {
// Keeps a caption's name fitted (showName): the name, the caption around it,
// the control's own font and width, and the free room the window gives it.
class NameFitter : public QObject {
public:
    explicit NameFitter(QWidget* caption)
        : QObject(caption), w_(caption), font_(caption->font()), width_(caption->width()) {
        caption->installEventFilter(this);
    }
    static NameFitter* of(QWidget* caption) {
        for (QObject* c : caption->children())
            if (auto* f = dynamic_cast<NameFitter*>(c)) return f;
        return new NameFitter(caption);
    }
    void show(const QString& name, const QString& text, int freeTo) {
        name_ = name;
        text_ = text;
        freeTo_ = freeTo;
        fit();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // A size the window gives the caption is its own width from now on
        // (a hidden control hears of a size change only when it shows).
        if (e->type() == QEvent::Resize && !fitting_ && w_->width() != set_) {
            width_ = w_->width();
            fit();
        }
        return false;
    }

private:
    QString caption(const QString& name) const { return QString(text_).replace(QLatin1String("%1"), name); }
    // The room the control gives its text at a width of `width` pixels.
    int room(int width) const {
        if (auto* l = qobject_cast<QLabel*>(w_)) {
            int indent = l->indent();
            if (indent < 0) indent = l->frameWidth() > 0 ? QFontMetrics(font_).horizontalAdvance(QLatin1Char('x')) / 2 : 0;
            return width - (l->width() - l->contentsRect().width()) - 2 * l->margin() - indent;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w_)) {
            QStyleOption opt;
            opt.initFrom(b);
            const auto element = qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
            return width - (b->width() - b->style()->subElementRect(element, &opt, b).width());
        }
        return width;
    }
    bool fits(const QFont& f, const QString& text, int width) const {
        auto* l = qobject_cast<QLabel*>(w_);
        if (l && l->wordWrap()) {
            // The lines as the label itself breaks them.
            l->setFont(f);
            l->setText(text);
            return l->heightForWidth(width) <= l->height();
        }
        return QFontMetrics(f).horizontalAdvance(text) <= room(width);
    }
    void fit() {
        fitting_ = true;
        const QString whole = caption(name_);
        int width = width_;
        QFont f = font_;
        QString shown = whole;
        if (!fits(f, whole, width)) {
            // The free room on the right, as much of it as the caption needs.
            const int free = freeTo_ > 0 ? platform::twipsToPx(freeTo_) - w_->x() : 0;
            while (width < free && !fits(f, whole, width)) ++width;
            f.setPointSizeF(fittedPointSize(font_, [&](const QFont& g) { return fits(g, whole, width); }, kNameLowest));
            if (!fits(f, whole, width))
                shown = caption(text::cutWithMark(name_, [&](const QString& cut) { return fits(f, caption(cut), width); }));
        }
        set_ = width;
        if (w_->width() != width) w_->resize(width, w_->height());
        if (w_->font() != f) w_->setFont(f);
        if (auto* l = qobject_cast<QLabel*>(w_)) l->setText(shown);
        if (auto* b = qobject_cast<QAbstractButton*>(w_)) b->setText(shown);
        const bool fitted = shown != whole || f.pointSizeF() < font_.pointSizeF();
        w_->setToolTip(fitted ? whole : QString());
        fitting_ = false;
    }

    QWidget* w_;
    QFont font_;
    int width_;
    int set_ = -1;  // the width the fitting gave the control
    QString name_, text_;
    int freeTo_ = 0;
    bool fitting_ = false;
};
}  // namespace

void showName(QWidget* caption, const QString& name, const QString& text, int freeTo) {
    if (caption) NameFitter::of(caption)->show(name, text, freeTo);
}

// ------------------------------------------------------------------ TextBox
TextBox::TextBox(QWidget* parent, const QString& name) : QLineEdit(parent) {
    setObjectName(name);
    setProperty(kGuardProperty, true);  // guarded here, before Change is raised
    new BoxGuard(this, [this] { return sjisOnly_; }, false);
    connect(this, &QLineEdit::textChanged, this, [this](const QString&) {
        if (Change) Change();
    });
}

// ------------------------------------------------------------------ ComboBox
ComboBox::ComboBox(QWidget* parent, const QString& name, Style style) : QComboBox(parent), style_(style) {
    setObjectName(name);
    setEditable(style == DropDownCombo);
    setInsertPolicy(QComboBox::NoInsert);
    plainCombo(this);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (Click) Click();
    });
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString&) { fitShown(); });
    if (style == DropDownCombo) {
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
            if (fixing_) return;
            if (sjisOnly_) {
                fixing_ = true;
                fixLineEdit(lineEdit());
                fixing_ = false;
            }
            if (Change) Change();
        });
    }
}

QString ComboBox::shownText() const {
    const QString whole = currentText();
    if (style_ != DropDownList || whole.isEmpty()) return whole;
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The style draws the entry in its text field, a pixel in from each side,
    // after the entry's icon.
    const QRect field = QWidget::style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    int room = field.width() - 2;
    if (!opt.currentIcon.isNull()) room -= opt.iconSize.width() + 4;
    const QFontMetrics fm(font());
    const auto fits = [&](const QString& s) { return fm.horizontalAdvance(s) <= room; };
    return fits(whole) ? whole : text::cutWithMark(whole, fits);
}

void ComboBox::paintEvent(QPaintEvent* e) {
    if (style_ != DropDownList) {
        QComboBox::paintEvent(e);
        return;
    }
    // As the box paints itself, with its entry as shownText gives it.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    opt.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void ComboBox::resizeEvent(QResizeEvent* e) {
    QComboBox::resizeEvent(e);
    fitShown();
}

void ComboBox::changeEvent(QEvent* e) {
    QComboBox::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) fitShown();
}

void ComboBox::fitShown() {
    if (style_ != DropDownList) return;
    const QString whole = currentText();
    setToolTip(shownText() != whole ? whole : QString());
}

void ComboBox::setListIndex(int i) {
    if (i < -1 || i >= count()) i = -1;
    const int old = currentIndex();
    setCurrentIndex(i);
    if (i >= 0 && i != old && Click) Click();
}

void ComboBox::SetText(const QString& t) {
    if (style_ == DropDownCombo) {
        const QString old = currentText();
        setEditText(t);
        if (old != t && Change) Change();
    } else {
        setListIndex(findText(t, Qt::MatchExactly));
    }
}

// ------------------------------------------------------------------ ListBox
ListBox::ListBox(QWidget* parent, const QString& name, int multi) : QListWidget(parent) {
    setObjectName(name);
    setSelectionMode(multi == 0 ? SingleSelection : multi == 1 ? MultiSelection : ExtendedSelection);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        if (!byCode_ && Click) Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        if (DblClick) DblClick();
    });
}

void ListBox::setListIndex(int i) {
    if (i < -1 || i >= count()) i = -1;
    const int old = currentRow();
    byCode_ = true;
    if (i < 0) {
        setCurrentRow(-1);
        clearSelection();
    } else {
        setCurrentRow(i, selectionMode() == SingleSelection ? QItemSelectionModel::ClearAndSelect
                                                             : QItemSelectionModel::Current);
    }
    byCode_ = false;
    if (i >= 0 && i != old && Click) Click();
}

bool ListBox::Selected(int i) const {
    const QListWidgetItem* it = item(i);
    return it && it->isSelected();
}

void ListBox::setSelected(int i, bool on) {
    QListWidgetItem* it = item(i);
    if (!it || it->isSelected() == on) return;
    it->setSelected(on);
    if (Click) Click();
}

QString ListBox::List(int i) const {
    const QListWidgetItem* it = item(i);
    return it ? it->text() : QString();
}

// ------------------------------------------------------------------ buttons
OptionButton::OptionButton(const QString& caption, QWidget* parent, const QString& name) : QRadioButton(caption, parent) {
    setObjectName(name);
    connect(this, &QAbstractButton::clicked, this, [this](bool) {
        if (Click) Click();
    });
}

void OptionButton::setValue(bool v) {
    const bool old = isChecked();
    if (!v) {
        // A lone option cannot be unset inside its group in Qt; lift the
        // group rule for the moment.
        const bool ex = autoExclusive();
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(ex);
        return;
    }
    setChecked(true);
    if (!old && Click) Click();
}

CheckBox::CheckBox(const QString& caption, QWidget* parent, const QString& name) : QCheckBox(caption, parent) {
    setObjectName(name);
    connect(this, &QAbstractButton::clicked, this, [this](bool) {
        if (Click) Click();
    });
}

void CheckBox::setValue(int v) {
    const bool on = v != 0;
    if (on == isChecked()) return;
    setChecked(on);
    if (Click) Click();
}

CommandButton::CommandButton(const QString& caption, QWidget* parent, const QString& name) : QPushButton(caption, parent) {
    setObjectName(name);
    connect(this, &QAbstractButton::clicked, this, [this](bool) {
        if (Click) Click();
    });
}

// ------------------------------------------------------------------ others
ScrollBar::ScrollBar(Qt::Orientation o, QWidget* parent, const QString& name) : QScrollBar(o, parent) {
    setObjectName(name);
    connect(this, &QScrollBar::valueChanged, this, [this](int) {
        if (Change) Change();
    });
    connect(this, &QScrollBar::sliderMoved, this, [this](int) {
        if (Scroll) Scroll();
    });
}

Frame::Frame(const QString& caption, QWidget* parent, const QString& name) : QGroupBox(caption, parent) {
    setObjectName(name);
}

Label::Label(const QString& caption, QWidget* parent, const QString& name) : QLabel(caption, parent) {
    setObjectName(name);
}

void detail::setTwipsGeometry(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(platform::twipsToPx(left), platform::twipsToPx(top), platform::twipsToPx(width),
                   platform::twipsToPx(height));
}

void detail::moveTwips(QWidget* w, int left, int top) { w->move(platform::twipsToPx(left), platform::twipsToPx(top)); }

QFont fontOf(const QString& name, double points, bool underline) {
    QFont f(name);
    f.setPointSizeF(points);
    f.setUnderline(underline);
    return f;
}

QFont dialogFont() { return fontOf(QStringLiteral("ＭＳ Ｐゴシック"), 9); }

}  // namespace ctl
