// A small game built in the test: classes compiled by javac, packed by the JDK's jar tool with a
// picture, a text and a manifest, and a .jad beside it. Also the Java tools and a zip inspector.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/java_tools.h"
#include "tests/support/temp_dir.h"

namespace lexorin::test {

/// True when javac, jar and java are there; the game tests skip otherwise.
bool haveJavaTools();

/// Builds game.jar and game.jad in `folder`: com/game/{Main,Menu,Level,Score}.class (texts in
/// Menu, Level and Score), res/logo.png, res/readme.txt and a manifest. The .jad has CR LF line
/// ends and MIDlet-Jar-Size set to the archive's size.
void buildGame(const std::filesystem::path& folder);

/// A test with its own copy of the game (game.jar and game.jad) in `dir`, built once for the
/// suite; skipped without the Java tools. A SetUp of its own calls this one first and returns
/// when the test is skipped.
class GameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!haveJavaTools())
            return;
        built_ = std::make_unique<TempDir>();
        buildGame(built_->path());
    }
    static void TearDownTestSuite() { built_.reset(); }

    void SetUp() override {
        if (!built_)
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        for (const char* name : {"game.jar", "game.jad"})
            std::filesystem::copy_file(built_->path() / name, dir / name);
    }

    std::filesystem::path jarPath() const { return dir / "game.jar"; }

    static inline std::unique_ptr<TempDir> built_;
    TempDir dir;
};

/// What `java -cp <jar> com.game.Main` prints; none when it fails.
std::optional<std::string> runGame(const std::filesystem::path& jar);

/// One entry as its archive stores it.
struct StoredEntry {
    std::string name;
    uint32_t crc = 0;
    uint16_t method = 0;
    std::vector<uint8_t> compressed;
    int64_t mtime = 0;
    std::string comment;
    std::vector<uint8_t> centralExtra;
    std::vector<uint8_t> localExtra;

    bool operator==(const StoredEntry&) const = default;
};

/// Every entry of the archive in its order; ADD_FAILURE when it cannot be read.
std::vector<StoredEntry> storedEntries(const std::vector<uint8_t>& archive);
/// The inflated bytes of the named entry; empty when there is none.
std::vector<uint8_t> entryContent(const std::vector<uint8_t>& archive, const std::string& name);

/// An archive made by the zip library: each (name, content) deflated, or stored when `store`.
std::vector<uint8_t> makeZip(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                             bool store = false);

}  // namespace lexorin::test
