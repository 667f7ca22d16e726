// Reads an archive of arbitrary bytes, translates the first text of every class it loads, writes
// the archive in memory and reads that again: what the road writes must be an archive it reads,
// with the same entries, each class loading as it did.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/game_archive.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace lexorin;
    fuzz::silenceMessages();
    // Small enough that a fuzz input inflating its classes stays under the fuzzer's memory limit.
    ArchiveLimits limits;
    limits.classBytes = 8u * 1024 * 1024;
    limits.totalClassBytes = 32u * 1024 * 1024;
    std::string error;
    std::unique_ptr<GameArchive> archive =
        GameArchive::open(std::vector<uint8_t>(bytes, bytes + size), error, limits);
    if (!archive)
        return 0;
    std::vector<std::string> loaded;
    for (ArchiveClass& entry : archive->classes()) {
        if (!entry.loaded())
            continue;
        loaded.push_back(entry.entryName);
        if (!entry.strings.empty())
            entry.strings.record(0).translation = "\xCF\xF0\xE8\xE2\xE5\xF2";
    }
    GameArchive::Built built;
    if (!archive->build(size % 2 == 0, built, error))
        return 0;
    std::unique_ptr<GameArchive> written = GameArchive::open(std::move(built.bytes), error, limits);
    fuzz::require(written != nullptr, "the road wrote an archive it cannot read");
    fuzz::require(written->classes().size() == archive->classes().size(),
                  "the written archive holds other class entries");
    fuzz::require(written->entryNames() == built.entryNames,
                  "the written archive's entries are not the ones built");
    for (size_t i = 0; i < written->classes().size(); ++i) {
        const ArchiveClass& before = archive->classes()[i];
        const ArchiveClass& after = written->classes()[i];
        fuzz::require(after.loaded() == before.loaded(), "a class loads otherwise once written");
    }
    return 0;
}
