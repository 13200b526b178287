package android.content;

import android.content.pm.PackageManager;

// Stands in for the platform's context: the two calls the restart makes on it.
public abstract class Context {
    public abstract PackageManager getPackageManager();

    public abstract Object getSystemService(String name);
}
