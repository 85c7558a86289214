/*
 * Runs the item registration window: it lays out the entry fields, wires their signals at load,
 * and keeps the derived fields (next number, start and end branch, amount) and the 登録 button's
 * state in step as the user types. An EntryCascade handles the category chain from 備品区分 down to 品名
 * and calls back into the window for enabling and the edited mark. A registration goes through
 * ZEMLO_IN_REGISTER with a snapshot from formValues; on success the fields are cleared,
 * ZEMLO_IN_STATE becomes 2 and the window closes. The filling_ and cascade mute counters keep the
 * KH_KUBUN handler and the cascade quiet while code fills the lists.
 */
#include "register/item_entry.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/clock.h"
#include "platform/ui.h"
#include "register/entry_cascade.h"
#include "register/item_change.h"
#include "register/item_list.h"
#include "register/plan_picker.h"
#include "common/form_position.h"
#include "store/state.h"

using entry_ui::caption;
using entry_ui::combo;
using entry_ui::numberBox;
using entry_ui::place;

A_ZEMLO_IN::A_ZEMLO_IN() : platform::Form(QStringLiteral("A_ZEMLO_IN")) {
    setCaption(QStringLiteral("備品登録"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    buildControls();
    EntryCascade::Controls cc{KUBUN, KYOUKA, NO_KY, BUNRUI, NO_BU, NAME_D, FUNC_D};
    // The cascade is built after buildControls because it takes the category controls; its signals
    // are connected only later, by connectHandlers at load.
    cascade = new EntryCascade(cc, false);
    cascade->setParent(this);
    cascade->onEnable = [this] { ZEMLO_IN_ENABLE(); };
    cascade->onDirty = [this] { setDirty(); };
}

// The base destructors close the window, which moves the focus and runs the
// cascade's handlers; by then this part of the window is gone, so the cascade
// goes first and calls nothing back.
A_ZEMLO_IN::~A_ZEMLO_IN() { delete cascade; }

void A_ZEMLO_IN::buildControls() {
    // Positions and sizes are in twips; c1 is the caption column and `in` the input column.
    const int c1 = 120, in = 1500;
    caption(this, QStringLiteral("購入移設年度"), c1, 150, 1350);
    DP_W = combo(this, "DP_W", false, in, 120, 900);
    BY_Y = numberBox(this, "BY_Y", 2460, 120, 600);
    caption(this, QStringLiteral("年度"), 3100, 150, 450);
    caption(this, QStringLiteral("番号"), 3600, 150, 450);
    B_NO = numberBox(this, "B_NO", 4080, 120, 800);
    caption(this, QStringLiteral("枝番Ｓ"), 5000, 150, 650);
    B_NOS = numberBox(this, "B_NOS", 5650, 120, 700);
    caption(this, QStringLiteral("枝番Ｅ"), 6480, 150, 650);
    B_NOE = entry_ui::display(this, "B_NOE", 7130, 120, 700);

    // Both options share one caption; 購入 starts checked, so the 移設元 caption and box start hidden.
    const auto move = entry_ui::optionPair(this, QStringLiteral("購入・移設"), c1, 420, "OP_BYE", QStringLiteral("購入"),
                                           "OP_MOVE", QStringLiteral("移設"));
    OP_BYE = move.first;
    OP_MOVE = move.second;
    OP_BYE->setChecked(true);
    MOVE_N_L = caption(this, QStringLiteral("移設元"), 3000, 690, 700);
    MOVE_N = entry_ui::box(this, "MOVE_N", 3700, 660, 4130, 50, false);
    MOVE_N_L->setVisible(false);
    MOVE_N->setVisible(false);

    caption(this, QStringLiteral("購入移設  年月日"), c1, 1170, 1380);
    const auto bought = entry_ui::dateBoxes(this, "DP_WB", "BIN_Y", "BIN_M", "BIN_D", 1140);
    DP_WB = bought.era;
    BIN_Y = bought.y;
    BIN_M = bought.m;
    BIN_D = bought.d;

    caption(this, QStringLiteral("経費区分"), c1, 1590, 1300);
    KH_KUBUN = combo(this, "KH_KUBUN", false, in, 1560, 2200);
    caption(this, QStringLiteral("備品区分"), c1, 2010, 1300);
    KUBUN = combo(this, "KUBUN", false, in, 1980, 2200);
    KYOUKA_L = caption(this, QString(), c1, 2430, 1300);
    KYOUKA = combo(this, "KYOUKA", true, in, 2400, 3300);
    NO_KY = numberBox(this, "NO_KY", 4900, 2400, 700);
    BUNRUI_L = caption(this, QString(), c1, 2850, 1300);
    BUNRUI = combo(this, "BUNRUI", true, in, 2820, 3300);
    NO_BU = entry_ui::box(this, "NO_BU", 4900, 2820, 700, 3, false);
    caption(this, QStringLiteral("品名"), c1, 3270, 1300);
    NAME_D = combo(this, "NAME_D", true, in, 3240, 3300);
    caption(this, QStringLiteral("機能"), 5760, 3270, 500);
    FUNC_D = combo(this, "FUNC_D", false, 6260, 3240, 1570);

    caption(this, QStringLiteral("数量"), c1, 3750, 1300);
    B_COUNT = numberBox(this, "B_COUNT", in, 3720, 800);
    caption(this, QStringLiteral("単価"), 2450, 3750, 500);
    B_MONY = numberBox(this, "B_MONY", 2950, 3720, 1300);
    const auto tax = entry_ui::taxOptions(this, 4400, 3480);
    TAX_OUT = tax.out;
    TAX_IN = tax.in;
    TAX_NO = tax.no;
    taxGroup_ = tax.group;
    TAX = numberBox(this, "TAX", 7050, 3720, 480);
    caption(this, QStringLiteral("％"), 7560, 3750, 270);
    caption(this, QStringLiteral("金額"), c1, 4200, 1300);
    MONY_T = entry_ui::display(this, "MONY_T", in, 4170, 1800);

    caption(this, QStringLiteral("保管場所"), c1, 4650, 1300);
    KEEP = combo(this, "KEEP", true, in, 4620, 4000);
    caption(this, QStringLiteral("購入先"), c1, 5070, 1300);
    SHOP = combo(this, "SHOP", true, in, 5040, 4000);
    caption(this, QStringLiteral("メーカー名"), c1, 5490, 1300);
    MAKER = combo(this, "MAKER", true, in, 5460, 4000);
    caption(this, QStringLiteral("メーカー型番"), c1, 5910, 1300);
    MAKER_NO = entry_ui::box(this, "MAKER_NO", in, 5880, 4000, 50, false);
    caption(this, QStringLiteral("備考"), c1, 6330, 1300);
    MSG = entry_ui::box(this, "MSG", in, 6300, 6330, 100, false);

    B_CHKP = entry_ui::button(this, "B_CHKP", QStringLiteral("計画参照"), in, 6840, 1200);
    B_ADD = entry_ui::button(this, "B_ADD", QStringLiteral("登録"), 5340, 6840, 1150);
    B_ESC = entry_ui::button(this, "B_ESC", QStringLiteral("閉じる"), 6680, 6840, 1150);

    // The tab order is the order of the fields.
    QWidget* order[] = {DP_W,  BY_Y,   B_NO,    B_NOS,  OP_BYE, OP_MOVE, MOVE_N,  DP_WB,  BIN_Y,
                        BIN_M, BIN_D,  KH_KUBUN, KUBUN, KYOUKA, NO_KY,   BUNRUI,  NO_BU,  NAME_D,
                        FUNC_D, B_COUNT, B_MONY, TAX_OUT, TAX_IN, TAX_NO, TAX,     KEEP,   SHOP,
                        MAKER, MAKER_NO, MSG,   B_CHKP, B_ADD,  B_ESC};
    // Each call links a field to the next one, so the 33 fields need 32 calls, starting from index
    // 1.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // The fixed size is given in twips like the positions and converted to pixels.
    setFixedSize(platform::twipsToPx(7980), platform::twipsToPx(7440));
}

void A_ZEMLO_IN::connectHandlers() {
    // These are connected from Form_Load rather than the constructor, so nothing set while
    // building the window reaches a handler.
    connect(BY_Y, &QLineEdit::textChanged, this, [this] { BY_Y_Change(); });
    connect(B_NO, &QLineEdit::textChanged, this, [this] { B_NO_Change(); });
    connect(B_NOS, &QLineEdit::textChanged, this, [this] { B_NOS_Change(); });
    connect(B_COUNT, &QLineEdit::textChanged, this, [this] { B_COUNT_Change(); });
    // Price, rate and tax option all recompute the amount and mark the form edited.
    auto mony = [this] {
        ZEMLO_IN_MONY();
        setDirty();
    };
    connect(B_MONY, &QLineEdit::textChanged, this, mony);
    connect(TAX, &QLineEdit::textChanged, this, mony);
    // idToggled fires for the button turned off as well as the one turned on; acting only on `on`
    // recomputes once per change.
    connect(taxGroup_, &QButtonGroup::idToggled, this, [mony](int, bool on) {
        if (on) mony();
    });
    auto dirty = [this] { setDirty(); };
    connect(DP_W, &QComboBox::activated, this, dirty);
    connect(DP_WB, &QComboBox::activated, this, dirty);
    for (QLineEdit* e : {BIN_Y, BIN_M, BIN_D, MOVE_N, MAKER_NO, MSG}) connect(e, &QLineEdit::textChanged, this, dirty);
    for (QComboBox* c : {KEEP, SHOP, MAKER}) {
        connect(c, &QComboBox::activated, this, dirty);
        connect(c, &QComboBox::editTextChanged, this, dirty);
    }
    // Skipped while Form_Load fills the choice lists (filling_ above 0), so loading neither
    // changes the enabling nor marks the form edited.
    connect(KH_KUBUN, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_) return;
        ZEMLO_IN_ENABLE();
        setDirty();
    });
    // toggled also fires for the option being unchecked; only the newly checked option runs its
    // handler.
    connect(OP_BYE, &QRadioButton::toggled, this, [this](bool on) {
        if (on) OP_BYE_Click();
    });
    connect(OP_MOVE, &QRadioButton::toggled, this, [this](bool on) {
        if (on) OP_MOVE_Click();
    });
    connect(B_ADD, &QPushButton::clicked, this, [this] { B_ADD_Click(); });
    connect(B_CHKP, &QPushButton::clicked, this, [this] { B_CHKP_Click(); });
    connect(B_ESC, &QPushButton::clicked, this, [this] { B_ESC_Click(); });
    cascade->connectControls();

    // These fields take part in the Enter chain of eventFilter; the three name combos also report
    // any other key.
    for (QWidget* w : {static_cast<QWidget*>(BY_Y), static_cast<QWidget*>(B_NO), static_cast<QWidget*>(B_NOS),
                       static_cast<QWidget*>(BIN_Y), static_cast<QWidget*>(BIN_M), static_cast<QWidget*>(BIN_D),
                       static_cast<QWidget*>(KUBUN), static_cast<QWidget*>(KYOUKA), static_cast<QWidget*>(BUNRUI),
                       static_cast<QWidget*>(NAME_D), static_cast<QWidget*>(B_COUNT), static_cast<QWidget*>(B_MONY),
                       static_cast<QWidget*>(KEEP), static_cast<QWidget*>(SHOP), static_cast<QWidget*>(MAKER),
                       static_cast<QWidget*>(MAKER_NO)})
        w->installEventFilter(this);
}

