#include "translation/partial_open.h"

#include <string_view>
#include <vector>

#include "archive/jad_file.h"
#include "archive/phone_texts.h"
#include "archive/section_names.h"
#include "archive/text_resources.h"
#include "platform/ascii_case.h"
#include "platform/profile_ini.h"
#include "text/font_map.h"
#include "text/side_file.h"

namespace lexorin {

namespace {

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Whether `section` of the side file holds any key with a value: a section of empty keys, as a
// save writes for every class without translations, gives its lines nothing.
bool holdsAnything(const ProfileIni& ini, const std::string& section) {
    bool holds = false;
    ini.forEachKey(section, [&](std::string_view, std::string_view value) {
        holds = holds || !value.empty();
    });
    return holds;
}

std::string_view textOf(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

EntryChoice entriesToWrite(const std::string& sidePath) {
    return [sidePath](const std::vector<std::string>& names) -> std::vector<bool> {
        const ProfileIni ini(sidePath, kSideFileHeader);
        if (ini.problem() != 0 || ini.hasSection(kFontSection))
            return {};
        // The phone's texts are read from the manifest along with the whole archive.
        const std::string phoneSection = archiveSectionNames({std::string(kManifestEntry)}).front();
        if (ini.hasSection(phoneSection) && holdsAnything(ini, phoneSection))
            return {};
        // Named as the whole archive names them: every class, then every entry that may prove a
        // resource (a superset of those that do).
        std::vector<size_t> entries;
        std::vector<std::string_view> paths;
        size_t classCount = 0;
        for (size_t pass = 0; pass < 2; ++pass) {
            for (size_t index = 0; index < names.size(); ++index) {
                const bool isClass = endsWith(names[index], ".class");
                if (pass == 0 ? !isClass : isClass || !TextResource::mayBeResource(names[index]))
                    continue;
                entries.push_back(index);
                paths.push_back(names[index]);
            }
            if (pass == 0)
                classCount = entries.size();
        }
        const std::vector<std::string> sections = archiveSectionNames(paths);
        std::vector<bool> reads(names.size(), false);
        for (size_t at = 0; at < entries.size(); ++at) {
            const bool isResource = at >= classCount;
            // A resource's name took a suffix from another entry's: it might not, read whole.
            if (isResource && sections[at] != archiveSectionNames({&paths[at], 1}).front())
                return {};
            if (!ini.hasSection(sections[at]) || !holdsAnything(ini, sections[at]))
                continue;
            if (isResource)
                return {};
            reads[entries[at]] = true;
        }
        return reads;
    };
}

bool mayHoldGameFonts(GameArchive& archive, const std::string& path) {
    if (archive.namesPhoneClasses() || !findJad(path).empty())
        return true;
    for (const std::string& name : archive.entryNames()) {
        if (endsWithIgnoringAsciiCase(name, ".png"))
            return true;
    }
    std::vector<uint8_t> manifest;
    constexpr size_t kLargestManifest = 1024 * 1024;
    if (!archive.entryBytes("META-INF/MANIFEST.MF", kLargestManifest, manifest))
        return false;
    const std::string text = asciiLowered(textOf(manifest));
    return text.find("midlet-") != std::string::npos ||
           text.find("microedition-") != std::string::npos;
}

bool mayDrawBitmapFontBytes(std::span<const uint8_t> classBytes) {
    const std::string_view text = textOf(classBytes);
    return text.find("javax/microedition/lcdui/Graphics") != std::string_view::npos ||
           text.find("javax/microedition/lcdui/game/Sprite") != std::string_view::npos;
}

}  // namespace lexorin
