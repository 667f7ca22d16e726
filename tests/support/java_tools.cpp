/*
 * Looks up programs and runs shell commands, collecting what they print. JAVA_HOME is searched
 * before the PATH, so a JDK chosen there wins over the system's. Failure is told through the
 * result, an empty path or an empty optional.
 */
#include "tests/support/java_tools.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace lexorin::test {

namespace fs = std::filesystem;

fs::path findProgram(const std::string& name) {
    std::vector<fs::path> folders;
    if (const char* home = std::getenv("JAVA_HOME"))
        folders.push_back(fs::path(home) / "bin");
    if (const char* path = std::getenv("PATH")) {
        std::string list = path;
        // Splits the PATH at its colons and drops empty pieces: "/a::/b" gives /a and /b.
        for (size_t start = 0, end; start <= list.size(); start = end + 1) {
            end = list.find(':', start);
            if (end == list.npos)
                end = list.size();
            if (end > start)
                folders.emplace_back(list.substr(start, end - start));
        }
    }
    for (const fs::path& folder : folders) {
        // With an error code, a folder that is missing or cannot be entered is passed over instead
        // of throwing.
        std::error_code error;
        if (fs::is_regular_file(folder / name, error) &&
            ::access((folder / name).c_str(), X_OK) == 0)
            return folder / name;
    }
    return {};
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::optional<std::string> runCommand(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return std::nullopt;
    std::string output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        output.append(buffer, n);
    // The pipe is released first, or its deleter would close the stream a second time. Any status
    // but 0 discards the output already read.
    if (::pclose(pipe.release()) != 0)
        return std::nullopt;
    return output;
}

}  // namespace lexorin::test
