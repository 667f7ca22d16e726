/*
 * Works out the database path from the environment and keeps one lazily opened connection, behind
 * static functions that share a single State. get() opens at most once per choice and keeps either
 * the connection or the failure's text. reset() forgets both, so changing the path or the on/off
 * setting goes through it. A pointer from get() belongs to the State and is dead after the next
 * reset().
 */
#include "memory/memory_location.h"

#include <cstdlib>
#include <memory>

#include "memory/translation_memory.h"

namespace lexorin {

std::filesystem::path defaultMemoryPath() {
    const char* memory = std::getenv("LEXORIN_MEMORY");
    if (memory && *memory)
        return memory;
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path folder;
    // A relative value is passed over, so this variable cannot make the path depend on the working
    // directory.
    if (data && *data == '/') {
        folder = data;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
    }
    return folder / "Lexorin" / "memory.db";
}

namespace {

struct State {
    std::optional<std::filesystem::path> path;
    bool enabled = true;
    std::unique_ptr<TranslationMemory> memory;
    std::string error;
    bool tried = false;
    bool problemSaid = false;
};

State& state() {
    static State instance;
    return instance;
}

}  // namespace

void ProgramMemory::usePath(std::filesystem::path path) {
    reset();
    state().path = std::move(path);
}

void ProgramMemory::setEnabled(bool enabled) {
    if (enabled != state().enabled)
        reset();
    state().enabled = enabled;
}

bool ProgramMemory::enabled() {
    return state().enabled;
}

std::filesystem::path ProgramMemory::path() {
    return state().path.value_or(defaultMemoryPath());
}

TranslationMemory* ProgramMemory::get(std::string& error) {
    State& current = state();
    error.clear();
    if (!current.enabled)
        return nullptr;
    if (!current.tried) {
        // Set before the open: a throw counts as the one try too, and later calls only hand back
        // the stored error.
        current.tried = true;
        try {
            current.memory = TranslationMemory::open(path());
        } catch (const std::exception& failure) {
            current.error = failure.what();
        }
    }
    error = current.error;
    return current.memory.get();
}

void ProgramMemory::reset() {
    State& current = state();
    current.memory.reset();
    current.error.clear();
    current.tried = false;
    current.problemSaid = false;
}

void ProgramMemory::restoreDefaults() {
    reset();
    state().path.reset();
    state().enabled = true;
}

bool& ProgramMemory::problemSaid() {
    return state().problemSaid;
}

}  // namespace lexorin
