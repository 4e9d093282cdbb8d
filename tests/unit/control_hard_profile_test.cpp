// Hard profiling writes the settings block right after the one marker of a program image, finds a
// marker cut by the read buffer's boundary, and leaves every file that is not such an image, or that
// cannot be written, exactly as it was.
#include "control/hard_profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/host_path_files.h"
#include "settings/settings_block.h"
#include "../temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Marker() { return std::string(reinterpret_cast<const char*>(SettingsImage()), kMarkerSize - 1); }

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& p, const std::string& data) { std::ofstream(p, std::ios::binary) << data; }

// A stand-in for a program image: filler, the marker and its zero byte at offset `at`, a block of
// 0xAB bytes, more filler.
std::string Image(size_t at, size_t tail = 300) {
    std::string data;
    for (size_t i = 0; i < at; ++i) data += static_cast<char>('a' + i % 23);
    data += Marker();
    data += '\0';
    data += std::string(sizeof(SettingsBlock), '\xAB');
    data += std::string(tail, 'z');
    return data;
}

class HardProfileTest : public ::testing::Test {
protected:
    fs::path dir;
    fs::path oldCwd;
    std::vector<char> buffer = std::vector<char>(8192);
    void SetUp() override {
        ResetSettingsToDefaults();
        Settings().optionFlags[static_cast<int>(Opt::LOGO)] = 'N';  // a block unlike the built-in one
        dir = MakeTempFolder("velta-hardprof-");
        oldCwd = fs::current_path();
        fs::current_path(dir);  // no "velta" here unless a test puts one
    }
    void TearDown() override {
        fs::current_path(oldCwd);
        fs::remove_all(dir);
        ResetSettingsToDefaults();
    }
    int Profile(const fs::path& target, std::string& out) {
        testing::internal::CaptureStdout();
        const int status = HardProfile(target.string(), "my.pro", buffer);
        out = testing::internal::GetCapturedStdout();
        return status;
    }
    static std::string Block() { return std::string(reinterpret_cast<const char*>(&Settings()), sizeof(SettingsBlock)); }
};

TEST_F(HardProfileTest, WritesTheBlockAfterTheMarkerWhereverItLies) {
    // Around the first and second 8192-byte boundaries, where the search's overlap matters.
    for (size_t at : {size_t{0}, size_t{100}, size_t{8192 - 15}, size_t{8192 - 8}, size_t{8192 - 1}, size_t{8192},
                      size_t{8192 + 8192 - 15 - 7}, size_t{3 * 8192 - 40}}) {
        SCOPED_TRACE(at);
        const fs::path target = dir / "copy";
        const std::string before = Image(at);
        WriteAll(target, before);
        std::string out;
        EXPECT_EQ(Profile(target, out), 0);
        EXPECT_EQ(out, "I am profiling " + target.string() + " with my.pro ... \n");
        std::string expected = before;
        expected.replace(at + kMarkerSize, sizeof(SettingsBlock), Block());
        EXPECT_TRUE(ReadAll(target) == expected);
    }
}

TEST_F(HardProfileTest, FilesThatAreNoProgramImageStayUnchanged) {
    const std::string marker = Marker();
    std::string twice = Image(50) + Image(9000);
    std::string noZero = Image(10);
    noZero[10 + marker.size()] = 'x';
    struct Case {
        const char* what;
        std::string data;
        const char* first;
    };
    const Case cases[] = {
        {"no marker", std::string(20000, 'q'), "Marker not found translation process canceled\n"},
        {"empty", "", "Marker not found translation process canceled\n"},
        {"marker twice", twice, "Marker found more than once translation process canceled\n"},
        {"no room for the block", Image(40).substr(0, 40 + kMarkerSize + sizeof(SettingsBlock) - 1),
         "Marker not found translation process canceled\n"},
        {"marker without its zero byte", noZero, "Marker not found translation process canceled\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = dir / "notvelta";
        WriteAll(target, c.data);
        std::string out;
        EXPECT_EQ(Profile(target, out), -1);
        EXPECT_EQ(out, "I am profiling " + target.string() + " with my.pro ... \n" + c.first + "the marker is =>" +
                           marker + "\n");
        EXPECT_TRUE(ReadAll(target) == c.data);
    }
}

TEST_F(HardProfileTest, AnUnusableTargetIsRefusedAndNoOtherFileIsTried) {
    const std::string image = Image(64);
    const fs::path readOnly = dir / "ro";
    WriteAll(readOnly, image);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directories(dir / "folder");
    // A program image of the same name in the current folder must stay as it is.
    const std::string bystander = Image(5000);
    WriteAll(dir / "velta", bystander);
    const struct {
        fs::path target;
        std::string said;
    } cases[] = {
        {readOnly, "Program File " + readOnly.string() + " cannot be written, rc = 5\n"},
        {dir / "missing", "Program File " + (dir / "missing").string() + " not found\n"},
        {dir / "no" / "such", "Program File " + (dir / "no" / "such").string() + " not found\n"},
        {dir / "folder", "Program File " + (dir / "folder").string() + " cannot be written, rc = 5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.string());
        std::string out;
        EXPECT_EQ(Profile(c.target, out), 1);
        EXPECT_EQ(out, c.said);
    }
    EXPECT_TRUE(ReadAll(readOnly) == image);
    EXPECT_TRUE(ReadAll(dir / "velta") == bystander);
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(HardProfileTest, FindMarkerReportsThePositionAfterTheZeroByte) {
    const fs::path target = dir / "img";
    WriteAll(target, Image(8190));
    host::HostFile f;
    ASSERT_EQ(host::OpenHostPath(target.string(), host::OpenMode::Read, f), 0);
    uint64_t pos = 0;
    EXPECT_EQ(FindMarker(buffer, Marker(), f, 0, pos), MarkerSearch::Found);
    EXPECT_EQ(pos, 8190u + kMarkerSize);
    EXPECT_EQ(FindMarker(buffer, Marker(), f, 8191, pos), MarkerSearch::NotFound);
    // A small buffer still finds it, with the overlap carrying the cut marker over.
    std::vector<char> small(16 + 1);
    EXPECT_EQ(FindMarker(small, Marker(), f, 0, pos), MarkerSearch::Found);
    EXPECT_EQ(pos, 8190u + kMarkerSize);
}

}  // namespace
