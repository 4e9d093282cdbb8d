// Stored attribute records seen by directory searches, whatever touched the file after the record
// was set.
#include <fstream>
#include <string>

#include "tests/unit/platform_fixture.h"

namespace {

using namespace host;

class SearchRecord : public TempDrives {
protected:
    // The attribute word a wildcard search reports for name in T:\, or -1 when it is not reported.
    static long Listed(const std::string& name, uint32_t mask = 0x37) {
        HDIR h = HDIR_CREATE;
        FileFindBuf3 buf;
        long found = -1;
        for (int rc = DosFindFirst("T:\\*", h, mask, buf); rc == 0; rc = DosFindNext(h, buf))
            if (buf.achName == name) found = buf.attrFile;
        DosFindClose(h);
        return found;
    }
};

TEST_F(SearchRecord, StoredBitsSurviveLaterWrites) {
    Map("T=t");
    Write("t/a.txt", "old");
    Write("t/s.sys", "old");
    std::filesystem::create_directories(P("t/dir"));
    ASSERT_EQ(DosSetFileMode("T:\\a.txt", FILE_HIDDEN | FILE_ARCHIVED), 0);
    ASSERT_EQ(DosSetFileMode("T:\\s.sys", FILE_SYSTEM), 0);
    ASSERT_EQ(DosSetFileMode("T:\\dir", FILE_HIDDEN), 0);

    // Contents written after the record (change time then equals write time), a new entry in the
    // directory, a truncation.
    std::ofstream(P("t/a.txt"), std::ios::app) << "appended";
    std::ofstream(P("t/s.sys"), std::ios::trunc) << "";
    Write("t/dir/new.txt", "n");
    std::ofstream(P("t/a.txt"), std::ios::app) << "again";

    EXPECT_EQ(Listed("a.txt"), long(FILE_HIDDEN | FILE_ARCHIVED));
    EXPECT_EQ(Listed("s.sys"), long(FILE_SYSTEM));
    EXPECT_EQ(Listed("dir"), long(FILE_HIDDEN | FILE_DIRECTORY));
    // The stored bits also decide what a mask lets through.
    EXPECT_EQ(Listed("a.txt", 0), -1);
    EXPECT_EQ(Listed("s.sys", FILE_HIDDEN), -1);
    EXPECT_EQ(Listed("dir", FILE_DIRECTORY), -1);

    // The same record through a one-name search and the path query.
    HDIR h = HDIR_CREATE;
    FileFindBuf3 one;
    ASSERT_EQ(DosFindFirst("T:\\A.TXT", h, 0x37, one), 0);
    EXPECT_EQ(one.attrFile, FILE_HIDDEN | FILE_ARCHIVED);
    DosFindClose(h);
    FileStatus3 info;
    ASSERT_EQ(DosQueryPathInfo("T:\\a.txt", info), 0);
    EXPECT_EQ(info.attrFile, FILE_HIDDEN | FILE_ARCHIVED);

    // Clearing the bits is seen at once too, and a file never given a record has the defaults.
    ASSERT_EQ(DosSetFileMode("T:\\a.txt", FILE_ARCHIVED), 0);
    std::ofstream(P("t/a.txt"), std::ios::app) << "more";
    EXPECT_EQ(Listed("a.txt"), long(FILE_ARCHIVED));
    Write("t/plain.txt", "p");
    EXPECT_EQ(Listed("plain.txt"), long(FILE_ARCHIVED));
    EXPECT_EQ(HostOpenSearchCount(), 0);
}

}  // namespace
