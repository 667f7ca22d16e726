// Where a game reads its text resources: for each resource of the archive, the places of its
// classes that open the entry, found by following each text naming it (classfile/text_flow.h) to
// getResourceAsStream, directly or through one call into a method of the game that opens what
// it is given. And where each of a resource's texts lies in its entry.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "text/line_context.h"

namespace lexorin {

class GameArchive;
class TextResource;

/// Where text `position` lies in `resource`, named `entryName`: "res/menu.txt line 3",
/// "res/lang.properties key menu.start", "res/texts.bin record 2" (UTF-8).
std::string resourceLocation(std::string_view entryName, const TextResource& resource,
                             size_t position);

/// By resource (its place in GameArchive::resources()): the places that open it, as
/// "Menu.load(String)@14" (the class, the method and the offset of the call that opens it), in
/// archive order, each once. A class the archive keeps no model of (it has no texts) is read
/// again when a text is handed to one of its methods.
std::vector<std::vector<std::string>> resourceOpenings(GameArchive& archive);

/// The contexts of resource `resourceIndex`'s lines, in its order: location and `openings`
/// (resourceOpenings' row for it), no uses.
std::vector<LineContext> resourceLineContexts(const GameArchive& archive, size_t resourceIndex,
                                              const std::vector<std::string>& openings);

}  // namespace lexorin
