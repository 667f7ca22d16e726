// The names of an archive's sections in its side file: one section per class entry, each read
// and written as the "data" section of a single class's side file.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin {

/// The section name of each entry path, in the order given (archive order). A path becomes a
/// Windows-1251 name; "%", "#", "=", "]", control characters, blanks at either end and
/// characters the code page lacks are written as "%XX", one per UTF-8 byte (bytes that are no
/// UTF-8 too). Section names match without regard to case, so a path whose name equals an
/// earlier one's that way gets "#2" appended (then "#3", ...), which no escaped path can hold.
std::vector<std::string> archiveSectionNames(const std::vector<std::string>& entryPaths);
/// The same, of paths that the caller holds elsewhere.
std::vector<std::string> archiveSectionNames(std::span<const std::string_view> entryPaths);

}  // namespace lexorin
