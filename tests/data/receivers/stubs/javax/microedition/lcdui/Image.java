// Compile-only stand-in for the phone's class (see RecordStore.java).
package javax.microedition.lcdui;

public class Image {
    public static Image createImage(String name) throws java.io.IOException {
        return null;
    }
    public int getWidth() { return 0; }
    public int getHeight() { return 0; }
}
