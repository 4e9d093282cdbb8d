// The names Filename and Extension renames give, on long-name and short-name volumes.
#include <gtest/gtest.h>

#include <string>

#include "ops/rename_name.h"

namespace {

// The cut falls at the first dot that follows a character other than a dot, so "..x.y" gives "..x"
// and "y", while "a..b" gives "a" and ".b". The dot at the cut belongs to neither part, which is
// why "x." and "x" would have the same empty extension.
TEST(SplitName, BaseBeforeTheFirstDotAfterLeadingDotsExtensionTheRest) {
    struct Case {
        const char* name;
        const char* base;
        const char* ext;
    };
    const Case cases[] = {
        {"notes.txt", "notes", "txt"}, {"README", "README", ""},  {"a.b.c", "a", "b.c"},
        {".profile", ".profile", ""},  {"x.", "x", ""},           {"a..b", "a", ".b"},
        {".a.b", ".a", "b"},           {"..x.y", "..x", "y"},
    };
    for (const Case& c : cases) {
        // Fresh strings for each case, so that a result left over from the previous one cannot
        // pass for this one.
        std::string base, ext;
        SplitName(c.name, base, ext);
        EXPECT_EQ(base, c.base) << c.name;
        EXPECT_EQ(ext, c.ext) << c.name;
    }
}

// Filename replaces the base and keeps everything after the cut; Extension replaces all of that,
// so "archive.tar.gz" with "zip" becomes "archive.zip". A result that breaks a short-name limit
// comes back empty instead of being truncated: "exactly8" fits with its 8 characters,
// "toolongname" with 11 does not.
TEST(RenamedName, FilenameAndExtensionOnBothKindsOfVolume) {
    struct Case {
        const char* name;
        const char* text;
        RenameKind kind;
        // When true, the result is upper-cased and the extension limit is 3, so "bak" passes and
        // "text" does not; when false, case is kept and "text" is accepted.
        bool shortVolume;
        const char* want;  // empty: the entry is left alone
    };
    const Case cases[] = {
        {"A.TXT", "report", RenameKind::Filename, true, "REPORT.TXT"},
        {"B.DOC", "report", RenameKind::Filename, true, "REPORT.DOC"},
        {"C", "report", RenameKind::Filename, true, "REPORT"},
        {"C", "toolongname", RenameKind::Filename, true, ""},
        {"C", "exactly8", RenameKind::Filename, true, "EXACTLY8"},
        {"NOTES.TXT", "bak", RenameKind::Extension, true, "NOTES.BAK"},
        {"README", "bak", RenameKind::Extension, true, "README.BAK"},
        {"NOTES.TXT", "text", RenameKind::Extension, true, ""},
        {"notes.txt", "bak", RenameKind::Extension, false, "notes.bak"},
        {"readme", "bak", RenameKind::Extension, false, "readme.bak"},
        {"notes.txt", "text", RenameKind::Extension, false, "notes.text"},
        {"a.b.c", "x", RenameKind::Filename, false, "x.b.c"},
        {"archive.tar.gz", "x", RenameKind::Filename, false, "x.tar.gz"},
        {"archive.tar.gz", "zip", RenameKind::Extension, false, "archive.zip"},
        {".bashrc", "bak", RenameKind::Extension, false, ".bashrc.bak"},
        {".bashrc", "x", RenameKind::Filename, false, "x"},
        {".config.old", "bak", RenameKind::Extension, false, ".config.bak"},
        {"Mixed.Case", "New", RenameKind::Filename, false, "New.Case"},
        // Characters, not bytes, count against the short limits.
        {"A.TXT", "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4", RenameKind::Filename, true,
         "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4.TXT"},
        {"A.TXT", "\xc3\xa4\xc3\xa4", RenameKind::Extension, true, "A.\xc3\xa4\xc3\xa4"},
    };
    for (const Case& c : cases) {
        // The text is part of the trace because several cases share a name, such as "A.TXT" and
        // "C".
        SCOPED_TRACE(std::string(c.name) + " / " + c.text);
        EXPECT_EQ(RenamedName(c.name, c.text, c.kind, c.shortVolume), c.want);
    }
}

TEST(RenameText, WildCardsAndPathParts) {
    EXPECT_TRUE(HasWildCards("a*"));
    EXPECT_TRUE(HasWildCards("hi!"));
    EXPECT_TRUE(HasWildCards("a?b"));  // a later load would read it as a pattern
    EXPECT_FALSE(HasWildCards("plain-name.txt"));
    EXPECT_TRUE(HasPathParts("..\\x"));
    EXPECT_TRUE(HasPathParts("sub/x"));
    // The colon alone is enough; no slash has to follow it.
    EXPECT_TRUE(HasPathParts("D:x"));
    EXPECT_FALSE(HasPathParts("plain.name"));
    // Bytes outside a to z pass through unchanged, which keeps UTF-8 sequences whole. It also
    // matches the short-volume cases above, where the accented letters stay lower-case.
    EXPECT_EQ(UpperAscii("abc\xc3\xa4z"), "ABC\xc3\xa4Z");
}

}  // namespace
