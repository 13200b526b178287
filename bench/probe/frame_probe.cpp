// A probe for the real executable, loaded with LD_PRELOAD by bench/compare_bare.py:
//
//   SLANT_FRAME_PROBE_OUT=probe.txt LD_PRELOAD=build/libslant_frame_probe.so build/slant ...
//
// It defines the SlantFrameProbe the render system calls after every presented frame and
// replaces malloc and its kin, so it sees each frame's wall time and the heap allocations
// the main thread makes in it (the C libraries' included). At exit it writes one line:
//
//   frames N steady S worst_ms W worst_frame F worst_wall_ms V allocs A alloc_frames K max_allocs M
//
// where the steady frames are those after a scene's first (a frame that built a scene and
// the one after it are left out), W is the most CPU time the main thread spent on one of
// them (a frame's own cost, whatever else the machine runs meanwhile) and F its number, V
// the longest of them in wall time, A the
// allocations made in them, K how many of them allocated and M the most one made. With
// SLANT_FRAME_PROBE_TIMES set to a path it also writes there one line a frame (the first
// 200000): the frame's number, its wall time and its main thread's CPU time in
// milliseconds, and its allocations.
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

struct Probe {
  pthread_t main{};
  bool ready = false;
  long long inFrame = 0;
  double lastTime = 0, lastCpu = 0;
  long long lastLoads = -1;
  long long exemptUntil = 0;
  long long frames = 0, steady = 0;
  double worst = 0, worstWall = 0;
  long long worstFrame = 0;
  long long allocations = 0, allocFrames = 0, maxAllocations = 0;
};
Probe gProbe;

constexpr long long kKeptFrames = 200000;
float gTimes[kKeptFrames];
float gCpuTimes[kKeptFrames];
int gAllocations[kKeptFrames];

double Clock(clockid_t id) {
  timespec ts;
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
double Now() { return Clock(CLOCK_MONOTONIC); }
double CpuNow() { return Clock(CLOCK_THREAD_CPUTIME_ID); }

inline void CountAllocation() {
  if (gProbe.ready && pthread_equal(pthread_self(), gProbe.main)) ++gProbe.inFrame;
}

__attribute__((constructor)) void Start() {
  gProbe.main = pthread_self();
  gProbe.lastTime = Now();
  gProbe.lastCpu = CpuNow();
  gProbe.ready = true;
}

__attribute__((destructor)) void Finish() {
  gProbe.ready = false;
  const char* path = std::getenv("SLANT_FRAME_PROBE_OUT");
  if (!path) return;
  if (FILE* f = std::fopen(path, "w")) {
    std::fprintf(f,
                 "frames %lld steady %lld worst_ms %.3f worst_frame %lld worst_wall_ms %.3f allocs %lld alloc_frames "
                 "%lld max_allocs %lld\n",
                 gProbe.frames, gProbe.steady, gProbe.worst * 1e3, gProbe.worstFrame, gProbe.worstWall * 1e3,
                 gProbe.allocations, gProbe.allocFrames, gProbe.maxAllocations);
    std::fclose(f);
  }
  const char* times = std::getenv("SLANT_FRAME_PROBE_TIMES");
  if (!times) return;
  if (FILE* f = std::fopen(times, "w")) {
    for (long long i = 0; i < gProbe.frames && i < kKeptFrames; ++i)
      std::fprintf(f, "%lld %.4f %.4f %d\n", i + 1, static_cast<double>(gTimes[i]), static_cast<double>(gCpuTimes[i]),
                   gAllocations[i]);
    std::fclose(f);
  }
}

}  // namespace

#include "engine/testing/ReplaceMalloc.h"

extern "C" {

void SlantFrameProbe(int, long long sceneLoads, long long frame) {
  Probe& p = gProbe;
  const double now = Now(), cpu = CpuNow();
  const double took = now - p.lastTime, spent = cpu - p.lastCpu;
  p.lastTime = now;
  p.lastCpu = cpu;
  if (p.frames < kKeptFrames) {
    gTimes[p.frames] = static_cast<float>(took * 1e3);
    gCpuTimes[p.frames] = static_cast<float>(spent * 1e3);
    gAllocations[p.frames] = static_cast<int>(p.inFrame);
  }
  ++p.frames;
  if (sceneLoads != p.lastLoads) {
    p.lastLoads = sceneLoads;
    p.exemptUntil = frame + 1;
  }
  if (frame > p.exemptUntil) {
    ++p.steady;
    if (spent > p.worst) {
      p.worst = spent;
      p.worstFrame = frame;
    }
    if (took > p.worstWall) p.worstWall = took;
    p.allocations += p.inFrame;
    if (p.inFrame > 0) ++p.allocFrames;
    if (p.inFrame > p.maxAllocations) p.maxAllocations = p.inFrame;
  }
  p.inFrame = 0;
}

// The executable ends its process with _Exit once everything it keeps is written, so no
// destructor runs: the figures are written first.
void _Exit(int status) noexcept {
  Finish();
  syscall(SYS_exit_group, status);
  __builtin_unreachable();
}

}  // extern "C"
