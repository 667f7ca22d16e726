import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.lang.annotation.Retention;
import java.lang.annotation.RetentionPolicy;

// Texts equal to names the class uses: the method of an interface it implements, main, a field,
// its own name, an attribute name and an annotation's value. Prints its texts as UTF-8.
@Label("Caption")
public class Shared implements Runnable {
    static PrintStream out;
    static String title = "untitled";

    public void run() {
        out.println("run");
    }

    public static void main(String[] args) throws Exception {
        out = new PrintStream(new FileOutputStream(FileDescriptor.out), true, "UTF-8");
        Runnable task = new Shared();
        task.run();
        out.println("main");
        out.println("title");
        out.println("Shared");
        out.println("Code");
        out.println("Caption");
        out.println("Hello");
        out.println(Reader.read());
        out.println(Shared.class.getAnnotation(Label.class).value());
    }
}

// Reads the field from another class, which no translation touches.
class Reader {
    static String read() {
        return Shared.title;
    }
}

@Retention(RetentionPolicy.RUNTIME)
@interface Label {
    String value();
}
