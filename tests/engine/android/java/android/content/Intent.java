package android.content;

import slanttest.CallRecord;

public class Intent {
    private final String packageName;
    private int flags;

    public Intent(String packageName) {
        this.packageName = packageName;
    }

    // Like the platform's, it hands the intent back for chaining.
    public Intent setFlags(int flags) {
        CallRecord.enter("setFlags", "Intent.setFlags(" + flags + ")");
        this.flags = flags;
        return this;
    }

    @Override
    public String toString() {
        return "intent(" + packageName + ", flags " + flags + ")";
    }
}
