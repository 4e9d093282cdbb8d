/*
 * Checks that exit actions run newest first and only once, even when the run is requested twice;
 * both callbacks log to one shared vector.
 */
#include "platform/terminal/exit_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<int> order;
void First() { order.push_back(1); }
void Second() { order.push_back(2); }
}  // namespace

TEST(ExitActions, RunNewestFirstAndOnlyOnce) {
    ResetExitActions();
    order.clear();
    RegisterExitAction(First);
    RegisterExitAction(Second);
    RunExitActions();
    RunExitActions();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    ResetExitActions();
}