// Enter in BIN_D moves to KH_KUBUN, but KH_KUBUN has no filter installed, so Enter there is not
// caught and the chain resumes at KUBUN; MSG is the last field reached. Events not consumed go on
// to the base form.
bool A_ZEMLO_IN::eventFilter(QObject* watched, QEvent* event) {
    // The Enter chain: the focus moves on and the key is consumed.
    if (entry_ui::enterChain(watched, event,
                             {{BY_Y, B_NO},      {B_NO, B_NOS},     {B_NOS, BIN_Y},   {BIN_Y, BIN_M},
                              {BIN_M, BIN_D},    {BIN_D, KH_KUBUN}, {KUBUN, KYOUKA},  {KYOUKA, BUNRUI},
                              {BUNRUI, NAME_D},  {NAME_D, B_COUNT}, {B_COUNT, B_MONY}, {B_MONY, KEEP},
                              {KEEP, SHOP},      {SHOP, MAKER},     {MAKER, MAKER_NO}, {MAKER_NO, MSG}},
                             cascade))
        return true;
    // Any other key in a name box counts as input.
    if (event->type() == QEvent::KeyPress && (watched == KEEP || watched == SHOP || watched == MAKER)) setDirty();
    return platform::Form::eventFilter(watched, event);
}

void A_ZEMLO_IN::Form_Load() {
    ui::BusyPointer busy;
    FORM_POS_READ(this);
    connectHandlers();
    // Both counters rise around the list fill so the KH_KUBUN handler and the cascade ignore the
    // index changes it causes; they drop back before the clear below.
    ++filling_;
    ++cascade->mute;
    vars.IN_KUBUN_SAVE = vars.IN_ETC_SAVE = vars.IN_ZEMLO_SAVE = 0;
    entry_ui::fillChoiceLists({DP_W, DP_WB}, KH_KUBUN, KUBUN, FUNC_D);
    --cascade->mute;
    --filling_;
    // 計画参照 is usable only when plan records exist.
    B_CHKP->setEnabled(P_ZEMLO_COUNT > 0);

    ZEMLO_IN_CLEAR();
    // State 1 asks for the kept fields of the last stored item to be carried into the new entry.
    if (ZEMLO_IN_STATE == 1) ZEMLO_IN_CARRY();

    // The clear and the carry set texts whose handlers mark the form edited; the mark is reset so
    // an untouched window closes without asking, and 登録 stays off until ZEMLO_IN_ENABLE turns it
    // on.
    vars.IN_DIRTY = 0;
    B_ADD->setEnabled(false);
    ctl::showName(KYOUKA_L, KUBUN_LEVEL_NAME[0]);
    ctl::showName(BUNRUI_L, KUBUN_LEVEL_NAME[1]);
}

