/*
 * Asks, in a modal window, whether a subject number and name missing from the category master
 * should be added, and hands the answer back through the shared KUBUN_ASK record. Form_Load shows
 * KUBUN_ASK.ASK_NO and ASK_NAME and sets ASK_ANSWER to 0; each of the four buttons stores its own
 * index as the answer and closes the window. KUBUN_ADD_F_INSTALL registers KUBUN_ADD_F_SHOW as the
 * hook through which the question is put.
 */
#include "category/master_add_question.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

#include "platform/controls.h"
#include "store/link.h"
#include "store/state.h"

using platform::twipsToPx;

KUBUN_ADD_F::KUBUN_ADD_F() : platform::Form(QStringLiteral("KUBUN_ADD_F")) {
    setCaption(QStringLiteral("備品区分追加"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐ明朝"), 9));
    setFixedSize(twipsToPx(4530), twipsToPx(2895));

    label1_ = ctl::label(this, QString(), 240, 120, 4215, 615, QStringLiteral("Label1"));
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Rows from top to bottom: the button of answer 1, 0, 2, 3 with its text.
    struct Row {
        int index;
        int top;
        const char* label;
        const char* text;
    };
    // A button's index is the answer it stores; the order here is only the on-screen order.
    static const Row rows[] = {
        {1, 840, "Label2", "備品区分を追加"},
        {0, 1320, "Label3", "備品区分を追加しない"},
        {2, 1800, "Label4", "備品区分に無い区分を全て追加"},
        {3, 2280, "Label5", "備品区分に無い区分を全て追加しない"},
    };
    for (const Row& r : rows) {
        QPushButton* b = ctl::button(this, QStringLiteral("B_START_%1").arg(r.index), QStringLiteral("継続"), 240, r.top,
                                     855, 255);
        b->setAutoDefault(true);
        const int index = r.index;
        // The index is copied into the lambda so each button reports its own answer.
        connect(b, &QPushButton::clicked, this, [this, index] { B_START_Click(index); });
        b_start_[r.index] = b;

        QLabel* l = ctl::label(this, QString::fromUtf8(r.text), 1320, r.top, 3100, 255, QString::fromLatin1(r.label));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Tab order B_START(0), (1), (2), (3): answer 0 has the focus at first,
    // so Enter answers "do not add".
    setTabOrder(b_start_[0], b_start_[1]);
    setTabOrder(b_start_[1], b_start_[2]);
    setTabOrder(b_start_[2], b_start_[3]);
    b_start_[0]->setDefault(true);
    b_start_[0]->setFocus();
}

void KUBUN_ADD_F::Form_Load() {
    setWindowIcon(platform::programIcon());
    label1_->setText(QString::number(KUBUN_ASK.ASK_NO) + QLatin1Char(' ') + KUBUN_ASK.ASK_NAME +
                     QStringLiteral(" が備品区分に有りません") + QLatin1Char('\n') +
                     QStringLiteral("備品区分に追加しますか？"));
    // Closing the window without pressing a button leaves the answer 0, the same as "do not add".
    KUBUN_ASK.ASK_ANSWER = 0;
}

void KUBUN_ADD_F::B_START_Click(int Index) {
    KUBUN_ASK.ASK_ANSWER = qint16(Index);
    Unload();
}

void KUBUN_ADD_F_SHOW() {
    // A fresh window for every question; it deletes itself when it unloads.
    platform::FormInstance<KUBUN_ADD_F>::get()->ShowModal();
}

void KUBUN_ADD_F_INSTALL() { KUBUN_ASK_HOOK_SET(&KUBUN_ADD_F_SHOW); }
