// Reads an archive of arbitrary bytes, translates the first text of every class it loads and of
// every text resource it recognises, writes the archive in memory and reads that again: what the
// road writes must be an archive it reads, with the same entries, each class loading as it did,
// each resource left alone recognised as before and each rewritten one, when it is recognised
// again as the same kind, holding the translation. Meanwhile the heap may grow by no more than a
// bounded multiple of the input and of the bytes inflated from it. The input is also taken as a
// deflate stream, whose head the first codes may tell only as zlib does.
#include <sanitizer/allocator_interface.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/deflate_head.h"
#include "archive/game_archive.h"
#include "archive/text_resources.h"
#include "fuzz/fuzz_support.h"

namespace {

// The heap's growth over one input: so many bytes per byte read or inflated, and a constant for
// zlib's state (a deflate stream alone takes about 270 KiB) and the like. Real archives take
// about 3 (Debian's guava: 22 MiB read and written for 2.8 MiB holding 6 MiB of classes).
constexpr uint64_t kHeapPerByte = 32;
constexpr uint64_t kHeapSlack = 1024u * 1024;

std::atomic<bool> counting{false};
std::atomic<int64_t> live{0};
std::atomic<int64_t> peak{0};

void countMalloc(const volatile void*, size_t size) {
    if (!counting)
        return;
    int64_t now = live += static_cast<int64_t>(size);
    int64_t seen = peak;
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

void countFree(const volatile void* pointer) {
    if (counting && pointer)
        live -= static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<void*>(pointer)));
}

// Each resource the build left alone is recognised again with its texts; each it rewrote that
// reads as the same kind again holds the translation where it was applied.
void checkResources(const lexorin::GameArchive& archive, const lexorin::GameArchive::Built& built,
                    const lexorin::GameArchive& written) {
    using namespace lexorin;
    auto findWritten = [&](const std::string& name) -> const ArchiveResource* {
        for (const ArchiveResource& entry : written.resources()) {
            if (entry.entryName == name)
                return &entry;
        }
        return nullptr;
    };
    for (size_t i = 0; i < archive.resources().size(); ++i) {
        const ArchiveResource& before = archive.resources()[i];
        auto rewrite =
            std::ranges::find(built.entries, before.entryIndex, &EntryWritten::entryIndex);
        const ArchiveResource* after = findWritten(before.entryName);
        // Names may repeat in a hostile archive; only unique ones can be matched.
        if (std::ranges::count(archive.entryNames(), before.entryName) != 1)
            continue;
        if (rewrite == built.entries.end() || rewrite->applied.empty()) {
            if (rewrite != built.entries.end())
                continue;  // refused, perhaps recoded
            fuzz::require(after && after->resource.bytes() == before.resource.bytes() &&
                              after->strings.count() == before.strings.count(),
                          "a resource left alone reads otherwise once written");
            continue;
        }
        if (after && after->resource.kind() == before.resource.kind() &&
            after->resource.countBytes() == before.resource.countBytes() &&
            after->strings.count() == before.strings.count()) {
            fuzz::require(after->strings.text(0) == before.strings.record(0).translation,
                          "a rewritten resource does not hold its translation");
        }
    }
}

