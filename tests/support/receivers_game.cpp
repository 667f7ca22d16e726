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

}  // namespace lexorin::test
