package android.os;

import slanttest.CallRecord;

// Stands in for the platform's vibration effect (API 26): one pulse of a length and strength.
public final class VibrationEffect {
    public static final int DEFAULT_AMPLITUDE = -1;

    private final long milliseconds;
    private final int amplitude;

    private VibrationEffect(long milliseconds, int amplitude) {
        this.milliseconds = milliseconds;
        this.amplitude = amplitude;
    }

    public static VibrationEffect createOneShot(long milliseconds, int amplitude) {
        CallRecord.enter("createOneShot", "VibrationEffect.createOneShot(" + milliseconds + ", " + amplitude + ")");
        if (milliseconds <= 0) {
            throw new IllegalArgumentException("timing must be positive");
        }
        return new VibrationEffect(milliseconds, amplitude);
    }

    @Override
    public String toString() {
        return "oneShot(" + milliseconds + " ms, amplitude " + amplitude + ")";
    }
}
