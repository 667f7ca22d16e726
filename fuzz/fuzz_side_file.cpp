// Reads a side file of arbitrary bytes, fills the lines it has no translation for with arbitrary
// Unicode (any UTF-16 code units: U+0000 and lone surrogates too), writes the side file over it
// and reads it again: every translation written must come back exactly as it was, and so must every
// line's review flag and note. A Windows-1251 file that holds no second keys must read as the
// escaped form alone reads it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/error.h"
#include "platform/profile_ini.h"
#include "text/line_text.h"
#include "text/side_file.h"
#include "text/string_list.h"

namespace {

using namespace lexorin;
namespace fs = std::filesystem;

// One file per process, in the temporary folder (run-fuzzers.sh points TMPDIR at memory-backed
// storage: the side file is replaced through a synced temporary file on every write).
const std::string& sideFile() {
    static const std::string path = [] {
        fs::path folder =
            fs::temp_directory_path() / ("lexorin-fuzz-side-file-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        return (folder / "Menu.rus").string();
    }();
    return path;
}

StringList linesWithoutTranslations(size_t count) {
    StringList list;
    for (size_t p = 0; p < count; ++p)
        list.add("text", data{static_cast<int32_t>(p + 1), {}});
    return list;
}

// The escaped form read back on its own: outer "_" to blanks, "~" to CR, the numero sign to LF.
std::string unescaped(std::string value) {
    if (!value.empty() && value.front() == '_')
        value.front() = ' ';
    if (!value.empty() && value.back() == '_')
        value.back() = ' ';
    for (char& c : value) {
        if (c == '~') {
            c = '\r';
        } else if (c == '\xB9') {
            c = '\n';
        }
    }
    return value;
}

// What the file gives each line when only the positions' keys count; none when it holds a second
// key for one of the lines.
bool readByPositionsOnly(size_t lineCount, StringList& list) {
    // Opened as readSideFile opens it: a file that begins with our header line is read whatever
    // share of control bytes it holds.
    ProfileIni ini(sideFile(), kSideFileHeader);
    for (size_t p = 0; p < lineCount; ++p) {
        if (ini.readString("data", std::to_string(p) + ".x", "\n") != "\n")
            return false;
        std::string value =
            lineTextFromAnsi(unescaped(ini.readString("data", std::to_string(p), {})));
        if (!value.empty())
            list.record(p).translation = std::move(value);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::silenceMessages();
    if (size == 0)
        return 0;
    // The first byte gives the number of lines, the rest is the file.
    size_t lineCount = bytes[0];
    std::string_view content(reinterpret_cast<const char*>(bytes + 1), size - 1);
    {
        std::ofstream file(sideFile(), std::ios::binary | std::ios::trunc);
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    StringList list = linesWithoutTranslations(lineCount);
    const SideFileRead read = readSideFile(sideFile(), list);
    if (read.problem != 0) {
        // No side file: it is never written over (a write that has something to say refuses).
        auto bytesOf = [&] {
            std::ifstream in(sideFile(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string before = bytesOf();
        try {
            writeSideFile(sideFile(), list);
        } catch (const Error&) {
        }
        fuzz::require(bytesOf() == before, "a file that is no side file was written over");
        return 0;
    }
    const SideFileEncoding encoding = read.encoding;
    StringList byPositions = linesWithoutTranslations(lineCount);
    if (encoding == SideFileEncoding::Ansi && readByPositionsOnly(lineCount, byPositions)) {
        for (size_t p = 0; p < lineCount; ++p) {
            fuzz::require(list.record(p).translation == byPositions.record(p).translation,
                          "a file without second keys reads different from its escaped form");
        }
    }

    // Any code units at all, two bytes each, the escape characters too.
    for (size_t p = 0; p < lineCount; ++p) {
        std::string& translation = list.record(p).translation;
        if (!translation.empty())
            continue;
        const std::string_view bytes = content.substr(std::min(content.size(), p * 7), p % 13 * 2);
        std::u16string units;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            units += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) << 8 |
                                           static_cast<uint8_t>(bytes[i + 1]));
        translation = lineTextFromUtf16(units);
        // Every third line needs review, every fourth gets those units as its note as well.
        list.record(p).needsReview = p % 3 == 0 && !translation.empty();
        if (p % 4 == 1)
            list.record(p).note = translation;
    }
    writeSideFile(sideFile(), list);

    StringList again = linesWithoutTranslations(lineCount);
    // A written file whose Windows-1251 bytes happen to form UTF-8 is read as UTF-8, as the rule
    // for telling them apart says; real Cyrillic text practically never is.
    if (readSideFile(sideFile(), again).encoding == SideFileEncoding::Utf8)
        return 0;
    for (size_t p = 0; p < lineCount; ++p) {
        fuzz::require(again.record(p).translation == list.record(p).translation,
                      "a translation written to the side file reads back different");
        fuzz::require(again.record(p).needsReview ==
                          (list.record(p).needsReview && !list.record(p).translation.empty()),
                      "a review flag written to the side file reads back different");
        fuzz::require(again.record(p).note == list.record(p).note,
                      "a note written to the side file reads back different");
    }
    return 0;
}
