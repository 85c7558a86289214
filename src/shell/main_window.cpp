#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QDialog>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/buttons_under_questions.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/forms.h"
#include "platform/help.h"
#include "platform/program_info.h"
#include "platform/seams.h"
#include "platform/qt_backend.h"
#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "platform/ui.h"
#include "platform/ui_question_open.h"
#include "category/master_add_question.h"
#include "plans/plan_export_window.h"
#include "printing/label_print_dialog.h"
#include "printing/list_print_dialog.h"
#include "register/bulk_dialogs.h"
#include "register/item_entry.h"
#include "settings/backup_window.h"
#include "shell/form_switch.h"
#include "common/mouse_label.h"
#include "settings/password.h"
#include "common/printer_setup.h"
#include "common/progress_windows.h"
#include "shell/settings_apply.h"
#include "shell/unattended_answers.h"
#include "common/start_guard.h"
#include "common/suite_keys.h"
#include "store/category_file.h"
#include "store/data_files.h"
#include "store/plans_file.h"
#include "store/rescue.h"
#include "store/item_sorts.h"
#include "store/items_file.h"
#include "store/month_copy.h"
#include "store/name_lists.h"
#include "store/save_changed.h"
#include "store/settings_file.h"
#include "store/state.h"

using platform::twipsToPx;

namespace {
MAIN_F* g_main = nullptr;

std::vector<MAIN_F::UnsavedTable>& unsavedTables() {
    static std::vector<MAIN_F::UnsavedTable> tables = [] {
        // Every table of the store whose last save failed; the items also
        // while a window left them changed without writing them.
        std::vector<MAIN_F::UnsavedTable> v;
        for (store::Table t : store::kTables)
            v.push_back({store::tableTitle(t),
                         [t] {
                             return (TABLES_UNSAVED & t) != 0 ||
                                    (t == store::ITEMS && LOADED.ZEMLO && ZEMLO_CHANGED == 1);
                         },
                         [t] {
                             if (!store::saveTable(t)) return false;
                             if (t == store::ITEMS) ZEMLO_CHANGED = 0;
                             return true;
                         }});
        return v;
    }();
    return tables;
}

// Whether the main window was maximised when the program last ended: key
// "MAIN_F WindowState" of section "Position" (2 maximised, 0 not), written
// at every orderly end and read at load.
const QString kStateKey = QStringLiteral("MAIN_F WindowState");
// The size the window opens at the first time (twips): the list windows,
// which take the frame's width less 300 twips, then show their bars whole.
constexpr int kDefaultWidth = 18600, kDefaultHeight = 10200;

// The marks of the note of an end while nobody could answer: a table no save
// could write anywhere, and work the end had to cut short.
const QString kNoteLost = QStringLiteral("!lost:");
const QString kNoteCut = QStringLiteral("!cut");
// After a table's name in its "!lost:" entry: why its last save failed.
const QString kNoteWhy = QStringLiteral("!why:");
// What the clerk may do with a file in the rescue folder.
const QString kRescueAdvice =
    QStringLiteral("データフォルダに保存できるようになったら、ゼムロ２を終了してから、保存したファイルをデータフォルダに"
                   "コピーしてください。");

// The files kept beside that the next start names ("<file> → <kept>（<folder>）").
QStringList keptNoted() {
    return reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("KEPT")).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The hourglass of the start: on at load, off at the end of the first
// activation (or when the start stopped).
bool g_startBusy = false;
void startBusy(bool on) {
    if (on == g_startBusy) return;
    g_startBusy = on;
    ui::setBusy(on);
}

// Empties the tables of the store and marks them not read and not owed:
// none waits to be read again, and no save goes beside its file. The
// master is left to its loader, which keeps the ledger's print marks of
// the entries it reads again.
void emptyTables() {
    std::fill(ZEMLO_DATA.begin(), ZEMLO_DATA.end(), ZEMLO_REC{});
    ZEMLO_COUNT = 0;
    ZEMLO_SORTED = 0;
    ZEMLO_CHANGED = 0;
    std::fill(NO_GROUP.begin(), NO_GROUP.end(), NO_GROUP_REC{});
    NO_GROUP_COUNT = 0;
    LOADED.ZEMLO = false;
    P_ZEMLO_DATA.assign(P_ZEMLO_DATA.size(), P_ZEMLO_REC{});
    P_ZEMLO_COUNT = 0;
    P_ZEMLO_SORTED = 0;
    P_ZEMLO_CHANGED = 0;
    LOADED.P_ZEMLO = false;
    SHOP_LIST.fill(QString());
    MAKER_LIST.fill(QString());
    KEEP_LIST.fill(QString());
    SHOP_COUNT = MAKER_COUNT = KEEP_COUNT = 0;
    LOADED.ETC = false;
    for (store::Table t : store::kTables) store::noteWritten(t, true);
    store::forgetTablesToRead();
}
}  // namespace

