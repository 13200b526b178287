package android.content;

import android.content.pm.PackageManager;
import android.os.Bundle;
import slanttest.CallRecord;

// Stands in for the platform's context: the calls the app makes on it, with the platform's
// overloads beside them (getSystemService by class, startActivity with options).
public abstract class Context {
    public abstract PackageManager getPackageManager();

    public abstract String getPackageName();

    public abstract ClassLoader getClassLoader();

    public abstract Object getSystemService(String name);

    public final <T> T getSystemService(Class<T> serviceClass) {
        CallRecord.enter("getSystemService(Class)", "Context.getSystemService(" + serviceClass.getName() + ")");
        return null;
    }

    public abstract void startActivity(Intent intent);

    public abstract void startActivity(Intent intent, Bundle options);
}
