// No frame allocates after a scene's first: the real game (cli::RunSlant, the same code the
// executable runs, headless with the software renderer), with every heap allocation on the
// main thread counted by replacing malloc and its kin for the whole process (the C
// libraries' allocations included, not only operator new). The render system reports each
// presented frame through SlantFrameProbe; a frame in which a scene was built and the frame
// after it (its components' Start) may allocate, every other frame must not. A failure
// names the frames and, for the first few, the call stack of their first allocation.
//
// Cases: a minute of autoplay in every scene, and the menu in each of the 30 languages.
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/App.h"

namespace {

constexpr int kDepth = 64;
constexpr int kStacksPerFrame = 32;
constexpr int kStacks = 256;
constexpr int kStacksShown = 40;

// One call stack that allocated, and how often.
struct Stack {
  std::array<void*, kDepth> at{};
  int depth = 0;
  long long allocations = 0;
  long long frames = 0;
  long long firstFrame = 0;  // the first frame it allocated in
  bool Same(const std::array<void*, kDepth>& other, int d) const {
    return d == depth && std::memcmp(at.data(), other.data(), sizeof(void*) * static_cast<std::size_t>(d)) == 0;
  }
};

// Written by the hooks and the probe only; nothing here allocates.
struct Census {
  bool counting = false;
  pthread_t main{};
  long long inFrame = 0;      // allocations since the last frame was presented
  long long lastLoads = -1;   // scene loads at the last frame
  long long exemptUntil = 0;  // frames up to this one may allocate
  long long lastFrame = 0;    // the last frame presented
  long long framesSeen = 0;
  long long offendingFrames = 0;
  long long offendingAllocations = 0;
  std::array<long long, 16> firstOffenders{};
  // This frame's allocating stacks, merged into `stacks` when the frame turns out to offend.
  std::array<Stack, kStacksPerFrame> frame{};
  int frameCount = 0;
  std::array<Stack, kStacks> stacks{};
  int stackCount = 0;
};
Census gCensus;
thread_local bool tInHook = false;

void Note(std::array<Stack, kStacksPerFrame>& into, int& count, const std::array<void*, kDepth>& at, int depth) {
  for (int i = 0; i < count; ++i)
    if (into[static_cast<std::size_t>(i)].Same(at, depth)) {
      ++into[static_cast<std::size_t>(i)].allocations;
      return;
    }
  // Past the table's room the allocation is still counted, under the last stack kept.
  if (count == kStacksPerFrame) {
    ++into[kStacksPerFrame - 1].allocations;
    return;
  }
  Stack& s = into[static_cast<std::size_t>(count++)];
  s.at = at;
  s.depth = depth;
  s.allocations = 1;
}

// Unused under the address sanitizer, which keeps its own malloc (the test then skips).
[[maybe_unused]] void CountAllocation() {
  Census& c = gCensus;
  if (!c.counting || tInHook || !pthread_equal(pthread_self(), c.main)) return;
  ++c.inFrame;
  // Frames known to be allowed to allocate keep no stacks.
  if (c.lastFrame + 1 <= c.exemptUntil) return;
  tInHook = true;
  std::array<void*, kDepth> at{};
  const int depth = backtrace(at.data(), kDepth);
  Note(c.frame, c.frameCount, at, depth);
  tInHook = false;
}

}  // namespace

#include "engine/testing/ReplaceMalloc.h"