void MAIN_F::addUnsavedTable(const UnsavedTable& t) { unsavedTables().push_back(t); }

MAIN_F* MAIN_F::instance() { return g_main; }

MAIN_F::MAIN_F() {
    g_main = this;
    setObjectName(QStringLiteral("MAIN_F"));
    setWindowTitle(program::kTitle);
    setWindowIcon(platform::programIcon());

    auto* central = new QWidget(this);
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    buildBar();
    lay->addWidget(B_LIST);
    frame_ = new QMdiArea(central);
    frame_->setObjectName(QStringLiteral("MDI"));
    lay->addWidget(frame_, 1);
    setCentralWidget(central);
    buildMenus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { MAIN_F_Timer1_Timer(); });

    // Wide enough for the list windows' button and filter bars.
    resize(twipsToPx(kDefaultWidth), twipsToPx(kDefaultHeight));
    platform::Form::setMainFrame(this, frame_);
    MAIN_TITLE_HOOK_SET([this](const QString& t) { Label1->setText(t); });
    ENV_SAVE_SUITE_KEYS = &SCHOOL_SET_SAVE;
    store::setTablesToReadHandler([this] { TABLES_READ_LATER(); });
    store::setKeptHandler([](const QString& line) { KEPT_FILE_NOTE(line); });
    store::setRefusedHandler(&store::RESCUE_NOTE);
    // The questions' answers while the program ends and nobody can answer.
    ui::setUnattendedRule(&unattended::answerFor);
}

MAIN_F::~MAIN_F() {
    platform::setButtonsLiveUnderQuestions({});
    if (unattended_) ui::setUnattended(false);
    MAIN_TITLE_HOOK_SET({});
    store::setTablesToReadHandler({});
    store::setKeptHandler({});
    store::setRefusedHandler({});
    if (g_main == this) g_main = nullptr;
    if (platform::Form::mainFrame() == this) platform::Form::setMainFrame(nullptr, nullptr);
}

// ---------------------------------------------------------------- layout
QPushButton* MAIN_F::barButton(const char* name, const QString& caption, int left, int width) {
    // 345 twips high: the 280 of the design and four pixels for the frame.
    QPushButton* b = ctl::button(B_LIST, QString::fromLatin1(name), caption, left, 80, width, 345);
    QFont f(QStringLiteral("ＭＳ Ｐ明朝"));
    f.setPointSize(9);
    b->setFont(f);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

void MAIN_F::buildBar() {
    B_LIST = new QWidget(this);
    B_LIST->setObjectName(QStringLiteral("B_LIST"));
    B_LIST->setFixedHeight(twipsToPx(500) + 4);
    B_LIST->setAutoFillBackground(true);
    Label1 = ctl::label(B_LIST, QString(), 120, 120, 2055, 375, QStringLiteral("Label1"));
    QFont lf(QStringLiteral("ＭＳ 明朝"));
    lf.setPointSize(12);
    lf.setBold(true);
    Label1->setFont(lf);

    B_ALL = kindButton("B_ALL", QStringLiteral("備品データ"), 2400, 1335, 3);
    B_NOTE = kindButton("B_NOTE", QStringLiteral("備品台帳印刷"), 3960, 1335, 4);
    B_IN_LIST = kindButton("B_IN_LIST", QStringLiteral("備品購入履歴"), 5520, 1455, 2);
    B_P_LIST = kindButton("B_P_LIST", QStringLiteral("備品購入計画"), 7200, 1335, 1);
    B_KUBUN = kindButton("B_KUBUN", QStringLiteral("備品区分"), 8760, 1095, 5);
    B_END = barButton("B_END", QStringLiteral("終了"), 10920, 855);
    connect(B_END, &QPushButton::clicked, this, [this] { B_END_Click(); });
    // A window asked for while the program reads its tables is kept, also
    // when its button is pressed while a message of the reading is up.
    platform::setButtonsLiveUnderQuestions({B_ALL, B_NOTE, B_IN_LIST, B_P_LIST, B_KUBUN});
}

namespace {
// Marks the buttons of the bar that open a function window.
constexpr const char* kKindButton = "zemloKindButton";
}  // namespace

QPushButton* MAIN_F::kindButton(const char* name, const QString& caption, int left, int width, qint16 kind) {
    QPushButton* b = barButton(name, caption, left, width);
    b->setProperty(kKindButton, true);
    connect(b, &QPushButton::clicked, this, [kind] { FORM_CHANGE(kind); });
    b->installEventFilter(this);
    return b;
}

QAction* MAIN_F::kindAction(QMenu* menu, const char* name, const QString& caption, qint16 kind) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, [kind] { FORM_CHANGE(kind); });
    return a;
}

