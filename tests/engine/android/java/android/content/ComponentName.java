package android.content;

// Stands in for the platform's component name: a package and a class in it.
public final class ComponentName {
    private final String packageName;
    private final String className;

    public ComponentName(String packageName, String className) {
        this.packageName = packageName;
        this.className = className;
    }

    public String getPackageName() {
        return packageName;
    }

    public String getClassName() {
        return className;
    }

    // As the platform's flattenToString: "package/class".
    @Override
    public String toString() {
        return packageName + "/" + className;
    }
}
