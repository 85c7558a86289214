/*
 * Lists the items whose four-name category key matches no master entry, lets the user pick one
 * such key and build a new one, and rewrites the matching items to it. FUMEI_LIST_MAKE compares
 * ZEMLO_DATA against KUBUN_DATA, keeps one entry per distinct unknown key and counts every
 * unmatched item. The grid draws rows on demand through the count, selected and drawRow callbacks.
 * Clicking a grid row sets PICKED and PICK, the new-key combos narrow one level at a time, and
 * B_START_Click rewrites the items and rebuilds the list. Form_Unload saves or rereads the items
 * only when CHG_FLAG is 1.
 */
#include "category/unknown_category.h"

#include <QFont>
#include <QHash>
#include <QSet>
#include <QSignalBlocker>
#include <tuple>

#include "category/key_boxes.h"
#include "common/window_back.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "common/list_grid.h"
#include "common/form_position.h"
#include "common/form_kind.h"
#include "common/mouse_label.h"
#include "store/category_file.h"
#include "store/category_lists.h"
#include "store/items_file.h"
#include "store/link.h"
#include "store/ordered_insert.h"
#include "store/state.h"

using ctl::place;
using namespace kubun_boxes;
using platform::twipsToPx;

namespace {

// Columns of the picked-key row and the new-key row (twips).
constexpr int kKubunX = 1020, kKubunW = 1100, kBkNoX = 2140, kBkNoW = 330;
constexpr int kNoKyX = 2520, kNoKyW = 420, kKyoukaX = 2960, kKyoukaW = 1700;
constexpr int kNoBuX = 4710, kNoBuW = 520, kBunruiX = 5250, kBunruiW = 1800;
constexpr int kNameX = 7100, kNameW = 2000, kNameNoX = 9120, kNameNoW = 420;
constexpr int kFuncX = 9590, kFuncW = 800;
// The picked key's labels sit on the kPickTop row, and the new key's combos and number boxes sit
// on the kNewTop row directly below it, using the same columns.
constexpr int kPickTop = 1260, kNewTop = 1680, kRowH = 300;
constexpr int kGridLeft = 240, kGridTop = 2640;
constexpr int kWidth = 10700;

// The four names of a key, as one hash key.
QString keyOf(const QString& kubun, const QString& kyouka, const QString& bunrui, const QString& name) {
    // The names are joined with NUL separators so that different tuples stay different, e.g.
    // "ab"+"c" and "a"+"bc", as long as no name contains a NUL character.
    QString s;
    // The extra 3 characters are the three separators.
    s.reserve(kubun.size() + kyouka.size() + bunrui.size() + name.size() + 3);
    s += kubun;
    s += QChar(0);
    s += kyouka;
    s += QChar(0);
    s += bunrui;
    s += QChar(0);
    s += name;
    return s;
}

}  // namespace

// The handlers refer to the controls, so buildControls has to run before connectHandlers.
KUBUN_CHGF2::KUBUN_CHGF2() : platform::Form(QStringLiteral("KUBUN_CHGF2")) {
    setCaption(QStringLiteral("備品区分設定"));
    setFont(ctl::dialogFont());
    buildControls();
    connectHandlers();
}

