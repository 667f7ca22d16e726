import java.lang.annotation.Retention;
import java.lang.annotation.RetentionPolicy;

// A record, an annotation, generics and a deprecated member: attributes the model keeps as raw
// bytes.
public record Score(String player, int points) implements Comparable<Score> {
    @Retention(RetentionPolicy.RUNTIME)
    @interface Shown { String value() default "очки"; }

    @Shown("рекорд")
    @Deprecated
    public int compareTo(Score other) {
        return Integer.compare(points, other.points);
    }

    public String text() {
        return String.format("%s: %d", player, points);
    }
}
