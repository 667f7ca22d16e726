// The window's lookups in the translation memory, on a thread of their own: the first fuzzy
// lookup reads the memory's trigram index (seconds at a few hundred thousand entries), and the
// window must go on drawing meanwhile. The program's memory (ProgramMemory) is one connection;
// every use of it while a window runs holds memoryLock(), the lookups' thread too.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "memory/translation_memory.h"

namespace lexorin {

/// Held by whatever uses the program's memory (ProgramMemory) while a thread of lookups may run:
/// opening, closing, turning it on or off, storing, looking up.
std::mutex& memoryLock();

/// How many times this program stored what a save translates (rememberSaved): a pane showing
/// the memory's entries looks again when it changed.
uint64_t memorySaves();
/// Counts one more store of a save's translations.
void countMemorySave();

/// One lookup for a line: the `limit` best entries whose original scores at least `minScore`.
struct MemoryLookup {
    /// The asker's own number, given back with the result.
    uint64_t ticket = 0;
    std::string original;
    int minScore = 100;
    MemoryPlace place;
    size_t limit = 0;
};

struct MemoryLookupResult {
    uint64_t ticket = 0;
    std::vector<MemoryMatch> matches;
    /// Why there are none: the memory cannot be opened or read (then `unreadable`), or the
    /// lookup failed.
    std::string problem;
    bool unreadable = false;
};

class MemoryLookups {
  public:
    /// `done` is called on the lookups' thread with each result, in the order asked.
    explicit MemoryLookups(std::function<void(MemoryLookupResult)> done);
    /// Waits for the lookup running, if any; those not started are dropped.
    ~MemoryLookups();
    MemoryLookups(const MemoryLookups&) = delete;
    MemoryLookups& operator=(const MemoryLookups&) = delete;

    /// Looks up `lookup` once the lookup running is done; one asked for before and not started
    /// yet is dropped (only the selected line's matters).
    void request(MemoryLookup lookup);
    /// Reads the memory's trigram index ahead of the first fuzzy lookup, when nothing else is
    /// asked for; its result (ticket 0) is not given.
    void prepare();

  private:
    void run();

    std::function<void(MemoryLookupResult)> done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<MemoryLookup> next_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lexorin