// FISCAL_YEAR_DEFAULT gets today and fills the era row and year (passed in as 2 and 0); setting
// BY_Y then fires BY_Y_Change, which proposes the next number.
void A_ZEMLO_IN::applyFiscalDefault() {
    int row = 2, year = 0;
    FISCAL_YEAR_DEFAULT(clk::today(), &row, &year);
    DP_W->setCurrentIndex(row);
    BY_Y->setText(QString::number(year));
}

void A_ZEMLO_IN::setTaxOption(int taxK) { entry_ui::setTaxOption(taxGroup_, taxK); }

void A_ZEMLO_IN::fillNameLists() {
    entry_ui::fillNameList(SHOP, SHOP_LIST);
    entry_ui::fillNameList(MAKER, MAKER_LIST);
    entry_ui::fillNameList(KEEP, KEEP_LIST);
}

void A_ZEMLO_IN::ZEMLO_IN_CLEAR() {
    // The era, the bought era (row 2), the purchase option, the rate and the tax option are reset
    // only while the bought day is blank, so a date kept by SET_FLAGS bit 4 keeps them as well.
    if (BOX_EMPTY(BIN_D->text())) {
        int row = 2, year = 0;
        FISCAL_YEAR_DEFAULT(clk::today(), &row, &year);
        DP_W->setCurrentIndex(row);
        DP_WB->setCurrentIndex(2);
        OP_BYE->setChecked(true);
        TAX->setText(QString::number(TAX_RATE));
        // TAX_MODE 1 selects option 2, TAX_MODE 2 selects option 3, any other value option 1.
        setTaxOption(TAX_MODE == 1 ? 2 : TAX_MODE == 2 ? 3 : 1);
    }
    BY_Y->clear();
    B_NO->clear();
    B_NOS->clear();
    // Without SET_FLAGS bit 2 the fiscal default refills era and year; with it the era stays as it
    // was and the year stays blank.
    if (!(SET_FLAGS & 2)) applyFiscalDefault();
    fillNameLists();
    // Without bit 4 the category chain, move source, function and bought date are cleared, the
    // category under the cascade's mute so it reacts to none of the changes; with bit 4 they stay
    // for the next entry.
    if (!(SET_FLAGS & 4)) {
        ++cascade->mute;
        KH_KUBUN->setCurrentIndex(-1);
        KUBUN->setCurrentIndex(-1);
        cascade->SEL_KUBUN_IDX = 0;
        for (QComboBox* c : {KYOUKA, BUNRUI, NAME_D}) {
            c->clear();
            c->setEditText(QString());
        }
        NO_KY->clear();
        NO_BU->clear();
        MOVE_N->clear();
        FUNC_D->setCurrentIndex(0);
        --cascade->mute;
        OP_BYE->setChecked(true);
        BIN_Y->clear();
        BIN_M->clear();
        BIN_D->clear();
    }
    B_COUNT->clear();
    B_MONY->clear();
    MAKER_NO->clear();
    MSG->clear();
    // A 備品区分 kept by bit 4 has the cascade's KYOUKA_COMBO_SET run again for it.
    if (KUBUN->currentIndex() >= 0) cascade->KYOUKA_COMBO_SET();
    // The clears above fire handlers that mark the form edited; this resets the mark.
    vars.IN_DIRTY = 0;
}

