#include "settings/version_windows.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

#include "platform/controls.h"
#include "platform/pane.h"
#include "platform/program_info.h"
#include "common/mouse_label.h"
#include "common/suite_keys.h"
#include "store/state.h"

using platform::twipsToPx;

// Shows major twice: once divided by 100 with two decimals, then as a dotted triple. For example,
// 123, 4 and 5 give "Version 1.23   123.4.5".
QString VERSION_TEXT(int major, int minor, int revision) {
    return QStringLiteral("Version ") + QString::number(major / 100.0, 'f', 2) + QStringLiteral("   ") +
           QString::number(major) + QLatin1Char('.') + QString::number(minor) + QLatin1Char('.') + QString::number(revision);
}
QString VERSION_TEXT() { return VERSION_TEXT(program::kMajor, program::kMinor, program::kRevision); }

const QStringList& NOTICE_LINES() {
    // Built once on the first call. Callers hold a reference to this one list, and drawNotice uses
    // its index positions for layout and colour.
    static const QStringList lines = {
        QStringLiteral("使用許諾"),
        QStringLiteral("  本ソフトウェアは、ヌミカ学校事務ソフトを導入した学校の事務室で"),
        QStringLiteral("使用できます。他の学校・団体への複製・配布・貸与はできません。"),
        QStringLiteral("  著作権は、ヌミカ学校事務ソフト開発室に帰属します。"),
        QString(),
        QStringLiteral("免責"),
        QStringLiteral("  本ソフトウェアの使用またはデータの消失により生じた損害について、"),
        QStringLiteral("開発室は一切の責任を負いません。データは定期的にバックアップを"),
        QStringLiteral("取ってください。"),
        QStringLiteral("  印刷物の内容は、提出前に必ず確認してください。"),
        QStringLiteral("サポート"),
        QStringLiteral("  ご質問・ご要望は、ヌミカメニューのサポート窓口までお寄せくだ"),
        QStringLiteral("さい。電話でのお問い合わせには、お答えできない場合が有ります。"),
        QStringLiteral("  不具合の連絡には、バージョン情報の番号を添えてください。"),
        QStringLiteral("  サポートの期間は、各年度の末日までです。"),
        QString(),
        QStringLiteral("注意事項"),
        QStringLiteral("  本ソフトウェアは、各地域の提出先機関からの情報提供は受けていま"),
        QStringLiteral("せん、皆さんからの情報を元にソフトを作成しています。その為、情報"),
        QStringLiteral("が間違っていたり・古かったり・不足の場合でもそれを信じてソフトを"),
        QStringLiteral("作成してしまいます。"),
        QStringLiteral("　特に記入内容で慣例的で行っている事については､私は知りません。"),
        QStringLiteral("　ソフト使用に当たって上記内容を理解して各自の責任で使用してくだ"),
        QStringLiteral("さい。"),
        QStringLiteral("  地域によって､パソコンで作成した提出物を認めている内容が異なり"),
        QStringLiteral("ますので､確認してから提出してください。"),
        QStringLiteral("　印刷物の様式は、行為に変更して有る物もありますので確認してから"),
        QStringLiteral("使用してください。"),
        QString(),
        QStringLiteral("  各印刷物の記入内容・記入方法・様式等は、同一書類でも県内・同一"),
        QStringLiteral("地域内でも統一されていない部分が多くあり、各地域の提出先からの指"),
        QStringLiteral("示・提出先の担当者が異なる場合・各学校の担当者等により異なる場合"),
        QStringLiteral("が有りますので、本ソフトによって作成された印刷物が、そのまま提出"),
        QStringLiteral("できる地域と、できない地域があります。"),
        QStringLiteral("　又、内容が同じで合っても作成された印刷物を提出物として使用を認"),
        QStringLiteral("めている地域と、認めていない地域があります。"),
        QString(),
        QStringLiteral("　提出物として使用できない時は、参考資料として使用してください。"),
        QString(),
        QStringLiteral("  本ソフトウェアは、予告無く仕様等を変更する場合が有ります、予め"),
        QStringLiteral("ご了承ください。"),
        QString(),
        QStringLiteral("  本ソフトウェアを変更後、ヘルプ及びマニュアルが変更されていない"),
        QStringLiteral("場合が有りますのでご了承ください。"),
    };
    return lines;
}

