package android.os;

// Stands in for the platform's bundle: the options that overloads of the real calls take.
public class Bundle {}
