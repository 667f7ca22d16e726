/*
 * Runs memory lookups on one worker thread, fed through a single slot, next_, rather than a queue.
 * request() and prepare() fill the slot under mutex_ and wake run(), which empties it, searches
 * under memoryLock() and hands the result to done_. The two locks are not held together, so asking
 * does not wait for a running search.
 */
#include "translation/memory_lookups.h"

#include <atomic>
#include <exception>
#include <utility>

#include "memory/memory_location.h"

namespace lexorin {

namespace {

std::atomic<uint64_t>& saves() {
    static std::atomic<uint64_t> count{0};
    return count;
}

}  // namespace

std::mutex& memoryLock() {
    static std::mutex lock;
    return lock;
}

uint64_t memorySaves() {
    return saves().load();
}

void countMemorySave() {
    ++saves();
}

// thread_ is declared last, so the mutex, the condition and the slot exist before run() uses them.
MemoryLookups::MemoryLookups(std::function<void(MemoryLookupResult)> done)
    : done_(std::move(done)), thread_([this] { run(); }) {}

MemoryLookups::~MemoryLookups() {
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        // Set under mutex_ so that run() cannot miss the wake between testing its condition and
        // going to sleep.
        stopping_ = true;
        next_.reset();
    }
    wake_.notify_one();
    thread_.join();
}

void MemoryLookups::request(MemoryLookup lookup) {
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        next_ = std::move(lookup);
    }
    wake_.notify_one();
}

void MemoryLookups::prepare() {
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        // A waiting request is not displaced by the warm-up, though a later request() may replace
        // a warm-up not yet started.
        if (next_)
            return;
        // An empty original at a fuzzy minimum reads the index and finds next to nothing.
        next_ = MemoryLookup{0, std::string(), 70, {}, 1};
    }
    wake_.notify_one();
}

void MemoryLookups::run() {
    for (;;) {
        MemoryLookup lookup;
        {
            std::unique_lock<std::mutex> guard(mutex_);
            wake_.wait(guard, [this] { return stopping_ || next_.has_value(); });
            if (stopping_)
                return;
            lookup = std::move(*next_);
            // A moved-from optional still has a value; without the reset the loop would take the
            // emptied lookup again.
            next_.reset();
        }
        MemoryLookupResult result;
        result.ticket = lookup.ticket;
        {
            const std::lock_guard<std::mutex> memoryGuard(memoryLock());
            std::string problem;
            if (TranslationMemory* memory = ProgramMemory::get(problem)) {
                try {
                    result.matches = memory->lookup(lookup.original, lookup.minScore, lookup.place,
                                                    lookup.limit);
                } catch (const std::exception& error) {
                    result.problem = error.what();
                }
            } else if (!problem.empty()) {
                result.problem = std::move(problem);
                result.unreadable = true;
            }
        }
        // Called with both locks released, so done_ may itself call request().
        if (result.ticket != 0)
            done_(std::move(result));
    }
}

}  // namespace lexorin
