#pragma once
// A console reporter that also keeps each run's mean real time per iteration, so a
// benchmark's main can print its one summary line ("name=figure (goal ...)") after the
// table. Runs are keyed by their full name, arguments included ("BM_LevelFrame/50").

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace td::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        micros_[r.run_name.str()] = r.real_accumulated_time / static_cast<double>(r.iterations) * 1e6;
    ConsoleReporter::ReportRuns(runs);
  }
  // Microseconds per iteration of the named run; 0 when it did not run (filtered out).
  double Micros(const std::string& name) const {
    auto it = micros_.find(name);
    return it == micros_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> micros_;
};

// Runs the registered benchmarks through `reporter`; false on unknown arguments.
inline bool RunBenchmarks(int& argc, char** argv, SummaryReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return true;
}

}  // namespace td::bench