void MAIN_F::buildMenus() {
    QMenuBar* bar = menuBar();
    auto named = [](QMenu* m, const char* name) {
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto action = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };

    MENU1 = named(bar->addMenu(QStringLiteral("ファイル(&F)")), "MENU1");
    BAK_UP = action(MENU1, "BAK_UP", QStringLiteral("バックアップ(&B)"), [this] { BAK_UP_Click(); });
    MENU_PRT_SET = action(MENU1, "MENU_PRT_SET", QStringLiteral("プリンタ設定(&P)"), [this] { MENU_PRT_SET_Click(); });
    MENU1->addSeparator()->setObjectName(QStringLiteral("Z1"));
    MENU_END = action(MENU1, "MENU_END", QStringLiteral("ゼムロの終了(&X)"), [this] { B_END_Click(); });

    MENU2 = named(bar->addMenu(QStringLiteral("設定(&S)")), "MENU2");
    MENU_SET = action(MENU2, "MENU_SET", QStringLiteral("環境設定(&S)"), [this] { MENU_SET_Click(); });
    MENU_L_SET = action(MENU2, "MENU_L_SET", QStringLiteral("項目データ設定(&K)"), [] { MENU_DIALOG_SHOW(MENU_DIALOG::ETC_SET); });
    MENU_L_CHG = kindAction(MENU2, "MENU_L_CHG", QStringLiteral("備品区分変更(&C)"), 12);
    MENU_K_SET = kindAction(MENU2, "MENU_K_SET", QStringLiteral("区分不明設定(&T)"), 13);
    MENU_LABEL_SET =
        action(MENU2, "MENU_LABEL_SET", QStringLiteral("ラベル設定(&L)"), [] { MENU_DIALOG_SHOW(MENU_DIALOG::LABEL_SET); });
    MENU_PASS = action(MENU2, "MENU_PASS", QStringLiteral("パスワード(&P)"), [] { MENU_DIALOG_SHOW(MENU_DIALOG::PASS_SET); });

    MENU3 = named(bar->addMenu(QStringLiteral("データリスト(&D)")), "MENU3");
    MENU_ALL = kindAction(MENU3, "MENU_ALL", QStringLiteral("備品データ(&D)"), 3);
    MENU_NOTE = kindAction(MENU3, "MENU_NOTE", QStringLiteral("備品台帳印刷(&N)"), 4);
    MENU_NOTEL = kindAction(MENU3, "MENU_NOTEL", QStringLiteral("備品別集計印刷(&S)"), 11);
    MENU_NOTES = kindAction(MENU3, "MENU_NOTES", QStringLiteral("備品購入実績(&Y)"), 14);
    MENU_F_LIST = kindAction(MENU3, "MENU_F_LIST", QStringLiteral("備品機能別リスト(&F)"), 10);
    MENU_IN_LIST = kindAction(MENU3, "MENU_IN_LIST", QStringLiteral("備品購入履歴(&H)"), 2);
    MENU_IN_P_LIST = kindAction(MENU3, "MENU_IN_P_LIST", QStringLiteral("備品購入計画(&P)"), 1);
    MENU_KUBUN = kindAction(MENU3, "MENU_KUBUN", QStringLiteral("備品区分(&L)"), 5);
    MENU_OUT = kindAction(MENU3, "MENU_OUT", QStringLiteral("廃棄備品リスト(&B)"), 6);
    MENU_KEEP = kindAction(MENU3, "MENU_KEEP", QStringLiteral("保管場所別リスト(&K)"), 7);

    MENU_TOTAL = named(bar->addMenu(QStringLiteral("金額集計(&T)")), "MENU_TOTAL");
    MENU_TOTAL_S = kindAction(MENU_TOTAL, "MENU_TOTAL_S", QStringLiteral("振興備品集計(&S)"), 21);
    MENU_TOTAL_A = kindAction(MENU_TOTAL, "MENU_TOTAL_A", QStringLiteral("経費別集計(&A)"), 22);
    MENU_TOTAL_P = kindAction(MENU_TOTAL, "MENU_TOTAL_P", QStringLiteral("教科･分類別集計(&K)"), 23);
    MENU_TOTAL_N = kindAction(MENU_TOTAL, "MENU_TOTAL_N", QStringLiteral("機能別購入金額集計(&N)"), 24);
    MENU_TOTAL_H = kindAction(MENU_TOTAL, "MENU_TOTAL_H", QStringLiteral("経費別購入購入集計(&H)"), 25);

    MENU_H = named(bar->addMenu(QStringLiteral("ヘルプ(&H)")), "MENU_H");
    MENU_HELP = action(MENU_H, "MENU_HELP", QStringLiteral("ﾄﾋﾟｯｸの検索(&T)"), [this] { MENU_HELP_Click(); });
    MENU_VER = action(MENU_H, "MENU_VER", QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"), [] { MENU_DIALOG_SHOW(MENU_DIALOG::VER_FORM); });
    M_ST_F = action(MENU_H, "M_ST_F", QStringLiteral("注意表示(&C)"), [this] { M_ST_F_Click(); });
}

void MAIN_F::setTotalByLevelCaption(const QString& caption) { MENU_TOTAL_P->setText(caption); }
void MAIN_F::showPurchaseRecordEntry() { MENU_NOTES->setVisible(true); }

void MAIN_F::setDataShown(bool shown) {
    B_LIST->setVisible(shown);
    MENU3->menuAction()->setVisible(shown);
    MENU_L_SET->setEnabled(shown);
}
bool MAIN_F::dataShown() const { return MENU3->menuAction()->isVisible(); }

// ---------------------------------------------------------------- start
bool MAIN_F::MDIForm_Load() {
    if (START_CHECK() == -1) return false;
    // The printer chosen in an earlier run (kept under the application just settled).
    PRT_TARGET_RESTORE();
    // After a completed restore the tables in memory are older than the files:
    // end at once, saving no table and exporting nothing.
    RESTORE_END_PROGRAM = [] { END_PROGRAM(0); };
    ENTRY_WINDOWS_INSTALL();
    BULK_WINDOWS_INSTALL();
    LABEL_WINDOWS_INSTALL();
    KUBUN_ADD_F_INSTALL();
    LIST_PRINT_INSTALL();
    PLAN_EXPORT_INSTALL();
    PRG_DIR = program::folder();
    if (DRIVE_MODE == 1) {
        PRG_DIR_MARK();
        SIN_FILE_READ();
        Timer1->start();
    } else {
        Timer1->stop();
    }
    ERA_TABLE = {{{1925, QStringLiteral("昭和"), QStringLiteral("S")},
                  {1988, QStringLiteral("平成"), QStringLiteral("H")},
                  {2018, QStringLiteral("令和"), QStringLiteral("R")}}};
    FUNC_NAME = {QString(), QStringLiteral("発表・表示用教材"), QStringLiteral("道具・実習用具教材"),
                 QStringLiteral("実験観察・体験用教材"), QStringLiteral("情報記録用教材")};
    SCHOOL_SET_READ();
    // A stored kind that is not a number (or out of range) reads as none.
    {
        const auto k = REG_NUMBER(reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("LAST")));
        FORM_KIND = (k && *k >= -32768 && *k <= 32767) ? qint16(*k) : 0;
    }
    startBusy(true);
    DATA_DIR = PRG_DIR;
    WORK_DIR = DATA_DIR;
    setDataShown(false);
    // The window opens maximised when it was left so, and at the first start
    // when the screen is smaller than its first size.
    const QString state = reg::GetSetting(REG_APP, QStringLiteral("Position"), kStateKey).trimmed();
    const bool small = platform::screenWidthTwips() < kDefaultWidth || platform::screenHeightTwips() < kDefaultHeight;
    if (state == QLatin1String("2") || (state.isEmpty() && small)) setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

void MAIN_F::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!activated_) QTimer::singleShot(0, this, [this] { MDIForm_Activate(); });
}

