package android.os;

import slanttest.CallRecord;

// Stands in for the platform's process calls; killProcess records and returns.
public final class Process {
    public static final int PID = 4242;

    private Process() {}

    public static int myPid() {
        CallRecord.enter("myPid", "Process.myPid()");
        return PID;
    }

    public static void killProcess(int pid) {
        CallRecord.enter("killProcess", "Process.killProcess(" + pid + ")");
    }
}
