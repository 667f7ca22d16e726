// The in-memory round trip of a corpus through the JDK's Class-File API (java.lang.classfile,
// JDK 24 and later), for comparison with classfile_bench: each class is parsed, then transformed
// with nothing changed (the new class shares the original's constant pool).
//
// Usage: java ClassFileApiBench.java CORPUS
// CORPUS is a folder (searched for *.class) or a file listing one path a line, as for
// classfile_bench.
import java.lang.classfile.ClassFile;
import java.lang.classfile.ClassModel;
import java.lang.classfile.ClassTransform;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Stream;

public class ClassFileApiBench {
    private static final double MIB = 1024.0 * 1024.0;
    private static final long MIN_NANOS = 2_000_000_000L;

    public static void main(String[] args) throws Exception {
        if (args.length < 1) {
            System.err.println("usage: java ClassFileApiBench.java CORPUS");
            System.exit(2);
        }
        List<byte[]> classes = readCorpus(Path.of(args[0]));
        long totalBytes = classes.stream().mapToLong(b -> b.length).sum();
        ClassFile classFile = ClassFile.of();

        int identical = 0;
        int failed = 0;
        for (byte[] bytes : classes) {
            try {
                if (Arrays.equals(roundTrip(classFile, bytes), bytes))
                    identical++;
            } catch (RuntimeException e) {
                failed++;
            }
        }

        ThreadMXBean threads = ManagementFactory.getThreadMXBean();
        long sink = 0;
        // Warm-up passes, so that the timed ones run compiled code.
        for (int pass = 0; pass < 3; pass++)
            sink += pass(classFile, classes);
        long passes = 0;
        long wallStart = System.nanoTime();
        long cpuStart = threads.getCurrentThreadCpuTime();
        do {
            sink += pass(classFile, classes);
            passes++;
        } while (System.nanoTime() - wallStart < MIN_NANOS);
        double wallSeconds = (System.nanoTime() - wallStart) / 1e9 / passes;
        double cpuSeconds = (threads.getCurrentThreadCpuTime() - cpuStart) / 1e9 / passes;

        System.out.printf("JDK Class-File API (Java %s), %d classes, %.1f MiB; %d come back byte for"
                + " byte, %d not parsed%n", Runtime.version().feature(), classes.size(),
                totalBytes / MIB, identical, failed);
        System.out.printf("round trip, in memory: %.3f s wall, %.3f s CPU per pass; %.1f MiB/s wall,"
                + " %.1f MiB/s CPU (%d passes, checksum %d)%n", wallSeconds, cpuSeconds,
                totalBytes / MIB / wallSeconds, totalBytes / MIB / cpuSeconds, passes, sink);
    }

    private static byte[] roundTrip(ClassFile classFile, byte[] bytes) {
        ClassModel model = classFile.parse(bytes);
        return classFile.transformClass(model, ClassTransform.ACCEPT_ALL);
    }

    private static long pass(ClassFile classFile, List<byte[]> classes) {
        long written = 0;
        for (byte[] bytes : classes) {
            try {
                written += roundTrip(classFile, bytes).length;
            } catch (RuntimeException e) {
                // counted as not parsed above
            }
        }
        return written;
    }

    private static List<byte[]> readCorpus(Path source) throws Exception {
        List<Path> paths;
        if (Files.isDirectory(source)) {
            try (Stream<Path> files = Files.walk(source)) {
                paths = files.filter(p -> p.toString().endsWith(".class") && Files.isRegularFile(p))
                        .sorted().toList();
            }
        } else {
            paths = Files.readAllLines(source).stream().filter(line -> !line.isEmpty())
                    .map(Path::of).toList();
        }
        List<byte[]> classes = new ArrayList<>();
        for (Path path : paths) {
            if (Files.isRegularFile(path))
                classes.add(Files.readAllBytes(path));
        }
        return classes;
    }
}