void MAIN_F::MDIForm_Activate() {
    if (activated_) return;
    activated_ = 1;
    // What earlier runs kept beside: the reads and saves of this start come after.
    keptBeforeStart_ = keptNoted();
    setWindowTitle(program::kTitle + QStringLiteral("(") + drives::driveName(PRG_DIR) + QStringLiteral(")"));
    if (clk::today() > QDate(2001, 4, 3)) NOTICE_FLAG_CHECK();

    if (SET_APPLY() == -1) {
        startBusy(false);
        return;
    }
    if (PASS_CODE.size() == 8) {
        startBusy(false);
        platform::FormInstance<PASS_IN>::get()->ShowModal();
        if (PROGRAM_ENDED()) return;
        startBusy(true);
    } else {
        PASS_CODE.clear();
    }
    DATA_BACKUP_MONTH();
    MASTER_AND_ITEMS_READ(0);
    ETC_READ();
    setDataShown(true);
    UNATTENDED_END_TELL();
    RESCUED_TELL();
    KEPT_FILES_TELL();
    const qint16 k = FORM_KIND;
    FORM_KIND = 0;
    FORM_CHANGE(k);
    startBusy(false);
}

// ---------------------------------------------------------------- menus
void MAIN_F::MENU_SET_Click() {
    if (!MENU_DIALOG_BUILT(MENU_DIALOG::USER_SET)) return;
    ui::setBusy(true);
    FORM_CHANGE(0);
    ui::DoEvents();
    ui::setBusy(false);

    // The tables are read again from the files below: what could not be
    // written so far is offered once more before it is given up.
    retryUnsavedTables();

    // A window asked for while the settings are applied and the tables read
    // (備品データ pressed while the program reads) opens once they are read.
    FormChangeHold hold;
    MENU_DIALOG_SHOW(MENU_DIALOG::USER_SET);
    hold.keepClicks();
    // Every table belongs to the folder it was read from: each is emptied
    // and marked not read (never saved over a file), then the master, the
    // item table and the name lists are read from the folder chosen; the
    // plans wait for the first window that uses them (the windows that keep
    // BASE.ZMD, K_CHG.ZMD and the templates read them when they open). Also
    // where the settings cannot be applied, nothing of the old folder stays.
    emptyTables();
    if (SET_APPLY() == -1) {
        TABLES_FORGET();
        setDataShown(false);
        return;
    }
    if (DATA_DIR.isEmpty()) return;
    try {
        ui::BusyPointer busy;
        MASTER_AND_ITEMS_READ(1);
        ETC_READ();
        setDataShown(true);
    } catch (const std::exception&) {
        // A failing reload ends quietly; the bar and the menu stay as they were.
    }
    const qint16 asked = hold.release();
    if (asked >= 0 && dataShown()) FORM_CHANGE(asked);
}