void A_ZEMLO_IN::ZEMLO_IN_CARRY() {
    // Runs only with SET_FLAGS bit 4 and at least one stored item; the source is the last record
    // of the table.
    if (!(SET_FLAGS & 4) || ZEMLO_COUNT <= 0) return;
    const ZEMLO_REC& r = ZEMLO_DATA[ZEMLO_COUNT - 1];
    entry_ui::showDate({DP_WB, BIN_Y, BIN_M, BIN_D}, r.BIN_Y, r.BIN_M, r.BIN_D);

    // The 経費 choice is given ZEMLO_IN_ENABLE as its handler; the cascade then shows the stored
    // chain down to 品名.
    showCategory(r.KEIHI, [this] { ZEMLO_IN_ENABLE(); }, r.KUBUN, r.KYOUKA, r.NO_KY, r.BUNRUI, r.NO_BU, r.FUNC_NO,
                 r.NAME_D);

    KEEP->setEditText(r.KEEP);
    setTaxOption(r.TAX_K);
    TAX->setText(QString::number(r.TAX));
    SHOP->setEditText(r.SHOP);
    MAKER->setEditText(r.MAKER);
    MAKER_NO->setText(r.MAKER_NO);
    MSG->setText(r.MSG);
}

void A_ZEMLO_IN::showCategory(const QString& keihi, const std::function<void()>& keihiClick, const QString& kubun,
                              const QString& kyouka, qint64 noKy, const QString& bunrui, const QString& noBu,
                              int funcNo, const QString& nameD) {
    // keihiClick goes to chooseText with the 経費 text; NO_KY is handed to the cascade as text.
    entry_ui::chooseText(KH_KUBUN, keihi, keihiClick);
    cascade->showStored(kubun, kyouka, QString::number(noKy), bunrui, noBu, funcNo, nameD);
}

