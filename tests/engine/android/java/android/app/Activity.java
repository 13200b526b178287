package android.app;

import android.content.Context;
import android.content.pm.PackageManager;
import slanttest.CallRecord;

public class Activity extends Context {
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
    public Object getSystemService(String service) {
        if (CallRecord.enter("getSystemService", "Activity.getSystemService(" + service + ")")) return null;
        return "alarm".equals(service) ? new AlarmManager() : null;
    }

    public void finish() {
        CallRecord.enter("finish", "Activity.finish()");
    }

    @Override
    public String toString() {
        return name;
    }
}
