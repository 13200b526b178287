// The table reader's scanner against the plain std::regex reader on a table the size of the
// game's resources (66 rows by 31 columns) and on a large one (10,000 rows). At the end the
// program prints how many times faster the scanner is, from the medians of this run.
// Goal: at least 50 times faster than the reference, at least 200 MB/s on the large table.

// GCC 12 with the sanitizers warns, wrongly, inside std::regex's inlined code (see
// tests/localisation/csv_reference_test.cpp); only a file-wide switch silences it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "localisation/CSVReader.h"
#include "localisation/Languages.h"
#include "tests/localisation/ReferenceReader.h"

namespace {

// A resource shaped like the game's: a key column and the 30 language columns, texts of
// varied length in several scripts, some help texts quoted with commas and doubled
// quotes inside, an unused numeric row, CR LF line ends.
std::string MakeTable(int rows) {
  static const char* kWords[] = {
      "Start",         "Score",
      "Best score",    "\xEC\x8B\x9C\xEC\x9E\x91",
      "Sound on",      "\xE3\x82\xB9\xE3\x82\xBF\xE3\x83\xBC\xE3\x83\x88",
      "Einstellungen", "\xD0\x9D\xD0\xB0\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB8",
      "Help",          "\xE5\xB8\xAE\xE5\x8A\xA9",
      "Continuer",     "Privacy policy"};
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> word(0, sizeof kWords / sizeof kWords[0] - 1);
  std::uniform_int_distribution<int> count(1, 4);
  std::string text = "key";
  for (const auto& language : slant::kLanguages) {
    text += ',';
    text += language.columnKey;
  }
  text += "\r\n";
  for (int r = 0; r < rows; ++r) {
    text += "row" + std::to_string(r);
    for (int c = 0; c < slant::kLanguageCount; ++c) {
      text += ',';
      if (r == 0) {
        text += std::to_string(c);
        continue;
      }
      const bool help = r % 9 == 4;
      if (help) text += '"';
      const int n = help ? 8 : count(rng);
      for (int w = 0; w < n; ++w) {
        if (w) text += help && w == 3 ? ", \"\"" : " ";
        text += kWords[word(rng)];
        if (help && w == 3) text += "\"\"";
      }
      if (help) text += '"';
    }
    text += "\r\n";
  }
  return text;
}

const std::string& SmallTable() {
  static const std::string t = MakeTable(66);
  return t;
}
const std::string& LargeTable() {
  static const std::string t = MakeTable(10000);
  return t;
}

void Scanner(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    slant::LocalisationTable table = slant::CSVReader::Parse(text);
    benchmark::DoNotOptimize(table);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Reference(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    slant::ReferenceTable table = slant::CSVReaderReference::Parse(text);
    benchmark::DoNotOptimize(table);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Scanner_66x31(benchmark::State& s) { Scanner(s, SmallTable()); }
void BM_Reference_66x31(benchmark::State& s) { Reference(s, SmallTable()); }
void BM_Scanner_10000x31(benchmark::State& s) { Scanner(s, LargeTable()); }
void BM_Reference_10000x31(benchmark::State& s) { Reference(s, LargeTable()); }

constexpr int kRepetitions = 5;
BENCHMARK(BM_Scanner_66x31)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(BM_Reference_66x31)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(BM_Scanner_10000x31)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
// About ten seconds a pass: three passes give a median.
BENCHMARK(BM_Reference_10000x31)->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(1);

// The console report, plus the medians kept for the closing comparison.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      const auto bytes = run.counters.find("bytes_per_second");
      medians[run.run_name.function_name] = {run.GetAdjustedRealTime(),
                                             bytes == run.counters.end() ? 0.0 : double(bytes->second)};
    }
    ConsoleReporter::ReportRuns(runs);
  }
  struct Median {
    double time;  // in the benchmark's own unit
    double bytesPerSecond;
  };
  std::map<std::string, Median> medians;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("table sizes: 66x31 %zu bytes, 10000x31 %zu bytes\n", SmallTable().size(), LargeTable().size());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const char* size : {"66x31", "10000x31"}) {
    const auto s = reporter.medians.find(std::string("BM_Scanner_") + size);
    const auto r = reporter.medians.find(std::string("BM_Reference_") + size);
    if (s == reporter.medians.end() || r == reporter.medians.end()) continue;
    std::printf("%-8s median scanner %.1f MB/s, reference %.2f MB/s: scanner %.0fx faster\n", size,
                s->second.bytesPerSecond / 1e6, r->second.bytesPerSecond / 1e6,
                s->second.bytesPerSecond / r->second.bytesPerSecond);
  }
  return 0;
}
