/*
 * Dialog shown at start-up that offers to copy data from an earlier install. Form_Load takes the
 * program folder as the target and reads the old folder from the stored setting. Form_Activate, on
 * its first call only, closes the window at once when there is no old folder or it is the target
 * itself; otherwise it reads the old settings, which set DATA_DIR. 開始 copies from there. Any close
 * then sets DATA_DIR to the program folder and saves the settings.
 */
#include "settings/migration_window.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "settings/migration_copy.h"
#include "store/settings_file.h"
#include "store/state.h"

namespace {
using platform::twipsToPx;
const QString kTitleCopy = QStringLiteral("ゼムロデータコピー");

using ctl::place;

// Tidies separators and trailing slashes so that two spellings of one folder compare equal, e.g.
// "a/b/" and "a/b".
QString cleanDir(const QString& d) { return d.isEmpty() ? d : QDir::cleanPath(d); }
}  // namespace

F1_2::F1_2() : Form(QStringLiteral("F1_2")) {
    setCaption(QStringLiteral("備品データ移行"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = ctl::label(this, QStringLiteral("旧ゼムロソフトのデータを新ゼムロソフトで使用できるようにデータをコピーします"), 360,
                        300, 5300, 700, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    B_START = ctl::button(this, QStringLiteral("B_START"), QStringLiteral("開始"), 1200, 1350, 1500, 450);
    B_CLOSE = ctl::button(this, QStringLiteral("B_CLOSE"), QStringLiteral("閉じる"), 3300, 1350, 1500, 450);
    B_CLOSE->setAutoDefault(false);
    setFixedSize(twipsToPx(6000), twipsToPx(2300));
    connect(B_START, &QPushButton::clicked, this, [this] { B_START_Click(); });
    connect(B_CLOSE, &QPushButton::clicked, this, [this] { B_CLOSE_Click(); });
}

void F1_2::Form_Load() {
    // At this point of the start-up the current folder is the program folder.
    TARGET_DIR = PRG_DIR;
    OLD_DIR = reg::GetSetting(QStringLiteral("ZEMLO"), QStringLiteral("SCHOOL"), QStringLiteral("DIR_ME"));
}

void F1_2::Form_Activate() {
    // Activation can recur whenever the window regains focus; the flag limits the check and the
    // read to the first one.
    if (activated_) return;
    activated_ = true;
    if (OLD_DIR.isEmpty() || cleanDir(OLD_DIR) == cleanDir(TARGET_DIR)) {
        Unload();
        return;
    }
    migration::READ_OLD_SETTINGS(OLD_DIR);
}

void F1_2::B_START_Click() {
    // DATA_DIR is the old data folder as READ_OLD_SETTINGS read it in Form_Activate, or its
    // earlier value when that read stopped before reaching it.
    const migration::CopyResult r = migration::COPY_OLD_DATA(OLD_DIR, TARGET_DIR, DATA_DIR);
    switch (r.end) {
        case migration::CopyEnd::NoOldSettings:
            ui::MsgBox(QStringLiteral("旧備品データが見つかりません"), ui::vbOKOnly, kTitleCopy);
            return;
        case migration::CopyEnd::Failed:
            // What was copied stays; the user may try again or close.
            ui::MsgBox(files::withReason(QStringLiteral("データのコピーに失敗しました") + QStringLiteral("\r\n") +
                                            QDir::toNativeSeparators(r.failedPath)),
                       ui::vbOKOnly + ui::vbExclamation, kTitleCopy);
            return;
        case migration::CopyEnd::Done:
            ui::MsgBox(QStringLiteral("データのコピーが終わりました"), ui::vbOKOnly, kTitleCopy);
            Unload();
            return;
    }
}

void F1_2::B_CLOSE_Click() { Unload(); }

void F1_2::Form_Unload(int&) {
    // Whatever the outcome, the data folder becomes the program folder, where the copies went,
    // before the settings are saved.
    DATA_DIR = TARGET_DIR;
    ENV_SAVE();
}
