import java.io.PrintStream;

// Texts loaded in each way a class loads them: in two methods, in the static initialiser, as a
// static final constant, and glued together by string concatenation.
public class Context {
    static final String TITLE = "Treasure hunt";
    static final String[] ITEMS;

    static {
        ITEMS = new String[] {"New game", "Options", "Quit"};
    }

    static String status(int level, int levels) {
        String prefix = "Status: ";
        return prefix + "Level " + level + " of " + levels + " completed";
    }

    static String title() {
        return TITLE;
    }

    static void paint(PrintStream out, String[][] grid, long time) {
        out.println("Options");
        out.println(status(1, 2));
        out.println("");
        out.println("Quit");
    }

    public static void main(String[] args) {
        paint(System.out, null, 0);
        System.out.println(title() + ITEMS.length);
    }
}
