// SPDX-License-Identifier: MIT
// What a preference write costs the frame.
//
// 1. PrefsStore::SetInt on the SQLite profile backend against a bare prepared-statement upsert
//    on a separate file with the same settings (WAL, synchronous=NORMAL, autocheckpoint off,
//    same table and statement): the ratio of their medians. Goal: at most 1.3.
// 2. 100,000 SetInt calls timed one by one with the background checkpointer running: the
//    slowest 0.1% (p99.9) and the maximum. Goal: p99.9 under 1 ms. Run twice: back to back
//    (the log restarts only when it passes its limit and the checkpointer catches up) and in bursts of 500 with 5 ms pauses, as a game
//    writes, where the checkpointer catches up and restarts the log between bursts, and a
//    write that comes during a restart waits for it. The summary shows the worse of the two.
//
// Everything lives in a fresh folder under the temporary directory, removed at the end.
// The last line is a summary: prefs_setint_ratio_median=... p999_ms=... max_ms=... wal_peak_mb=...
// (the log's largest size in either run: the checkpointer catches up just past the store's log
// limit, 16 MB by default, and should it fall behind the writer catches up itself at twice it).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int KEYS = 100;
constexpr int LATENCY_WRITES = 100000;

fs::path g_root;
int g_runs = 0;

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < KEYS; ++i) keys.push_back("car_" + std::to_string(i) + "_tuningstate");
  return keys;
}

fs::path FreshDir(const char* name) {
  fs::path dir = g_root / (std::string(name) + "-" + std::to_string(++g_runs));
  fs::remove_all(dir);
  return dir;
}

void BM_PrefsSetInt(benchmark::State& state) {
  const fs::path dir = FreshDir("store");
  {
    td::Log log;
    auto store = td::PrefsStore::OpenProfile(dir, log);
    const std::vector<std::string> keys = Keys();
    for (const std::string& key : keys) store->SetInt(key, 0);
    std::int32_t value = 0;
    size_t next = 0;
    for (auto _ : state) {
      // A new value each time: the store skips writes of the value a key already holds.
      if (!store->SetInt(keys[next], ++value)) state.SkipWithError("SetInt failed");
      if (++next == keys.size()) next = 0;
    }
  }
  fs::remove_all(dir);
}

void BM_BareUpsert(benchmark::State& state) {
  const fs::path dir = FreshDir("bare");
  fs::create_directories(dir);
  sqlite3* db = nullptr;
  sqlite3_open((dir / "bare.sqlite3").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v3(db,
                     "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                     -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  const std::vector<std::string> keys = Keys();
  std::int32_t value = 0;
  const auto write = [&](const std::string& key, std::int32_t v) {
    sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(upsert, 2, 1);
    sqlite3_bind_int(upsert, 3, v);
    const bool ok = sqlite3_step(upsert) == SQLITE_DONE;
    sqlite3_reset(upsert);
    return ok;
  };
  for (const std::string& key : keys) write(key, 0);
  size_t next = 0;
  for (auto _ : state) {
    if (!write(keys[next], ++value)) state.SkipWithError("upsert failed");
    if (++next == keys.size()) next = 0;
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  fs::remove_all(dir);
}

BENCHMARK(BM_PrefsSetInt)->Repetitions(9)->MinTime(0.2)->DisplayAggregatesOnly(true);
BENCHMARK(BM_BareUpsert)->Repetitions(9)->MinTime(0.2)->DisplayAggregatesOnly(true);

// Passes the table through and keeps each benchmark's median (real time, nanoseconds).
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};

struct Tail {
  double logPeakMb = 0;  // the write-ahead log's largest size seen, sampled every 1000 writes
  double medianMs = 0;
  double p999Ms = 0;
  double maxMs = 0;
  bool ok = true;
};

Tail MeasureTail(int pauseEvery) {
  using Clock = std::chrono::steady_clock;
  const fs::path dir = FreshDir("tail");
  Tail tail;
  std::vector<double> ms;
  ms.reserve(LATENCY_WRITES);
  {
    td::Log log;
    auto store = td::PrefsStore::OpenProfile(dir, log);  // default options: checkpointer on
    const std::vector<std::string> keys = Keys();
    for (const std::string& key : keys) store->SetInt(key, 0);
    for (int i = 0; i < LATENCY_WRITES; ++i) {
      const auto start = Clock::now();
      tail.ok &= store->SetInt(keys[static_cast<size_t>(i) % keys.size()], i + 1);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      if (i % 1000 == 0) {
        std::error_code ec;
        const auto bytes = fs::file_size(dir / "prefs.sqlite3-wal", ec);
        if (!ec) tail.logPeakMb = std::max(tail.logPeakMb, static_cast<double>(bytes) / (1024.0 * 1024.0));
      }
      if (pauseEvery > 0 && (i + 1) % pauseEvery == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  fs::remove_all(dir);
  std::sort(ms.begin(), ms.end());
  tail.medianMs = ms[ms.size() / 2];
  tail.p999Ms = ms[static_cast<size_t>(static_cast<double>(ms.size()) * 0.999)];
  tail.maxMs = ms.back();
  return tail;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (fs::temp_directory_path() / "towndrive-prefs-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  g_root = pattern;

  // Interleave the repetitions of the two benchmarks so drift in the machine hits both alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.push_back(interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const Tail steady = MeasureTail(0);
  const Tail bursts = MeasureTail(500);
  fs::remove_all(g_root);

  const double store = reporter.medians["BM_PrefsSetInt"];
  const double bare = reporter.medians["BM_BareUpsert"];
  const double ratio = bare > 0 ? store / bare : 0;
  std::printf("SetInt median %.2f us, bare upsert median %.2f us\n", store / 1000, bare / 1000);
  for (const auto& [name, tail] : {std::pair{"back to back", steady}, {"in bursts", bursts}}) {
    std::printf("%d timed SetInt %s: median %.4f ms, p99.9 %.3f ms, max %.3f ms, log peak %.1f MB\n", LATENCY_WRITES,
                name, tail.medianMs, tail.p999Ms, tail.maxMs, tail.logPeakMb);
  }
  const bool ok = steady.ok && bursts.ok;
  std::printf("prefs_setint_ratio_median=%.2f p999_ms=%.3f max_ms=%.3f wal_peak_mb=%.1f%s\n", ratio,
              std::max(steady.p999Ms, bursts.p999Ms), std::max(steady.maxMs, bursts.maxMs),
              std::max(steady.logPeakMb, bursts.logPeakMb), ok ? "" : " (some writes FAILED)");
  return ok ? 0 : 1;
}
