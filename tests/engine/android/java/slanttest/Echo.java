package slanttest;

// Hands back what the bridge passed, so a test can see each type arrive unchanged.
public final class Echo {
    public static long bigLong = 0x1_0000_0005L;
    public static int someInt = -201326592;
    public static Object nothing = null;
    public int instanceValue = 7;

    private Echo() {}

    public Echo(int value) {
        instanceValue = value;
    }

    // Code points of the string, as "U+XXXX" words, so the test compares exact characters.
    public static String describe(int i, long l, String s, Object o) {
        StringBuilder b = new StringBuilder();
        b.append("int=").append(i).append(" long=").append(l).append(" string=");
        s.codePoints().forEach(cp -> b.append(String.format("U+%04X ", cp)));
        b.append("object=").append(o);
        return b.toString();
    }

    public static long echoLong(long l) {
        return l;
    }

    public static int echoInt(int i) {
        return i;
    }

    public static Echo make(int value) {
        return new Echo(value);
    }

    public static Object none() {
        return null;
    }

    // Overloads: the most specific one that takes the argument wins, as in Java.
    public static String pick(Object o) {
        return "object";
    }

    public static String pick(String s) {
        return "string";
    }

    public int plus(int d) {
        return instanceValue + d;
    }

    public long widen(int d) {
        return (long) instanceValue << 33 | d;
    }

    public static void fail(String message) {
        throw new UnsupportedOperationException(message);
    }

    @Override
    public String toString() {
        return "echo" + instanceValue;
    }
}
