#!/bin/sh
# Takes docs/screenshot.png: the window under Xvfb with a class open, its texts and translations
# in two columns, translated lines drawn green, a translation being typed and the count of
# translated lines in the status bar; then docs/screenshot-archive.png (a game's archive) and
# docs/screenshot-context.png (where a piece of a sentence is used), docs/screenshot-ru.png
# (the Russian interface, a game with a text resource open), docs/screenshot-glossary*.png (the
# glossary's terms, in English and Russian) and docs/screenshot-review.png (a line
# needing review, a line's note), docs/screenshot-take.png (File, Take Translations From) and
# docs/screenshot-letters*.png (Edit, Game Font Letters) and docs/screenshot-preview*.png (a line
# drawn in the game's own font under the translation box).
# Usage: scripts/screenshot.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target lexorin_screenshot lexorin-cli -j2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The pictures' saves fill a translation memory of their own, not the user's.
export LEXORIN_MEMORY="$work/memory.db" XDG_DATA_HOME="$work"
cat > "$work/Menu.java" <<'JAVA'
public class Menu {
    static final String[] ITEMS = {"New game", "Continue", "Options", "High scores"};

    String sound(boolean on) { return on ? "Sound: on" : "Sound: off"; }

    String confirm() { return "Are you sure you want to quit?"; }

    String result(int level, boolean won) {
        return won ? "Level complete! Score: " + level : "Game over";
    }

    String hint() { return "Press 5 to start"; }

    String help() { return "Keys 2, 4, 6, 8 move the hero.\nKey 5 fires."; }
}
JAVA
# Java 8's string concatenation keeps "Level complete! Score: " a text of its own.
javac --release 8 -d "$work" "$work/Menu.java"

mkdir -p "$root/docs"
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
    "$build/gui/lexorin_screenshot" "$work/Menu.class" "$root/docs/screenshot.png"
echo "wrote $root/docs/screenshot.png"
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
    "$build/gui/lexorin_screenshot" --review "$work/Menu.class" "$root/docs/screenshot-review.png"
echo "wrote $root/docs/screenshot-review.png"

# The second picture, docs/screenshot-archive.png: a game's archive open, each line with its class.
mkdir -p "$work/game/com/game" "$work/game-classes"
cp "$work/Menu.java" "$work/game/Menu.java"
cat > "$work/game/com/game/Level.java" <<'JAVA'
package com.game;

public class Level {
    static final String[] NAMES = {"The dark forest", "Frozen lake", "Castle gate"};

    String bonus() { return "Bonus level!"; }
}
JAVA
cat > "$work/game/com/game/Shop.java" <<'JAVA'
package com.game;

public class Shop {
    String buy() { return "Buy a sword for 100 coins?"; }

    String poor() { return "Not enough coins"; }
}
JAVA
javac --release 8 -d "$work/game-classes" "$work/game/Menu.java" "$work/game/com/game/Level.java" \
    "$work/game/com/game/Shop.java"
jar cf "$work/game.jar" -C "$work/game-classes" .
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
    "$build/gui/lexorin_screenshot" "$work/game.jar" "$root/docs/screenshot-archive.png"
echo "wrote $root/docs/screenshot-archive.png"

# The glossary's terms in the same game, in English and in Russian, from a memory of their own:
# docs/screenshot-glossary.png and docs/screenshot-glossary-ru.png.
for lang in C ru_RU.UTF-8; do
    picture=$root/docs/screenshot-glossary.png
    [ "$lang" = C ] || picture=$root/docs/screenshot-glossary-ru.png
    xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb LANG=$lang \
        LEXORIN_MEMORY="$work/glossary-$lang.db" \
        "$build/gui/lexorin_screenshot" --glossary "$work/game.jar" "$picture"
    echo "wrote $picture"
done

# The same game with a text resource, in the Russian interface: docs/screenshot-ru.png.
mkdir -p "$work/game-classes/lang"
printf 'Press 5 to start\nYou win!\nYou lose\n' > "$work/game-classes/lang/en.txt"
jar cf "$work/game-ru.jar" -C "$work/game-classes" .
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb LANG=ru_RU.UTF-8 \
    "$build/gui/lexorin_screenshot" "$work/game-ru.jar" "$root/docs/screenshot-ru.png"
echo "wrote $root/docs/screenshot-ru.png"

# The third picture, docs/screenshot-context.png: a sentence glued from pieces, one of them
# selected, the context pane naming the method, the call drawing the sentence and the pieces
# around it.
mkdir -p "$work/hud"
cat > "$work/hud/Hud.java" <<'JAVA'
import java.awt.Graphics;

public class Hud {
    static final String TITLE = "Treasure hunt";

    void status(Graphics g, int level, int levels, int score) {
        g.drawString("Level " + level + " of " + levels + " completed. Score: " + score, 4, 12);
    }

    Object scores() throws Exception { return Class.forName("HighScores").newInstance(); }

    String lives(int lives) {
        return lives == 1 ? "Last life!" : lives + " lives left";
    }

    String title() { return TITLE; }

    String[] menu() { return new String[] {"Play", "Options", "Quit"}; }
}
JAVA
# Java 8's string concatenation keeps each piece a text of its own, as old games have them.
javac --release 8 -d "$work/hud" "$work/hud/Hud.java"
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
    "$build/gui/lexorin_screenshot" --context "$work/hud/Hud.class" "$root/docs/screenshot-context.png"
echo "wrote $root/docs/screenshot-context.png"

