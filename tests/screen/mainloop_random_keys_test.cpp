// Long seeded random key sequences through the whole program: whatever the user types, however
// fast, the window stays consistent with the list and the mark counters with the mark bytes.
#include <random>
#include <string>
#include <vector>

#include "filelist/list_check.h"
#include "mainloop_fixture.h"

namespace {

using namespace mainloop_test;

std::string firstFailure;
long keysChecked = 0;

void CheckAfterKey() {
    ++keysChecked;
    if (!firstFailure.empty()) return;
    const ::testing::AssertionResult ok = MainLoopScreen_StateOk();
    if (!ok) firstFailure = std::string(ok.message()) + " after main-loop key " + std::to_string(keysChecked);
    std::string why;
    if (firstFailure.empty() && fileList.capacity != 0 && !CheckFileList(&why))
        firstFailure = "list: " + why + " after main-loop key " + std::to_string(keysChecked);
}

class MainLoopRandom : public MainLoopScreen {
protected:
    // A key the user might type, weighted towards moving and marking; only Enter on the Quit button
    // quits.
    static Press RandomKey(std::mt19937& rng) {
        static const std::vector<Press> kKeys = {
            kDown, kDown, kDown, kUp, kUp, kPgDn, kPgUp, kHome, kEnd, kSpace, kSpace,
            Shifted(kDown), Shifted(kDown), Shifted(kUp), Shifted(kPgDn), Shifted(kPgUp),
            Shifted(kLeft), Shifted(kRight), Press(0x7600), Press(0x8400),                   // Ctrl-PgDn/PgUp
            Press(0x7300), Press(0x7400), Press(0x8D00), Press(0x9100),                      // Ctrl-arrows
            kTab, Press(0x0F00), kLeft, kRight, kEnter, kEsc, kSlash, kCtrlA, kCtrlM,
            Typed('c'), Typed('e'), Typed('m'), Typed('a'), Typed('r'), Typed('s'), Typed('f'),
            Typed('x'), Typed('.'), Typed('1'), Typed('t'), Typed('u'),
            Press(0x2004), Press(0x1F13), Press(0x1312), Press(0x3002),                      // Ctrl-D S R B
            Press(0x3E00), Press(0x4000), Press(0x8500),                                     // F4 F6 F11
            Press(0x1E00), Press(0x3000),                                                    // Alt-A Alt-B
            Press(0x48E0), Press(0x50E0), Press(0x0E08), Press(0x1C0A),
            // The MARK commands on Alt-F1..F8 and Alt-F10 (Put Safe), Ctrl-M takes safe marks back;
            // SHOWHIDE (F11) hides and shows with the marks in place; Shift-F10 removes duplicates.
            Press(0x6800), Press(0x6900), Press(0x6A00), Press(0x6B00), Press(0x6C00), Press(0x6D00),
            Press(0x6E00), Press(0x6F00), Press(0x7100), Press(0x5D00),
            Press(0x8500), Press(0x8500), Typed('h'), Typed('d'), Typed('s'), Typed('h'),
        };
        return kKeys[rng() % kKeys.size()];
    }

    // Runs keys chunk by chunk; between chunks the terminal may change size. A chunk that ends
    // inside a menu or prompt leaves it as if the user had escaped it.
    void Stress(unsigned seed, int total, std::vector<std::string> args = {"/SFA"}) {
        std::mt19937 rng(seed);
        firstFailure.clear();
        keysChecked = 0;
        beforeStart = [] {
            mainLoopHooks.afterKey = CheckAfterKey;
            SetMenuAction(MenuRecord::Copy, [](int, std::string_view) { mainLoopState.pendingKey = 0x5000; });
            SetMenuAction(MenuRecord::Erase, [](int, std::string_view) { mainLoopState.pendingKey = 0x011B; });
        };
        SetOption(Opt::ESCTOQUIT, 'N');
        // The first key may meet the "No files!!" box, where Esc would end the program.
        Run({kSpace}, 25, 80, args);
        // Move, Attribute, Rename and Subcopy would change the files under the test: start-up
        // plugged them in, they are taken out again (so their selection mode is not entered either).
        SetMenuAction(MenuRecord::Move, nullptr);
        SetMenuAction(MenuRecord::Attribute, nullptr);
        SetMenuAction(MenuRecord::Rename, nullptr);
        SetMenuAction(MenuRecord::Subcopy, nullptr);
        int sent = 0;
        while (sent < total) {
            if (rng() % 8 == 0) {
                static const int kSizes[][2] = {{25, 80}, {43, 132}, {30, 100}, {50, 80}, {26, 81}};
                const auto& sz = kSizes[rng() % 5];
                host::HeadlessResize(sz[0], sz[1]);
            }
            const int n = 20 + static_cast<int>(rng() % 200);
            std::vector<Press> chunk;
            for (int i = 0; i < n; ++i) chunk.push_back(RandomKey(rng));
            sent += n;
            Queue(chunk);
            for (bool chunkDone = false; !chunkDone;) {
                try {
                    // Enter on the highlighted Quit button is the one way out these keys have;
                    // the user starts again with the keys that follow.
                    MainLoop(MenuBar(), 2);
                    ASSERT_EQ(menusState.currentButton, static_cast<int>(MenuRecord::Quit)) << "seed " << seed;
                    chunkDone = host::HeadlessPendingKeys() == 0;
                } catch (const Stopped& s) {
                    ASSERT_EQ(s.status, host::kRcInputExhausted) << s.text;
                    chunkDone = true;
                }
            }
            ASSERT_TRUE(StateOk()) << "seed " << seed << " after " << sent << " keys";
            ASSERT_EQ(firstFailure, "") << "seed " << seed;
        }
        EXPECT_GT(keysChecked, total / 4) << "most keys reach the main loop";
    }
};

TEST_F(MainLoopRandom, EmptyList) {
    driveRoot = startDir = root / "empty";
    std::filesystem::create_directories(driveRoot);
    Stress(1, 3000, {});
    EXPECT_EQ(fileList.entryCount, 0);
}

TEST_F(MainLoopRandom, OneEntry) {
    driveRoot = startDir = root / "one";
    std::filesystem::create_directories(driveRoot);
    std::ofstream(driveRoot / "ONLY.TXT") << "x";
    Stress(2, 3000, {});
}

TEST_F(MainLoopRandom, FewEntries) {
    MakeFile("A.TXT");
    MakeFile("B.TXT");
    MakeDir("D1");
    MakeFile(".hidden");
    MakeFile(".hidden2", 33);
    MakeDir(".hdir");
    for (unsigned seed : {3u, 4u}) Stress(seed, 3000);
}

TEST_F(MainLoopRandom, ManyEntries) {
    for (int i = 0; i < 300; ++i) MakeFile("F" + std::to_string(1000 + i) + (i % 3 ? ".TXT" : ".DAT"), i);
    for (int i = 0; i < 20; ++i) MakeDir("DIR" + std::to_string(i));
    for (unsigned seed : {5u, 6u, 7u}) Stress(seed, 4000);
}

TEST_F(MainLoopRandom, ManyEntriesCentred) {
    for (int i = 0; i < 120; ++i) MakeFile("G" + std::to_string(1000 + i) + ".TXT", i);
    SetOption(Opt::CENTERSCROLL, 'Y');
    SetOption(Opt::ENTERSCROLL, 'Y');
    Stress(8, 4000);
}

}  // namespace
