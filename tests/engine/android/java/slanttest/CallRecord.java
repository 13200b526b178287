package slanttest;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// Every call the stand-ins receive, in order, and the faults a test plants in them.
public final class CallRecord {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> faults = new HashMap<>();

    private CallRecord() {}

    public static synchronized void record(String call) {
        calls.add(call);
    }

    public static synchronized String joined() {
        return String.join("\n", calls);
    }

    // Clears the record and the faults, and puts the device back as it was: API level 28,
    // the package the tests use.
    public static synchronized void reset() {
        calls.clear();
        faults.clear();
        android.os.Build.VERSION.SDK_INT = 28;
        android.app.Activity.packageName = "com.example.slant";
    }

    // how: "throw" makes the named call throw after recording itself; "null" makes it
    // return null.
    public static synchronized void plant(String name, String how) {
        faults.put(name, how);
    }

    // Records `call`; throws when a "throw" fault is planted on `name`; true when the call
    // must return null.
    public static synchronized boolean enter(String name, String call) {
        calls.add(call);
        String how = faults.get(name);
        if ("throw".equals(how)) {
            throw new IllegalStateException("planted failure in " + name + "\nsecond line");
        }
        return "null".equals(how);
    }
}
