#include "tests/support/receivers_game.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/java_tools.h"
#include "tests/support/temp_dir.h"

namespace lexorin::test {

namespace fs = std::filesystem;

void buildReceiversGame(const fs::path& folder) {
    const fs::path data = fs::path(LEXORIN_TEST_DATA) / "receivers";
    const fs::path stubs = folder / "stubs";
    const fs::path classes = folder / "classes";
    const std::string javac = quoted(findProgram("javac")) + " -encoding UTF-8 -nowarn";
    std::string stubSources;
    for (const char* name : {"rms/RecordStore", "lcdui/Graphics", "lcdui/Image", "midlet/MIDlet"})
        stubSources +=
            " " + quoted(data / "stubs" / "javax" / "microedition" / (std::string(name) + ".java"));
    if (!runCommand(javac + " --release 8 -d " + quoted(stubs) + stubSources + " 2>&1")) {
        ADD_FAILURE() << "javac failed on the stand-ins";
        return;
    }
    const fs::path game = data / "com" / "game";
    std::string sources;
    for (const char* name : {"Receivers", "Chains", "Loader"})
        sources += " " + quoted(game / (std::string(name) + ".java"));
    const std::string classPath = " -cp " + quoted(stubs) + " -d " + quoted(classes);
    if (!runCommand(javac + " --release 8" + classPath + sources + " 2>&1") ||
        !runCommand(javac + " --release 11" + classPath + " " + quoted(game / "Concat.java") +
                    " 2>&1")) {
        ADD_FAILURE() << "javac failed on the game";
        return;
    }
    const fs::path resources = folder / "resources";
    fs::create_directories(resources / "res");
    writeFile(resources / "res" / "readme.txt",
              "Welcome to the game.\n\nPress 5 to jump over the river.\n");
    writeFile(resources / "res" / "lang.properties",
              "# The menu\nmenu.start=Start the game\nmenu.quit = Leave the game\n");
    if (!runCommand(quoted(findProgram("jar")) + " cf " + quoted(folder / "receivers.jar") +
                    " -C " + quoted(classes) + " . -C " + quoted(resources) + " . 2>&1"))
        ADD_FAILURE() << "jar failed";
}

namespace {

std::vector<uint8_t> pngHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

}  // namespace

void buildFontsGame(const fs::path& folder) {
    const fs::path data = fs::path(LEXORIN_TEST_DATA);
    const fs::path stubs = folder / "stubs";
    const fs::path classes = folder / "font-classes";
    const std::string javac = quoted(findProgram("javac")) + " -encoding UTF-8 -nowarn --release 8";
    std::string stubSources;
    for (const char* name : {"lcdui/Graphics", "lcdui/Image"})
        stubSources += " " + quoted(data / "receivers" / "stubs" / "javax" / "microedition" /
                                    (std::string(name) + ".java"));
    std::string sources;
    for (const char* name : {"AsciiFont", "ClipFont", "StripFont", "TableFont", "Screen"})
        sources += " " + quoted(data / "fonts" / "com" / "fonts" / (std::string(name) + ".java"));
    if (!runCommand(javac + " -d " + quoted(stubs) + stubSources + " 2>&1") ||
        !runCommand(javac + " -cp " + quoted(stubs) + " -d " + quoted(classes) + sources +
                    " 2>&1")) {
        ADD_FAILURE() << "javac failed on the fonts game";
        return;
    }
    const fs::path pictures = folder / "pictures";
    fs::create_directories(pictures);
    writeFile(pictures / "strip.png", pngHeader(240, 8));   // 40 cells of 6
    writeFile(pictures / "clip.png", pngHeader(189, 9));    // 27 cells of 7
    writeFile(pictures / "digits.png", pngHeader(47, 7));   // the widths' sum
    writeFile(pictures / "ascii.png", pngHeader(760, 10));  // 95 cells of 8: ' ' to '~'
    if (!runCommand(quoted(findProgram("jar")) + " cf " + quoted(folder / "fonts.jar") + " -C " +
                    quoted(classes) + " . -C " + quoted(pictures) + " . 2>&1"))
        ADD_FAILURE() << "jar failed";
}

}  // namespace lexorin::test
