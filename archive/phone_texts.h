// The texts a phone shows of a game outside it: its name and description in the menu and the
// installer, the name of each of its MIDlets, and the question asked before deleting it. They are
// attributes of the archive's manifest and of the .jad, which must agree: a phone refuses a game
// whose .jad and manifest name it differently.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/problem.h"

namespace lexorin {

class GameArchive;

/// The manifest's entry.
inline constexpr std::string_view kManifestEntry = "META-INF/MANIFEST.MF";
/// The most bytes of one manifest line, its line end aside; a longer value continues on lines
/// beginning with a blank.
inline constexpr size_t kManifestLineBytes = 72;

/// Whether `entryName` is the archive's manifest (in any case, as the JAR reader finds it).
bool isManifestEntry(std::string_view entryName);

/// Whether `attribute` is a MIDlet's line, "MIDlet-<n>: <name>, <icon>, <class>", whose name
/// alone is the phone's text.
bool isMidletLine(std::string_view attribute);

/// Where the name lies in a MIDlet line's value: before the first comma, without the blanks
/// around it.
struct NamePart {
    size_t begin = 0;
    size_t end = 0;
};
NamePart midletNamePart(std::string_view value);

/// The order the phone's texts are offered in: MIDlet-Name, MIDlet-Description, the MIDlet
/// lines by n, MIDlet-Delete-Confirm; none for any other attribute. `n` is a MIDlet line's number.
std::optional<size_t> phoneTextRank(std::string_view attribute, unsigned long& n);

/// `logical` ("Name: value", UTF-8) as manifest lines of at most kManifestLineBytes bytes, each
/// continuation beginning with a blank and none cut inside a UTF-8 sequence, joined by
/// `lineEnd`, with none after the last.
std::string wrappedManifestLine(std::string_view logical, std::string_view lineEnd);

/// One phone's text as a save writes it into the .jad: its attribute and its value in UTF-8 (for
/// a MIDlet line, its name).
struct PhoneTextValue {
    std::string attribute;
    std::string value;
    friend bool operator==(const PhoneTextValue&, const PhoneTextValue&) = default;
};

/// Each phone's text of `archive` whose value in `jad` (the .jad that goes with it) is another
/// than the manifest's: what a phone would refuse, said when the file opens. None when the
/// .jad cannot be read or the archive offers no phone's texts.
std::vector<Problem> jadDisagreements(const GameArchive& archive, const std::filesystem::path& jad);

}  // namespace lexorin
