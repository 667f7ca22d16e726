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

/// One place that opens a resource, and the charset the code there reads it with.
struct ResourceOpening {
    /// "Menu.load(String)@14": the class, the method and the offset of the call that opens it.
    std::string place;
    /// The charsets the code there decodes the stream with, each once: as the code names it
    /// ("UTF-8"), kDefaultCharset for the platform's default, kUnknownCharset for one given by
    /// no text of the class. Empty when nothing found decodes it.
    std::vector<std::string> charsets;
    friend bool operator==(const ResourceOpening&, const ResourceOpening&) = default;
};

/// What ResourceOpening::charset says of a stream read in the platform's default charset.
inline constexpr std::string_view kDefaultCharset = "default";
inline constexpr std::string_view kUnknownCharset = "?";

/// The charsets as the context names them after the place ("UTF-8", "default"), those not known
/// left out; empty for none.
std::string shownCharsets(const std::vector<std::string>& charsets);

/// By resource (its place in GameArchive::resources()): the places that open it, in archive
/// order, each once. A class the archive keeps no model of (it has no texts) is read again when
/// a text is handed to one of its methods.
std::vector<std::vector<ResourceOpening>> resourceOpenings(GameArchive& archive);

/// Gives each file of lines of the archive the charsets its openings read it with
/// (ArchiveResource::codeCharsets), when one of them is not in UTF-8 already: what decides
/// whether it is written in UTF-8.
void noteCodeCharsets(GameArchive& archive);

/// The contexts of resource `resourceIndex`'s lines, in its order: location and `openings`
/// (resourceOpenings' row for it), no uses.
std::vector<LineContext> resourceLineContexts(const GameArchive& archive, size_t resourceIndex,
                                              const std::vector<ResourceOpening>& openings);

}  // namespace lexorin
