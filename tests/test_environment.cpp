// Every test program's environment, set before any test runs: what saves and applies remember
// goes to a translation memory of the program's own, never the user's. Each test runs in a
// process of its own, many at once, so each gets its own folder, removed when it ends.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TestHome {
  public:
    TestHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lexorin-test-home-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        folder_ = pattern;
        ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        ::setenv("LEXORIN_MEMORY", (folder_ / "Lexorin" / "memory.db").c_str(), 1);
    }
    ~TestHome() {
        // A child the test forked ends without removing what its parent still uses.
        if (folder_.empty() || ::getpid() != owner_)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

  private:
    std::filesystem::path folder_;
    pid_t owner_ = ::getpid();
};

const TestHome kTestHome;

}  // namespace
