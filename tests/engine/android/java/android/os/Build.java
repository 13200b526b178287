package android.os;

// Stands in for the platform's build constants. The real SDK_INT is final; this one is not,
// so a test can set the API level it needs (the restart takes another way from 29 on).
public final class Build {
    private Build() {}

    public static final class VERSION {
        private VERSION() {}

        public static int SDK_INT = 28;
    }
}
