// The name field's layout of short-form (8.3) names.
#include <gtest/gtest.h>

#include "view/list_view.h"

namespace {

TEST(NameField, ShortFormNamesAreLaidOutInColumns) {
    const struct { const char* name; bool shortForm; const char* field; } cases[] = {
        {"README.TXT", true, "README  .TXT "},
        {"A", true, "A            "},
        {"ABC.", true, "ABC          "},
        {"12345678.123", true, "12345678.123 "},
        {"A.B", true, "A       .B   "},
        {"LONG FILE NAME.DOCUMENT", false, "LONG FILE NAME.DOCUMENT"},
        {"NINECHARS.TXT", false, "NINECHARS.TXT"},   // 9 before the dot
        {"FILE.TEXT", false, "FILE.TEXT"},           // 4 after the dot
        {"A.B.C", false, "A.B.C"},                   // two dots
        {"MY FILE", false, "MY FILE"},               // a blank
        {".", false, "."},
        {"..", false, ".."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsShortFormName(c.name), c.shortForm) << c.name;
        EXPECT_EQ(NameFieldText(c.name), c.field) << c.name;
    }
    // A hidden-style name with a long extension is kept as stored.
    EXPECT_FALSE(IsShortFormName(".profile"));
    EXPECT_EQ(NameFieldText(".profile"), ".profile");
    // ".rc" fits the rules: empty base, 2-character extension.
    EXPECT_EQ(NameFieldText(".rc"), "        .rc  ");
}

TEST(NameField, Utf8NamesAreMeasuredInCells) {
    // Three wide characters take six cells: two blanks pad the base to eight.
    EXPECT_EQ(NameFieldText("日本語.txt"), "日本語  .txt ");
    EXPECT_EQ(NameFieldText("café.doc"), "café    .doc ");
    // Five wide characters are ten cells: no longer a short-form base.
    EXPECT_FALSE(IsShortFormName("日本語日本.txt"));
}

}  // namespace
