// SPDX-License-Identifier: MIT
#pragma once
// A console reporter that also keeps each run's mean real time per iteration, so a
// benchmark's main can print its one summary line ("name=figure (goal ...)") after the
// table. Runs are keyed by their full name, arguments included ("BM_LevelFrame/50").
//
// Benchmarks that compare a case with its baseline run both repeatedly with their
// repetitions interleaved (RunInterleaved), so drift in a shared machine hits both alike,
// and compare the medians of the repetitions (Median, MedianCounter).

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace td::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        micros_[r.run_name.str()] = r.real_accumulated_time / static_cast<double>(r.iterations) * 1e6;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        const std::string name = r.run_name.args.empty() ? r.run_name.function_name
                                                          : r.run_name.function_name + "/" + r.run_name.args;
        medianMicros_[name] = r.GetAdjustedRealTime() * UnitToMicros(r.time_unit);
        for (const auto& [counter, value] : r.counters) medianCounters_[name][counter] = value.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Microseconds per iteration of the named run; 0 when it did not run (filtered out).
  double Micros(const std::string& name) const {
    auto it = micros_.find(name);
    return it == micros_.end() ? 0 : it->second;
  }
  // The median over repetitions of the named run's microseconds per iteration, keyed by
  // function and arguments only ("BM_Floor/50"); 0 when it did not run with repetitions.
  double Median(const std::string& name) const {
    auto it = medianMicros_.find(name);
    return it == medianMicros_.end() ? 0 : it->second;
  }
  // The median over repetitions of one of the run's counters; 0 when absent.
  double MedianCounter(const std::string& name, const std::string& counter) const {
    auto it = medianCounters_.find(name);
    if (it == medianCounters_.end()) return 0;
    auto c = it->second.find(counter);
    return c == it->second.end() ? 0 : c->second;
  }

 private:
  static double UnitToMicros(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-3;
      case benchmark::kMicrosecond: return 1;
      case benchmark::kMillisecond: return 1e3;
      case benchmark::kSecond: return 1e6;
    }
    return 1;
  }
  std::map<std::string, double> micros_;
  std::map<std::string, double> medianMicros_;
  std::map<std::string, std::map<std::string, double>> medianCounters_;
};

// Runs the registered benchmarks through `reporter`; false on unknown arguments.
inline bool RunBenchmarks(int& argc, char** argv, SummaryReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return true;
}

// The same with the repetitions of all benchmarks shuffled among each other.
inline bool RunInterleaved(int argc, char** argv, SummaryReporter& reporter) {
  std::vector<char*> args(argv, argv + argc);
  static std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.push_back(interleave.data());
  int count = static_cast<int>(args.size());
  return RunBenchmarks(count, args.data(), reporter);
}

}  // namespace td::bench
