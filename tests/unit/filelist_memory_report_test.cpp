// The out-of-memory report on the screen: the framed message box over the top rows.
#include <gtest/gtest.h>

#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "filelist/file_list.h"
#include "platform/terminal/console.h"
#include "settings/settings_block.h"

namespace {

TEST(FileListMemoryReport, FramedBoxWithBothLinesAndAKey) {
    host::ConsoleOpen(host::Backend::Headless, 25, 80);
    ScreenInit();
    host::HeadlessPushKeys({0x1C0D});  // Enter closes it
    ReportNoMemory();
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
    const std::string row1 = host::HeadlessRowText(1), row2 = host::HeadlessRowText(2);
    EXPECT_NE(row1.find("Request canceled"), std::string::npos) << row1;
    EXPECT_NE(row2.find("Not enough memory, type any key to abort/continue."), std::string::npos) << row2;
    EXPECT_EQ(host::HeadlessCell(1, 40).attr, Attr(Role::INPUT));
    EXPECT_NE(host::HeadlessCell(0, 0).ch, U' ');  // the frame
}

}  // namespace
