// The Java tools (javac, java, javap) that judge classes Lexorin writes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lexorin::test {

/// `name` in $JAVA_HOME/bin or on the PATH; empty when there is none.
std::filesystem::path findProgram(const std::string& name);

/// The path in single quotes for the shell (the test's own paths hold no quote).
std::string quoted(const std::filesystem::path& path);

/// Runs a shell command; its standard output, or none when it fails.
std::optional<std::string> runCommand(const std::string& command);

}  // namespace lexorin::test
