// Names across volumes and the text steps of a typed target.
#include <gtest/gtest.h>

#include "fs/fs_services.h"
#include "fs/fs_state.h"
#include "ops/long_names.h"
#include "ops/targets.h"
#include "platform_fixture.h"

TEST(OpsShortName, FollowsTheShortNameRules) {
    struct Case {
        const char* name;
        const char* shortForm;
        int changed;
    } cases[] = {
        {"my long file.text", "my_long_.tex", 1},
        {"a+b.c", "a!b.c", 1},
        {"x.y.z", "x.y", 1},
        {"Program Files", "Program_", 1},
        {"readme.txt", "readme.txt", 0},
        {"README.TXT", "README.TXT", 0},
        {"abcdefgh", "abcdefgh", 0},
        {"abcdefghij.c", "abcdefgh.c", 1},
        {"a[1]=b;c,d&e", "a!1!!b!c", 1},
        {"what?.txt", "what!.txt", 1},
        {".profile", "_.pro", 1},
        {"x.tx", "x.tx", 0},
        {"trail.", "trail", 1},  // a name ending in its dot
        {"abcdefghij.", "abcdefgh", 1},
        {"a..b", "a", 1},
        {"trail.txt.", "trail.txt", 1},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(ShortName(c.name, out), c.changed) << c.name;
        EXPECT_EQ(out, c.shortForm) << c.name;
        EXPECT_TRUE(host::IsValid83Name(out)) << out;
    }
}

TEST(OpsBaseName, TakesTheTextAfterTheLastBackslash) {
    EXPECT_EQ(BaseName("C:\\A\\B\\my file.txt"), "my file.txt");
    EXPECT_EQ(BaseName("C:\\A\\"), "");
    EXPECT_EQ(BaseName("NAME"), "NAME");
    // The root includes its closing backslash: 3 for "C:\", and 2 + 3 + 1 + 2 + 1 = 9 for
    // "\\SRV\SH\".
    EXPECT_EQ(PathRootLength("C:\\A\\B"), 3u);
    EXPECT_EQ(PathRootLength("\\\\SRV\\SH\\A\\B"), 9u);
}

TEST(OpsTargetText, QuotesDrivesAndDevices) {
    std::string t = "\"C:\\My Dir\"";
    StripQuotes(t);
    EXPECT_EQ(t, "C:\\My Dir");
    t = "C:\\My \"Dir\"";
    StripQuotes(t);
    EXPECT_EQ(t, "C:\\My \"Dir\"");  // only a leading quote starts the stripping

    t = "d:\\x";
    UpperDriveLetter(t);
    EXPECT_EQ(t, "D:\\x");

    struct Case {
        const char* typed;
        // A device gets its colon and a folder its backslash, unless already there. A text ending
        // in a colon stays as it is, and so does a single letter, unlike the longer "sub".
        const char* completed;
    } cases[] = {{"prn", "prn:"}, {"LPT1", "LPT1:"}, {"lpt1:", "lpt1:"}, {"D:\\BAK", "D:\\BAK\\"}, {"D:", "D:"},
                 {"D:\\", "D:\\"}, {"x", "x"}, {"sub", "sub\\"}};
    for (const Case& c : cases) {
        std::string s = c.typed;
        CompleteTarget(s);
        EXPECT_EQ(s, c.completed) << c.typed;
    }
    // A recognised device loses its colon in the passed string, while other texts stay unchanged.
    // As "prn" without a colon is not recognised, a typed target has to go through CompleteTarget
    // first.
    for (const char* device : {"prn:", "PRN:", "con:", "Lpt1:", "lpt2:"}) {
        std::string s = device;
        EXPECT_EQ(IsDeviceName(s), 1) << device;
        EXPECT_EQ(s.size(), std::string(device).size() - 1);
    }
    for (const char* other : {"prn", "lpt3:", "aux:", "C:"}) {
        std::string s = other;
        EXPECT_EQ(IsDeviceName(s), 0) << other;
        EXPECT_EQ(s, other);
    }
}

// Drive C keeps long names, while A is mapped as a volume with short names only, so copies between
// them need translating in both directions.
class OpsNamesOnDrives : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        ResetFsState();
        Map("C=c;A=a,short");
    }
    void TearDown() override {
        ResetFsState();
        TempDrives::TearDown();
    }
};

TEST_F(OpsNamesOnDrives, ATargetThatGivesNoAnswerKeepsLongNames) {
    Write("c/Program Files", "data");
    Map("C=c;D=d");
    std::filesystem::create_directories(P("d/bak"));
    // Every place the target's probe may be made refuses it; the source's probe answers first.
    LongNameProbe("C:\\");
    for (int i = 0; i < 3; ++i) host::HostInjectFault(host::HostService::Open, 1, host::ERROR_ACCESS_DENIED);
    const TargetName t = FileTargetName("D:\\bak\\", "C:\\Program Files", "Program Files");
    // Shows that all three refusals were used up, so the answer below really comes from a failed
    // probe. The faults are then cleared so that none can reach a later test.
    EXPECT_EQ(host::HostPendingFaults(), 0);
    host::HostClearFaults();
    EXPECT_NE(t.kind, kLongToShort);
    EXPECT_EQ(t.path, "D:\\bak\\Program Files");
}

