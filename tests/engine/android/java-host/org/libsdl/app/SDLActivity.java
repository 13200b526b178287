package org.libsdl.app;

import android.os.Bundle;

// The shape of SDL's activity that the host activity relies on, so the desktop build can
// check that the host activity compiles: the library list and the two lifecycle calls.
public class SDLActivity extends android.app.Activity {
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    protected void onCreate(Bundle savedInstanceState) {}

    protected void onDestroy() {}
}
