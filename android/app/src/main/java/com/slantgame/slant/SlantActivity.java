package com.slantgame.slant;

import android.app.Activity;
import android.os.Bundle;

import org.libsdl.app.SDLActivity;

/**
 * Hosts the game: SDL's activity, which runs the game's native main on its own thread,
 * plus the slot through which the native side finds the running activity (the app restart
 * after a language choice reads {@link #currentActivity}).
 */
public class SlantActivity extends SDLActivity {
    /** The running activity; null before it is created and once it is destroyed. */
    public static volatile Activity currentActivity;

    /** SDL2 and the other libraries are linked into libmain.so, so it is the only one. */
    @Override
    protected String[] getLibraries() {
        return new String[] {"main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        currentActivity = this;
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        if (currentActivity == this) {
            currentActivity = null;
        }
        super.onDestroy();
    }
}
