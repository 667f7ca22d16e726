// A game of two javac-built classes in a package, reading plain-ASCII files of lines: as UTF-8
// directly (story.txt), through a helper of the game (game/chapter.txt, a path beside the class),
// through a buffer (bytes.txt) and a byte array (fully.txt), with the platform's default
// (plain.txt), and both ways (twice.txt). `java -cp game.jar game.Main` prints each file's first
// line.
#pragma once

#include <filesystem>

namespace lexorin::test {

/// Builds game.jar in `folder`; a test failure when javac or jar fails.
void buildCharsetGame(const std::filesystem::path& folder);

}  // namespace lexorin::test