void A_ZEMLO_IN::BY_Y_Change() {
    // A blank year leaves no number to propose.
    if (BOX_EMPTY(BY_Y->text())) {
        B_NO->clear();
    } else {
        // The era row plus 3 is the era code passed, e.g. row 2 passes 5; setting B_NO fires
        // B_NO_Change, which proposes the start branch.
        B_NO->setText(QString::number(ZEMLO_NEXT_NO(static_cast<qint16>(DP_W->currentIndex() + 3),
                                                     BOX_VALUE(BY_Y->text()))));
    }
    setDirty();
}

void A_ZEMLO_IN::B_NO_Change() {
    // Without a year the number is cleared and nothing is marked edited.
    if (BOX_EMPTY(BY_Y->text())) {
        B_NO->clear();
        return;
    }
    qint32 gi = 0;
    // gi receives the group index of the number, kept in vars.IN_GROUP_IDX; setting B_NOS fires
    // B_NOS_Change, which recomputes the end branch.
    qint32 nos = ZEMLO_NEXT_NOS(static_cast<qint16>(DP_W->currentIndex() + 3), BOX_VALUE(BY_Y->text()),
                                BOX_VALUE(B_NO->text()), &gi);
    vars.IN_GROUP_IDX = gi;
    B_NOS->setText(QString::number(nos));
    setDirty();
}

void A_ZEMLO_IN::B_NOS_Change() {
    qint64 count = BOX_VALUE(B_COUNT->text());
    // The end branch is start + count − 1, e.g. start 3 and count 4 give 6; a count below 1 leaves
    // it blank.
    B_NOE->setText(count < 1 ? QString() : QString::number(BOX_VALUE(B_NOS->text()) + count - 1));
    setDirty();
}

