package android.content.pm;

import android.content.ComponentName;
import android.content.Intent;
import slanttest.CallRecord;

public class PackageManager {
    // The launcher activity's class, as the app's manifest names it (its namespace, which
    // stays the same when a build adds a suffix to the application id).
    public static final String LAUNCH_ACTIVITY = "com.slantgame.slant.SlantActivity";

    public Intent getLaunchIntentForPackage(String packageName) {
        if (CallRecord.enter("getLaunchIntentForPackage",
                "PackageManager.getLaunchIntentForPackage(" + packageName + ")")) {
            return null;
        }
        return Intent.launchIntentFor(new ComponentName(packageName, LAUNCH_ACTIVITY));
    }
}
