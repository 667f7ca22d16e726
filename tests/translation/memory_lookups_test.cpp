// The window's lookups on a thread of their own: each result names its request, a request not
// started yet gives way to the next, a save is counted, and an unreadable memory says why.
#include "translation/memory_lookups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <vector>

#include "tests/memory/memory_fixture.h"
#include "tests/support/class_builder.h"
#include "tests/support/fake_window.h"
#include "tests/support/temp_dir.h"
#include "translation/translation_session.h"

namespace lexorin::test {
namespace {

class MemoryLookupsTest : public MemoryTest {
  protected:
    // The results given so far, from the lookups' thread.
    std::vector<MemoryLookupResult> waitFor(uint64_t ticket) {
        std::unique_lock<std::mutex> guard(mutex);
        const bool came = arrived.wait_for(guard, std::chrono::seconds(30), [&] {
            return !results.empty() && results.back().ticket == ticket;
        });
        EXPECT_TRUE(came) << "no result for lookup " << ticket;
        return results;
    }
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<MemoryLookupResult> results;
    // Last: it goes first, before what its results go into.
    MemoryLookups lookups{[this](MemoryLookupResult result) {
        const std::lock_guard<std::mutex> guard(mutex);
        results.push_back(std::move(result));
        arrived.notify_all();
    }};
};

TEST_F(MemoryLookupsTest, GivesTheLastRequestOfEachWaitAndNamesIt) {
    {
        std::string problem;
        const std::lock_guard<std::mutex> guard(memoryLock());
        TranslationMemory* memory = ProgramMemory::get(problem);
        ASSERT_NE(memory, nullptr) << problem;
        memory->remember({gameEntry("Start the game", "Начать игру"),
                          gameEntry("Quit the game", "Выйти из игры", "/games/a.jar", 1)});
    }
    lookups.prepare();
    {
        // While the memory is in use elsewhere (a save), the lookups wait; of those asked for
        // meanwhile only the last is made, besides one that may have started.
        const std::lock_guard<std::mutex> guard(memoryLock());
        lookups.request({1, "Start the game!", 70, {}, 9});
        lookups.request({2, "Quit the game", 70, {}, 9});
        lookups.request({3, "Quit the game!", 70, {}, 1});
    }
    const std::vector<MemoryLookupResult> given = waitFor(3);
    for (const MemoryLookupResult& result : given)
        EXPECT_NE(result.ticket, 2u);
    EXPECT_LE(given.size(), 2u);  // the index read ahead gives nothing
    ASSERT_EQ(given.back().matches.size(), 1u);
    EXPECT_EQ(given.back().matches[0].entry.translation, "Выйти из игры");
    EXPECT_EQ(given.back().matches[0].score, 93);
    EXPECT_TRUE(given.back().problem.empty());
}

TEST_F(MemoryLookupsTest, AnUnreadableMemorySaysWhy) {
    std::filesystem::create_directories(dir / "memory");
    writeFile(memoryPath(), std::string(8192, 'x'));
    lookups.request({7, "Start the game", 70, {}, 9});
    const std::vector<MemoryLookupResult> given = waitFor(7);
    EXPECT_TRUE(given.back().unreadable);
    EXPECT_NE(given.back().problem.find(memoryPath()), std::string::npos) << given.back().problem;
    EXPECT_TRUE(given.back().matches.empty());
}

// What a pane showing the memory follows: each save of the session that stored its translations
// counts, and a lookup then finds them.
TEST_F(MemoryLookupsTest, ASessionsSavesAreCountedForThePane) {
    const auto path = dir / "Game.class";
    const Bytes bytes = classWith({"Sound on?", "Sound off?"});
    writeFile(path, std::string(bytes.begin(), bytes.end()));
    FakeWindow window;
    TranslationSession session(window);
    window.openPaths.push_back(path.string());
    session.open();
    ASSERT_TRUE(session.opened());
    session.storeTranslation(0, "Звук вкл.?");
    const uint64_t before = memorySaves();
    session.saveRussianText();
    EXPECT_EQ(memorySaves(), before + 1);
    lookups.request({1, "Sound on!", 70, {}, 9});
    const std::vector<MemoryLookupResult> given = waitFor(1);
    ASSERT_EQ(given.back().matches.size(), 1u);
    EXPECT_EQ(given.back().matches[0].entry.translation, "Звук вкл.?");

    // Nothing stored when the memory is off: nothing for a pane to follow.
    {
        const std::lock_guard<std::mutex> guard(memoryLock());
        ProgramMemory::setEnabled(false);
    }
    session.storeTranslation(1, "Звук выкл.?");
    session.saveRussianText();
    EXPECT_EQ(memorySaves(), before + 1);
}

}  // namespace
}  // namespace lexorin::test
