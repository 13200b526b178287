package android.app;

import slanttest.CallRecord;

public class AlarmManager {
    public void set(int type, long triggerAtMillis, PendingIntent operation) {
        CallRecord.enter("set", "AlarmManager.set(" + type + ", " + triggerAtMillis + ", " + operation + ")");
    }
}
