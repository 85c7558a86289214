#pragma once
// The fixture of the shell's tests: AppFixture plus the platform answers the
// start-up asks for (program folder, drive type, command line, lock folder,
// suite folders, network), each reset after the test.
#include <QDir>
#include <QTemporaryDir>

#include "platform/drives.h"
#include "platform/help.h"
#include "platform/program_info.h"
#include "platform/shortcut.h"
#include "platform/single_instance.h"
#include "shell/form_switch.h"
#include "common/start_guard.h"
#include "support/app_fixture.h"

class ShellFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(lockDir_.isValid());
        ASSERT_TRUE(homeDir_.isValid());
        program::setFolderForTests(prgDir_.path());
        program::setCommandLineForTests(&noArgs_);
        drives::setRemovableForTests(false);
        drives::setMountPointForTests(QString());
        instance::setLockFolderForTests(lockDir_.path());
        shortcut::setSuiteParentsForTests(QStringList{homeDir_.filePath(QStringLiteral("Desktop")),
                                                      homeDir_.filePath(QStringLiteral("applications"))});
        shortcut::setOnlineForTests(false);
        static const QStringList none;
        help::setSharedFoldersForTests(&none);
        RESET_PROGRAM_ENDED_FOR_TESTS();
        ended_ = 0;
        SET_END_HOOK_FOR_TESTS([this](int) { ++ended_; });
    }
    void TearDown() override {
        // (Every test seam, the windows and dialogs put in place of the
        // program's and the ending's hook included, is put back there.)
        AppFixture::TearDown();
        instance::release();
        MAIN_TITLE_SET(QString());
    }
    void setCommandLine(const QString& c) {
        cmd_ = c;
        program::setCommandLineForTests(&cmd_);
    }
    QString home(const QString& rel) const { return homeDir_.filePath(rel); }

    QTemporaryDir lockDir_, homeDir_;
    QString noArgs_, cmd_;
    int ended_ = 0;
};
