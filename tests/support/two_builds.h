// Two builds of one small game, as an obfuscator leaves them for two phones: the classes renamed
// (the old build's menu b.class is the new build's a.class), texts moved, one changed, one added
// and one removed, and "Back" in two menus translated differently. The old build is translated
// and saved in place, so its English is only in its side file.
#pragma once

#include <filesystem>
#include <string>

namespace lexorin::test {

/// Builds old.jar (translated, with old.rus) and new.jar in `folder` with javac and jar; new.jar
/// runs as `java -cp new.jar c`.
void buildTwoBuilds(const std::filesystem::path& folder);

/// What `java -cp new.jar c` prints before any translation.
inline constexpr const char* kNewBuildEnglish =
    "Main menu\nNew game\nOptions\nBack\nSound\nVibration\nBack\nScore: 42\n"
    "Press 5 or 2 to jump\nGame over\nBack\n";

}  // namespace lexorin::test