void KUBUN_CHGF2::buildControls() {
    QWidget* p = this;
    auto label = [p](const char* name, const QString& text, int l, int t, int w, int h = 255) {
        return ctl::label<ctl::Label>(p, text, l, t, w, h, QString::fromLatin1(name));
    };
    // Builds a read-only display cell of the picked key on the kPickTop row; number cells are
    // centred and name cells are left-aligned.
    auto keyBox = [&label](const char* name, int l, int w, bool centred) {
        ctl::Label* x = label(name, QString(), l, kPickTop, w, kRowH);
        BACK_COLOR_SET(x, 0x80FFFF);
        x->setFrameStyle(QFrame::Box | QFrame::Plain);
        x->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        return x;
    };
    auto combo = [p](const char* name, int l, int w) {
        auto* c = new ctl::ComboBox(p, QString::fromLatin1(name), ctl::ComboBox::DropDownList);
        c->setMaxVisibleItems(20);
        place(c, l, kNewTop, w, kRowH);
        return c;
    };
    // The number boxes are read-only and never take focus, because their values come only from the
    // combo choices.
    auto box = [p](const char* name, int l, int w) {
        auto* b = new ctl::TextBox(p, QString::fromLatin1(name));
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAlignment(Qt::AlignCenter);
        place(b, l, kNewTop, w, kRowH);
        return b;
    };

    Label6 = label("Label6", QStringLiteral("備品区分が不明な備品データの備品区分を設定します"), 240, 150, 7000);
    Label10 = label("Label10", QStringLiteral("変更項目"), 240, 540, 900);
    // Only OPT_K[1] and OPT_K[2] are created here. Option 1 gets its caption in Form_Load from
    // KUBUN_LEVEL_NAME[1], and option 2 is the item-name level.
    for (int i = 1; i <= 2; ++i) {
        OPT_K[i] = new ctl::OptionButton(QString(), p, QStringLiteral("OPT_K_%1").arg(i));
        place(OPT_K[i], i == 1 ? 1200 : 2880, 525, i == 1 ? 1560 : 900, 285);
    }
    OPT_K[2]->setText(QStringLiteral("品名"));
    B_START = new ctl::CommandButton(QStringLiteral("開始"), p, QStringLiteral("B_START"));
    B_CLOSE = new ctl::CommandButton(QStringLiteral("閉じる"), p, QStringLiteral("B_CLOSE"));
    place(B_START, 8280, 480, 975, 375);
    place(B_CLOSE, 9360, 480, 975, 375);
    // Turning off autoDefault stops a focused button from becoming the default button.
    for (QPushButton* b : {static_cast<QPushButton*>(B_START), static_cast<QPushButton*>(B_CLOSE)}) b->setAutoDefault(false);

    // Each header spans a name column together with its number column, e.g. Label3 runs from 1020
    // to 2140+330 = 2470 twips, a width of 1450.
    Label3 = label("Label3", QStringLiteral("備品区分"), kKubunX, 990, kBkNoX + kBkNoW - kKubunX);
    Label4 = label("Label4", QString(), kNoKyX, 990, kKyoukaX + kKyoukaW - kNoKyX);
    Label7 = label("Label7", QString(), kNoBuX, 990, kBunruiX + kBunruiW - kNoBuX);
    Label9 = label("Label9", QStringLiteral("品名"), kNameX, 990, kNameNoX + kNameNoW - kNameX);
    for (ctl::Label* h : {Label3, Label4, Label7, Label9}) h->setAlignment(Qt::AlignCenter);

    // Clicking this label calls Label1_Click, which shrinks the form to kShortHeight.
    Label1 = new MouseLabel(QStringLiteral("不明区分"), p);
    Label1->setObjectName(QStringLiteral("Label1"));
    place(Label1, 240, kPickTop + 30, 780, 255);
    Label11 = keyBox("Label11", kKubunX, kBkNoX + kBkNoW - kKubunX, false);
    Label16 = keyBox("Label16", kNoKyX, kNoKyW, true);
    Label12 = keyBox("Label12", kKyoukaX, kKyoukaW, false);
    Label17 = keyBox("Label17", kNoBuX, kNoBuW, true);
    Label13 = keyBox("Label13", kBunruiX, kBunruiW, false);
    Label14 = keyBox("Label14", kNameX, kNameNoX + kNameNoW - kNameX, false);
    Label15 = keyBox("Label15", kFuncX, kFuncW, true);

    Label2 = label("Label2", QStringLiteral("新区分"), 240, kNewTop + 30, 780);
    N_KUBUN = combo("N_KUBUN", kKubunX, kKubunW);
    N_BK_NO = box("N_BK_NO", kBkNoX, kBkNoW);
    N_NO_KY = box("N_NO_KY", kNoKyX, kNoKyW);
    N_KYOUKA = combo("N_KYOUKA", kKyoukaX, kKyoukaW);
    N_NO_BU = box("N_NO_BU", kNoBuX, kNoBuW);
    N_BUNRUI = combo("N_BUNRUI", kBunruiX, kBunruiW);
    N_NAME_D = combo("N_NAME_D", kNameX, kNameW);
    N_NAME_NO = box("N_NAME_NO", kNameNoX, kNameNoW);
    N_FUNC_D = combo("N_FUNC_D", kFuncX, kFuncW);

    Label8 = label("Label8", QStringLiteral("備品区分不明リスト"), 240, 2340, 1800);
    // Shows distinct unknown keys over unmatched items, e.g. "2/4".
    Label5 = label("Label5", QString(), 2100, 2310, 1400, 285);
    Label5->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label5->setAlignment(Qt::AlignCenter);

    // The grid: 550 twips of numbers, 9380 of data showing columns up to
    // the function, 12 rows of which 11 show under the header.
    grid = new ListGrid(p);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setColumns({0, 900, 3500, 6100, 8800, 9300, 9800, 10300});
    grid->H_MAX_BASE = 0;
    place(grid, kGridLeft, kGridTop, 10000, 3300);
    grid->layoutPanes(500 + 550 + ListGrid::kBarWidth + 9380,
                      kGridTop + ListGrid::kBarWidth + 480 + 12 * ListGrid::kRowHeight);
    grid->SCB_H->hide();

    // Chains the tab order through consecutive pairs in the order listed.
    QWidget* order[] = {OPT_K[1], OPT_K[2], N_KUBUN, N_KYOUKA, N_BUNRUI, N_NAME_D, N_FUNC_D, B_START, B_CLOSE};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    setFixedWidth(twipsToPx(kWidth));
    setFixedHeight(twipsToPx(kOpenHeight));
}

