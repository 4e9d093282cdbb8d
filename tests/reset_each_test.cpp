// Every test of the unit and screen programs starts from a fresh program and leaves one behind,
// whatever order the tests run in: the program's one reset runs before each test's fixture is made
// and after it is gone.
#include <gtest/gtest.h>

#include "control/program_reset.h"

namespace {

class ResetEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetProgramState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetProgramState(); }
};

// Registered before main runs the tests; GoogleTest owns the listener from here on.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest);
    return true;
}();

}  // namespace
