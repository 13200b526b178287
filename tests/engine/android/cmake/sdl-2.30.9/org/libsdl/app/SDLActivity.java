// The lines of SDL's activity that name its release, as SDL 2.30.9 writes them.
public class SDLActivity {
    private static final String TAG = "SDL";
    private static final int SDL_MAJOR_VERSION = 2;
    private static final int SDL_MINOR_VERSION = 30;
    private static final int SDL_MICRO_VERSION = 9;
}
