package android.os;

// Stands in for the platform's bundle in the host activity's compile check.
public class Bundle {}
