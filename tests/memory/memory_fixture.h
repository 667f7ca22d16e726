// A translation memory of the test's own: LEXORIN_MEMORY and XDG_DATA_HOME point into a fresh
// folder for the test, and the program's memory is closed before and after it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "memory/memory_location.h"
#include "memory/translation_memory.h"
#include "tests/support/temp_dir.h"

namespace lexorin::test {

class MemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        ::setenv("LEXORIN_MEMORY", memoryPath().c_str(), 1);
        ProgramMemory::restoreDefaults();
    }
    void TearDown() override { ProgramMemory::restoreDefaults(); }

    std::string memoryPath() const { return (dir / "memory" / "memory.db").string(); }
    std::unique_ptr<TranslationMemory> openMemory() const {
        return TranslationMemory::open(memoryPath());
    }
    /// An entry saved from `file` at `position`, translated as `translation`.
    static MemoryEntry gameEntry(std::string original, std::string translation,
                                 std::string file = "/games/a.jar", int64_t position = 0,
                                 std::string entry = "Menu.class") {
        MemoryEntry made;
        made.original = std::move(original);
        made.translation = std::move(translation);
        made.file = std::move(file);
        made.entry = std::move(entry);
        made.position = position;
        return made;
    }

    TempDir dir;
};

}  // namespace lexorin::test