void KUBUN_CHGF2::connectHandlers() {
    // Each lambda captures its own i, so OPT_K_Click can tell which option was clicked.
    for (int i = 1; i <= 2; ++i) OPT_K[i]->Click = [this, i] { OPT_K_Click(i); };
    N_KUBUN->Click = [this] { N_KUBUN_Click(); };
    N_KYOUKA->Click = [this] { N_KYOUKA_Click(); };
    N_BUNRUI->Click = [this] { N_BUNRUI_Click(); };
    N_NAME_D->Click = [this] { N_NAME_D_Click(); };
    B_START->Click = [this] { B_START_Click(); };
    B_CLOSE->Click = [this] { B_CLOSE_Click(); };
    connect(Label1, &MouseLabel::mouseDown, this, [this](Qt::MouseButton, Qt::KeyboardModifiers) { Label1_Click(); });
    connect(grid, &ListGrid::numberPressed, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, double y) { D_NO_MouseDown(y); });
    // The grid reads FUMEI_COUNT and draws each row through FUMEI_GRID_ROW whenever it pages, so
    // it holds no copy of the list.
    grid->count = [this] { return FUMEI_COUNT; };
    // Only the picked entry is marked.
    grid->selected = [this](qint32 pos) { return pos == PICKED; };
    grid->drawRow = [this](qint32 pos, int row) { FUMEI_GRID_ROW(pos, row); };
}

// ---------------------------------------------------------------- opening

