// Arithmetic indexing: ch - 32 into a picture of 95 cells, ' ' to '~', drawn a pixel apart.
package com.fonts;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

public class AsciiFont {
    Image cells;

    AsciiFont() throws Exception {
        cells = Image.createImage("/ascii.png");
    }

    void write(Graphics g, String text, int x, int y) {
        for (int i = 0; i < text.length(); i++) {
            int cell = text.charAt(i) - 32;
            g.drawRegion(cells, cell * 8, 0, 8, 10, 0, x + i * 9, y, 0);  // a pixel apart
        }
    }
}
