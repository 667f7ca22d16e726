import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Supplier;

// Exceptions, handlers, inner and anonymous classes, a lambda, a switch and string concatenation.
public class Game {
    private final List<String> log = new ArrayList<>();
    private int level;

    class Level {
        String name() { return "Level " + level; }
    }

    interface Listener {
        void on(String event);
    }

    enum State { MENU, PLAYING, OVER }

    void load(String path) throws IOException, InterruptedException {
        try {
            if (path.isEmpty())
                throw new IOException("Файл не найден: " + path);
        } catch (IllegalStateException | IllegalArgumentException e) {
            log.add("bad state");
        } finally {
            log.add("loaded");
        }
    }

    String describe(State state) {
        switch (state) {
            case MENU: return "В меню";
            case PLAYING: return "Играем";
            default: return "Конец игры";
        }
    }

    Listener listener() {
        Supplier<String> prefix = () -> "event: ";
        return new Listener() {
            public void on(String event) { log.add(prefix.get() + event); }
        };
    }
}
