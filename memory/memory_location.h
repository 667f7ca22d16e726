// Where the user's translation memory is, and the one connection to it a program keeps.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lexorin {

class TranslationMemory;

/// The memory's database: $LEXORIN_MEMORY when set and not empty, else
/// $XDG_DATA_HOME/Lexorin/memory.db, else ~/.local/share/Lexorin/memory.db.
std::filesystem::path defaultMemoryPath();

/// The memory this program uses: the default one unless told otherwise (lexorin-cli's --memory
/// and --no-memory, the window's Settings, Use Translation Memory). Opened when first asked for
/// and kept open; an open that failed is not tried again until the choice changes.
class ProgramMemory {
  public:
    /// Uses the database at `path` instead of the default one.
    static void usePath(std::filesystem::path path);
    /// Turns the memory off (or on again).
    static void setEnabled(bool enabled);
    static bool enabled();
    /// The path in use.
    static std::filesystem::path path();
    /// The open memory; none when it is turned off or cannot be opened, `error` then says why
    /// (empty when it is off).
    static TranslationMemory* get(std::string& error);
    /// Closes the connection, so that the next get() opens it again (tests, a changed choice).
    static void reset();
    /// The default memory, turned on, closed: what a program starts with.
    static void restoreDefaults();
    /// Set once a problem of the memory was said to the user, so that it is said once a run;
    /// cleared by reset().
    static bool& problemSaid();
};

}  // namespace lexorin
