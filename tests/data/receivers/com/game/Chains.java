// Each kind of receiving call reached through an append chain.
package com.game;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.midlet.MIDlet;
import javax.microedition.rms.RecordStore;

public class Chains extends MIDlet {
    void chains(Graphics g, byte[] bytes, int n) throws Exception {
        RecordStore.openRecordStore(new StringBuffer("scores chain ").append(n).toString(), true);
        new String(bytes, new StringBuffer().append("Cp").append(n).toString());
        getAppProperty(new StringBuffer("Vendor-Chain-").append(n).toString());
        Class.forName(new StringBuilder().append("com.game.ChainPlugin").append(n).toString());
        Image.createImage(new StringBuffer("/res/chain").append(n).append(".png").toString());
        g.drawString(new StringBuffer("Shown from a chain ").append(n).toString(), 0, 0, 0);
    }
}
