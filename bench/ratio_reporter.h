#pragma once
// Runs the registered benchmarks and then prints, for each one, its time as a multiple of a
// baseline benchmark measured in the same run, so figures are comparable across machines.
//   int main(int argc, char** argv) { return RunWithRatios(argc, argv, "BM_Memcpy"); }
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
        cpuTimes_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios(const std::string& baselinePrefix) const {
    for (const auto& [name, time] : cpuTimes_) {
      if (name.rfind(baselinePrefix, 0) != 0) continue;
      std::string suffix = name.substr(baselinePrefix.size());
      std::printf("\nTimes of %s%s (CPU time ratio):\n", baselinePrefix.c_str(), suffix.c_str());
      for (const auto& [other, otherTime] : cpuTimes_) {
        if (other == name || other.size() < suffix.size() ||
            other.compare(other.size() - suffix.size(), suffix.size(), suffix) != 0)
          continue;
        std::printf("  %-40s %8.2fx\n", other.c_str(), otherTime / time);
      }
    }
  }

 private:
  std::map<std::string, double> cpuTimes_;
};

inline int RunWithRatios(int argc, char** argv, const std::string& baselinePrefix) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(baselinePrefix);
  benchmark::Shutdown();
  return 0;
}