void KUBUN_CHGF2::Form_Load() {
    setWindowIcon(platform::programIcon());
    FORM_POS_READ(this);
    setFixedHeight(twipsToPx(kOpenHeight));
    ctl::showName(Label4, KUBUN_LEVEL_NAME[0]);
    ctl::showName(Label7, KUBUN_LEVEL_NAME[1]);
    ctl::showName(OPT_K[1], KUBUN_LEVEL_NAME[1]);
    {
        // Signals from OPT_K[2] are blocked while its starting state is set, so the item-name
        // level becomes the default without going through the click path.
        QSignalBlocker block(OPT_K[2]);
        OPT_K[2]->setChecked(true);
    }
    fill(N_KUBUN, KUBUN_LIST_NAMES());
    // The lower-level combos start empty and are filled only once the level above them is chosen.
    for (ctl::ComboBox* b : {N_KYOUKA, N_BUNRUI, N_NAME_D}) emptyBox(b);
    for (ctl::TextBox* t : {N_NO_KY, N_NO_BU}) t->clear();
    fill(N_FUNC_D, kubun_keys::functionTexts());
    grid->setCaptions({QStringLiteral("備品区分"), KUBUN_LEVEL_NAME[0], KUBUN_LEVEL_NAME[1], QStringLiteral("品 名"),
                       QStringLiteral("機能")});
    // The list is built before the header is drawn and the scroll range is set, because both
    // depend on FUMEI_COUNT.
    FUMEI_LIST_MAKE();
    FUMEI_GRID_HEAD();
    FUMEI_SCROLL_SET();
}

// ---------------------------------------------------------------- the list

void KUBUN_CHGF2::FUMEI_LIST_MAKE() {
    FUMEI_LIST.clear();
    FUMEI_MISS = 0;
    // A rebuilt list never keeps an old pick index; -1 means nothing is picked.
    PICKED = -1;
    // Both counts are clamped to their vectors' sizes, so indexing stays in bounds and a negative
    // count scans nothing.
    const qint32 masters = std::clamp<qint32>(KUBUN_COUNT, 0, qint32(KUBUN_DATA.size()));
    const qint32 items = std::clamp<qint32>(ZEMLO_COUNT, 0, qint32(ZEMLO_DATA.size()));
    // The master's keys and the keys listed so far, looked up by their names.
    QSet<QString> known;
    known.reserve(masters);
    for (qint32 k = 0; k < masters; ++k) {
        const KUBUN_REC& e = KUBUN_DATA[k];
        known.insert(keyOf(e.KUBUN, e.KYOUKA, e.BUNRUI, e.NAME_D));
    }
    QSet<QString> listed;
    for (qint32 i = 0; i < items; ++i) {
        const ZEMLO_REC& r = ZEMLO_DATA[i];
        QString key = keyOf(r.KUBUN, r.KYOUKA, r.BUNRUI, r.NAME_D);
        // FUMEI_MISS counts every unmatched item, duplicates included, but only the first item
        // with each key is listed. For example, three items sharing one unknown key plus one item
        // with another unknown key give MISS 4, two entries and "2/4".
        if (known.contains(key)) continue;
        ++FUMEI_MISS;
        if (listed.contains(key)) continue;
        listed.insert(std::move(key));
        FUMEI_REC f;
        f.KUBUN_IDX = r.KUBUN_IDX;
        f.KUBUN = r.KUBUN;
        f.NO_KY = r.NO_KY;
        f.KYOUKA = r.KYOUKA;
        f.NO_BU = r.NO_BU;
        f.BUNRUI = r.BUNRUI;
        f.FUNC_D = r.FUNC_D;
        f.NAME_D = r.NAME_D;
        f.NAME_NO = r.NAME_NO;
        FUMEI_LIST.push_back(std::move(f));
    }
    // When nothing is unmatched, Label5 keeps whatever caption it had before.
    if (FUMEI_MISS == 0)
        ui::MsgBox(QStringLiteral("区分が不明な備品データは有りません。"), ui::vbOKOnly, ui::kTitle);
    else
        Label5->setCaption(QString::number(FUMEI_LIST.size()) + QLatin1Char('/') + QString::number(FUMEI_MISS));
    // FUMEI_COUNT is set before the sort because the sort range uses it.
    FUMEI_COUNT = qint32(FUMEI_LIST.size());
    FUMEI_LIST_SORT();
}

