/*
 * Resolves texts in the archive's classes to the resource entries they open, and describes where
 * each resource's texts lie. resourceOpenings does the main work: it picks string constants that
 * could name an entry, follows each to the call receiving it and records the place under the
 * resource's index. noteCodeCharsets condenses those rows into each resource's codeCharsets.
 * resourceLineContexts takes one row and repeats it for every text of the resource, next to the
 * location resourceLocation builds. Rows are matched to resources by index alone, so the archive's
 * resource list must keep its order between these calls.
 */
#include "archive/resource_context.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "archive/game_archive.h"
#include "archive/text_resources.h"
#include "classfile/class_file.h"
#include "classfile/stream_charsets.h"
#include "classfile/string_loads.h"
#include "classfile/text_flow.h"
#include "platform/ansi_code_page.h"
#include "text/line_text.h"

namespace lexorin {

namespace {

// "game/ui/Menu" gives "game/ui"; a class in the default package gives an empty view. The result
// points into `className` and must not outlive it.
std::string_view packageOf(std::string_view className) {
    const size_t slash = className.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : className.substr(0, slash);
}

std::string simpleName(std::string_view className) {
    const size_t slash = className.rfind('/');
    return std::string(slash == std::string_view::npos ? className : className.substr(slash + 1));
}

/// The entries a path handed to getResourceAsStream in class `className` may name: "/res/a.txt"
/// names res/a.txt; "a.txt" names a.txt beside the class for Class.getResourceAsStream, and a.txt
/// at the top for ClassLoader's (see entryOpened).
struct NamedEntries {
    std::string atTop;
    std::string besideClass;
};
// For "a.txt" in class "game/Menu", `atTop` is "a.txt" and `besideClass` is "game/a.txt". A
// leading slash makes both the same name, and an empty path gives two empty names.
NamedEntries namedEntries(std::string_view path, std::string_view className) {
    if (path.empty())
        return {};
    if (path.front() == '/')
        return {std::string(path.substr(1)), std::string(path.substr(1))};
    const std::string_view package = packageOf(className);
    return {std::string(path),
            package.empty() ? std::string(path) : std::string(package) + '/' + std::string(path)};
}

/// The name the call opening a path reads: Class.getResourceAsStream resolves a path without a
/// leading "/" against the class's package, a class loader against the top.
const std::string& entryOpened(const NamedEntries& names, const TextCall& opening) {
    // Any owner but java/lang/Class resolves from the top. The result refers into `names`, so
    // callers keep that object in a local variable while they use it.
    return opening.owner == "java/lang/Class" ? names.besideClass : names.atTop;
}

/// "Menu.load(String)@14".
std::string placeOf(const TextFlows& flows, const TextCall& call) {
    std::string parameters = describeParameters(flows.methodDescriptor(call.method));
    if (parameters.empty())
        parameters = "(?)";
    return simpleName(flows.className()) + '.' + std::string(flows.methodName(call.method)) +
           parameters + '@' + std::to_string(call.offset);
}

// Both the direct case and the one-call-further case in resourceOpenings use this test to decide
// that a path has reached its opening call.
bool opens(const TextCall& call) {
    return receiverMark(call) == ReceiverMark::ResourcePath;
}

/// One class of the archive with its flows, made when first needed.
struct Analysed {
    // `classFile` points either at this object or at the archive's own model, so only a class read
    // again is owned here. `flows` is built from `classFile` and `loads`; being declared last, it
    // is destroyed first.
    std::unique_ptr<ClassFile> read;  // when the archive keeps no model of it
    const ClassFile* classFile = nullptr;
    std::unique_ptr<StringLoads> loads;
    std::unique_ptr<TextFlows> flows;
};

/// The key of the property whose value begins on line `line` (from 1) of a .properties file: the
/// first key of a logical line starting there, its escapes resolved; empty when none is found.
std::string propertyKeyOnLine(const std::vector<uint8_t>& bytes, size_t line) {
    size_t at = 0;
    size_t number = 1;
    while (at < bytes.size() && number < line) {
        if (bytes[at] == '\n' ||
            (bytes[at] == '\r' && (at + 1 >= bytes.size() || bytes[at + 1] != '\n')))
            ++number;
        ++at;
    }
    // A value beginning on a continued line belongs to a key further up: not named.
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\f'))
        ++at;
    std::string key;
    while (at < bytes.size()) {
        const char c = static_cast<char>(bytes[at]);
        if (c == '=' || c == ':' || c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == '\n')
            break;
        // The byte after a backslash joins the key without being tested as a separator, so
        // "a\:b=1" yields "a:b". A backslash that is the last byte is kept as it is.
        if (c == '\\' && at + 1 < bytes.size()) {
            ++at;
            key += static_cast<char>(bytes[at]);
        } else {
            key += c;
        }
        ++at;
    }
    // ISO-8859-1 bytes as UTF-8, as the window shows them.
    std::string utf8;
    // Two bytes are enough because no input exceeds 0xFF: 0xE9 becomes 0xC3 0xA9. The unsigned
    // loop variable keeps bytes from 0x80 up from turning negative in the comparison and the
    // shift.
    for (unsigned char c : key) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

}  // namespace

std::string resourceLocation(std::string_view entryName, const TextResource& resource,
                             size_t position) {
    std::string location(entryName);
    switch (resource.kind()) {
        case ResourceKind::Properties:
            return location + " key " +
                   propertyKeyOnLine(resource.bytes(), resource.lineNumber(position));
        case ResourceKind::Table:
            // Positions count from 0 and shown records from 1, so position 0 is "record 1".
            return location + " record " + std::to_string(position + 1);
        case ResourceKind::Lines:
            return location + " line " + std::to_string(resource.lineNumber(position));
        case ResourceKind::PhoneTexts:
            return location + " " + resource.attributeOf(position);
    }
    return location;
}

/// The charsets the decodings name, each once.
std::vector<std::string> charsetsOf(const std::vector<StreamDecoding>& decodings) {
    std::vector<std::string> charsets;
    for (const StreamDecoding& decoding : decodings) {
        std::string name = decoding.charset == StreamDecoding::Charset::Named
                               ? decoding.name
                               : std::string(decoding.charset == StreamDecoding::Charset::Default
                                                 ? kDefaultCharset
                                                 : kUnknownCharset);
        // A linear search keeps the charsets in the order they were first met.
        if (std::ranges::find(charsets, name) == charsets.end())
            charsets.push_back(std::move(name));
    }
    return charsets;
}

std::vector<std::vector<ResourceOpening>> resourceOpenings(GameArchive& archive) {
    std::vector<std::vector<ResourceOpening>> openings(archive.resources().size());
    if (openings.empty())
        return openings;
    // emplace leaves an existing key alone, so of two resources with the same entry name the first
    // one gets the openings.
    std::unordered_map<std::string, size_t> resourceOf;
    for (size_t r = 0; r < archive.resources().size(); ++r)
        resourceOf.emplace(archive.resources()[r].entryName, r);
    std::unordered_map<std::string, size_t> classOf;  // by binary name
    for (size_t c = 0; c < archive.classes().size(); ++c) {
        const std::string& name = archive.classes()[c].entryName;
        // "game/Menu.class" is filed as "game/Menu", the form in which a call's owner is looked up
        // below.
        if (name.ends_with(".class"))
            classOf.emplace(name.substr(0, name.size() - 6), c);
    }
    // Sized once and never resized, because analyse hands out pointers into it and the loop below
    // holds `self` and `callee` together. Both may be the same element when a class calls its own
    // method.
    std::vector<Analysed> analysed(archive.classes().size());
    auto analyse = [&](size_t c) -> Analysed* {
        Analysed& entry = analysed[c];
        // `flows` is set last, so its presence marks a finished entry. A class that could not be
        // read stays without it, and the next request tries again.
        if (entry.flows)
            return &entry;
        ArchiveClass& archiveClass = archive.classes()[c];
        if (!archiveClass.loaded())
            return nullptr;
        entry.classFile = archiveClass.classFile.get();
        if (!entry.classFile) {
            std::vector<uint8_t> bytes;
            Problem error;
            if (!archive.entryBytes(archiveClass, bytes, error))
                return nullptr;
            entry.read = load(std::span<const uint8_t>(bytes));
            if (!entry.read)
                return nullptr;
            entry.classFile = entry.read.get();
        }
        entry.loads = std::make_unique<StringLoads>(*entry.classFile);
        entry.flows = std::make_unique<TextFlows>(*entry.classFile, *entry.loads);
        return &entry;
    };
    // Several texts can lead to one opening call, for example two loads of the same path handed to
    // one loading method. An opening equal in both place and charsets is therefore stored once per
    // resource.
    auto add = [&](size_t resource, const Analysed& analysed, const TextCall& call) {
        std::vector<ResourceOpening>& places = openings[resource];
        ResourceOpening opening{
            placeOf(*analysed.flows, call),
            charsetsOf(streamDecodings(*analysed.classFile, call.method, call.offset))};
        if (std::find(places.begin(), places.end(), opening) == places.end())
            places.push_back(std::move(opening));
    };
    for (size_t c = 0; c < archive.classes().size(); ++c) {
        const ClassFile* classFile = archive.classes()[c].classFile.get();
        if (!classFile)
            continue;  // no texts: no path either
        // Only a text naming a resource is followed; finding its flow takes a pass.
        const ConstantPool& pool = classFile->pool();
        Analysed* self = nullptr;
        // `place` indexes this list but is later given to `self->flows`, whose own StringLoads is
        // built separately. The indexes agree because analyse uses the same archive model whenever
        // there is one, as there is here.
        const StringLoads loads(*classFile);
        const std::span<const StringLoad> all = loads.all();
        // (load place, the path)
        std::vector<std::pair<size_t, std::string>> candidates;
        for (size_t place = 0; place < all.size(); ++place) {
            const CpInfo* entry = pool.entryAt(all[place].stringIndex);
            if (!entry || entry->tag() != kTagString)
                continue;
            // The cast relies on the tag check just above.
            const auto bytes =
                pool.utf8BytesAt(static_cast<const StringCpInfo*>(entry)->string_index());
            if (!bytes || bytes->empty() || bytes->size() > 512)
                continue;
            const std::string& className = archive.classes()[c].entryName;
            NamedEntries names = namedEntries(
                *bytes,
                std::string_view(className).substr(
                    0, className.ends_with(".class") ? className.size() - 6 : className.size()));
            // Which of the two names applies depends on the opening call, which is not known yet,
            // so a match on either keeps the text. entryOpened settles it once the flow has been
            // followed.
            if (resourceOf.contains(names.atTop) || resourceOf.contains(names.besideClass))
                candidates.emplace_back(place, std::string(*bytes));
        }
        if (candidates.empty())
            continue;
        self = analyse(c);
        if (!self)
            continue;
        for (const auto& [place, path] : candidates) {
            const std::optional<TextCall> call = self->flows->receiver(place);
            if (!call)
                continue;
            if (opens(*call)) {
                const NamedEntries names = namedEntries(path, self->flows->className());
                if (auto resource = resourceOf.find(entryOpened(names, *call));
                    resource != resourceOf.end())
                    add(resource->second, *self, *call);
                continue;
            }
            // One call into a method of the game that opens what it is given.
            auto target = classOf.find(call->owner);
            // The owner must be a class of this archive, and the argument index must not be
            // negative, as it selects the parameter followed in the called method.
            if (target == classOf.end() || call->argument < 0)
                continue;
            Analysed* callee = analyse(target->second);
            if (!callee)
                continue;
            TextCall named = *call;
            const std::optional<uint32_t> method = callee->flows->ownMethod(named);
            if (!method)
                continue;
            // The onward call has to be an opening itself. Nothing is followed further, so methods
            // calling each other cannot make this loop.
            const std::optional<TextCall> onward =
                callee->flows->parameterReceiver(*method, call->argument);
            // A path beside a class is beside the class of the method opening it.
            if (!onward || !opens(*onward))
                continue;
            // `add` gets the callee and its onward call, so the recorded place is the method that
            // opens the stream, not the one that supplied the path.
            const NamedEntries names = namedEntries(path, callee->flows->className());
            if (auto resource = resourceOf.find(entryOpened(names, *onward));
                resource != resourceOf.end())
                add(resource->second, *callee, *onward);
        }
    }
    return openings;
}

std::string shownCharsets(const std::vector<std::string>& charsets) {
    std::string shown;
    for (const std::string& charset : charsets) {
        if (charset == kUnknownCharset)
            continue;
        // The separator depends on what has been written, not on the index: "?", "UTF-8",
        // "default" gives "UTF-8, default" with no leading comma.
        shown += (shown.empty() ? "" : ", ") + charset;
    }
    return shown;
}

void noteCodeCharsets(GameArchive& archive) {
    const bool decides = std::ranges::any_of(archive.resources(), [](const ArchiveResource& entry) {
        return entry.resource.kind() == ResourceKind::Lines &&
               entry.resource.encoding() != LinesEncoding::Utf8;
    });
    // Leaving here skips the class analysis and keeps whatever `codeCharsets` already held. Past
    // this point every resource is filled in, whatever its kind.
    if (!decides)
        return;
    const std::vector<std::vector<ResourceOpening>> openings = resourceOpenings(archive);
    for (size_t r = 0; r < archive.resources().size(); ++r) {
        std::vector<std::string>& charsets = archive.resources()[r].codeCharsets;
        // Cleared first so that a repeated run replaces the earlier result. Unknown charsets stay
        // in this list as "?", unlike in shownCharsets.
        charsets.clear();
        for (const ResourceOpening& opening : openings[r]) {
            for (const std::string& charset : opening.charsets) {
                if (std::ranges::find(charsets, charset) == charsets.end())
                    charsets.push_back(charset);
            }
        }
    }
}

std::vector<LineContext> resourceLineContexts(const GameArchive& archive, size_t resourceIndex,
                                              const std::vector<ResourceOpening>& openings) {
    // An index out of range throws std::out_of_range here.
    const ArchiveResource& entry = archive.resources().at(resourceIndex);
    std::vector<LineContext> contexts(entry.strings.count());
    for (size_t position = 0; position < contexts.size(); ++position) {
        contexts[position].location = resourceLocation(entry.entryName, entry.resource, position);
        for (const ResourceOpening& opening : openings) {
            contexts[position].openedIn.push_back(opening.place);
            // Pushed even when the text is empty, so that `openedCharsets` stays parallel to
            // `openedIn` and entry n of both describes the same opening.
            contexts[position].openedCharsets.push_back(shownCharsets(opening.charsets));
        }
    }
    return contexts;
}

}  // namespace lexorin
