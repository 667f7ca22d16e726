// Counts the archives handed to the zip library in this process: the archive road reads archives
// itself, and a test can show that a file was never given to libzip, whose own search of a
// hostile file's end records takes minutes.
#pragma once

#include <cstddef>

namespace lexorin::test {

/// How many times zip_open or zip_open_from_source has been called so far.
size_t zipLibraryOpens();

}  // namespace lexorin::test