void KUBUN_CHGF2::FUMEI_LIST_SORT() {
    using Key = std::tuple<qint16, qint16, QString, qint16>;
    // Sorts by category index, subject number, class code text and name number, compared in that
    // order as a tuple.
    store::insertionOrder(
        FUMEI_LIST, 1, FUMEI_COUNT, [](const FUMEI_REC& f) { return Key(f.KUBUN_IDX, f.NO_KY, f.NO_BU, f.NAME_NO); },
        [](int) {});
}

// ---------------------------------------------------------------- the grid

void KUBUN_CHGF2::FUMEI_GRID_HEAD() { grid->head(); }

void KUBUN_CHGF2::FUMEI_SCROLL_SET() {
    grid->setVRange();
    grid->setVValueQuiet(0);
    FUMEI_GRID_PAGE();
}

void KUBUN_CHGF2::FUMEI_GRID_PAGE() {
    // An empty list leaves only the header on the grid.
    if (FUMEI_COUNT == 0) {
        grid->clear();
        FUMEI_GRID_HEAD();
        return;
    }
    grid->page();
}

void KUBUN_CHGF2::FUMEI_GRID_ROW(qint32 i, int row) {
    if (i < 0 || i >= FUMEI_COUNT) return;
    const FUMEI_REC& f = FUMEI_LIST[size_t(i)];
    grid->cell(30, row, f.KUBUN);
    // The subject and class columns show the number followed by the name, and cellFit draws text
    // within the given width.
    grid->cell(930, row, QString::number(f.NO_KY) + QLatin1Char(' ') + f.KYOUKA);
    grid->cellFit(3530, row, f.NO_BU + QLatin1Char(' ') + f.BUNRUI, 2550);
    grid->cellFit(6130, row, f.NAME_D, 2650);
    grid->cell(8880, row, f.FUNC_D);
}

void KUBUN_CHGF2::D_NO_MouseDown(double y) {
    // Screen row 0 is the header, so data row r at scroll value v is entry r+v-1, e.g. row 3 at
    // scroll 5 is entry 7.
    const int row = ListGrid::screenRowAt(y);
    if (row <= 0) return;
    const qint32 i = row + grid->vValue() - 1;
    if (i >= FUMEI_COUNT) return;
    PICKED = i;
    // PICK holds a copy of the entry, so it stays valid after FUMEI_LIST is rebuilt.
    PICK = FUMEI_LIST[size_t(i)];
    Label11->setCaption(PICK.KUBUN);
    Label12->setCaption(PICK.KYOUKA);
    Label13->setCaption(PICK.BUNRUI);
    // The name is shown only at the item-name level, matching OPT_K_Click.
    if (OPT_K[2]->isChecked()) Label14->setCaption(PICK.NAME_D);
    Label15->setCaption(PICK.FUNC_D);
    Label16->setCaption(QString::number(PICK.NO_KY));
    Label17->setCaption(PICK.NO_BU);
    // Repaging lets the selected callback mark the new pick.
    FUMEI_GRID_PAGE();
}

// ---------------------------------------------------------------- new key

void KUBUN_CHGF2::N_KUBUN_Click() {
    NEW_KUBUN_NO = KUBUN_IDX_OF(N_KUBUN->Text());
    // The function combo is hidden for category 1, and B_START_Click then writes an empty
    // function.
    N_FUNC_D->setVisible(NEW_KUBUN_NO != 1);
    N_NO_KY->clear();
    fill(N_KYOUKA, kubun_keys::subjectNames(N_KUBUN->Text()));
    N_BK_NO->setText(QString::number(NEW_KUBUN_NO));
    emptyBox(N_BUNRUI);
    N_NO_BU->clear();
    emptyBox(N_NAME_D);
    N_NAME_NO->clear();
    // Choosing a category clears every lower level and NEW_RANGE, so a stale lower choice cannot
    // be combined with the new category.
    NEW_RANGE = {};
}

