// The yardstick for the game's own frame costs: a bare SDL2 program drawing what the
// headless game draws into, with none of the game. SDL's offscreen video driver, a
// 1080 × 1920 ARGB surface with SDL's software renderer over it, and each frame a clear,
// one full-screen opaque fill and a present.
//
//   build/bench_bare_sdl                  BM_BareFrame, one frame of the above
//   build/bench_bare_sdl --frames N       runs N frames and exits, as `slant --headless
//                                         --frames N` does, to compare start-up time and
//                                         peak memory with the game's
//
// It links SDL2 alone, so its start-up is what any SDL program pays.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

struct Bare {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool ok = false;

  Bare() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    ok = renderer != nullptr;
  }
  ~Bare() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    SDL_Quit();
  }

  void Frame(int n) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(n), 40, 70, 255);
    const SDL_Rect all{0, 0, kWidth, kHeight};
    SDL_RenderFillRect(renderer, &all);
    SDL_RenderPresent(renderer);
  }
};

void BM_BareFrame(benchmark::State& state) {
  Bare bare;
  if (!bare.ok) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  int n = 0;
  for (auto _ : state) bare.Frame(++n);
  state.SetLabel("1080x1920 software: clear, one opaque fill, present");
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) {
    const long frames = std::strtol(argv[2], nullptr, 10);
    if (frames < 1 || frames > 1000000) {
      std::fprintf(stderr, "--frames takes 1 to 1000000\n");
      return 2;
    }
    Bare bare;
    if (!bare.ok) {
      std::fprintf(stderr, "SDL did not start: %s\n", SDL_GetError());
      return 1;
    }
    for (long i = 0; i < frames; ++i) bare.Frame(static_cast<int>(i));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
