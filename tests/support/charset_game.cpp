/*
 * Builds a small Java program that reads text resources in several ways, so that tests have a jar
 * in which each text reaches the output by a different road. It writes two sources, compiles them,
 * lays the text files among the classes and packs the folder into game.jar. Each step needs the
 * result of the one before.
 */
#include "tests/support/charset_game.h"

#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"
#include "tests/support/java_tools.h"
#include "tests/support/temp_dir.h"

namespace lexorin::test {

namespace fs = std::filesystem;

namespace {

// Prints six lines, in UTF-8 whatever the system's default charset. "chapter.txt" has no leading
// slash, so Java looks for it beside the classes of package game, while the others are found at
// the root of the jar. The last line reads one file twice, once as UTF-8 and once by the default
// charset.
constexpr const char* kMain = R"(
package game;

import java.io.*;

public class Main {
    static String readDirect() throws IOException {
        BufferedReader reader = new BufferedReader(
            new InputStreamReader(Main.class.getResourceAsStream("/story.txt"), "UTF-8"));
        return reader.readLine();
    }

    public static void main(String[] args) throws Exception {
        PrintStream out = new PrintStream(System.out, true, "UTF-8");
        out.println(readDirect());
        out.println(Story.load("chapter.txt"));
        out.println(Story.loadBytes("/bytes.txt"));
        out.println(Story.loadFully("/fully.txt"));
        out.println(Story.loadDefault("/plain.txt"));
        out.println(Story.load("/twice.txt") + Story.loadDefault("/twice.txt"));
    }
}
)";

// Each method decodes at another point: load while reading characters, loadBytes and loadFully
// after gathering bytes, loadDefault with no charset named. loadFully drops the last byte as the
// line end, so the 17 bytes of "fully.txt" give 16 characters.
constexpr const char* kStory = R"(
package game;

import java.io.*;

public class Story {
    static String load(String path) throws IOException {
        InputStream in = Story.class.getResourceAsStream(path);
        Reader reader = new InputStreamReader(in, "UTF-8");
        StringBuffer text = new StringBuffer();
        for (int c = reader.read(); c != -1 && c != '\n'; c = reader.read())
            text.append((char) c);
        return text.toString();
    }

    static String loadDefault(String path) throws IOException {
        return new BufferedReader(new InputStreamReader(Story.class.getResourceAsStream(path)))
            .readLine();
    }

    static String loadBytes(String path) throws IOException {
        InputStream in = Story.class.getResourceAsStream(path);
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        int c;
        while ((c = in.read()) != -1 && c != '\n')
            bytes.write(c);
        return new String(bytes.toByteArray(), "UTF-8");
    }

    static String loadFully(String path) throws IOException {
        DataInputStream in = new DataInputStream(Story.class.getResourceAsStream(path));
        byte[] buffer = new byte[in.available()];
        in.readFully(buffer);
        return new String(buffer, 0, buffer.length - 1, "UTF-8");
    }
}
)";

}  // namespace

void buildCharsetGame(const fs::path& folder) {
    const fs::path sources = folder / "src" / "game";
    const fs::path classes = folder / "classes";
    fs::create_directories(sources);
    writeFile(sources / "Main.java", std::string(kMain));
    writeFile(sources / "Story.java", std::string(kStory));
    // A failed ASSERT leaves only this function, so a caller must check for a fatal failure before
    // it uses the jar.
    ASSERT_TRUE(runCommand(quoted(findProgram("javac")) + " --release 8 -encoding UTF-8 -d " +
                           quoted(classes) + " " + quoted(sources / "Main.java") + " " +
                           quoted(sources / "Story.java") + " 2>&1"))
        << "javac failed";
    writeFile(classes / "story.txt", "Once upon a time\n");
    // Goes into the folder that javac has made for package game, which is why the texts are
    // written after compiling.
    writeFile(classes / "game" / "chapter.txt", "Chapter one begins\n");
    writeFile(classes / "bytes.txt", "Read byte by byte\n");
    writeFile(classes / "fully.txt", "Read all at once\n");
    writeFile(classes / "plain.txt", "Read the phone's way\n");
    writeFile(classes / "twice.txt", "Read two ways\n");
    // With -C the entries are named from inside the classes folder, so story.txt lies at the root
    // of the jar, where "/story.txt" looks for it.
    ASSERT_TRUE(runCommand(quoted(findProgram("jar")) + " cf " + quoted(folder / "game.jar") +
                           " -C " + quoted(classes) + " . 2>&1"))
        << "jar failed";
}

}  // namespace lexorin::test