void KUBUN_CHGF2::N_KYOUKA_Click() {
    N_NO_BU->clear();
    // NEW_RANGE narrows the later class, item and entry lookups to this category and subject.
    NEW_RANGE = kubun_keys::subjectRange(NEW_KUBUN_NO, N_KYOUKA->Text());
    qint16 noKy = 0;
    const QStringList names = kubun_keys::classNames(NEW_RANGE, N_KUBUN->Text(), N_KYOUKA->Text(), &noKy);
    fill(N_BUNRUI, names);
    // The subject number is shown only when the subject has classes.
    if (!names.isEmpty()) N_NO_KY->setText(QString::number(noKy));
    emptyBox(N_NAME_D);
    N_NAME_NO->clear();
}

void KUBUN_CHGF2::N_BUNRUI_Click() {
    // An empty class combo means nothing has been chosen at this level yet.
    if (N_BUNRUI->count() == 0) return;
    QString code;
    const QStringList names =
        kubun_keys::itemNames(NEW_RANGE, N_KUBUN->Text(), N_KYOUKA->Text(), N_BUNRUI->Text(), &code, nullptr);
    fill(N_NAME_D, names);
    N_NAME_NO->clear();
    if (!names.isEmpty()) N_NO_BU->setText(code);
}

void KUBUN_CHGF2::N_NAME_D_Click() {
    const qint32 i =
        kubun_keys::itemEntry(NEW_RANGE, N_KUBUN->Text(), N_KYOUKA->Text(), N_BUNRUI->Text(), N_NAME_D->Text());
    // When no master entry matches, the name number and the function are left unchanged.
    if (i < 0) return;
    N_NAME_NO->setText(QString::number(KUBUN_DATA[i].NAME_NO));
    showFunction(N_FUNC_D, KUBUN_DATA[i].FUNC_D);
}

void KUBUN_CHGF2::OPT_K_Click(int index) {
    // Option 1 works at class level, so the item name is cleared and disabled. Option 2 re-enables
    // it and refills the names when a class is chosen but the name list was emptied.
    if (index == 1) {
        Label14->setCaption(QString());
        emptyBox(N_NAME_D);
        N_NAME_NO->clear();
        N_NAME_D->setEnabled(false);
    } else {
        N_NAME_D->setEnabled(true);
        // The picked key's item name is the one the item-name level matches.
        if (PICKED >= 0) Label14->setCaption(PICK.NAME_D);
        if (N_BUNRUI->ListIndex() >= 0 && N_NAME_D->count() == 0) N_BUNRUI_Click();
    }
}

// ---------------------------------------------------------------- assignment

