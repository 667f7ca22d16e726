// A small game built in the test: classes compiled by javac, packed by the JDK's jar tool with a
// picture, a text and a manifest, and a .jad beside it. Also the Java tools and a zip inspector.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/java_tools.h"

namespace lexorin::test {

/// True when javac, jar and java are there; the game tests skip otherwise.
bool haveJavaTools();

/// Builds game.jar and game.jad in `folder`: com/game/{Main,Menu,Level,Score}.class (texts in
/// Menu, Level and Score), res/logo.png, res/readme.txt and a manifest. The .jad has CR LF line
/// ends and MIDlet-Jar-Size set to the archive's size.
void buildGame(const std::filesystem::path& folder);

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
