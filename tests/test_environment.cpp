// Every test program's environment, set before any test runs: what saves and applies remember
// goes to the build's own translation memory, never the user's.
#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
    ::setenv("XDG_DATA_HOME", LEXORIN_TEST_DATA_HOME, 1);
    ::setenv("LEXORIN_MEMORY", LEXORIN_TEST_DATA_HOME "/Lexorin/memory.db", 1);
    return true;
}();

}  // namespace