# The last picture, docs/screenshot-take.png: File, Take Translations From's dialog after another
# build (classes renamed, a text changed, one added, one removed) took the translations of one
# translated and saved in place.
mkdir -p "$work/builds/old" "$work/builds/new"
cat > "$work/builds/old/a.java" <<'JAVA'
public class a {
    public static void main(String[] args) {
        for (String s : b.items(new a())) System.out.println(s);
        System.out.println(help());
        System.out.println(credits());
    }
    static String help() { return "Press 5 to jump"; }
    static String credits() { return "Made by Somebody"; }
    static String over() { return "Game over"; }
}
JAVA
cat > "$work/builds/old/b.java" <<'JAVA'
public class b {
    static String[] items(a game) { return new String[] {"New game", "Options", "Back"}; }
}
JAVA
cat > "$work/builds/new/c.java" <<'JAVA'
public class c {
    public static void main(String[] args) {
        System.out.println(a.title());
        for (String s : a.items(new c())) System.out.println(s);
        System.out.println(help());
    }
    static String help() { return "Press 5 or 2 to jump"; }
    static String over(int lives) { return "Game over"; }
}
JAVA
cat > "$work/builds/new/a.java" <<'JAVA'
public class a {
    static String title() { return "Main menu"; }
    static String[] items(c game) { return new String[] {"New game", "Options", "Back"}; }
}
JAVA
for b in old new; do
    javac --release 8 -d "$work/builds/$b-classes" "$work/builds/$b"/*.java
    jar cf "$work/builds/$b.jar" -C "$work/builds/$b-classes" .
done
printf '[a.class]\r\n0=Нажмите 5 для прыжка\r\n1=Сделал Кто-то\r\n2=Конец игры\r\n[b.class]\r\n0=Новая игра\r\n1=Настройки\r\n2=Назад\r\n' |
    iconv -f UTF-8 -t CP1251 > "$work/builds/old.rus"
"$build/cli/lexorin-cli" apply "$work/builds/old.jar" >/dev/null
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
    "$build/gui/lexorin_screenshot" --take "$work/builds/old.jar" "$work/builds/new.jar" \
    "$root/docs/screenshot-take.png"
echo "wrote $root/docs/screenshot-take.png"

# docs/screenshot-letters.png and docs/screenshot-letters-ru.png: Edit, Game Font Letters filled
# from the suggestion, for the fonts game the tests build (blank pictures of the strips' sizes).
fonts="$work/fonts"
mkdir -p "$fonts/stubs" "$fonts/classes" "$fonts/pictures"
javac -encoding UTF-8 -nowarn --release 8 -d "$fonts/stubs" \
    "$root/tests/data/receivers/stubs/javax/microedition/lcdui/Graphics.java" \
    "$root/tests/data/receivers/stubs/javax/microedition/lcdui/Image.java"
javac -encoding UTF-8 -nowarn --release 8 -cp "$fonts/stubs" -d "$fonts/classes" \
    "$root"/tests/data/fonts/com/fonts/*.java
python3 - "$fonts/pictures" <<'PY'
import struct, sys, zlib
def png(name, width, height):
    rows = b"".join(b"\0" + b"\xff" * width for _ in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(f"{sys.argv[1]}/{name}", "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
for name, width, height in [("strip.png", 240, 8), ("clip.png", 189, 9), ("digits.png", 47, 7),
                            ("ascii.png", 760, 10)]:
    png(name, width, height)
PY
jar cf "$fonts/fonts.jar" -C "$fonts/classes" . -C "$fonts/pictures" .
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
    "$build/gui/lexorin_screenshot" --letters "$fonts/fonts.jar" "$root/docs/screenshot-letters.png"
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb LANG=ru_RU.UTF-8 \
    "$build/gui/lexorin_screenshot" --letters "$fonts/fonts.jar" \
    "$root/docs/screenshot-letters-ru.png"
echo "wrote $root/docs/screenshot-letters.png and $root/docs/screenshot-letters-ru.png"

# docs/screenshot-preview.png (1x), docs/screenshot-preview-3x.png and
# docs/screenshot-preview-ru.png: the fonts game with pictures of real glyphs, HELLO selected and
# its translation typed, drawn through a letter map in the strip's font.
mkdir -p "$fonts/glyphs"
cp -r "$fonts/classes/." "$fonts/glyphs/"
QT_QPA_PLATFORM=offscreen "$build/gui/lexorin_screenshot" --font-pictures "$fonts/glyphs"
jar cf "$fonts/glyphs.jar" -C "$fonts/glyphs" .
printf '[#font]\r\nmap.041F="N"\r\nmap.0420="P"\r\nmap.0418="N"\r\nmap.0412="B"\r\nmap.0415="E"\r\nmap.0422="T"\r\n' \
    > "$fonts/glyphs.rus"
for zoom in 1 3; do
    suffix=$([ "$zoom" = 1 ] && echo "" || echo "-${zoom}x")
    cp "$fonts/glyphs.rus" "$fonts/glyphs.rus.kept"
    xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
        "$build/gui/lexorin_screenshot" --preview "$zoom" "$fonts/glyphs.jar" \
        "$root/docs/screenshot-preview$suffix.png"
    mv "$fonts/glyphs.rus.kept" "$fonts/glyphs.rus"
done
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb LANG=ru_RU.UTF-8 \
    "$build/gui/lexorin_screenshot" --preview 3 "$fonts/glyphs.jar" \
    "$root/docs/screenshot-preview-ru.png"
echo "wrote $root/docs/screenshot-preview.png, -3x.png and -ru.png"