void MAIN_F::TABLES_FORGET() {
    emptyTables();
    std::fill(KUBUN_DATA.begin(), KUBUN_DATA.end(), KUBUN_REC{});
    KUBUN_COUNT = 0;
    LOADED.KUBUN = false;
}

void MAIN_F::END_ON_HOLD_REFUSED() {
    // The clerk chose to stop: what this program read before belongs to
    // another folder, and nothing of it is written into this one.
    TABLES_FORGET();
    setDataShown(false);
    QTimer::singleShot(0, this, [this] { close(); });
}

void MAIN_F::MASTER_AND_ITEMS_READ(qint16 reset) {
    // The items load only after the master loaded, the upkeep only after both.
    if (KUBUN_READ(reset) == 1 && ZEMLO_READ() == 1) ZEMLO_START_CHECK();
}

// ---------------------------------------------------------------- files changed outside
void MAIN_F::TABLES_READ_LATER() {
    if (readLater_) return;
    readLater_ = true;
    QTimer::singleShot(0, this, [this] { TABLES_READ_AGAIN(); });
}

void MAIN_F::TABLES_READ_AGAIN() {
    readLater_ = false;
    if (TABLES_TO_READ == 0 || ending_ || ended_ || unattended_ || !activated_ || PROGRAM_ENDED()) return;
    // Not under a question, a dialog, a menu or long work: the windows
    // there still work on the tables as they are.
    const bool busy = QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
                      QApplication::overrideCursor() || ui::insideDoEvents() || ui::insideMsgBox() ||
                      QThread::currentThread()->loopLevel() > 1;
    if (busy) {
        readLater_ = true;
        QTimer::singleShot(200, this, [this] { TABLES_READ_AGAIN(); });
        return;
    }
    const qint16 kind = FORM_KIND;
    // The window closes first (it saves what it owns: a table still to be
    // read goes beside its file again, and a table whose file changed
    // outside with nothing of the window's own joins those to read).
    FORM_CHANGE(0);
    const unsigned tables = TABLES_TO_READ;
    qint16 asked = -1;
    {
        // A window asked for while the tables are read opens once they are
        // read, in place of the one that was open.
        FormChangeHold hold;
        hold.keepClicks();
        ui::BusyPointer busy;
        if (tables & (store::ITEMS | store::MASTER)) MASTER_AND_ITEMS_READ(1);
        if (tables & store::NAME_LISTS) ETC_READ();
        if (tables & store::PLANS) P_ZEMLO_READ();
        asked = hold.release();
    }
    // A table that could not be read (its master missing, its file
    // unreadable) goes on saving beside its file: the clerk is told.
    store::tellTablesNotReadAgain();
    if (asked >= 0) FORM_CHANGE(asked);
    else if (kind != 0 && !FORM_MODAL(kind)) FORM_CHANGE(kind);
}

void MAIN_F::KEPT_FILE_NOTE(const QString& line) {
    QStringList all = keptNoted();
    if (all.contains(line)) return;
    all << line;
    reg::SaveSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("KEPT"), all.join(QLatin1Char('|')));
    // A stick pulled before the end must not lose it.
    SIN_FILE_KEEP();
}

void MAIN_F::KEPT_FILES_SAVE() {
    // Each was noted when it was kept; noted again where that failed.
    for (const QString& line : store::takeKeptWhileUnasked()) KEPT_FILE_NOTE(line);
}

