/*
 * Checks how raw keyboard input is turned into what the rest of the program works with: shift bits
 * become one small state, and that state together with the POWERMARK option decides how a
 * navigation key is translated. A key code holds the scan code in its high byte and the character
 * in its low byte. The tests set keyboardState.shiftState and the option directly and count calls
 * of the sideways-scroll hook.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "console/keyboard.h"
#include "console/keys.h"
#include "settings/settings_block.h"

namespace {

class ConsoleKeys : public ::testing::Test {
protected:
    void SetUp() override {
        resets = 0;
        consoleHooks.resetSidewaysScroll = [] { ++resets; };
    }
    static void SetPowerMark(char c) {
        Settings().optionFlags[static_cast<int>(Opt::POWERMARK)] = c;
    }
    // Static, so that the hook's lambda can count without capturing anything.
    static inline int resets = 0;
};

// Either Shift bit gives 3, Ctrl 4 and Alt 8. Caps Lock (0x40) adds 64 to plain or Shift, so 0x41
// gives 67, but is dropped beside Ctrl or Alt: 0x44 gives 4. With two modifiers the whole state is
// 0, Caps Lock included.
TEST_F(ConsoleKeys, ShiftStateReduction) {
    struct Case { uint16_t word; int expected; };
    const Case cases[] = {
        {0x00, 0},  {0x01, 3},  {0x02, 3},  {0x03, 3},  {0x04, 4},  {0x44, 4},
        {0x08, 8},  {0x48, 8},  {0x40, 64}, {0x41, 67}, {0x42, 67}, {0x43, 67},
        // Two of Shift, Ctrl, Alt together count as plain.
        {0x05, 0},  {0x06, 0},  {0x0C, 0},  {0x09, 0},  {0x4C, 0},  {0x45, 0},
        // Bits outside 0x4F (Num Lock, Scroll Lock, Insert) do not count.
        {0x20, 0},  {0x30, 0},  {0x21, 3},  {0x80 | 0x04, 4}, {0x60, 64},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReduceShiftState(c.word), c.expected) << "word 0x" << std::hex << c.word;
}

// Under "S" Shift alone decides. Under "C" Caps Lock and Shift cancel each other, so 64 and 3 hold
// the mark but 67 does not. The unknown letter "X" behaves like "S" in the states tried.
TEST_F(ConsoleKeys, PowerMarkHeldFollowsShiftOrCapsLock) {
    struct Case { char option; int state; int held; };
    const Case cases[] = {
        {'S', 0, 0}, {'S', 3, 1}, {'S', 64, 0}, {'S', 67, 1}, {'S', 4, 0}, {'S', 8, 0},
        {'C', 0, 0}, {'C', 3, 1}, {'C', 64, 1}, {'C', 67, 0}, {'C', 4, 0}, {'C', 8, 0},
        {'X', 3, 1}, {'X', 64, 0},
    };
    for (const Case& c : cases) {
        SetPowerMark(c.option);
        keyboardState.shiftState = c.state;
        EXPECT_EQ(PowerMarkHeld(), c.held) << "POWERMARK " << c.option << " state " << c.state;
    }
}

// With the power mark held, arrows and page keys carry the keypad digit as character: Up becomes
// 0x4838, with 0x38 being "8". Callers tell marking from moving by that byte, so plain moves must
// lose it, even when 0x4838 comes in. Left and Right never reset the sideways scroll, and the page
// keys do so only without the power mark.
TEST_F(ConsoleKeys, TranslateNavKeyTable) {
    struct Case { int state; KeyCode in; KeyCode out; bool resetsSideways; };
    const Case cases[] = {
        // Plain: the character byte goes, keypad and grey block alike.
        {0, 0x4800, 0x4800, true}, {0, 0x48E0, 0x4800, true}, {0, 0x4838, 0x4800, true},
        {0, 0x5000, 0x5000, true}, {0, 0x50E0, 0x5000, true},
        {0, 0x4B00, 0x4B00, false}, {0, 0x4BE0, 0x4B00, false},
        {0, 0x4D00, 0x4D00, false}, {0, 0x4DE0, 0x4D00, false},
        {0, 0x4700, 0x4700, true}, {0, 0x47E0, 0x4700, true}, {0, 0x4F00, 0x4F00, true},
        {0, 0x4900, 0x4900, true}, {0, 0x5100, 0x5100, true}, {0, 0x51E0, 0x5100, true},
        {0, 0x7600, 0x7600, true}, {0, 0x8400, 0x8400, true}, {0, 0x84E0, 0x8400, true},
        // Other keys pass unchanged.
        {0, 0x1C0D, 0x1C0D, false}, {0, 0x1E61, 0x1E61, false}, {0, 0x3B00, 0x3B00, false},
        {0, 0x7300, 0x7300, false},
        // Power mark held (Shift with the default POWERMARK "S").
        {3, 0x4800, 0x4838, true}, {3, 0x48E0, 0x4838, true}, {3, 0x5000, 0x5032, true},
        {3, 0x4B00, 0x4B34, false}, {3, 0x4D00, 0x4D36, false},
        {3, 0x4900, 0x4939, false}, {3, 0x5100, 0x5133, false},
        {3, 0x4700, 0x4700, true}, {3, 0x4F00, 0x4F00, true}, {3, 0x7600, 0x7600, true},
        {3, 0x1E61, 0x1E61, false},
        // Caps Lock alone is not the power mark under "S".
        {64, 0x5000, 0x5000, true},
    };
    for (const Case& c : cases) {
        keyboardState.shiftState = c.state;
        // Counted afresh for each key, so a hook called twice would show as well.
        resets = 0;
        EXPECT_EQ(TranslateNavKey(c.in), c.out) << std::hex << "key 0x" << c.in << " state " << c.state;
        EXPECT_EQ(resets, c.resetsSideways ? 1 : 0) << std::hex << "key 0x" << c.in;
    }
}

// The same key in both states: Caps Lock alone marks, and adding Shift turns it back into a plain
// move.
TEST_F(ConsoleKeys, CapsLockPowerMarkReversedByShift) {
    SetPowerMark('C');
    keyboardState.shiftState = 64;
    EXPECT_EQ(TranslateNavKey(0x5000), 0x5032);
    keyboardState.shiftState = 67;
    EXPECT_EQ(TranslateNavKey(0x5000), 0x5000);
}

TEST_F(ConsoleKeys, TranslateWithoutHookDoesNotCrash) {
    consoleHooks.resetSidewaysScroll = nullptr;
    // An Up key, because Left or Right would not reach the hook at all.
    EXPECT_EQ(TranslateNavKey(0x48E0), 0x4800);
}

// The result is the index of the first of two label lines, hence the even numbers. Caps Lock plays
// no part: 67 gives the Shift pair and 64 the plain one.
TEST_F(ConsoleKeys, LabelPairByHeldModifier) {
    struct Case { int state; int pair; };
    const Case cases[] = {{0, 0}, {3, 2}, {67, 2}, {4, 4}, {8, 6}, {64, 0}};
    for (const Case& c : cases) EXPECT_EQ(LabelPairFor(c.state), c.pair) << "state " << c.state;
}

// Scan codes follow the rows of the keyboard, not the alphabet, so there is no formula from letter
// to code. The loop checks that the two functions undo each other.
TEST_F(ConsoleKeys, AltLetters) {
    const KeyCode keys[26] = {0x1E00, 0x3000, 0x2E00, 0x2000, 0x1200, 0x2100, 0x2200, 0x2300, 0x1700,
                              0x2400, 0x2500, 0x2600, 0x3200, 0x3100, 0x1800, 0x1900, 0x1000, 0x1300,
                              0x1F00, 0x1400, 0x1600, 0x2F00, 0x1100, 0x2D00, 0x1500, 0x2C00};
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(AltLetter(keys[i]), i);
        EXPECT_EQ(AltLetterKey(i), keys[i]);
    }
    EXPECT_EQ(AltLetter(0x1E61), -1);  // the letter a typed, not Alt-A
    EXPECT_EQ(AltLetter(0x3B00), -1);
    // 26 is one past Z; 0 stands for no key.
    EXPECT_EQ(AltLetterKey(26), 0);
}

}  // namespace