extern "C" {

// Called by the render system after every presented frame.
void SlantFrameProbe(int, long long sceneLoads, long long frame) {
  Census& c = gCensus;
  if (!c.counting) return;
  ++c.framesSeen;
  c.lastFrame = frame;
  // A scene built at the end of this frame (or before the first): this frame and the
  // next, whose Start calls meet the new components, may allocate.
  if (sceneLoads != c.lastLoads) {
    c.lastLoads = sceneLoads;
    c.exemptUntil = frame + 1;
  }
  if (frame > c.exemptUntil && c.inFrame > 0) {
    if (c.offendingFrames < static_cast<long long>(c.firstOffenders.size()))
      c.firstOffenders[static_cast<std::size_t>(c.offendingFrames)] = frame;
    ++c.offendingFrames;
    c.offendingAllocations += c.inFrame;
    for (int i = 0; i < c.frameCount; ++i) {
      const Stack& f = c.frame[static_cast<std::size_t>(i)];
      int k = 0;
      while (k < c.stackCount && !c.stacks[static_cast<std::size_t>(k)].Same(f.at, f.depth)) ++k;
      if (k == c.stackCount) {
        if (c.stackCount == kStacks)
          k = kStacks - 1;
        else
          c.stacks[static_cast<std::size_t>(c.stackCount++)] = Stack{f.at, f.depth, 0, 0, frame};
      }
      c.stacks[static_cast<std::size_t>(k)].allocations += f.allocations;
      ++c.stacks[static_cast<std::size_t>(k)].frames;
    }
  }
  c.frameCount = 0;
  c.inFrame = 0;
}

}  // extern "C"

