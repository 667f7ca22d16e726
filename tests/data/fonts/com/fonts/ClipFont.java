// A char[] order looked through by a loop, each glyph drawn by setClip and drawImage.
package com.fonts;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

public class ClipFont {
    static char[] CHARS = "abcdefghijklmnopqrstuvwxyz ".toCharArray();
    Image glyphs;

    ClipFont() throws Exception {
        glyphs = Image.createImage("/clip.png");
    }

    void paint(Graphics g, String text, int x, int y) {
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            for (int j = 0; j < CHARS.length; j++) {
                if (CHARS[j] == c) {
                    g.setClip(x, y, 7, 9);
                    g.drawImage(glyphs, x - j * 7, y, 0);
                }
            }
            x += 7;
        }
    }
}
