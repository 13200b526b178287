package android.os;

import slanttest.CallRecord;

// Stands in for the platform's vibrator, with the older overload beside the one the app calls.
public class Vibrator {
    public void vibrate(VibrationEffect effect) {
        CallRecord.enter("vibrate", "Vibrator.vibrate(" + effect + ")");
    }

    public void vibrate(long milliseconds) {
        CallRecord.enter("vibrate(long)", "Vibrator.vibrate(" + milliseconds + ")");
    }
}
