/*
 * Turns entry paths into section names in two steps: each path is escaped into a Windows-1251
 * name, then made distinct from the names before it without regard to case. Both public overloads
 * run the same template, which takes the paths in order, so an earlier path keeps its bare name
 * and a later equal one gets the suffix. The result vector doubles as the store that the hash
 * table's slots point into by index, so a name must be in the vector before its slot is filled.
 */
#include "archive/section_names.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/ansi_code_page.h"
#include "platform/profile_ini.h"

namespace lexorin {

namespace {

void appendEscaped(std::string& out, std::string_view utf8) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : utf8) {
        auto b = static_cast<uint8_t>(c);
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
}

// The length of the UTF-8 sequence at the start of `text` and its code point; 0 when malformed.
size_t decodeUtf8(std::string_view text, char32_t& codePoint) {
    // Reads the first byte unchecked, so `text` must not be empty.
    auto b = static_cast<uint8_t>(text[0]);
    // C0, C1 and F5 upwards begin no valid sequence, and a continuation byte cannot come first.
    size_t length = b < 0x80                ? 1
                    : b >= 0xC2 && b < 0xE0 ? 2
                    : b >= 0xE0 && b < 0xF0 ? 3
                    : b >= 0xF0 && b < 0xF5 ? 4
                                            : 0;
    if (length == 0 || length > text.size())
        return 0;
    // The shift leaves the lead byte's payload bits: for D0 96 the mask is 0x1F, giving 0x10, and
    // the loop then makes 0x10 << 6 | 0x16 = 0x416.
    codePoint = length == 1 ? b : b & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        auto next = static_cast<uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The least code point each length may carry, indexed by length; it turns away overlong forms
    // such as E0 80 80, which would decode to 0.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kLeast[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// Printable ASCII but for the escaped characters: the whole name as it stands.
bool plainName(std::string_view path) {
    // A blank fails here even inside a name, since only the slower path knows whether it stands at
    // an end.
    return std::ranges::all_of(path, [](char c) {
        const auto byte = static_cast<uint8_t>(c);
        return byte > 0x20 && byte < 0x7F && byte != '%' && byte != '#' && byte != '=' &&
               byte != ']';
    });
}

std::string escapedName(std::string_view path) {
    if (plainName(path))
        return std::string(path);
    std::string name;
    name.reserve(path.size());
    size_t i = 0;
    while (i < path.size()) {
        // Printable ASCII is its own Windows-1251: the common case, kept to byte work.
        if (const auto byte = static_cast<uint8_t>(path[i]); byte > 0x20 && byte < 0x7F &&
                                                             byte != '%' && byte != '#' &&
                                                             byte != '=' && byte != ']') {
            name += path[i];
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        size_t length = decodeUtf8(path.substr(i), codePoint);
        // Only the one bad byte is escaped, and decoding starts again at the next, so a valid
        // sequence after it is still read.
        if (length == 0) {
            appendEscaped(name, path.substr(i, 1));
            ++i;
            continue;
        }
        std::string_view bytes = path.substr(i, length);
        // Blanks are kept inside a name but escaped at its ends: " a b " becomes "%20a b%20".
        bool outer = i == 0 || i + length == path.size();
        bool plain = codePoint >= 0x20 && codePoint != 0x7F && codePoint != '%' &&
                     codePoint != '#' && codePoint != '=' && codePoint != ']' &&
                     !(outer && codePoint == ' ');
        std::string ansi;
        if (plain && codePoint < 0x10000) {
            ansi = utf16ToAnsi(std::u16string(1, static_cast<char16_t>(codePoint)));
            // A "?" coming back for another character means the code page has no such character,
            // so its UTF-8 bytes are escaped instead.
            plain = ansi != "?" || codePoint == '?';
        } else {
            // Beyond U+FFFF a character does not fit the single UTF-16 unit converted above.
            plain = false;
        }
        if (plain) {
            name += ansi;
        } else {
            appendEscaped(name, bytes);
        }
        i += length;
    }
    return name;
}

}  // namespace

namespace {

// The names given so far, found without regard to case as the side file finds sections: open
// addressing over their indexes, kept at most half full.
class TakenNames {
  public:
    // Room for `most` names at half load, as a power of two so that the mask can wrap: 3 names get
    // 8 slots. The 2 added keeps a free slot even for no names, and a search needs one to end.
    TakenNames(const std::vector<std::string>& names, size_t most)
        : names_(names), slots_(std::bit_ceil(2 * most + 2)) {}

    static uint32_t hashOf(std::string_view name) {
        return static_cast<uint32_t>(foldedNameHash(name));
    }
    // Probes from the hash's slot to the first free one. Names that sameProfileName matches must
    // share a hash, or a duplicate would be missed.
    bool contains(std::string_view name, uint32_t hash) const {
        for (size_t i = hash & mask();; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.index == 0)
                return false;
            if (slot.hash == hash && sameProfileName(names_[slot.index - 1], name))
                return true;
        }
    }
    /// Takes names_[index], of hash `hash`, which is not yet taken.
    void add(size_t index, uint32_t hash) {
        // Nothing is checked or grown here: more than `most` additions could fill the table and
        // leave both probing loops without an end.
        size_t i = hash & mask();
        while (slots_[i].index != 0)
            i = (i + 1) & mask();
        slots_[i] = {hash, static_cast<uint32_t>(index + 1)};
    }

  private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t index = 0;  // of the name, plus one; 0 for a free slot
    };
    size_t mask() const { return slots_.size() - 1; }

    const std::vector<std::string>& names_;
    std::vector<Slot> slots_;
};

template <class Paths>
std::vector<std::string> namesOf(const Paths& entryPaths) {
    std::vector<std::string> names;
    names.reserve(entryPaths.size());
    TakenNames taken(names, entryPaths.size());
    for (std::string_view path : entryPaths) {
        std::string name = escapedName(path);
        uint32_t hash = TakenNames::hashOf(name);
        if (taken.contains(name, hash)) {
            // The paths "A", "a", "a" give "A", "a#2", "a#3". `hash` follows the candidate,
            // because the slot filled below must carry the hash of the final name.
            for (size_t suffix = 2;; ++suffix) {
                std::string candidate = name + "#" + std::to_string(suffix);
                hash = TakenNames::hashOf(candidate);
                if (!taken.contains(candidate, hash)) {
                    name = std::move(candidate);
                    break;
                }
            }
        }
        names.push_back(std::move(name));
        taken.add(names.size() - 1, hash);
    }
    return names;
}

}  // namespace

std::vector<std::string> archiveSectionNames(const std::vector<std::string>& entryPaths) {
    return namesOf(entryPaths);
}

std::vector<std::string> archiveSectionNames(std::span<const std::string_view> entryPaths) {
    return namesOf(entryPaths);
}

}  // namespace lexorin