void KUBUN_CHGF2::B_START_Click() {
    // The item-name field is required only at the item-name level.
    const bool nameLevel = OPT_K[2]->isChecked();
    // A key must be picked and the new key complete.
    const bool complete = PICKED >= 0 && N_KUBUN->ListIndex() >= 0 && N_KYOUKA->ListIndex() >= 0 &&
                          N_BUNRUI->ListIndex() >= 0 && (!nameLevel || N_NAME_D->ListIndex() >= 0);
    if (!complete) {
        ui::MsgBox(QStringLiteral("必要項目が入力されてません"), ui::vbOKOnly, ui::kTitle);
        return;
    }
    QString code;
    qint32 buKey = 0;
    // The name number is read within 0..32767 so that it fits qint16, and it is checked only at
    // the item-name level.
    const text::FigureRead serialRead = text::readFigure(N_NAME_NO->text(), 0, 32767);
    const qint64 serial = serialRead.value;
    // codeNormal yields the class code that is written and the BU_KEY value; if it fails, nothing
    // is changed.
    if (!kubun_keys::codeNormal(N_NO_BU->text(), &code, &buKey) || (nameLevel && !serialRead.ok())) {
        ui::MsgBox(QStringLiteral("番号が不正です"), ui::vbOKOnly, ui::kTitle);
        return;
    }
    const QString kubun = N_KUBUN->Text(), kyouka = N_KYOUKA->Text(), bunrui = N_BUNRUI->Text(),
                  name = N_NAME_D->Text();
    // A function hidden for the first category is not written.
    const QString func = N_FUNC_D->isHidden() ? QString() : N_FUNC_D->currentText();
    const qint16 kubunIdx = KUBUN_IDX_OF(kubun), noKy = number16(N_NO_KY->text());
    const qint16 funcNo = FUNC_NO_OF(func), nameNo = qint16(serial);

    const qint32 items = std::clamp<qint32>(ZEMLO_COUNT, 0, qint32(ZEMLO_DATA.size()));
    // Every item whose category, subject and class equal the picked key's is rewritten. At class
    // level this includes items of that class with any item name, including names known to the
    // master, and each keeps its own name.
    for (qint32 i = 0; i < items; ++i) {
        ZEMLO_REC& r = ZEMLO_DATA[i];
        if (r.KUBUN != PICK.KUBUN || r.KYOUKA != PICK.KYOUKA || r.BUNRUI != PICK.BUNRUI) continue;
        if (nameLevel && r.NAME_D != PICK.NAME_D) continue;
        r.KUBUN = kubun;
        r.KUBUN_IDX = kubunIdx;
        r.KYOUKA = kyouka;
        r.NO_KY = noKy;
        r.BUNRUI = bunrui;
        r.NO_BU = code;
        r.BU_KEY = buKey;
        r.FUNC_D = func;
        r.FUNC_NO = funcNo;
        if (nameLevel) {
            r.NAME_D = name;
            r.NAME_NO = nameNo;
        }
    }
    // The list is rebuilt from the rewritten items. emptyPicked then clears the picked-key labels,
    // which FUMEI_LIST_MAKE leaves untouched.
    FUMEI_LIST_MAKE();
    FUMEI_GRID_HEAD();
    FUMEI_SCROLL_SET();
    emptyPicked();
    // Marks the data as changed, so Form_Unload asks about saving.
    CHG_FLAG = 1;
}

void KUBUN_CHGF2::emptyPicked() {
    // The same reset FUMEI_LIST_MAKE does, plus clearing the seven display cells.
    PICKED = -1;
    for (ctl::Label* l : {Label11, Label12, Label13, Label14, Label15, Label16, Label17}) l->setCaption(QString());
}

// ---------------------------------------------------------------- closing

void KUBUN_CHGF2::Label1_Click() { setFixedHeight(twipsToPx(kShortHeight)); }

void KUBUN_CHGF2::B_CLOSE_Click() { Unload(platform::vbFormCode); }

void KUBUN_CHGF2::Form_Unload(int& Cancel) {
    // Cancel is never set, so closing cannot be stopped here.
    Q_UNUSED(Cancel);
    if (CHG_FLAG == 1) {
        const int a = ui::MsgBox(QStringLiteral("データを保存しますか？"), int(ui::vbYesNo) + int(ui::vbQuestion), ui::kTitle);
        // The busy pointer stays for the rest of this block.
        ui::BusyPointer hourglass;
        if (a == ui::vbYes) {
            // The items take their master entries' numbers, codes and
            // functions before they are written.
            KUBUN_LINK(1);
            // ZEMLO_CHANGED becomes 0 only when ZEMLO_SAVE returns 1, and 1 otherwise.
            ZEMLO_CHANGED = ZEMLO_SAVE() == 1 ? 0 : 1;
        } else {
            // Declining rereads the items from the store, discarding the rewrites, and relinks
            // only if the read returned 1 and the master is loaded.
            if (ZEMLO_READ() == 1 && LOADED.KUBUN) KUBUN_LINK(2);
        }
    }
    // Runs whether or not anything was changed.
    FORM_KIND_CLEAR();
    FORM_POS_SAVE(this);
}