void A_ZEMLO_IN::B_COUNT_Change() {
    qint64 count = BOX_VALUE(B_COUNT->text());
    B_NOE->setText(count < 1 ? QString() : QString::number(BOX_VALUE(B_NOS->text()) + count - 1));
    // The count also changes the amount and whether 登録 is enabled.
    ZEMLO_IN_MONY();
    ZEMLO_IN_ENABLE();
    setDirty();
}

void A_ZEMLO_IN::ZEMLO_IN_MONY() {
    // The amount comes from count, unit price, whether tax is added (TAX_OUT checked) and the
    // rate.
    entry_ui::showAmount(MONY_T, BOX_VALUE(B_COUNT->text()), BOX_VALUE(B_MONY->text()), TAX_OUT->isChecked(),
                         BOX_VALUE(TAX->text()));
}

void A_ZEMLO_IN::ZEMLO_IN_ENABLE() {
    const QString code = NO_BU->text().trimmed();
    // A count is given unless the box is blank or holds 0: a text that is no
    // whole figure ("1.5") counts as given, so that 登録 says what is wrong with it.
    const QString count = B_COUNT->text();
    const bool counted = !BOX_EMPTY(count) && (!BOX_IS_FIGURE(count) || BOX_VALUE(count) != 0);
    // NO_BU must hold exactly three characters after trimming, both KH_KUBUN and KUBUN must have a
    // selection, and the three chain texts and NO_KY must not be blank.
    bool on = counted && code.size() == 3 && KH_KUBUN->currentIndex() >= 0 &&
              KUBUN->currentIndex() >= 0 && !BOX_EMPTY(KYOUKA->currentText()) &&
              !BOX_EMPTY(BUNRUI->currentText()) && !BOX_EMPTY(NAME_D->currentText()) &&
              !BOX_EMPTY(NO_KY->text()) && !code.isEmpty();
    B_ADD->setEnabled(on);
}

void A_ZEMLO_IN::OP_BYE_Click() {
    entry_ui::showMoveName(MOVE_N, MOVE_N_L, false);
    setDirty();
}

void A_ZEMLO_IN::OP_MOVE_Click() {
    setDirty();
    entry_ui::showMoveName(MOVE_N, MOVE_N_L, true);
}

// A snapshot of every field for ZEMLO_IN_REGISTER; a combo with no selection gives an empty text,
// and FUNC_D with none gives 0.
ZEMLO_IN_FORM A_ZEMLO_IN::formValues() const {
    ZEMLO_IN_FORM f;
    f.DP_W = DP_W->currentIndex();
    f.BY_Y = BY_Y->text();
    f.B_NO = B_NO->text();
    f.B_NOS = B_NOS->text();
    f.OP_MOVE = OP_MOVE->isChecked();
    f.MOVE_N = MOVE_N->text();
    f.DP_WB = DP_WB->currentIndex();
    f.BIN_Y = BIN_Y->text();
    f.BIN_M = BIN_M->text();
    f.BIN_D = BIN_D->text();
    f.KH_KUBUN = KH_KUBUN->currentIndex() >= 0 ? KH_KUBUN->currentText() : QString();
    f.KUBUN = KUBUN->currentIndex() >= 0 ? KUBUN->currentText() : QString();
    f.KYOUKA = KYOUKA->currentText();
    f.NO_KY = NO_KY->text();
    f.BUNRUI = BUNRUI->currentText();
    f.NO_BU = NO_BU->text();
    f.NAME_D = NAME_D->currentText();
    f.FUNC_D = std::max(FUNC_D->currentIndex(), 0);
    f.B_COUNT = B_COUNT->text();
    f.B_MONY = B_MONY->text();
    f.TAX_K = entry_ui::taxOption(taxGroup_);
    f.TAX = TAX->text();
    f.KEEP = KEEP->currentText();
    f.SHOP = SHOP->currentText();
    f.MAKER = MAKER->currentText();
    f.MAKER_NO = MAKER_NO->text();
    f.MSG = MSG->text();
    f.SEL_KUBUN_IDX = cascade->SEL_KUBUN_IDX;
    return f;
}

