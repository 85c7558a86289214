#pragma once
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>

// The fixture of the tests that start the whole program as main() does: a
// register written to disk with its settings file, then the main window
// loaded, shown and activated.
#include "platform/forms.h"
#include "platform/pane.h"
#include "settings/settings_window.h"
#include "shell/main_window.h"
#include "shell_fixture.h"
#include "store/category_file.h"
#include "store/items_file.h"
#include "store/name_lists.h"
#include "store/plans_file.h"
#include "store/settings_file.h"
#include "store/data_files.h"
#include "store/state.h"
#include "support/gui.h"
#include "support/long_text_register.h"

class StartFixture : public ShellFixture {
protected:
    void TearDown() override {
        platform::Form::setShowHookForTests({});
        delete w;
        w = nullptr;
        ShellFixture::TearDown();
    }
    // A register of `items` items under two master entries, with its settings file.
    void writeRegister(int items, const QString& school = QStringLiteral("ヌミカ市立北小学校")) {
        // Written afresh, as by another copy of the program: not over files
        // this one never read.
        for (const char* n : {"KUBUN.ZMD", "ZEMLO.ZMD"}) QFile::remove(store::dataPath(QString::fromUtf8(n)));
        SCHOOL_NAME = school;
        SCHOOL_CODE = 1234;
        KUBUN_LEVEL_NAME = {QStringLiteral("教科"), QStringLiteral("分類")};
        KUBUN_NAMES[0] = QStringLiteral("管理");
        KUBUN_NAMES[1] = QStringLiteral("教材");
        ASSERT_EQ(ENV_SAVE(), 1);
        for (int i = 0; i < 2; ++i) {
            KUBUN_REC& k = KUBUN_DATA[i];
            k.KUBUN = QStringLiteral("教材");
            k.NO_KY = 1;
            k.KYOUKA = QStringLiteral("理科");
            k.NO_BU = i == 0 ? QStringLiteral("A1") : QStringLiteral("A2");
            k.BUNRUI = i == 0 ? QStringLiteral("計測") : QStringLiteral("観察");
            k.NAME_NO = 1;
            k.NAME_D = i == 0 ? QStringLiteral("上皿てんびん") : QStringLiteral("顕微鏡");
        }
        KUBUN_COUNT = 2;
        LOADED.KUBUN = true;
        ASSERT_EQ(KUBUN_SAVE(), 1);
        for (int i = 0; i < items; ++i) {
            ZEMLO_REC& r = ZEMLO_DATA[i];
            r.BY_W = 5;
            r.BY_Y = 6;
            r.B_NO = qint16(i + 1);
            r.B_NOS = 1;
            r.KEIHI = QStringLiteral("教材");
            r.BIN_Y = 2024, r.BIN_M = 5, r.BIN_D = 1;
            r.B_MONY = 1000;
            r.TAX_K = 3;
            r.KUBUN = QStringLiteral("教材");
            r.NO_KY = 1;
            r.KYOUKA = QStringLiteral("理科");
            r.NO_BU = i % 2 ? QStringLiteral("A2") : QStringLiteral("A1");
            r.BUNRUI = i % 2 ? QStringLiteral("観察") : QStringLiteral("計測");
            r.NAME_D = i % 2 ? QStringLiteral("顕微鏡") : QStringLiteral("上皿てんびん");
        }
        ZEMLO_COUNT = items;
        ZEMLO_SORTED = items;
        LOADED.ZEMLO = true;
        ASSERT_EQ(ZEMLO_SAVE(), 1);
        resetAsAtStart();
    }
    // The program state of a new process, on the same program and data folders.
    static void resetAsAtStart() {
        const QString prg = PRG_DIR, data = DATA_DIR;
        STATE_RESET();
        PRG_DIR = prg;
        DATA_DIR = data;
        RESET_PROGRAM_ENDED_FOR_TESTS();
    }
    // Starts the program again after the main window ended, as a new process does.
    bool restart() {
        delete w;
        w = nullptr;
        resetAsAtStart();
        return start();
    }
    // The long-text register (support/long_text_register.h) on disk, with
    // its long expense type, as the program finds it at its start.
    void writeLongTextRegister() {
        buildLongTextRegister(30, 12);
        addLongExpenseType();
        SCHOOL_CODE = 1234;
        KUBUN_LEVEL_NAME = levels;
        LOADED = {true, true, true, true};
        ASSERT_EQ(ENV_SAVE(), 1);
        ASSERT_EQ(KUBUN_SAVE(), 1);
        ZEMLO_SORTED = ZEMLO_COUNT;
        ASSERT_EQ(ZEMLO_SAVE(), 1);
        ASSERT_EQ(P_ZEMLO_SAVE(), 1);
        ASSERT_EQ(ETC_SAVE(), 1);
        const QString prg = PRG_DIR, data = DATA_DIR;
        STATE_RESET();
        PRG_DIR = prg;
        DATA_DIR = data;
    }
    // Starts the program as main() does: fonts, load, show, first activation.
    bool start() {
        platform::setupFonts();
        w = new MAIN_F();
        if (!w->MDIForm_Load()) return false;
        w->show();
        w->MDIForm_Activate();
        gui::settle();
        return true;
    }
    // The program started on the long-text register, on a school office's
    // screen of 1366 × 768 pixels; its questions are answered leniently.
    bool startOnLongTextRegister() {
        platform::setScreenSizeForTests(1366 * 15, 768 * 15);
        writeLongTextRegister();
        if (!start()) return false;
        msg.setLenient(true);
        return true;
    }
    // Runs `act` once on the window named `name` as soon as it has shown (a
    // modal one in its own loop, closed afterwards); `seen` says it ran.
    void whenWindowShows(const QString& name, bool& seen, std::function<void(platform::Form*)> act) {
        seen = false;
        platform::Form::setShowHookForTests([name, &seen, act](platform::Form* f) {
            if (f->Name() != name) return;
            QPointer<platform::Form> p(f);
            QTimer::singleShot(0, f, [&seen, act, p] {
                if (!p || p->isUnloaded() || seen) return;
                seen = true;
                act(p);
                if (p && p->isModalShown()) p->Unload();
            });
        });
    }
    // 環境設定 → ＯＫ in the real settings window: chosen from the menu, ＯＫ
    // pressed as soon as the window shows, and what follows let run. Returns
    // how many times the window showed.
    int settingsOk() {
        int shown = 0;
        gui::whenShown<USER_SET>(
            [&shown](USER_SET* s) {
                ++shown;
                gui::click(s->OK);
            },
            5000);
        w->MENU_SET->trigger();
        for (int i = 0; i < 5; ++i) gui::settle();
        return shown;
    }
    MAIN_F* w = nullptr;
    // The level names (区分名１, 区分名２) of the long-text register's settings.
    std::array<QString, 2> levels = {QStringLiteral("教科"), QStringLiteral("分類")};
};

// The start fixture of tests that read what the windows draw: every pane
// records its texts from its making on.
class DrawnTextsFixture : public StartFixture {
protected:
    void SetUp() override {
        StartFixture::SetUp();
        Pane::setRecordTextsForTests(true);
    }
    void TearDown() override {
        Pane::setRecordTextsForTests(false);
        StartFixture::TearDown();
    }
};
