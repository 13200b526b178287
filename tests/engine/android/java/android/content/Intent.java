package android.content;

import slanttest.CallRecord;

// Stands in for the platform's intent: a component and flags, with the calls the restart
// makes and the overloads and neighbours that a wrong lookup would reach instead.
public class Intent {
    public static final int FLAG_ACTIVITY_NEW_TASK = 0x10000000;
    public static final int FLAG_ACTIVITY_CLEAR_TASK = 0x8000;
    public static final int FLAG_ACTIVITY_SINGLE_TOP = 0x20000000;

    private ComponentName component;
    private int flags;

    public Intent() {}

    public Intent(Intent other) {
        this.component = other.component;
        this.flags = other.flags;
    }

    // What the platform's getLaunchIntentForPackage hands back: the launcher activity of the
    // package, to be started in a task of its own.
    public static Intent launchIntentFor(ComponentName component) {
        Intent i = new Intent();
        i.component = component;
        i.flags = FLAG_ACTIVITY_NEW_TASK;
        return i;
    }

    public static Intent makeRestartActivityTask(ComponentName mainActivity) {
        if (CallRecord.enter("makeRestartActivityTask", "Intent.makeRestartActivityTask(" + mainActivity + ")")) {
            return null;
        }
        Intent i = new Intent();
        i.component = mainActivity;
        i.flags = FLAG_ACTIVITY_NEW_TASK | FLAG_ACTIVITY_CLEAR_TASK;
        return i;
    }

    // Like the platform's, it hands the intent back for chaining.
    public Intent setFlags(int flags) {
        CallRecord.enter("setFlags", "Intent.setFlags(" + flags + ")");
        this.flags = flags;
        return this;
    }

    public Intent addFlags(int flags) {
        CallRecord.enter("addFlags", "Intent.addFlags(" + flags + ")");
        this.flags |= flags;
        return this;
    }

    public ComponentName getComponent() {
        if (CallRecord.enter("getComponent", "Intent.getComponent()")) {
            return null;
        }
        return component;
    }

    public int getFlags() {
        return flags;
    }

    @Override
    public String toString() {
        return "intent(" + component + ", flags 0x" + Integer.toHexString(flags) + ")";
    }
}