bool A_ZEMLO_IN::registerNow(bool closing) {
    // The cascade's NEW_SUBJECT reaches the registration through vars and is read back afterwards,
    // also when the registration refuses.
    vars.IN_KYOUKA_MAKE = cascade->NEW_SUBJECT;
    bool stored = ZEMLO_IN_REGISTER(formValues(), vars);
    cascade->NEW_SUBJECT = vars.IN_KYOUKA_MAKE;
    // A refusal leaves every field as it is and the window open.
    if (!stored) return false;
    {
        ui::BusyPointer busy;
        // The fields are cleared for the next entry under a busy pointer.
        ZEMLO_IN_CLEAR();
    }
    vars.IN_DIRTY = 0;
    // registered_ tells Form_QueryUnload that this visit stored an item, so it leaves
    // ZEMLO_IN_STATE at 2.
    registered_ = true;
    ZEMLO_IN_STATE = 2;
    // When called from Form_QueryUnload the window is already closing, so it is not unloaded a
    // second time.
    if (!closing) Unload();
    return true;
}

void A_ZEMLO_IN::B_ADD_Click() { registerNow(false); }

void A_ZEMLO_IN::B_ESC_Click() {
    // 閉じる ends the add loop: ZEMLO_IN_SHOW returns 0.
    ZEMLO_IN_STATE = 0;
    Unload();
}

void A_ZEMLO_IN::B_CHKP_Click() {
    // PIN_SEL is reset first, so a picker closed without a choice leaves it out of range and
    // nothing is filled.
    PIN_SEL = -1;
    PIN_SHOW(BOX_VALUE(BY_Y->text()));
    if (PIN_SEL < 0 || PIN_SEL >= P_ZEMLO_COUNT) return;
    const P_ZEMLO_REC& p = P_ZEMLO_DATA[PIN_SEL];
    ui::BusyPointer busy;
    // The plan fills category, storage, tax, count, price and names; here the 経費 handler also
    // marks the form edited.
    showCategory(
        p.KH_KUBUN,
        [this] {
            ZEMLO_IN_ENABLE();
            setDirty();
        },
        p.KUBUN, p.KYOUKA, p.NO_KY, p.BUNRUI, p.NO_BU, p.FUNC_NO, p.NAME_D);
    KEEP->setEditText(p.KEEP);
    setTaxOption(p.TAX_K);
    TAX->setText(QString::number(p.TAX));
    B_COUNT->setText(QString::number(p.B_COUNT));
    B_MONY->setText(QString::number(p.B_MONY));
    SHOP->setEditText(p.SHOP);
    MAKER->setEditText(p.MAKER);
    MAKER_NO->setText(p.MAKER_NO);
    MSG->setText(p.MSG);
    // Enabling is checked again once all the plan's fields are in.
    ZEMLO_IN_ENABLE();
}

void A_ZEMLO_IN::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // Only an edited form asks; Yes registers through registerNow(true).
    if (vars.IN_DIRTY == 1) {
        if (ui::MsgBox(QStringLiteral("データが登録されていません、登録しますか？"), int(ui::vbYesNo) + ui::vbQuestion,
                       kEntryTitle) == ui::vbYes)
            registerNow(true);
    }
    // A close without a registration ends the add loop, whichever way it came.
    if (!registered_) ZEMLO_IN_STATE = 0;
    // The cascade's NEW_SUBJECT goes to ZEMLO_IN_CLOSE_SAVE through vars and is then reset to 0
    // for the next opening.
    vars.IN_KYOUKA_MAKE = cascade->NEW_SUBJECT;
    ZEMLO_IN_CLOSE_SAVE(vars);
    cascade->NEW_SUBJECT = 0;
}

void A_ZEMLO_IN::Form_Unload(int& Cancel) { FORM_POS_SAVE(this); }

int ZEMLO_IN_SHOW() {
    // One shared window instance is shown modally; the state it left is read after it closes.
    A_ZEMLO_IN* w = platform::FormInstance<A_ZEMLO_IN>::get();
    w->ShowModal();
    return ZEMLO_IN_STATE;
}

void ENTRY_WINDOWS_INSTALL() {
    // The item list opens the entry and change windows through these slots.
    ZEMLO_LIST_WINDOWS.A_ZEMLO_IN = [] { ZEMLO_IN_SHOW(); };
    ZEMLO_LIST_WINDOWS.A_ZEMLO_CHG = [] { ZEMLO_CHG_SHOW(); };
}
