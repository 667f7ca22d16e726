// Reads a side file of arbitrary bytes, fills the lines it has no translation for, writes the side
// file over it and reads it again: every translation written must come back as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/side_file.h"
#include "app/string_list.h"
#include "fuzz/fuzz_support.h"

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

// A translation for a line the file left empty, cut from the fuzz input. The escape characters
// are left out: by design "~" and the numero sign read back as line breaks, and an outer "_" as a
// blank.
std::string translationFrom(std::string_view bytes) {
    std::string translation;
    for (char c : bytes) {
        if (c != '~' && c != '\xB9')
            translation += c;
    }
    while (!translation.empty() && translation.front() == '_')
        translation.erase(translation.begin());
    while (!translation.empty() && translation.back() == '_')
        translation.pop_back();
    return translation;
}

StringList linesWithoutTranslations(size_t count) {
    StringList list;
    for (size_t p = 0; p < count; ++p)
        list.add("text", data{static_cast<int32_t>(p + 1), {}});
    return list;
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
    readSideFile(sideFile(), list);
    for (size_t p = 0; p < lineCount; ++p) {
        std::string& translation = list.record(p).translation;
        if (translation.empty())
            translation = translationFrom(content.substr(std::min(content.size(), p * 7), p % 13));
    }
    writeSideFile(sideFile(), list);

    StringList again = linesWithoutTranslations(lineCount);
    readSideFile(sideFile(), again);
    for (size_t p = 0; p < lineCount; ++p) {
        fuzz::require(again.record(p).translation == list.record(p).translation,
                      "a translation written to the side file reads back different");
    }
    return 0;
}
