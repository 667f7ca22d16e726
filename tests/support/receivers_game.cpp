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
    // Two javac runs, since one run has one --release. The second starts only if the first
    // succeeded and writes to the same folder, but that folder is not on its class path.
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
    // Properties files allow blanks around the separator, so the last line has the key "menu.quit"
    // and the value "Leave the game".
    writeFile(resources / "res" / "lang.properties",
              "# The menu\nmenu.start=Start the game\nmenu.quit = Leave the game\n");
    if (!runCommand(quoted(findProgram("jar")) + " cf " + quoted(folder / "receivers.jar") +
                    " -C " + quoted(classes) + " . -C " + quoted(resources) + " . 2>&1"))
        ADD_FAILURE() << "jar failed";
}

RgbaImage fontPicture(int width, int height) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto red = static_cast<uint32_t>(x & 0xFF);
            // Red repeats every 256 columns, so green carries the rest of x in steps of 16: x =
            // 300, y = 5 gives red 44 and green 21. Red and green alone tell pixels apart only
            // while the height is at most 16. Green is not masked, so it must stay below 256 or it
            // would spill into red.
            const auto green = static_cast<uint32_t>((x >> 8) * 16 + y);
            const uint32_t blue = static_cast<uint32_t>(x * 7 + y * 3) & 0xFF;
            // Runs along the diagonals in fives: one pixel clear, one half-transparent, three
            // opaque. At x = 3, y = 3 the sum 6 leaves 1, so alpha is 0x80.
            const uint32_t alpha = (x + y) % 5 == 0 ? 0 : (x + y) % 5 == 1 ? 0x80 : 0xFF;
            // Red is in the top byte and alpha in the lowest.
            image.setPixel(x, y, red << 24 | green << 16 | blue << 8 | alpha);
        }
    }
    return image;
}


void buildFontsGame(const fs::path& folder, const std::string& name) {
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
    const auto picture = [&](const char* file, int width, int height) {
        const std::vector<uint8_t> png = writePng(fontPicture(width, height));
        // Copying by range keeps the zero bytes in the PNG, at which a C string would end.
        writeFile(pictures / file, std::string(png.begin(), png.end()));
    };
    picture("strip.png", 240, 8);   // 40 cells of 6
    picture("clip.png", 189, 9);    // 27 cells of 7
    picture("digits.png", 47, 7);   // the widths' sum
    // The one picture wider than 256 pixels, so the only one where the x >> 8 part of green
    // counts.
    picture("ascii.png", 760, 10);  // 95 cells of 8: ' ' to '~'
    // The pictures land at the root of the jar, beside the com folder.
    if (!runCommand(quoted(findProgram("jar")) + " cf " + quoted(folder / name) + " -C " +
                    quoted(classes) + " . -C " + quoted(pictures) + " . 2>&1"))
        ADD_FAILURE() << "jar failed";
}

}  // namespace lexorin::test
