package android.content.pm;

import android.content.Intent;
import slanttest.CallRecord;

public class PackageManager {
    public Intent getLaunchIntentForPackage(String packageName) {
        if (CallRecord.enter("getLaunchIntentForPackage",
                "PackageManager.getLaunchIntentForPackage(" + packageName + ")")) {
            return null;
        }
        return new Intent(packageName);
    }
}
