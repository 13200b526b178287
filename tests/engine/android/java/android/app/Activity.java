package android.app;

import android.content.Context;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.os.Bundle;
import slanttest.CallRecord;

public class Activity extends Context {
    // The running app's package, as the platform reports it; a test may set another (a
    // build whose application id has a suffix).
    public static String packageName = "com.example.slant";

    private final String name;

    public Activity() {
        this("activity");
    }

    public Activity(String name) {
        this.name = name;
    }

    @Override
    public PackageManager getPackageManager() {
        if (CallRecord.enter("getPackageManager", "Activity.getPackageManager()")) return null;
        return new PackageManager();
    }

    @Override
    public String getPackageName() {
        CallRecord.enter("getPackageName", "Activity.getPackageName()");
        return packageName;
    }

    // As the platform's: the loader of the app's own classes.
    @Override
    public ClassLoader getClassLoader() {
        return getClass().getClassLoader();
    }

    @Override
    public Object getSystemService(String service) {
        if (CallRecord.enter("getSystemService", "Activity.getSystemService(" + service + ")")) return null;
        if ("alarm".equals(service)) return new AlarmManager();
        return "vibrator".equals(service) ? new android.os.Vibrator() : null;
    }

    @Override
    public void startActivity(Intent intent) {
        CallRecord.enter("startActivity", "Activity.startActivity(" + intent + ")");
    }

    @Override
    public void startActivity(Intent intent, Bundle options) {
        CallRecord.enter("startActivity(options)", "Activity.startActivity(" + intent + ", options)");
    }

    public void finish() {
        CallRecord.enter("finish", "Activity.finish()");
    }

    @Override
    public String toString() {
        return name;
    }
}
