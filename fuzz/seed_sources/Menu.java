// Texts of a small game menu: ASCII, Cyrillic, a character beyond U+FFFF, an empty text, a text
// used twice, and constants of every width.
public class Menu {
    static final long SCORE = 0x1_FFFF_FFFFL;
    static final double RATIO = 0.1;
    static final float SPEED = Float.NaN;
    static final int LIVES = 3;
    static final String TITLE = "Start game";

    String[] items() {
        return new String[] {"Start game", "Настройки", "Выход\r\n", "", "\uD834\uDD1E music",
                             "Start game", "tab\there", "zero\0byte"};
    }

    long total(long bonus) {
        return SCORE + bonus + (long) (RATIO * LIVES) + (long) SPEED;
    }
}
