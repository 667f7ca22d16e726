// A small class with the constructs the round-trip tests care about: texts (one Cyrillic, one
// outside the Basic Multilingual Plane), long and double constants, an inner class, a checked
// exception, a synthetic accessor and a lambda.
public class Greeting {
    static final long BIG = 0x1FFFFFFFFL;
    static final double RATIO = 0.1;
    private String name = "Привет";

    class Inner {
        String tell() { return name + " 𝄞 world"; }
    }

    void fail() throws java.io.IOException {
        throw new java.io.IOException("Cannot \"open\"\r\n\ttab");
    }

    public static void main(String[] args) {
        Runnable r = () -> System.out.println("Hello, world!");
        r.run();
        System.out.println(new Greeting().new Inner().tell() + BIG + RATIO);
    }
}