TEST_F(OpsNamesOnDrives, LongNamesGoToShortVolumesAndComeBack) {
    Write("c/Program Files", "data");
    // The source comes first and the target second. Within one volume neither translation applies.
    EXPECT_EQ(NameKinds("C:\\Program Files", "A:\\"), kLongToShort);
    EXPECT_EQ(NameKinds("A:\\PROGRAM_", "C:\\"), kShortToLong);
    EXPECT_NE(NameKinds("C:\\X", "C:\\Y\\"), kShortToLong);
    EXPECT_NE(NameKinds("C:\\X", "C:\\Y\\"), kLongToShort);

    TargetName t = FileTargetName("A:\\", "C:\\Program Files", "Program Files");
    EXPECT_EQ(t.kind, kLongToShort);
    EXPECT_EQ(t.path, "A:\\Program_");
    // The short path has lost the original name, so it travels along in longName. For readme.txt,
    // which fits as it is, nothing is pending.
    EXPECT_TRUE(t.pending);
    EXPECT_EQ(t.longName, "Program Files");

    t = FileTargetName("A:\\", "C:\\readme.txt", "readme.txt");
    EXPECT_EQ(t.path, "A:\\readme.txt");
    EXPECT_FALSE(t.pending);

    Write("a/PROGRAM_", "data");
    // The file has to be there first, because the long name is attached to it. The way back to C
    // then finds that name and uses it instead of the short one.
    ASSERT_EQ(SetLongName("A:\\PROGRAM_", "Program Files"), 0);
    t = FileTargetName("C:\\back\\", "A:\\PROGRAM_", "PROGRAM_");
    EXPECT_EQ(t.kind, kShortToLong);
    EXPECT_EQ(t.path, "C:\\back\\Program Files");
    EXPECT_TRUE(t.pending);

    // A long name of blanks only keeps the short name.
    Write("a/BLANK", "data");
    ASSERT_EQ(SetLongName("A:\\BLANK", "   "), 0);
    t = FileTargetName("C:\\", "A:\\BLANK", "BLANK");
    EXPECT_EQ(t.path, "C:\\BLANK");
    EXPECT_FALSE(t.pending);
}

TEST_F(OpsNamesOnDrives, SubcopyTranslatesEveryComponent) {
    Write("c/My Docs/Old Letters/letter one.txt", "x");
    // Each folder is shortened by the same rules as the file name. The result also keeps the long
    // file name and the full source path; when nothing had to change, as for DOCS below,
    // longSource stays empty.
    TargetName t = SubcopyTargetName("A:\\", "C:\\My Docs\\Old Letters\\letter one.txt");
    EXPECT_EQ(t.kind, kLongToShort);
    EXPECT_EQ(t.path, "A:\\My_Docs\\Old_Lett\\letter_o.txt");
    EXPECT_TRUE(t.pending);
    EXPECT_EQ(t.longName, "letter one.txt");
    EXPECT_EQ(t.longSource, "C:\\My Docs\\Old Letters\\letter one.txt");

    Write("c/DOCS/A.TXT", "x");
    t = SubcopyTargetName("A:\\", "C:\\DOCS\\A.TXT");
    EXPECT_EQ(t.path, "A:\\DOCS\\A.TXT");
    EXPECT_FALSE(t.pending);
    EXPECT_EQ(t.longSource, "");

    t = SubcopyTargetName("C:\\BAK\\", "C:\\My Docs\\x");
    EXPECT_EQ(t.path, "C:\\BAK\\My Docs\\x");

    // OLD_LETT is given no long name, so it keeps its short one while the folder above it and the
    // file below it get theirs back.
    Write("a/MY_DOCS/OLD_LETT/LETTER_O.TXT", "x");
    SetLongName("A:\\MY_DOCS", "My Docs");
    SetLongName("A:\\MY_DOCS\\OLD_LETT\\LETTER_O.TXT", "letter one.txt");
    t = SubcopyTargetName("C:\\R\\", "A:\\MY_DOCS\\OLD_LETT\\LETTER_O.TXT");
    EXPECT_EQ(t.kind, kShortToLong);
    EXPECT_EQ(t.path, "C:\\R\\My Docs\\OLD_LETT\\letter one.txt");
    EXPECT_TRUE(t.pending);
}

TEST_F(OpsNamesOnDrives, NumberedShortNamesKeepDifferentLongNamesApart) {
    Write("a/MY_LONG_.TEX", "first");
    SetLongName("A:\\MY_LONG_.TEX", "my long file.text");
    std::string t = "A:\\MY_LONG_.TEX";
    // The existing file already carries this very long name, so it counts as the same file: the
    // path stays and the result is 0.
    EXPECT_EQ(NumberShortName(t, "my long file.text"), 0);
    EXPECT_EQ(t, "A:\\MY_LONG_.TEX");

    // The short name belongs to a different long name, so a number takes the place of the
    // extension, starting at 000.
    EXPECT_EQ(NumberShortName(t, "my long file.texture"), 1);
    EXPECT_EQ(t, "A:\\MY_LONG_.000");
    Write("a/MY_LONG_.000", "second");
    SetLongName("A:\\MY_LONG_.000", "my long file.texture");
    t = "A:\\MY_LONG_.TEX";
    // Now 000 is taken by another long name as well, and the next number is used.
    EXPECT_EQ(NumberShortName(t, "my long file.texts"), 1);
    EXPECT_EQ(t, "A:\\MY_LONG_.001");
    t = "A:\\MY_LONG_.TEX";
    // Here 000 already belongs to this long name and is used again rather than passed over; the
    // result is still 1 because the path changed.
    EXPECT_EQ(NumberShortName(t, "my long file.texture"), 1);
    EXPECT_EQ(t, "A:\\MY_LONG_.000");

    // A short name without extension gets a numbered one.
    Write("a/PROGRAM_", "x");
    SetLongName("A:\\PROGRAM_", "Program Files");
    t = "A:\\PROGRAM_";
    EXPECT_EQ(NumberShortName(t, "Program Filesystem"), 1);
    EXPECT_EQ(t, "A:\\PROGRAM_.000");
}