// ---------------------------------------------------------------- VER_FORM
VER_FORM::VER_FORM() : Form(QStringLiteral("VER_FORM")) {
    setCaption(QStringLiteral("バージョン情報"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    IMG = ctl::label(this, QString(), 240, 240, 540, 540, QStringLiteral("IMG"));
    Label1 = ctl::label(this, QString(), 1080, 240, 3600, 360, QStringLiteral("Label1"));
    QFont f1(QStringLiteral("ＭＳ Ｐゴシック"));
    f1.setPointSize(14);
    f1.setBold(true);
    Label1->setFont(f1);
    Label2 = new MouseLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Positions and sizes passed to ctl are in twips.
    ctl::place(Label2, 1080, 720, 3600, 300);
    Label3 = ctl::label(this, QString(), 1080, 1080, 3600, 300, QStringLiteral("Label3"));
    OK = ctl::button(this, QStringLiteral("OK"), QStringLiteral("OK"), 3720, 1200, 975, 375);
    // Below the window's lower edge while it is short.
    Label4 = new MouseLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    // At 1800 twips from the top, the label starts out of sight and only appears when the window
    // is tall.
    ctl::place(Label4, 240, 1800, 4500, 300);
    setFixedWidth(twipsToPx(4950));

    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    // Enter and Escape both press "OK", the window's only button.
    setDefaultButton(OK);
    setCancelButton(OK);
    connect(Label2, &MouseLabel::doubleClicked, this, [this] { Label2_DblClick(); });
    connect(Label4, &MouseLabel::mouseDown, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { Label4_MouseDown(b, m); });
}

void VER_FORM::Form_Load() {
    IMG->setPixmap(platform::programIcon().pixmap(twipsToPx(480), twipsToPx(480)));
    // Every load starts short, whatever height the window had when it was last closed.
    setHeightTwips(kShortHeight);
    Label1->setText(program::kTitle);
    Label2->setText(VERSION_TEXT());
    Label4->setText(QStringLiteral("Copyright (C) ヌミカ学校事務ソフト開発室"));
}

void VER_FORM::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    // Reapplies the last requested height so Label4 is placed again using the real frame height.
    setHeightTwips(targetHeight_);  // the frame is known once the window shows
}

void VER_FORM::setHeightTwips(int twips) {
    // Remembered so showEvent can apply it again once the frame size is known.
    targetHeight_ = twips;
    setHeight(twips);
    // The last line stands just below the lower edge of the short window.
    const int frame = isWindow() ? platform::pxToTwips(frameGeometry().height() - height()) : 0;
    // Subtracting the frame places the label 30 twips below the client area's lower edge at the
    // short height, whatever the current height is.
    Label4->move(Label4->x(), twipsToPx(kShortHeight - frame + 30));
}

void VER_FORM::Label2_DblClick() {
    // Compared at screen resolution: 2150 twips is what a pixel grid makes of it.
    const bool isShort = twipsToPx(Height()) == twipsToPx(kShortHeight) || Height() == kShortHeight;
    setHeightTwips(isShort ? kTallHeight : kShortHeight);
}

void VER_FORM::Label4_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift) {
    // Only a right click with Control as the only modifier triggers REG_DATA_DEL.
    if (button == Qt::RightButton && shiftState(shift) == Qt::ControlModifier) REG_DATA_DEL();
}

void VER_FORM::OK_Click() { Unload(); }

// ---------------------------------------------------------------- START_F
START_F::START_F() : Form(QStringLiteral("START_F")) {
    setCaption(QStringLiteral("注意"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label2 = ctl::label(this, QStringLiteral("お読み下さい"), 120, 90, 3000, 270, QStringLiteral("Label2"));
    IMG = new Pane(this);
    IMG->setObjectName(QStringLiteral("IMG"));
    ctl::place(IMG, 120, 390, 7065, 3855);
    IMG->setFontName(QStringLiteral("ＭＳ 明朝"));
    VS = new QScrollBar(Qt::Vertical, this);
    VS->setObjectName(QStringLiteral("VS"));
    ctl::place(VS, 7185, 390, 255, 3855);
    // One step scrolls one 200-twip line, and one page scrolls five lines.
    VS->setSingleStep(1);
    VS->setPageStep(5);
    Label1 = ctl::label(this, QStringLiteral("  上記文章を最終行までお読み下さい、最終行まで読んだときに閉じる事ができます。"), 120,
                        4320, 7320, 480, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    CHK_ST = new QCheckBox(QStringLiteral("起動時この画面を表示しない"), this);
    CHK_ST->setObjectName(QStringLiteral("CHK_ST"));
    ctl::place(CHK_ST, 120, 4920, 3600, 300);
    B_ESC = ctl::button(this, QStringLiteral("B_ESC"), QStringLiteral("閉じる"), 6240, 4860, 1200, 375);
    setFixedSize(twipsToPx(7560), twipsToPx(5400));

    connect(VS, &QScrollBar::valueChanged, this, [this] { VS_Change(); });
    connect(B_ESC, &QPushButton::clicked, this, [this] { B_ESC_Click(); });
}

void START_F::Form_Load() {
    B_ESC->setEnabled(false);
    CHK_ST->setChecked(false);
    // If the bar is already at 0, valueChanged is not emitted, so drawNotice is called directly
    // next.
    VS->setValue(0);
    drawNotice();
}

void START_F::drawNotice() {
    IMG->setFontSize(10);
    // Each bar step moves the view down one 200-twip text line.
    IMG->setScaleTop(VS->value() * 200.0);
    IMG->cls();
    const QStringList& lines = NOTICE_LINES();
    for (int i = 0; i < lines.size(); ++i) {
        // Entries 29 to 37, the paragraph about whether printouts can be submitted, are drawn in
        // red.
        IMG->setForeColor(i >= 29 && i <= 37 ? QColor(255, 0, 0) : QColor(0, 0, 0));
        IMG->text(100, i == 0 ? 100 : 150 + 200 * i, lines[i]);
    }
    // The top of the last line. With 44 entries, it sits at 150 + 200 × 43 = 8750 twips.
    const double last = 150.0 + 200.0 * (lines.size() - 1);
    const qint64 span = qint64(std::nearbyint(last - IMG->twipsHeight()));
    // Lines past the visible height are turned into steps, plus 3 steps of slack. For example, if
    // the pane were 3855 twips high: (8750 − 3855) / 200 = 24, plus 3 gives 27.
    VS->setMaximum(int(span / 200 + 3));
}

void START_F::VS_Change() {
    drawNotice();
    // Once enabled, the close button stays enabled while the window is open, even if the user
    // scrolls back up.
    if (VS->value() == VS->maximum()) B_ESC->setEnabled(true);
}

void START_F::B_ESC_Click() { Unload(); }

void START_F::Form_Unload(int& Cancel) {
    // Closing by any route, including the title-bar button, is refused until the last line has
    // been reached.
    if (!B_ESC->isEnabled()) Cancel = 1;
    // The check box state is stored and saved even when the close is cancelled.
    NOTICE_OFF = CHK_ST->isChecked() ? 1 : 0;
    NOTICE_FLAG_SAVE();
}
