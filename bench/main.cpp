// Runs the jobs and prints each beside its baseline and its limit.
//
// The jobs are repeated in random order, so that all meet the same noise, and the median CPU time
// of each counts. The least would be luck: one side of a pair may catch a quiet moment alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Ratio {
  char const* title;
  char const* job;
  char const* baseline;
  double limit;
};

constexpr Ratio ratios[] = {
    {"set a counter, no notifiee", "set<0>", "plainSet<0>", 1.5},
    {"set, 1 notifiee", "set<1>", "plainSet<1>", 4},
    {"set, 8 notifiees", "set<8>", "plainSet<8>", 2},
    {"opGet of a 32-bit number", "opGet", "plainGet", 2},
    {"opSet, with its operand", "opSet", "plainPut", 2},
    {"look up one of 100,000 sessions", "findSession", "plainFindSession", 1.25},
    {"look up one of 100,000 accounts by name", "findAccount", "plainFindAccount", 1.25},
    {"one change carried over a link", "carryChange", "plainCarryChange", 8},
    {"first transfer of 100,000, per session", "transfer<100000>", "build<100000>", 6},
    {"the same, against 10,000 sessions", "transfer<100000>", "transfer<10000>", 1.5},
};

struct Size {
  char const* title;
  char const* counter;
  double limit;
};

constexpr Size sizes[] = {
    {"one session", "session", 1000},
    {"more at the sending end of a link", "sender", 800},
    {"more at the receiving end", "receiver", 800},
};

double median(std::vector<double> figures) {
  std::sort(figures.begin(), figures.end());
  return figures[figures.size() / 2];
}

char const* verdict(double figure, double limit) { return figure <= limit ? "" : "  OVER"; }

/// Leaves out the rows whose jobs did not run.
class Table final : public benchmark::BenchmarkReporter {
public:
  bool failed() const { return failed_; }

  bool ReportContext(Context const&) override { return true; }
  void ReportRuns(std::vector<Run> const& runs) override {
    for (Run const& run : runs)
      if (run.run_type == Run::RT_Iteration)
        note(run);
  }
  void Finalize() override {
    printRatios();
    printSizes();
  }

private:
  void note(Run const& run) {
    std::string const& job = run.run_name.function_name;
    if (run.error_occurred) {
      std::fprintf(stderr, "%s: %s\n", job.c_str(), run.error_message.c_str());
      failed_ = true;
      return;
    }
    nanoseconds_[job].push_back(run.GetAdjustedCPUTime());
    bytes_.insert(run.counters.begin(), run.counters.end());
  }

  void printRatios() const {
    std::printf("%-40s %9s %9s %7s %7s\n", "CPU time, ns", "libAaa", "baseline", "ratio", "limit");
    for (auto const& [title, job, baseline, limit] : ratios) {
      if (!nanoseconds_.contains(job) || !nanoseconds_.contains(baseline))
        continue;
      double const ours = median(nanoseconds_.at(job));
      double const plain = median(nanoseconds_.at(baseline));
      std::printf("%-40s %9.2f %9.2f %6.2fx %6.2fx%s\n", title, ours, plain, ours / plain, limit,
                  verdict(ours / plain, limit));
    }
  }

  void printSizes() const {
    if (bytes_.empty())
      return;
    std::printf("\n%-40s %9s %25s\n", "Heap, bytes", "libAaa", "limit");
    for (auto const& [title, counter, limit] : sizes) {
      double const bytes = bytes_.at(counter);
      std::printf("%-40s %9.0f %25.0f%s\n", title, bytes, limit, verdict(bytes, limit));
    }
  }

  std::map<std::string, std::vector<double>> nanoseconds_;
  benchmark::UserCounters bytes_;
  bool failed_ = false;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  Table table;
  benchmark::RunSpecifiedBenchmarks(&table);
  benchmark::Shutdown();
  return table.failed() ? 1 : 0;
}
