package android.app;

import android.os.Handler;
import slanttest.CallRecord;

// Stands in for the platform's alarm service, with both of its set overloads.
public class AlarmManager {
    public interface OnAlarmListener {
        void onAlarm();
    }

    public void set(int type, long triggerAtMillis, PendingIntent operation) {
        CallRecord.enter("set", "AlarmManager.set(" + type + ", " + triggerAtMillis + ", " + operation + ")");
    }

    public void set(int type, long triggerAtMillis, String tag, OnAlarmListener listener, Handler targetHandler) {
        CallRecord.enter("set(listener)", "AlarmManager.set(" + type + ", " + triggerAtMillis + ", " + tag + ", listener)");
    }
}