void MAIN_F::KEPT_FILES_TELL() {
    const QStringList kept = keptNoted();
    if (kept.isEmpty()) return;
    if (DRIVE_MODE == 1) {
        // Shown: off the stick's export at once too. An empty list, not
        // none, so that the export also clears what a run pulled out on
        // another computer left in that computer's store.
        reg::SaveSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("KEPT"), QString());
        SIN_FILE_KEEP();
    } else {
        reg::DeleteSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("KEPT"));
    }
    // The files kept before this start, and those its own reads and saves kept.
    QStringList before, now;
    for (const QString& line : kept) (keptBeforeStart_.contains(line) ? before : now) << line;
    QString text = before.isEmpty() ? QStringLiteral("今回の起動時に、") : now.isEmpty() ? QStringLiteral("前回、") : QString();
    text += QStringLiteral("次のファイルは、このプログラムが読み込んだ後にほかのプログラムやファイルの"
                           "コピーで変更されていたため、右側の名前のファイルを残しました。\r"
                           "「本プログラム」（OWN）の付いたファイルは") +
            (now.isEmpty() ? QStringLiteral("前回") : QString()) +
            QStringLiteral("このプログラムで行った変更を、"
                           "「外部変更」（OUTSIDE）の付いたファイルはフォルダにあったファイルを保存したものです。\r\r");
    if (!before.isEmpty() && !now.isEmpty())
        text += QStringLiteral("前回：\r") + before.join(QStringLiteral("\r")) + QStringLiteral("\r\r今回の起動時：\r") +
                now.join(QStringLiteral("\r"));
    else
        text += kept.join(QStringLiteral("\r"));
    ui::MsgBox(text, int(ui::vbOKOnly) | ui::vbInformation, ui::kTitle);
}

void MAIN_F::B_END_Click() { close(); }

void MAIN_F::BAK_UP_Click() { MENU_DIALOG_SHOW(MENU_DIALOG::BACKUP_DATA); }

void MAIN_F::M_ST_F_Click() { MENU_DIALOG_SHOW(MENU_DIALOG::START_F); }

void MAIN_F::MENU_HELP_Click() { help::show(QStringLiteral("zemlo2.hlp"), PRG_DIR); }

void MAIN_F::MENU_PRT_SET_Click() { PRT_CHOOSE_PRINTER(); }

void MAIN_F::B_ALL_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift) {
    if (button == Qt::RightButton && shiftState(shift) == Qt::ControlModifier) FORM_CHANGE(9);
}

bool MAIN_F::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (o == B_ALL && me->button() == Qt::RightButton) {
            B_ALL_MouseDown(me->button(), me->modifiers());
            return true;
        }
        // While the program reads its tables, a button of the bar is clicked
        // as it is pressed (its window is kept by the switch until the
        // reading is done): the letting go may come only when a message of
        // the reading is up, which refuses it, and the click would be lost.
        if (o->property(kKindButton).toBool() && me->button() == Qt::LeftButton && FormChangeHold::holding()) {
            static_cast<QPushButton*>(o)->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

void MAIN_F::MAIN_F_Timer1_Timer() {
    if (!PRG_DIR_GONE_CHECK()) return;
    Timer1->stop();
    END_PROGRAM(0);  // nothing is saved or exported; the running mark stays
}

// ---------------------------------------------------------------- end
bool MAIN_F::closeWindows() {
    FORM_CLOSE_CURRENT();
    const QList<platform::Form*> open = platform::Form::loadedForms();
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if (!platform::Form::loadedForms().contains(*it)) continue;
        if (!(*it)->Unload(platform::vbFormMDIForm)) return false;
    }
    return true;
}

void MAIN_F::retryUnsavedTables() {
    for (const UnsavedTable& t : unsavedTables()) {
        while (t.unsaved()) {
            QString prompt = t.name + QStringLiteral("が保存されていません。\r保存をやり直しますか？");
            // The way out is offered where the program holds what the save
            // could not write.
            const std::vector<QString> waiting = store::RESCUE_WAITING_FILES();
            if (std::any_of(waiting.begin(), waiting.end(),
                            [&t](const QString& f) { return store::fileTitle(QFileInfo(f).fileName()) == t.name; }))
                prompt += QStringLiteral("\r\rいいえ：データフォルダには保存しないで、このプログラムでの内容を"
                                         "次のフォルダに残します。\r\u3000\u3000\u3000") +
                          QDir::toNativeSeparators(store::RESCUE_ROOT());
            const int a = ui::MsgBox(prompt, ui::vbYesNo + int(ui::vbExclamation), ui::kTitle);
            if (a != ui::vbYes) break;
            // The reason is this save's own failure, never an earlier one's
            // (a saver that refuses the table itself notes none).
            files::noteFailure(files::Failure::None);
            if (!t.save()) lostWhy_[t.name] = files::lastFailureText();
            if (ui::unattended()) break;  // tried once more: nobody is there to try again
        }
    }
    RESCUE_UNSAVED();
}

