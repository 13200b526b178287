package com.slantgame.slant;

// Stands in for the host activity's class: only its static slot for the running activity.
public class SlantActivity {
    public static android.app.Activity currentActivity;
}
