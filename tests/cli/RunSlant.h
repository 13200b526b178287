#pragma once
// Runs the real `slant` executable for end-to-end tests, with its standard output and
// error captured, and no display needed (offscreen video, dummy audio).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace slant::testing {

struct SlantRun {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;

  // The "[info] ..." texts on standard error, in order.
  std::vector<std::string> InfoLines() const { return Lines("[info] "); }
  std::vector<std::string> ErrorLines() const { return Lines("[error] "); }
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> v;
    std::istringstream in(err);
    for (std::string l; std::getline(in, l);)
      if (l.rfind(prefix, 0) == 0) v.push_back(l.substr(prefix.size()));
    return v;
  }
};

// A fresh, empty folder under the system's temporary folder.
inline std::filesystem::path FreshDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("slant-e2e-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::filesystem::path WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs slant with exactly `environment` ("NAME=value" entries) instead of this process's
// environment with offscreen video and dummy audio.
inline SlantRun RunSlantIn(const std::vector<std::string>& args, std::vector<std::string> environment);

inline SlantRun RunSlant(const std::vector<std::string>& args) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  return RunSlantIn(args, std::move(environment));
}

inline SlantRun RunSlantIn(const std::vector<std::string>& args, std::vector<std::string> environment) {
  const auto dir = FreshDir("io");
  const auto outPath = dir / "out.txt", errPath = dir / "err.txt";
  std::vector<std::string> all = {SLANT_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  SlantRun r;
  pid_t pid = 0;
  if (posix_spawn(&pid, SLANT_BINARY, &fa, nullptr, argv.data(), envp.data()) == 0) {
    int st = 0;
    ::waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  posix_spawn_file_actions_destroy(&fa);
  r.out = ReadFile(outPath);
  r.err = ReadFile(errPath);
  std::filesystem::remove_all(dir);
  return r;
}

// The objects a `dump` wrote, one JSON object per line, in the file's order.
inline std::vector<nlohmann::json> ReadDump(const std::filesystem::path& p) {
  std::vector<nlohmann::json> objects;
  std::istringstream in(ReadFile(p));
  for (std::string line; std::getline(in, line);) objects.push_back(nlohmann::json::parse(line));
  return objects;
}

// The dumped object at `path` ("Canvas/Panel/Label"), or null when there is none.
inline nlohmann::json FindDumped(const std::vector<nlohmann::json>& objects, const std::string& path) {
  for (const auto& o : objects)
    if (o.at("path") == path) return o;
  return nullptr;
}

// The first dumped object named `name`, or null when there is none.
inline nlohmann::json FindDumpedByName(const std::vector<nlohmann::json>& objects, const std::string& name) {
  for (const auto& o : objects)
    if (o.at("name") == name) return o;
  return nullptr;
}

}  // namespace slant::testing
