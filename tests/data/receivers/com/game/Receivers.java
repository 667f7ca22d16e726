// Each kind of receiving call, reached directly, through a local and through a static array of
// the class; the append chains are in Chains.java, the concatenations in Concat.java.
package com.game;

import java.io.InputStream;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.midlet.MIDlet;
import javax.microedition.rms.RecordStore;

public class Receivers extends MIDlet {
    static final String[] TABLE = {
        "scores array", "UTF-16BE", "Vendor-Array", "com.game.ArrayPlugin", "/res/array.png",
        "Shown from the array"};

    void direct(Graphics g, byte[] bytes) throws Exception {
        RecordStore.openRecordStore("scores direct", true);
        new String(bytes, "UTF-8");
        getAppProperty("MIDlet-Version");
        Class.forName("com.game.DirectPlugin");
        getClass().getResourceAsStream("/res/readme.txt");
        g.drawString("Shown directly", 0, 0, 0);
        // Looks like a resource path, is a record store's name: the receiver's mark wins.
        RecordStore.openRecordStore("saves.dat", true);
    }

    void throughLocals(Graphics g, byte[] bytes) throws Exception {
        String store = "scores local";
        String charset = "ISO-8859-1";
        String property = "Vendor-Local";
        String plugin = "LocalPlugin";
        String path = "local.png";
        String shown = "Shown from a local";
        RecordStore.openRecordStore(store, false);
        new String(bytes, charset);
        getAppProperty(property);
        Class.forName(plugin);
        Image.createImage(path);
        g.drawString(shown, 0, 0, 0);
    }

    void throughArray(Graphics g, byte[] bytes) throws Exception {
        RecordStore.openRecordStore(TABLE[0], true);
        new String(bytes, TABLE[1]);
        getAppProperty(TABLE[2]);
        Class.forName(TABLE[3]);
        Image.createImage(TABLE[4]);
        g.drawString(TABLE[5], 0, 0, 0);
    }

    // Opens what it is given: lang.properties is opened through this method.
    static InputStream open(String name) {
        return Receivers.class.getResourceAsStream(name);
    }

    void texts() {
        Loader.load("/res/lang.properties");
        open("/res/lang.properties");
    }

    // Formats with no receiver of interest.
    String format(int lives, int points) {
        return "You have %d lives" + lives + "{0} points" + points;
    }
}
