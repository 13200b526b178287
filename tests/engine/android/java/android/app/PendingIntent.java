package android.app;

import android.content.Context;
import android.content.Intent;
import android.os.Bundle;
import slanttest.CallRecord;

public final class PendingIntent {
    public static final int FLAG_UPDATE_CURRENT = 0x8000000;
    public static final int FLAG_IMMUTABLE = 0x4000000;
    public static final int FLAG_MUTABLE = 0x2000000;

    private final Intent intent;

    private PendingIntent(Intent intent) {
        this.intent = new Intent(intent);
    }

    // As on Android 12 and later: flags that say neither immutable nor mutable are refused.
    public static PendingIntent getActivity(Context context, int requestCode, Intent intent, int flags) {
        if (CallRecord.enter("getActivity",
                "PendingIntent.getActivity(" + context + ", " + requestCode + ", " + intent + ", " + flags + ")")) {
            return null;
        }
        if ((flags & (FLAG_IMMUTABLE | FLAG_MUTABLE)) == 0) {
            throw new IllegalArgumentException("a pending intent must be marked immutable or mutable");
        }
        return new PendingIntent(intent);
    }

    public static PendingIntent getActivity(Context context, int requestCode, Intent intent, int flags,
            Bundle options) {
        CallRecord.enter("getActivity(options)", "PendingIntent.getActivity(" + context + ", " + requestCode + ", "
                + intent + ", " + flags + ", options)");
        return new PendingIntent(intent);
    }

    @Override
    public String toString() {
        return "pending(" + intent + ")";
    }
}