void MAIN_F::RESCUE_UNSAVED() {
    // What the data folder still refuses goes to the rescue folder, never
    // simply dropped; the next start names each file.
    const std::vector<store::Rescued> rescued = store::RESCUE_WRITE();
    if (rescued.empty()) return;
    for (const store::Rescued& r : rescued) rescuedTitles_ << r.title;
    QStringList lines = reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("RESCUED"))
                            .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList now;
    for (const store::Rescued& r : rescued) now << store::RESCUE_LINE(r).replace(QLatin1Char('|'), QStringLiteral("｜"));
    lines << now;
    reg::SaveSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("RESCUED"), lines.join(QLatin1Char('|')));
    if (ui::unattended()) return;
    ui::MsgBox(RESCUE_TEXT(QStringLiteral("データフォルダに保存できなかったデータがあります。"), now),
               int(ui::vbOKOnly) | ui::vbExclamation, ui::kTitle);
}

QString MAIN_F::RESCUE_TEXT(const QString& heading, const QStringList& lines) {
    const bool anyKept = std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.contains(QStringLiteral("→ ")); });
    return heading + QStringLiteral("\r\r") + lines.join(QStringLiteral("\r")) +
           (anyKept ? QStringLiteral("\r\r") + kRescueAdvice : QString());
}

void MAIN_F::RESCUED_TELL() {
    const QString rescued = reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("RESCUED"));
    if (rescued.isEmpty()) return;
    reg::DeleteSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("RESCUED"));
    ui::MsgBox(RESCUE_TEXT(QStringLiteral("前回の終了のとき、データフォルダに保存できなかったデータがありました。"),
                           rescued.split(QLatin1Char('|'), Qt::SkipEmptyParts)),
               int(ui::vbOKOnly) | ui::vbExclamation, ui::kTitle);
}

bool MAIN_F::endProgram() {
    if (ended_) return true;
    if (ending_) return false;
    ending_ = true;
    // From here nobody answers a question about a file changed outside the
    // program: the file on disk stays, the program's version goes beside it,
    // and the next start tells.
    store::setAskAboutOutsideChanges(false);
    if (!closeWindows()) {
        store::setAskAboutOutsideChanges(!unattended_);
        ending_ = false;
        return false;
    }
    END_STEPS();
    return true;
}

void MAIN_F::END_STEPS() {
    if (ended_) return;
    store::setAskAboutOutsideChanges(false);
    retryUnsavedTables();
    KEPT_FILES_SAVE();
    if (unattended_) UNATTENDED_END_NOTE();
    // MDIForm_Unload: the store's failures are of no consequence here.
    reg::SaveSetting(REG_APP, QStringLiteral("Position"), kStateKey,
                     windowState() & Qt::WindowMaximized ? QStringLiteral("2") : QStringLiteral("0"));
    SCHOOL_SET_SAVE();
    reg::SaveSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("LAST"), QString::number(FORM_KIND));
    SIN_FILE_SAVE();
    Timer1->stop();
    instance::release();
    folderlock::release();
    ended_ = true;
    ending_ = false;
    emit programEnded();
}

// ---------------------------------------------------------------- end while nobody answers
namespace {
// How long the end waits for open windows and long work to finish before it
// ends in whatever state the program is (a session manager waits a while
// after its signal, then ends the program by force).
constexpr qint64 kUnattendedPatienceMs = 20000;
qint64 g_patienceMs = kUnattendedPatienceMs;
[[maybe_unused]] const bool patienceSeamReset = seams::onReset([] { g_patienceMs = kUnattendedPatienceMs; });
qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Closes the window that keeps the program waiting, as its close box would.
void closeUnattended(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        box->setProperty(platform::kClosedUnattended, true);
        box->done(0);
    } else if (auto* form = qobject_cast<platform::Form*>(modal)) {
        form->Unload(platform::vbFormControlMenu);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    } else {
        modal->close();
    }
}
}  // namespace

void MAIN_F::END_UNATTENDED() {
    if (ended_ || PROGRAM_ENDED()) return;
    if (!unattended_) {
        unattended_ = true;
        unattendedSinceMs_ = nowMs();
        ui::setUnattended(true);
        // Nobody answers the question about a file changed outside either:
        // the file on disk stays and the program's version goes beside it.
        store::setAskAboutOutsideChanges(false);
    }
    QTimer::singleShot(0, this, [this] { END_UNATTENDED_STEP(); });
}

void MAIN_F::END_UNATTENDED_STEP() {
    if (ended_ || PROGRAM_ENDED()) return;
    const auto again = [this](int ms) { QTimer::singleShot(ms, this, [this] { END_UNATTENDED_STEP(); }); };
    if (nowMs() - unattendedSinceMs_ > g_patienceMs) {
        // Whatever still runs is cut; the end's own work is done whole: the
        // windows that can close save what they hold, owed saves are tried
        // once more and what the folder refuses goes to the rescue folder,
        // the note is written and the running mark cleared.
        unattendedCut_ = true;
        if (!endProgram()) END_STEPS();
        END_PROGRAM(0);
        return;
    }
    // Long work stops as its 中止 would (a print leaves no file, a copy
    // stops between two files), before the window that runs it is asked to
    // close (a print window refuses to close while it prints).
    PRT_STOP = 1;
    WORK_STOP = 1;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return again(0);
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        closeUnattended(modal);
        return again(20);
    }
    // A window of its own still unwinding, or work that cannot stop,
    // finishes first.
    if (!activated_ || ui::insideDoEvents() || ui::insideMsgBox() || platform::Form::modalLoopsRunning() > 0)
        return again(50);
    if (!endProgram()) again(100);
}

