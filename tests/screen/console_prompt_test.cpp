/*
 * Checks the line editor, the prompts built on it and the message boxes by queuing the answer keys
 * before the call and then looking at the result, the screen and the history. Letter prompts and
 * typed lines go through the same Prompt call, whose mode number picks the behaviour: 1 and 2 wait
 * for a single letter, larger values give the length of the field. The queue must hold enough keys
 * to finish each call, since a read from an empty queue stops the program. What stays on the
 * screen afterwards shows where a text was centred or cut.
 */
#include <string>

#include "console/line_editor.h"
#include "console/messages.h"
#include "console_fixture.h"

namespace {

using namespace console_test;

constexpr uint16_t kEsc = 0x011B, kEnter = 0x1C0D, kUp = 0x4800;

class ConsolePrompt : public ConsoleScreenTest {
protected:
    // Adds the ending key, usually Enter or Esc, without which an edit would run the queue dry.
    static std::vector<uint16_t> Keys(const std::string& typed, uint16_t last) {
        std::vector<uint16_t> k = Typed(typed);
        k.push_back(last);
        return k;
    }
    static bool CursorHidden() {
        host::CursorInfo info;
        host::VioGetCurType(info);
        return info.attr == -1;
    }
};

TEST_F(ConsolePrompt, EditLineAnswersTheTypedLine) {
    Push(Keys("hello", kEnter));
    std::string buf;
    EXPECT_EQ(EditLine(buf, 10, Pos(5, 3), 0x1E), 5);
    EXPECT_EQ(buf, "hello");
    // The field is padded to its full width, so its last cell is column 3 + 10 - 1 = 12, and the
    // field's attribute reaches that far.
    EXPECT_EQ(Text(5, 3, 10), "hello     ");
    EXPECT_EQ(AttrAt(5, 12), 0x1E);
    EXPECT_TRUE(CursorHidden());
    EXPECT_EQ(HistoryCurrent(), "hello");
}

TEST_F(ConsolePrompt, EditLineEndsOnEveryEnter) {
    // Enter arrives as different words, and the scan byte differs for 0xE00D, so a comparison with
    // 0x1C0D alone would miss two of them.
    for (uint16_t enter : {uint16_t(0x1C0D), uint16_t(0xE00D), uint16_t(0x1C0A)}) {
        Push(Keys("ab", enter));
        std::string buf;
        EXPECT_EQ(EditLine(buf, 10, Pos(5, 3), 0x07), 2) << std::hex << enter;
    }
}

TEST_F(ConsolePrompt, EditLineEscAndBlankLines) {
    Push(Keys("abc", kEsc));
    std::string buf;
    EXPECT_EQ(EditLine(buf, 10, Pos(5, 3), 0x07), -1);
    EXPECT_TRUE(CursorHidden());
    EXPECT_TRUE(HistoryEmpty());

    Push(Keys("   ", kEnter));
    // A line of blanks counts as length 0, although the buffer holds all six cells of the field.
    // It is not added to the history.
    EXPECT_EQ(EditLine(buf, 6, Pos(5, 3), 0x07), 0);
    EXPECT_EQ(buf, "      ");
    EXPECT_TRUE(HistoryEmpty());
}

TEST_F(ConsolePrompt, EditLineShowsTheCursorWhileTyping) {
    Push(Keys("ab", 0x5200));  // Insert: the insert shape, then the queue runs dry
    std::string buf;
    try {
        // The edit is broken off on purpose by the empty queue, which leaves the cursor as it is
        // during typing.
        EditLine(buf, 10, Pos(5, 3), 0x07);
        FAIL();
    } catch (const Stopped&) {
    }
    host::CursorInfo info;
    host::VioGetCurType(info);
    EXPECT_EQ(info.attr, 0);
    EXPECT_EQ(info.start << 8 | info.end, InsertCursorShape());
    int row = 0, col = 0;
    host::VioGetCurPos(row, col);
    EXPECT_EQ(row, 5);
    // The field starts at column 3 and two characters were typed.
    EXPECT_EQ(col, 5);
}

TEST_F(ConsolePrompt, RecalledLineEnteredUnchangedIsNotAddedAgain) {
    HistoryAdd("first");
    HistoryAdd("second");
    int used = historyState.historyUsed;
    // The first Up brings back "second", the newest line, and the next one "first".
    Push({kUp, kUp, kEnter});
    std::string buf;
    EXPECT_EQ(EditLine(buf, 20, Pos(2, 3), 0x07), 5);
    EXPECT_EQ(buf, "first");
    EXPECT_EQ(historyState.historyUsed, used);

    // Edited after the recall, it is a new line.
    Push({kUp, 'x', kEnter});
    // A single Up gave "first" again and not "second": the recall stays on the line that was last
    // taken from the history.
    EXPECT_EQ(EditLine(buf, 20, Pos(2, 3), 0x07), 6);
    EXPECT_EQ(buf, "firstx");
    EXPECT_EQ(HistoryCurrent(), "firstx");
}

TEST_F(ConsolePrompt, YesNoGoIgnoresOtherKeys) {
    struct Case { std::vector<uint16_t> keys; std::string answer; };
    const Case cases[] = {
        {{'q', 'x', 0x3B00, 0x4700, 0x47E0, 'y'}, "Y"},  // Home carries scan 0x47, which is no 'G'
        {{'n'}, "N"},
        {{'G'}, "G"},
        {{'1', kEsc}, "N"},
        {{kEnter, ' ', 'Y'}, "Y"},
    };
    for (const Case& c : cases) {
        Push(c.keys);
        std::string answer = "old";
        // The result is 1 for each letter answer, "N" and Esc included. A caller has to look at
        // the answer and not at the result to know what was chosen.
        EXPECT_EQ(Prompt(answer, "Exit VELTA Y/N?", 1, false), 1);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(host::HeadlessPendingKeys(), 0);
        EXPECT_TRUE(CursorHidden());
    }
}

TEST_F(ConsolePrompt, OneLetterMode) {
    Push({'1', 0x5000, '%', 'c'});
    std::string answer;
    // Mode 2 takes whichever letter comes first and makes it upper case; the digit, the arrow key
    // and the percent sign are passed over.
    EXPECT_EQ(Prompt(answer, "Press 'C' to continue.", 2, false), 1);
    EXPECT_EQ(answer, "C");
    Push({kEsc});
    EXPECT_EQ(Prompt(answer, "Press 'C' to continue.", 2, false), 1);
    // Esc answers "N" here too, even though the prompt asks for a C.
    EXPECT_EQ(answer, "N");
}

TEST_F(ConsolePrompt, TypedLineMode) {
    Push(Keys("  c:\\temp", kEnter));
    std::string answer;
    EXPECT_EQ(Prompt(answer, "Move marked files to?", 75, true), 1);
    // Leading blanks are dropped, and the last argument, true here, turns the answer into upper
    // case.
    EXPECT_EQ(answer, "C:\\TEMP");

    Push(Keys("Name.Txt", kEnter));
    EXPECT_EQ(Prompt(answer, "New name?", 75, false), 1);
    EXPECT_EQ(answer, "Name.Txt");

    answer = "kept";
    Push(Keys("abc", kEsc));
    // For a typed line, Esc and an empty Enter both give 0 and leave the caller's string alone.
    // This differs from the letter modes, where Esc is an answer.
    EXPECT_EQ(Prompt(answer, "Move marked files to?", 75, true), 0);
    Push({kEnter});
    EXPECT_EQ(Prompt(answer, "Move marked files to?", 75, true), 0);
    EXPECT_EQ(answer, "kept");
    EXPECT_TRUE(CursorHidden());

    // The field holds at most mode characters.
    Push(Keys("8:30pm and more", kEnter));
    EXPECT_EQ(Prompt(answer, "Enter time (ex: 8:30pm), defaults to current time!", 12, false), 1);
    // Twelve characters fit; the rest of the typed text is dropped.
    EXPECT_EQ(answer, "8:30pm and m");
}

TEST_F(ConsolePrompt, PromptBoxLayout) {
    const std::string q = "Move marked files to?";
    Push(Keys("d:", kEnter));
    std::string answer;
    Prompt(answer, q, 75, false);
    // The question has 21 characters, so it starts at column 2 + (77 - 21) / 2 = 30.
    int col = 2 + (77 - static_cast<int>(q.size())) / 2;
    EXPECT_EQ(Text(1, col, static_cast<int>(q.size())), q);
    EXPECT_EQ(Ch(0, 0), host::Cp437ToUnicode(0xC9));
    EXPECT_EQ(Ch(3, 79), host::Cp437ToUnicode(0xBC));
    EXPECT_EQ(Text(2, 1, 6), "> d:  ");
    EXPECT_EQ(AttrAt(2, 1), Attr(Role::INPUT));
    EXPECT_EQ(AttrAt(0, 0), Attr(Role::INPUT));
}

TEST_F(ConsolePrompt, FieldNeverRunsPastTheAnswerLine) {
    Push(Keys(std::string(100, 'w'), kEnter));
    std::string answer;
    EXPECT_EQ(Prompt(answer, "?", 200, false), 1);
    // A length of 200 is cut to 76, because the field starts at column 3 and the frame stands in
    // column 79. A longer one would run on into row 3.
    EXPECT_EQ(answer, std::string(76, 'w'));
    EXPECT_EQ(Ch(3, 0), host::Cp437ToUnicode(0xC8)) << "row 3 keeps its frame";
}

TEST_F(ConsolePrompt, ResizeDuringAPromptDrawsItAgain) {
    Push(Typed("ab"));
    // The resize falls between the typed letters, so the two already entered must outlive the
    // redraw.
    host::HeadlessResize(30, 100);
    Push(Keys("c", kEnter));
    std::string answer;
    EXPECT_EQ(Prompt(answer, "Where to?", 75, false), 1);
    EXPECT_EQ(answer, "abc");
    // The default refit clears the screen; the prompt put its box and field back.
    EXPECT_EQ(Ch(0, 0), host::Cp437ToUnicode(0xC9));
    EXPECT_EQ(Text(2, 1, 5), "> abc") << host::HeadlessRowText(1) << "|" << host::HeadlessRowText(2);
}

TEST_F(ConsolePrompt, ShowMessageCentresAndCuts) {
    ShowMessage("hello");
    // ShowMessage centres from column 1, one to the left of the prompt's question: 1 + (77 - 5) /
    // 2 = 37.
    EXPECT_EQ(Text(1, 1 + (77 - 5) / 2, 5), "hello");
    EXPECT_EQ(AttrAt(1, 78), Attr(Role::INPUT));

    std::string longText;
    for (int i = 0; i < 100; ++i) longText += static_cast<char>('a' + i % 26);
    host::VioWrtNCell(host::Cell{U'x', 0x4F}, 80, 1, 0);
    ShowMessage(longText);
    EXPECT_EQ(Text(1, 1, 76), longText.substr(0, 76));
    // The text is cut at 76 characters and ends in column 76. Columns 77 and 78 are blanked, and
    // the frame columns 0 and 79 are left alone.
    EXPECT_EQ(Text(1, 77, 3), "  x");
    EXPECT_EQ(Ch(1, 0), U'x');
}

TEST_F(ConsolePrompt, ShowMessageWaitBox) {
    Push({0x3920});
    // The key that closed the box is handed back, so a caller can act on it.
    EXPECT_EQ(ShowMessageWait("Copy operation is complete"), 0x3920);
    int col = 2 + (77 - 26) / 2;
    EXPECT_EQ(Text(1, col, 26), "Copy operation is complete");
    EXPECT_EQ(Text(2, col, 26), "Press any key to continue.");
    EXPECT_EQ(Ch(0, 79), host::Cp437ToUnicode(0xBB));
    EXPECT_TRUE(CursorHidden());
}

TEST_F(ConsolePrompt, AskEscapeOnlyForEsc) {
    struct Case { uint16_t key; bool esc; };
    for (const Case& c : {Case{kEsc, true}, Case{kEnter, false}, Case{0x3920, false}}) {
        int beeps = host::HeadlessBeeps();
        Push({c.key});
        EXPECT_EQ(AskEscape("Disk is full"), c.esc);
        EXPECT_EQ(host::HeadlessBeeps(), beeps + 1);
        EXPECT_EQ(host::HeadlessLastBeepFrequency(), 150);
    }
    // The loop leaves the last message on the screen, so the texts are read once after it.
    EXPECT_EQ(Text(2, 2, 47), "press [ESC] to quit, or another key to continue");
    EXPECT_EQ(Text(1, 1 + (77 - 12) / 2, 12), "Disk is full");
}

TEST_F(ConsolePrompt, AskContinueCutsTheText) {
    Push({'a'});
    host::VioWrtNCell(host::Cell{U'x', 0x4F}, 80, 2, 0);
    EXPECT_EQ(AskContinue(std::string(60, 'm')), 'a');
    // Two cuts work together: the text is held to 46 characters, then the whole line to 77. The
    // added phrase has 34 characters, so 46 + 34 = 80 loses its last three, and the line ends in
    // column 78.
    std::string shown(46, 'm');
    shown += ", type any key to abort/continu";
    EXPECT_EQ(Text(2, 2, 77), shown);
    EXPECT_EQ(Ch(2, 79), U'x') << "the line stays inside the screen row";
    Push({'b'});
    EXPECT_EQ(AskContinue("Cannot read"), 'b');
    EXPECT_EQ(Text(2, 2, 45), "Cannot read, type any key to abort/continue. ");
}

TEST_F(ConsolePrompt, MarkHelp) {
    ShowMarkHelp();
    std::string row1 = host::HeadlessRowText(1);
    EXPECT_NE(row1.find("Use \xE2\x86\x91 and \xE2\x86\x93 to traverse the file list."), std::string::npos);
    std::string row2 = host::HeadlessRowText(2);
    // Four bytes are two cells here, as the frame character takes three bytes in UTF-8.
    EXPECT_EQ(row2.substr(0, 4), "\xE2\x95\x91 ");  // frame, blank
    EXPECT_NE(row2.find("Shift \xE2\x86\x91 and Shift \xE2\x86\x93 rapidly mark and unmark files.   (enter finishes)"),
              std::string::npos);
    EXPECT_EQ(Text(2, 2, 5), "Shift");
}

}  // namespace
