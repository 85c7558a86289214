// The test seams of the floors above the platform layer (the ending's hook,
// the windows put in place of a kind's, the backup's yield hook) register
// their resets too: the fixture's one seams::resetAll() puts each back.
#include <functional>
#include <gtest/gtest.h>

#include "common/start_guard.h"
#include "platform/seams.h"
#include "settings/backup_window.h"
#include "shell/form_switch.h"
#include "support/app_fixture.h"

namespace {

class SeamsAbove : public AppFixture {};

TEST_F(SeamsAbove, ResetAllPutsThemBackAsTheProgramStarts) {
    // A kind the form switch's table does not have.
    constexpr qint16 kNoKind = 8;
    ASSERT_FALSE(FORM_IN_TABLE(kNoKind));
    struct Case {
        const char* seam;
        std::function<void()> set;
        std::function<bool()> asAtStart;
    };
    int ends = 0;
    const std::vector<Case> cases = {
        {"ending hook",
         [&] {
             SET_END_HOOK_FOR_TESTS([&](int) { ++ends; });
             END_PROGRAM(0);
         },
         [] { return !PROGRAM_ENDED(); }},
        {"window of a kind", [] { FORM_WINDOW_SET_FOR_TESTS(kNoKind, FORM_WINDOW{[] {}, [] {}}); },
         [] { return !FORM_BUILT(kNoKind); }},
        {"backup yield", [] { BACKUP_DATA::yieldHookForTests = [] {}; },
         [] { return !BACKUP_DATA::yieldHookForTests; }},
    };
    seams::resetAll();
    for (const Case& c : cases) EXPECT_TRUE(c.asAtStart()) << c.seam << " before it is set";
    for (const Case& c : cases) c.set();
    for (const Case& c : cases) EXPECT_FALSE(c.asAtStart()) << c.seam << " once set";
    EXPECT_EQ(ends, 1);
    seams::resetAll();
    for (const Case& c : cases) EXPECT_TRUE(c.asAtStart()) << c.seam << " after resetAll()";
}

}  // namespace