// The input taken as a deflate stream: a class's head that its first codes show is the head zlib
// inflates (the entries an archive's write leaves are looked at so).
void checkDeflateHead(const uint8_t* bytes, size_t size) {
    constexpr uint8_t kMagic[] = {0xCA, 0xFE, 0xBA, 0xBE};
    if (!lexorin::deflateSurelyBeginsWith({bytes, size}, kMagic))
        return;
    z_stream stream{};
    lexorin::fuzz::require(inflateInit2(&stream, -MAX_WBITS) == Z_OK, "no inflater");
    uint8_t head[4] = {};
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = head;
    stream.avail_out = sizeof head;
    while (stream.avail_out > 0 && inflate(&stream, Z_NO_FLUSH) == Z_OK) {
    }
    inflateEnd(&stream);
    lexorin::fuzz::require(
        stream.avail_out == 0 && std::equal(head, head + 4, kMagic),
        "a deflate stream taken for a class's head that zlib does not inflate to one");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(countMalloc, countFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace lexorin;
    fuzz::silenceMessages();
    checkDeflateHead(bytes, size);
    // Small enough that the heap's bound stays under the fuzzer's memory limits (see
    // scripts/run-fuzzers.sh): at most 8 MiB inflated over both reads.
    ArchiveLimits limits;
    limits.classBytes = 1024u * 1024;
    limits.resourceBytes = 1024u * 1024;
    limits.resourceTexts = 65535;
    limits.totalClassBytes = 4u * 1024 * 1024;
    live = 0;
    peak = 0;
    counting = true;
    uint64_t inflated = 0;
    {
        Problem error;
        std::unique_ptr<GameArchive> archive =
            GameArchive::open(std::vector<uint8_t>(bytes, bytes + size), error, limits);
        if (archive) {
            inflated = archive->inflatedBytes();
            // A read of every other entry agrees with the whole read on each class it reads, and
            // so do the classes it left, read after; the budget aside, which counts in another
            // order.
            std::unique_ptr<GameArchive> partly =
                GameArchive::open(std::vector<uint8_t>(bytes, bytes + size), error, limits,
                                  KeptModels::WithTexts, [](const std::vector<std::string>& names) {
                                      std::vector<bool> reads(names.size());
                                      for (size_t i = 0; i < names.size(); i += 2)
                                          reads[i] = true;
                                      return reads;
                                  });
            fuzz::require(partly != nullptr, "a partial read refused what a whole read read");
            const auto agree = [&](bool readOnly) {
                for (size_t i = 0; i < partly->classes().size(); ++i) {
                    const ArchiveClass& part = partly->classes()[i];
                    const ArchiveClass& whole = archive->classes()[i];
                    const auto budget = [](const ArchiveClass& entry) {
                        return entry.problem && entry.problem->id == ProblemId::ClassesTooLarge;
                    };
                    if ((readOnly && part.skipped && part.loaded()) || budget(part) ||
                        budget(whole))
                        continue;
                    fuzz::require(part.loaded() == whole.loaded(),
                                  "a partial read loads a class otherwise");
                    fuzz::require(part.strings.count() == whole.strings.count(),
                                  "a partial read gives a class other lines");
                }
            };
            agree(true);
            partly->readSkippedClasses([](std::span<const uint8_t>) { return true; });
            agree(false);
            inflated += partly->inflatedBytes();
            partly.reset();
            for (ArchiveClass& entry : archive->classes()) {
                if (entry.loaded() && !entry.strings.empty())
                    entry.strings.record(0).translation = "Привет";
            }
            // "Привет" as a line text; every other resource chooses UTF-8, so both ways of
            // writing a file of lines are taken.
            const std::string translation = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
            for (size_t i = 0; i < archive->resources().size(); ++i) {
                ArchiveResource& entry = archive->resources()[i];
                entry.strings.record(0).translation = translation;
                if (i % 2 == 1)
                    entry.encoding = "UTF-8";
            }
            GameArchive::Built built;
            if (archive->build(size % 2 == 0, built, error)) {
                std::unique_ptr<GameArchive> written =
                    GameArchive::open(std::move(built.bytes), error, limits);
                fuzz::require(written != nullptr, "the road wrote an archive it cannot read");
                inflated += written->inflatedBytes();
                fuzz::require(written->classes().size() == archive->classes().size(),
                              "the written archive holds other class entries");
                fuzz::require(written->entryNames() == built.entryNames,
                              "the written archive's entries are not the ones built");
                for (size_t i = 0; i < written->classes().size(); ++i) {
                    const ArchiveClass& before = archive->classes()[i];
                    const ArchiveClass& after = written->classes()[i];
                    fuzz::require(after.loaded() == before.loaded(),
                                  "a class loads otherwise once written");
                }
                checkResources(*archive, built, *written);
            }
        }
    }
    counting = false;
    fuzz::require(static_cast<uint64_t>(std::max<int64_t>(peak, 0)) <=
                      kHeapPerByte * (size + inflated) + kHeapSlack,
                  "the heap grew beyond its bound for the bytes read and inflated");
    return 0;
}
