// Compile-only stand-in for the phone's class (see RecordStore.java).
package javax.microedition.lcdui;

public class Graphics {
    public void drawString(String text, int x, int y, int anchor) {}
    public void drawSubstring(String text, int offset, int length, int x, int y, int anchor) {}
    public void drawChar(char c, int x, int y, int anchor) {}
    public void drawImage(Image image, int x, int y, int anchor) {}
    public void drawRegion(Image image, int x, int y, int width, int height, int transform,
                           int xDest, int yDest, int anchor) {}
    public void setClip(int x, int y, int width, int height) {}
    public int getClipX() { return 0; }
    public int getClipY() { return 0; }
    public int getClipWidth() { return 0; }
    public int getClipHeight() { return 0; }
}
