/*
 * Modal picker for one planned item (P_ZEMLO_DATA) of a fiscal year, narrowed by a KUBUN and a
 * KYOUKA combo. PIN_SHOW keeps the year in a file-level variable that Form_Load copies into
 * PIN_FY, so the year has to be handed over before the form loads. P_NO is a hidden list kept
 * parallel to P_NAME, holding each row's plan record index; OK writes that index to PIN_SEL. A
 * KUBUN change rebuilds both the subjects and the names; a KYOUKA change rebuilds only the names.
 */
#include "register/plan_picker.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>

#include "register/entry_cascade.h"
#include "store/state.h"

using entry_ui::caption;
using entry_ui::place;

namespace {
// The fiscal year the next picker lists, handed over by PIN_SHOW.
qint64 g_nextFy = 0;
}  // namespace

A_ZEMLO_PIN::A_ZEMLO_PIN() : platform::Form(QStringLiteral("A_ZEMLO_PIN")) {
    setCaption(QStringLiteral("備品登録選択"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    caption(this, QStringLiteral("備品区分"), 120, 150, 1000);
    KUBUN = new QComboBox(this);
    KUBUN->setObjectName(QStringLiteral("KUBUN"));
    place(KUBUN, 1080, 120, 1600, 300);
    // The subject caption has the whole room between the two boxes, for a
    // long level name.
    KYOUKA_L = caption(this, QString(), 2730, 150, 1215);
    KYOUKA = new QComboBox(this);
    KYOUKA->setObjectName(QStringLiteral("KYOUKA"));
    place(KYOUKA, 3960, 120, 2800, 300);
    caption(this, QStringLiteral("品名"), 120, 570, 1000);
    P_NAME = new QListWidget(this);
    P_NAME->setObjectName(QStringLiteral("P_NAME"));
    place(P_NAME, 120, 840, 6640, 3600);
    P_NO = new QListWidget(this);
    P_NO->setObjectName(QStringLiteral("P_NO"));
    P_NO->setVisible(false);
    B_OK = ctl::button(this, QStringLiteral("B_OK"), QStringLiteral("ＯＫ"), 4200, 4620, 1200, 420);
    B_ESC = ctl::button(this, QStringLiteral("B_ESC"), QStringLiteral("閉じる"), 5560, 4620, 1200, 420);
    setFixedSize(platform::twipsToPx(6900), platform::twipsToPx(5220));

    // The refill functions block these signals while they clear and fill, so refilling never
    // re-enters the handlers.
    connect(KUBUN, &QComboBox::currentIndexChanged, this, [this](int) { KUBUN_Click(); });
    connect(KYOUKA, &QComboBox::currentIndexChanged, this, [this](int) { KYOUKA_Click(); });
    connect(P_NAME, &QListWidget::currentRowChanged, this, [this](int) { P_NAME_Click(); });
    connect(B_OK, &QPushButton::clicked, this, [this] { B_OK_Click(); });
    connect(B_ESC, &QPushButton::clicked, this, [this] { B_ESC_Click(); });
}

void A_ZEMLO_PIN::Form_Load() {
    PIN_FY = g_nextFy;
    {
        QSignalBlocker block(KUBUN);
        KUBUN->clear();
        KUBUN->addItem(QString());
        for (const QString& k : KUBUN_NAMES)
            if (!k.isEmpty()) KUBUN->addItem(k);
        // Row 0 is the blank entry, which lists plans of every category.
        KUBUN->setCurrentIndex(0);
    }
    B_OK->setEnabled(false);
    P_NAME->clear();
    P_NO->clear();
    PIN_KYOUKA_SET();
    PIN_PLAN_LIST();
    ctl::showName(KYOUKA_L, KUBUN_LEVEL_NAME[0]);
}

void A_ZEMLO_PIN::PIN_KYOUKA_SET() {
    QSignalBlocker block(KYOUKA);
    KYOUKA->clear();
    KYOUKA->addItem(QString());
    const QString kubun = KUBUN->currentText();
    // The subjects that plans of the year carry.
    QSet<QString> planned;
    // Only subjects carried by some plan of the year are offered. Each is offered once, in
    // KYOUKA_INDEX order, and only within the chosen category when one is set.
    for (qint32 i = 0; i < P_ZEMLO_COUNT; ++i)
        if (P_ZEMLO_DATA[i].BY_Y == PIN_FY) planned.insert(P_ZEMLO_DATA[i].KYOUKA);
    QSet<QString> listed;
    for (qint32 i = 0; i < KYOUKA_COUNT; ++i) {
        const KYOUKA_INDEX_REC& k = KYOUKA_INDEX[i];
        if (!kubun.isEmpty() && k.KUBUN != kubun) continue;
        if (!planned.contains(k.KYOUKA) || listed.contains(k.KYOUKA)) continue;
        listed.insert(k.KYOUKA);
        KYOUKA->addItem(k.KYOUKA);
    }
    KYOUKA->setCurrentIndex(0);
}

void A_ZEMLO_PIN::PIN_PLAN_LIST() {
    const QString kubun = KUBUN->currentText(), kyouka = KYOUKA->currentText();
    QSignalBlocker block(P_NAME);
    for (qint32 i = 0; i < P_ZEMLO_COUNT; ++i) {
        const P_ZEMLO_REC& p = P_ZEMLO_DATA[i];
        if (p.BY_Y != PIN_FY) continue;
        if (!kubun.isEmpty() && p.KUBUN != kubun) continue;
        if (!kyouka.isEmpty() && p.KYOUKA != kyouka) continue;
        P_NAME->addItem(p.NAME_D);
        // The record index as text, so row r of P_NAME and row r of P_NO always name the same
        // plan.
        P_NO->addItem(QString::number(i));
    }
    // No row is current, so OK stays disabled until the user picks a name.
    P_NAME->setCurrentRow(-1);
}

void A_ZEMLO_PIN::KUBUN_Click() {
    {
        // Clearing would emit currentRowChanged; blocking it keeps P_NAME_Click from running on an
        // empty list.
        QSignalBlocker block(P_NAME);
        P_NAME->clear();
    }
    P_NO->clear();
    PIN_KYOUKA_SET();
    PIN_PLAN_LIST();
    B_OK->setEnabled(false);
}

void A_ZEMLO_PIN::KYOUKA_Click() {
    {
        QSignalBlocker block(P_NAME);
        P_NAME->clear();
    }
    P_NO->clear();
    PIN_PLAN_LIST();
    B_OK->setEnabled(false);
}

void A_ZEMLO_PIN::P_NAME_Click() {
    int row = P_NAME->currentRow();
    if (row < 0) return;
    // Keeps P_NO's current row in step with the name the user picked.
    P_NO->setCurrentRow(row);
    B_OK->setEnabled(true);
}

void A_ZEMLO_PIN::B_OK_Click() {
    // PIN_SEL is written only on OK with a row chosen; closing any other way leaves it as the
    // caller set it.
    if (P_NO->currentRow() >= 0) PIN_SEL = P_NO->currentItem()->text().toInt();
    Unload();
}

void A_ZEMLO_PIN::B_ESC_Click() { Unload(); }

void PIN_SHOW(qint64 fy) {
    g_nextFy = fy;
    platform::FormInstance<A_ZEMLO_PIN>::get()->ShowModal();
}
