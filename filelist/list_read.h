#pragma once
// Reading a list file: one file name per line, each added to the FileList as found, without
// searching directories.
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kListPieceMax = 79;  // line numbers count a longer line as one line per 79 characters

// One line of a list file as read: its text (no line end), and how many line numbers it stands for.
struct ListFileLine {
    std::string text;
    int numbers = 1;
    bool operator==(const ListFileLine&) const = default;
};

// What ReadList tells the user; each may be null (silence).
struct ListReadHooks {
    // The list cannot be opened: answers the upper-case letter of "continue y/n?".
    char (*askOpenFailed)(std::string_view name) = nullptr;
    // A line names no existing file (only called when LISTCHECK is "Y").
    void (*tellMissing)(std::string_view line, int lineNumber) = nullptr;
};
extern ListReadHooks listReadHooks;
void ResetListReadHooks();

// The lines of a list file's bytes as read in text mode: CR LF and LF end a line, a NUL ends the text
// of its line, the last line needs no line end. A line is kept whole however long it is: cut into
// pieces, its first piece could name a different file than the line does.
std::vector<ListFileLine> SplitListLines(std::string_view bytes);

// The name a line stands for, before it is made full: cut at its first blank (a line that begins with
// a double quote runs to the next one, so names with blanks can be listed), a lower-case drive
// letter made upper case, a trailing control character dropped.
std::string ListLineName(std::string_view line);

// Reads a list file: 1 read to the end (or stopped by the user at a media error), 0 not read or out
// of memory, -1 after the user answered N to the open-failure question.
int ReadList(std::string_view name);