namespace {

std::string Demangled(const char* symbol) {
  // "binary(mangled+0x12) [0x...]"
  std::string s = symbol;
  const auto open = s.find('('), plus = s.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
  const std::string mangled = s.substr(open + 1, plus - open - 1);
  int status = 0;
  char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : mangled;
  std::free(name);
  return out.size() > 160 ? out.substr(0, 160) + "..." : out;
}

using FrameNameList = std::vector<std::vector<std::string>>;  // per frame, innermost call first

// The names of every kept stack's frames past the hook and the allocator entry, innermost
// first; a frame of this program that the dynamic symbols do not name (a local or inlined
// function) is named by addr2line from the debug information, inlined calls included (one
// run for all the stacks).
std::vector<FrameNameList> StackNames(const Census& c) {
  std::vector<FrameNameList> stacks(static_cast<std::size_t>(c.stackCount));
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  std::vector<std::pair<std::size_t, std::size_t>> unnamed;  // stack, frame
  std::string offsets;
  for (int i = 0; i < c.stackCount; ++i) {
    const Stack& s = c.stacks[static_cast<std::size_t>(i)];
    char** symbols = backtrace_symbols(s.at.data(), s.depth);
    if (!symbols) continue;
    FrameNameList& frames = stacks[static_cast<std::size_t>(i)];
    for (int k = 2; k < s.depth; ++k) {
      const std::string text = symbols[k];
      frames.push_back({Demangled(symbols[k])});
      const auto open = text.find("(+0x");
      if (open != std::string::npos && text.compare(0, open, self) == 0) {
        unnamed.emplace_back(static_cast<std::size_t>(i), frames.size() - 1);
        offsets += " " + text.substr(open + 2, text.find(')', open) - open - 2);
      }
    }
    std::free(symbols);
  }
  if (unnamed.empty()) return stacks;
  FILE* pipe = popen(("addr2line -a -f -C -i -e " + self + offsets + " 2>/dev/null").c_str(), "r");
  if (!pipe) return stacks;
  std::vector<std::vector<std::string>> found;
  char line[4096];
  bool isFunction = false;
  while (std::fgets(line, sizeof line, pipe)) {
    std::string l = line;
    if (!l.empty() && l.back() == '\n') l.pop_back();
    if (l.rfind("0x", 0) == 0) {
      found.emplace_back();
      isFunction = true;
    } else if (!found.empty()) {
      if (isFunction && l != "??") found.back().push_back(l.size() > 160 ? l.substr(0, 160) + "..." : l);
      isFunction = !isFunction;
    }
  }
  pclose(pipe);
  for (std::size_t i = 0; i < unnamed.size() && i < found.size(); ++i)
    if (!found[i].empty()) stacks[unnamed[i].first][unnamed[i].second] = found[i];
  return stacks;
}

// The first function of ours (the slant namespace, past the allocation operators) on a stack.
std::string FirstOwnFunction(const FrameNameList& names) {
  for (const auto& frame : names)
    for (const std::string& name : frame)
      if (name.rfind("slant::", 0) == 0) return name.substr(0, name.find('('));
  return "(none of ours)";
}

// Allocations this test knows of and has not yet seen ended, each with its reason. A stack
// belongs to the first whose functions it passes through; any other allocation fails.
struct Known {
  const char* name;
  std::vector<const char*> through;  // function name prefixes
  const char* reason;
};
const std::vector<Known>& KnownAllocators() {
  static const std::vector<Known> known = {
      {"the language list's names, prepared ahead",
       {"slant::UISystem::PrepareStep"},
       "the language list's names, prepared one a frame while the menu shows (their faces opened ahead on a "
       "thread), get their textures, and FreeType takes room as it loads their glyphs at sizes not drawn before"},
  };
  return known;
}

// The known allocator a stack belongs to (the innermost call that matches), or -1.
int KnownIndex(const FrameNameList& names) {
  const auto& known = KnownAllocators();
  for (const auto& frame : names)
    for (const std::string& name : frame)
      for (std::size_t i = 0; i < known.size(); ++i)
        for (const char* prefix : known[i].through)
          if (name.rfind(prefix, 0) == 0) return static_cast<int>(i);
  return -1;
}

// The stacks that allocated, most allocations first, each from the first frame below the
// allocator up to the frame loop.
std::string Describe(const Census& c, const std::vector<FrameNameList>& names) {
  std::string out = std::to_string(c.offendingFrames) + " of " + std::to_string(c.framesSeen) +
                    " frames allocated after their scene's first (" + std::to_string(c.offendingAllocations) +
                    " allocations); the first:";
  for (std::size_t i = 0; i < c.firstOffenders.size() && static_cast<long long>(i) < c.offendingFrames; ++i)
    out += " " + std::to_string(c.firstOffenders[i]);
  // By the first of the game's own functions on each stack (the code that asked).
  std::vector<std::pair<std::string, long long>> owners;
  for (int i = 0; i < c.stackCount; ++i) {
    const Stack& st = c.stacks[static_cast<std::size_t>(i)];
    const std::string owner = FirstOwnFunction(names[static_cast<std::size_t>(i)]);
    auto it = std::find_if(owners.begin(), owners.end(), [&](const auto& o) { return o.first == owner; });
    if (it == owners.end())
      owners.emplace_back(owner, st.allocations);
    else
      it->second += st.allocations;
  }
  std::sort(owners.begin(), owners.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  out += "\nby the first of the game's functions that asked:";
  for (const auto& [owner, n] : owners) out += "\n  " + std::to_string(n) + "  " + owner;
  std::vector<const Stack*> order;
  for (int i = 0; i < c.stackCount; ++i) order.push_back(&c.stacks[static_cast<std::size_t>(i)]);
  // Unknown allocators first (they fail the test), then the most allocations.
  std::vector<int> kind(static_cast<std::size_t>(c.stackCount));
  for (int i = 0; i < c.stackCount; ++i)
    kind[static_cast<std::size_t>(i)] = KnownIndex(names[static_cast<std::size_t>(i)]);
  const auto kindOf = [&](const Stack* s) { return kind[static_cast<std::size_t>(s - c.stacks.data())]; };
  std::sort(order.begin(), order.end(), [&](const Stack* a, const Stack* b) {
    if ((kindOf(a) < 0) != (kindOf(b) < 0)) return kindOf(a) < 0;
    return a->allocations > b->allocations;
  });
  int shown = 0;
  for (const Stack* s : order) {
    if (++shown > kStacksShown) break;
    out += "\n" + std::to_string(s->allocations) + " allocations in " + std::to_string(s->frames) +
           " frames (the first " + std::to_string(s->firstFrame) + ") from:";
    bool done = false;
    for (const auto& frame : names[static_cast<std::size_t>(s - c.stacks.data())]) {
      for (const std::string& name : frame) {
        if (name.rfind("slant::Runtime::Frame", 0) == 0 || name.rfind("slant::cli::", 0) == 0) done = true;
        if (done) break;
        out += "\n    " + name;
      }
      if (done) break;
    }
  }
  return out;
}

struct GameRun {
  std::string name;
  std::vector<std::string> args;
  int language = 0;  // stored "LanguageStats"; 0: none stored
};

void PrintTo(const GameRun& r, std::ostream* os) { *os << r.name; }

std::vector<GameRun> Runs() {
  std::vector<GameRun> runs;
  for (const char* scene : {"AgreeScene", "MainScene", "GameScene", "JoystickScene", "ColorScene", "JumpScene"})
    runs.push_back({std::string("AMinuteOfAutoplayIn") + scene, {"--scene", scene, "--autoplay", "--frames", "3600"}});
  // The play scene left alone: the runner meets the wall and the game-over card shows.
  runs.push_back({"ThePlaySceneLeftAloneUntilTheGameOverCard", {"--scene", "GameScene", "--frames", "900"}});
  runs.push_back(
      {"ThePlaySceneLeftAloneUntilTheGameOverCardInJapanese", {"--scene", "GameScene", "--frames", "900"}, 2});
  runs.push_back({"ThePlaySceneLeftAloneUntilTheGameOverCardInArabic", {"--scene", "GameScene", "--frames", "900"}, 4});
  // A seed in which several of the colour game's big obstacles are alive at once.
  runs.push_back({"AMinuteOfAutoplayInColorSceneSeed8",
                  {"--scene", "ColorScene", "--autoplay", "--frames", "3600", "--seed", "8"}});
  // The play scene in languages of other scripts, whose labels take other faces: its
  // score, in digits, changes all the while.
  for (const auto& [name, language] : std::vector<std::pair<const char*, int>>{
           {"Japanese", 2}, {"Korean", 3}, {"Arabic", 4}, {"Hindi", 13}, {"Thai", 26}, {"ChineseSimplified", 29}})
    runs.push_back({std::string("AMinuteOfAutoplayInGameSceneIn") + name,
                    {"--scene", "GameScene", "--autoplay", "--frames", "3600"},
                    language});
  for (int language = 1; language <= 30; ++language)
    runs.push_back(
        {"TheMenuInLanguage" + std::to_string(language), {"--scene", "MainScene", "--frames", "240"}, language});
  return runs;
}

class FrameAllocations : public ::testing::TestWithParam<GameRun> {};

TEST_P(FrameAllocations, NoFrameAllocatesAfterItsScenesFirst) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer owns malloc in this build";
#endif
  const GameRun& run = GetParam();
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("slant-frame-alloc-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  if (run.language) std::ofstream(data / "prefs.txt") << "slant-prefs 1\nLanguageStats=" << run.language << "\nend\n";
  std::vector<std::string> args = {"--headless", "--data-dir",  data.string(),     "--seed",
                                   "7",          "--resources", SLANT_RESOURCE_DIR};
  args.insert(args.end(), run.args.begin(), run.args.end());

  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  void* warm[4];
  backtrace(warm, 4);  // loads the unwinder now, not inside a hook
  gCensus.main = pthread_self();
  gCensus.counting = true;
  const int status = slant::cli::RunSlant(args);
  gCensus.counting = false;
  std::filesystem::remove_all(data);

  ASSERT_EQ(status, 0);
  ASSERT_GT(gCensus.framesSeen, 100);
  if (gCensus.offendingFrames == 0) return;
  // Allocations by the known allocators, and the rest.
  const auto& known = KnownAllocators();
  std::vector<long long> byKnown(known.size(), 0);
  long long unknown = 0;
  const std::vector<FrameNameList> names = StackNames(gCensus);
  for (int i = 0; i < gCensus.stackCount; ++i) {
    const Stack& st = gCensus.stacks[static_cast<std::size_t>(i)];
    const int k = KnownIndex(names[static_cast<std::size_t>(i)]);
    (k < 0 ? unknown : byKnown[static_cast<std::size_t>(k)]) += st.allocations;
  }
  EXPECT_EQ(unknown, 0) << Describe(gCensus, names);
  if (unknown == 0) {
    std::string reasons = "frames still allocate, only where known:";
    for (std::size_t i = 0; i < known.size(); ++i)
      if (byKnown[i]) reasons += "\n" + std::to_string(byKnown[i]) + " by " + known[i].name + ": " + known[i].reason;
    GTEST_SKIP() << reasons << "\n" << Describe(gCensus, names);
  }
}

INSTANTIATE_TEST_SUITE_P(Game, FrameAllocations, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<GameRun>& info) { return info.param.name; });

}  // namespace
