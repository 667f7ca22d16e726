// Texts handed to bootstrap methods: a string concatenation's recipe (with the U+0001 that marks
// where a value goes), the same text loaded as a constant, and a record's component names.
public class Recipe {
    record Point(int rx, int ry) {}

    public static void main(String[] args) {
        int score = args.length + 5;
        System.out.println("Score: " + score + " pts");
        System.out.println("Score: \u0001 pts".length());
        System.out.println(new Point(1, 2));
    }
}