void MAIN_F::setUnattendedPatienceForTests(qint64 ms) { g_patienceMs = ms; }

void MAIN_F::END_OF_SESSION(bool mayAsk, const std::function<void()>& cancel) {
    if (ended_ || PROGRAM_ENDED()) return;
    if (mayAsk && !unattended_ && activated_ && !QApplication::activeModalWidget() && !ui::insideDoEvents() &&
        !ui::insideMsgBox() && platform::Form::modalLoopsRunning() == 0) {
        if (!endProgram() && cancel) cancel();
        return;
    }
    END_UNATTENDED();
}

void MAIN_F::UNATTENDED_END_NOTE() {
    // One entry a box: "「<its lines>」→ <answer>"; then what could not be
    // saved anywhere, and whether the end had to cut work short.
    QStringList entries;
    for (const ui::UnattendedAnswer& a : ui::takeUnattendedAnswers())
        entries << QStringLiteral("「") + a.text + QStringLiteral("」") +
                       (a.answer.isEmpty() ? QString() : QStringLiteral("→ ") + a.answer);
    for (const UnsavedTable& t : unsavedTables())
        // (A table the rescue took, or tried, has its own line there.)
        if (t.unsaved() && !rescuedTitles_.contains(t.name))
            entries << kNoteLost + t.name + kNoteWhy + lostWhy_.value(t.name);
    if (unattendedCut_) entries << kNoteCut;
    for (QString& e : entries) e.replace(QLatin1Char('|'), QStringLiteral("｜"));  // the entries' separator
    reg::SaveSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("UNATTENDED"),
                     entries.isEmpty() ? QStringLiteral("-") : entries.join(QLatin1Char('|')));
}

void MAIN_F::UNATTENDED_END_TELL() {
    const QString note = reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("UNATTENDED"));
    if (note.isEmpty()) return;
    reg::DeleteSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("UNATTENDED"));
    const QStringList entries = note.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    const QString rescued = reg::GetSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("RESCUED"));
    reg::DeleteSetting(REG_APP, QStringLiteral("FORM"), QStringLiteral("RESCUED"));
    QStringList lost;
    for (const QString& e : entries) {
        if (!e.startsWith(kNoteLost)) continue;
        const QString name = e.mid(kNoteLost.size()).section(kNoteWhy, 0, 0);
        lost << name + store::RESCUE_NOWHERE(e.mid(kNoteLost.size()).section(kNoteWhy, 1));
    }
    const QStringList where = rescued.split(QLatin1Char('|'), Qt::SkipEmptyParts) + lost;
    QString text = QStringLiteral("前回、") + program::kTitle +
                   QStringLiteral("は、ログオフやシャットダウンなどで終了を求められたため、「終了」と同じように");
    if (where.isEmpty()) {
        text += QStringLiteral("開いていた画面を閉じ、データを保存して終了しました。");
    } else {
        text += RESCUE_TEXT(QStringLiteral("開いていた画面を閉じて終了しましたが、保存できなかったデータがあります。"), where);
    }
    if (entries.contains(kNoteCut))
        text += QStringLiteral("\r\r時間内に終わらなかった処理は、途中で打ち切りました。");
    QStringList answered;
    for (const QString& e : entries)
        if (e.startsWith(QStringLiteral("「"))) answered << QStringLiteral("・") + QString(e).replace(QLatin1Char('\n'), QStringLiteral("\r\u3000\u3000"));
    if (!answered.isEmpty())
        text += QStringLiteral("\r\rそのときの問い合わせとメッセージには、次のように答えました。\r") +
                answered.join(QStringLiteral("\r"));
    ui::MsgBox(text, int(ui::vbOKOnly) | (where.isEmpty() ? int(ui::vbInformation) : int(ui::vbExclamation)), ui::kTitle);
}

void MAIN_F::closeEvent(QCloseEvent* e) {
    if (PROGRAM_ENDED() || endProgram())
        e->accept();
    else
        e->ignore();
}

void MAIN_SETUP() {
    QCoreApplication::setApplicationName(QStringLiteral("zemlo2"));
    platform::setupFonts();
    platform::installQtBackend();
    platform::installQtTranslations();  // Qt's own dialogs in Japanese
    installWorkDispProgress();
}
