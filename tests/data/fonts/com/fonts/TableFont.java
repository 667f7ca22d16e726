// A proportional font: a width table as long as the order string, and where each glyph starts;
// a pixel of spacing after each glyph.
package com.fonts;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

public class TableFont {
    static final String LETTERS = "0123456789";
    static final int[] STARTS = {0, 4, 7, 12, 17, 22, 27, 32, 37, 42};
    static final int[] WIDTHS = {4, 3, 5, 5, 5, 5, 5, 5, 5, 5};
    Image digits;

    TableFont() throws Exception {
        digits = Image.createImage("/digits.png");
    }

    void print(Graphics g, String text, int x, int y) {
        for (int i = 0; i < text.length(); i++) {
            int k = LETTERS.indexOf(text.charAt(i));
            g.drawRegion(digits, STARTS[k], 0, WIDTHS[k], 7, 0, x, y, 0);
            x += WIDTHS[k] + 1;  // a pixel between the digits
        }
    }
}
