package android.os;

// Stands in for the platform's handler, which the five-argument AlarmManager.set takes.
public class Handler {}
