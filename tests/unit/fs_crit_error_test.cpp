// The critical-error reporter's answers without the screen.
#include <gtest/gtest.h>

#include "fs/crit_error.h"
#include "fs/fs_state.h"

namespace {
int handled = 0;
int Handler(int rc, char drive) {
    ++handled;
    return rc == 21 ? 1 : -1;
}
}  // namespace

TEST(FsCritError, AnswersAndMessages) {
    EXPECT_EQ(CritError(), 0);  // nothing to report
    SetCritErrorHandler(Handler);
    fsState.lastRc = 21;
    fsState.critDrive = 0;
    EXPECT_EQ(CritError(), 1);
    EXPECT_EQ(fsState.lastRc, 0);  // consumed
    EXPECT_EQ(fsState.critType, 21);
    fsState.lastRc = 5;
    EXPECT_EQ(CritError(), -1);
    EXPECT_EQ(handled, 2);
    // Code 2 retries silently, but a file that stays missing is skipped in the end.
    int answers[5];
    for (int& a : answers) {
        fsState.lastRc = 2;
        a = CritError();
    }
    EXPECT_EQ(answers[0], 2);
    EXPECT_EQ(answers[2], 2);
    EXPECT_EQ(answers[3], -2);
    EXPECT_EQ(answers[4], 2);
    EXPECT_EQ(handled, 2);
    SetCritErrorHandler(nullptr);
    fsState.lastRc = 19;
    testing::internal::CaptureStderr();
    EXPECT_EQ(CritError(), -2);  // the default never waits: it reports and skips
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Disk is write protected (rc = 19)\n");
    EXPECT_EQ(CritErrorMessage(110, 'D'), "Critical Error 110 [ D:]");
    EXPECT_EQ(CritErrorMessage(108, 'A'), "Drive is locked [ A:]");
    EXPECT_EQ(CritErrorMessage(23, 'A'), "Disk may be defective or may need formatting");
    EXPECT_TRUE(CritOffersFormat(23));
    EXPECT_FALSE(CritOffersFormat(21));
    EXPECT_TRUE(CritRetryRefused(65));
}
