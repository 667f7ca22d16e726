// Each kind of receiving call reached through a string concatenation (invokedynamic: this class
// is compiled for Java 11).
package com.game;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.midlet.MIDlet;
import javax.microedition.rms.RecordStore;

public class Concat extends MIDlet {
    void concatenations(Graphics g, byte[] bytes, int n) throws Exception {
        RecordStore.openRecordStore("scores concat " + n, true);
        new String(bytes, "windows-125" + n);
        getAppProperty("Vendor-Concat-" + n);
        Class.forName("com.game.ConcatPlugin" + n);
        Image.createImage("/res/concat" + n + ".png");
        g.drawString("Shown from a concatenation " + n, 0, 0, 0);
    }
}
