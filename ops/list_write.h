#pragma once
// Writing the marked files into a list file, or to the screen or a printer.
#include <string>
#include <string_view>

enum class ListKind {
    Names,    // the full name of each marked file
    Details,  // the list view's tail, a blank, the full name
};

// Writes one line (CR LF ended) for every marked file that is not a directory, in display order of the
// visible entries. "prn:", "con:", "lpt1:" and "lpt2:" go to the device of that name. A file that
// exists is replaced only once the new list is complete, so a failure leaves it as it was.
// 0 written; 1 not opened or not complete (the user was told).
int WriteList(std::string_view name, ListKind kind);

// The line WriteList writes for entry e, line end included.
std::string ListLine(int e, ListKind kind);
// False for a full name that a list cannot give back: a line break in it, a control character at its
// end (the reader takes both for the line's end), or a blank together with a double quote (the
// quotes around it would end early). WriteList leaves such names out of a list of names and says so.
bool NameFitsList(std::string_view fullName);
