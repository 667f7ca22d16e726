// The texts: some drawn by each font, one by the phone's own font, two through a static array
// of which one goes to a game font and the other to the phone's.
package com.fonts;

import javax.microedition.lcdui.Graphics;

public class Screen {
    static final String[] TEXTS = {"PLAY NOW!", "Options of the phone"};
    StripFont strip;
    ClipFont clip;
    TableFont table;
    AsciiFont ascii;

    void paint(Graphics g) {
        strip.draw(g, "HELLO", 0, 0);
        strip.draw(g, TEXTS[0], 0, 10);
        clip.paint(g, "press any key", 0, 20);
        table.print(g, "2024", 0, 30);
        ascii.write(g, "Score: 100", 0, 40);
        g.drawString(TEXTS[1], 0, 50, 0);
        g.drawString("Paused", 0, 60, 0);
    }

    // Prints the glyphs the strip font draws for the greeting, as the class holds it.
    public static void main(String[] args) {
        System.out.println(StripFont.indexes("HELLO"));
    }

    String unknown() {
        return "Nobody draws this";
    }
}
