// The main window MAIN_F: the program's frame (a multiple-document area) with
// its menus, the button bar with the title line, and the one-second timer of
// portable mode. It starts the program (load and first activation), switches
// the function windows through the form switch and ends the program in order.
#pragma once
#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class QTimer;
class QWidget;

class MAIN_F : public QMainWindow {
    Q_OBJECT
public:
    MAIN_F();
    ~MAIN_F() override;
    // The main window while one exists.
    static MAIN_F* instance();

    // ---- lifecycle
    // The load handler: false when the start guard refused (the caller ends
    // the program; nothing was saved or exported).
    bool MDIForm_Load();
    // The first activation (later calls do nothing). Runs on its own once the
    // window has shown.
    void MDIForm_Activate();
    // Orderly end: closes the function window and every other window (they
    // save what they own), offers to retry a table that could not be saved,
    // stores the suite keys and the open kind, writes the export. False when
    // a window refused to close.
    bool endProgram();
    bool activated() const { return activated_ != 0; }
    // A logout, a shutdown or a terminal's interrupt (the signals of
    // platform/end_signals.h): the program ends as 終了 does, while nobody
    // can answer. A menu, a question or a dialog that is open is closed as
    // its close box would (a question answered as ui::answerUnattended
    // says), a window of its own closed, long work let finish; then the
    // orderly end runs with every question answered so that nothing is
    // lost (the program's version goes into its file where that file is
    // unchanged, beside it otherwise), and the next start says what was
    // done. Returns at once; the end follows in the event loop.
    void END_UNATTENDED();
    // The session manager ends the session: where it lets the program ask
    // (`mayAsk`) and no window of its own is open, the program ends as 終了
    // does, asking, and a refused end calls `cancel` (the logout is called
    // off); otherwise as END_UNATTENDED.
    void END_OF_SESSION(bool mayAsk, const std::function<void()>& cancel);
    // Test seam: how long the end while nobody answers waits for work under
    // way (20 s; reset with the other seams).
    static void setUnattendedPatienceForTests(qint64 ms);
    // The clerk chose to stop where another program holds the data folder:
    // the tables read so far are dropped unwritten and the program ends in
    // order right after.
    void END_ON_HOLD_REFUSED();
    bool ended() const { return ended_; }

    // ---- handlers
    void MENU_SET_Click();
    void B_END_Click();
    void BAK_UP_Click();
    void M_ST_F_Click();
    void MENU_HELP_Click();
    void MENU_PRT_SET_Click();
    void B_ALL_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void MAIN_F_Timer1_Timer();

    // ---- what the settings apply step changes
    void setTotalByLevelCaption(const QString& caption);
    void showPurchaseRecordEntry();
    // Shows or hides the button bar and the data-list menu, and enables the
    // name-list settings entry with them.
    void setDataShown(bool shown);
    bool dataShown() const;

    // ---- controls (named as the window's own)
    QMdiArea* frame() const { return frame_; }
    QWidget* B_LIST;
    QLabel* Label1;
    QPushButton *B_ALL, *B_NOTE, *B_IN_LIST, *B_P_LIST, *B_KUBUN, *B_END;
    QMenu *MENU1, *MENU2, *MENU3, *MENU_TOTAL, *MENU_H;
    QAction *BAK_UP, *MENU_PRT_SET, *MENU_END;
    QAction *MENU_SET, *MENU_L_SET, *MENU_L_CHG, *MENU_K_SET, *MENU_LABEL_SET, *MENU_PASS;
    QAction *MENU_ALL, *MENU_NOTE, *MENU_NOTEL, *MENU_NOTES, *MENU_F_LIST, *MENU_IN_LIST, *MENU_IN_P_LIST, *MENU_KUBUN,
        *MENU_OUT, *MENU_KEEP;
    QAction *MENU_TOTAL_S, *MENU_TOTAL_A, *MENU_TOTAL_P, *MENU_TOTAL_N, *MENU_TOTAL_H;
    QAction *MENU_HELP, *MENU_VER, *M_ST_F;
    QTimer* Timer1;

    // A table that the end of the program checks: when `unsaved` says its
    // changes were not written, the user is told and may try `save` again.
    struct UnsavedTable {
        QString name;
        std::function<bool()> unsaved;
        std::function<bool()> save;  // true when written
    };
    static void addUnsavedTable(const UnsavedTable& t);

signals:
    // The program has ended in order (the application quits on it).
    void programEnded();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QAction* kindAction(QMenu* menu, const char* name, const QString& caption, qint16 kind);
    QPushButton* barButton(const char* name, const QString& caption, int left, int width);
    // A button of the bar that opens the window of `kind`.
    QPushButton* kindButton(const char* name, const QString& caption, int left, int width, qint16 kind);
    void buildMenus();
    void buildBar();
    bool closeWindows();
    void retryUnsavedTables();
    // Reads the master and the items from the data folder with the upkeep of
    // the start (`reset` as KUBUN_READ takes it).
    static void MASTER_AND_ITEMS_READ(qint16 reset);
    // Drops every table of the data folder unwritten, the master included,
    // each marked as not read.
    static void TABLES_FORGET();
    // The tables whose file changed outside the program and was kept on disk
    // are read again at the next quiet moment (no question, dialog, menu or
    // long work open): the function window closes, the tables are read, and
    // the window opens again on them.
    void TABLES_READ_LATER();
    void TABLES_READ_AGAIN();
    // The versions of register files kept beside them in this run (noted
    // the moment each is kept; those of the end of the program once more):
    // told once at the next start.
    void KEPT_FILES_SAVE();
    // Adds one "<file> → <kept file>" line to those the next start names.
    static void KEPT_FILE_NOTE(const QString& line);
    void KEPT_FILES_TELL();
    // One step of END_UNATTENDED, again until the program has ended.
    void END_UNATTENDED_STEP();
    // What the end while nobody could answer did, noted for the next start
    // (settings store, FORM/UNATTENDED) and told there once.
    void UNATTENDED_END_NOTE();
    void UNATTENDED_END_TELL();
    // The orderly end's steps after every window closed (also where the end
    // while nobody answers runs out of time with work still under way):
    // owed saves, the rescue, the notes for the next start, the settings
    // and the export, the lock.
    void END_STEPS();
    // What the data folder refused at the end (or before a folder switch)
    // is written to the rescue folder and noted for the next start; told at
    // once where somebody can read it.
    void RESCUE_UNSAVED();
    void RESCUED_TELL();
    // The rescue's lines under a heading, with what the clerk may do with
    // the files kept.
    static QString RESCUE_TEXT(const QString& heading, const QStringList& lines);

    QMdiArea* frame_;
    qint16 activated_ = 0;
    bool ended_ = false;
    bool ending_ = false;
    bool readLater_ = false;
    bool unattended_ = false;
    bool unattendedCut_ = false;
    QStringList rescuedTitles_;  // the files the rescue took (or tried) in this run
    QHash<QString, QString> lostWhy_;  // by table: why its last save at the end failed
    QStringList keptBeforeStart_;      // the files kept beside that earlier runs noted for this start
    qint64 unattendedSinceMs_ = 0;
};

// What main() sets up before the main window loads: the application's name,
// the fonts the windows and prints ask for, the Qt side of the message boxes
// and the hourglass, Qt's own texts in Japanese and the progress window.
void MAIN_SETUP();
