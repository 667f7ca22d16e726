import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

// Prints its texts as UTF-8, whatever the default encoding of the runtime.
public class Hello {
    public static void main(String[] args) {
        PrintStream out =
            new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8);
        out.println("Hello, world!");
        out.println("Goodbye.");
    }
}
