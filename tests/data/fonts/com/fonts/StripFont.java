// A fixed-width strip: the order string's indexOf gives the glyph, drawRegion draws it.
package com.fonts;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

public class StripFont {
    static final String ORDER = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?";
    Image strip;

    StripFont() throws Exception {
        strip = Image.createImage("/strip.png");
    }

    /// The glyphs the text falls on, as the test reads them.
    static String indexes(String text) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < text.length(); i++)
            out.append(ORDER.indexOf(text.charAt(i))).append(' ');
        return out.toString().trim();
    }

    void draw(Graphics g, String text, int x, int y) {
        for (int i = 0; i < text.length(); i++) {
            int index = ORDER.indexOf(text.charAt(i));
            if (index >= 0)
                g.drawRegion(strip, index * 6, 0, 6, 8, 0, x + i * 6, y, 0);
        }
    }
}
