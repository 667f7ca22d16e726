// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lexorin::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    // Not copyable, because two owners would both remove the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Only joins the paths; nothing is created.
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Replaces what the file held, and throws std::runtime_error when it cannot be opened. The parent
// folder must exist.
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::vector<uint8_t> readFile(const std::filesystem::path& path);
std::string readText(const std::filesystem::path& path);

}  // namespace lexorin::test

namespace lexorin::test {

/// The first line of every side file Lexorin writes, with its line end.
inline const std::string kSideHeader = "; Lexorin side file, windows-1251\r\n";

}  // namespace lexorin::test
