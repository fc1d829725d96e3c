// Runs the jobs and prints each beside its baseline and its limit.
//
// The jobs are repeated in random order, so that all meet the same noise, and the median CPU time
// of each counts. The least would be luck: one side of a pair may catch a quiet moment alone.
#include "Job.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// Two jobs, or two figures of one job, and the most that the first may be of the second.
struct Ratio {
  char const* title;
  char const* job;
  char const* baseline;
  // The limit itself still passes: with a limit of 1.5, a baseline of 4 ns allows up to 6 ns.
  double limit;
};

// The names must match those under which the jobs report, template argument included, since they
// are the keys by which `printRatios` finds the samples. A misspelt one makes its row vanish
// without a word.
constexpr Ratio ratios[] = {
    {"set a counter, no notifiee", "set<0>", "plainSet<0>", 1.5},
    {"set, 1 notifiee", "set<1>", "plainSet<1>", 4},
    {"set, 8 notifiees", "set<8>", "plainSet<8>", 2},
    {"opGet of a 32-bit number", "opGet", "plainGet", 1.3},
    {"opSet, with its operand", "opSet", "plainPut", 1.3},
    {"look up one of 100,000 sessions", "findSession", "plainFindSession", 1.25},
    {"look up one of 100,000 accounts by name", "findAccount", "plainFindAccount", 1.25},
    {"one change carried over a link", "carryChange", "plainCarryChange", 8},
    {"first transfer of 100,000, per session", "transfer<100000>", "build<100000>", 6},
    {"the same, against 10,000 sessions", "transfer<100000>", "transfer<10000>", 1.5},
};

// A heap figure that a job reports through a counter, held against a fixed number of bytes and not
// against another job.
struct Size {
  char const* title;
  char const* counter;
  double limit;
};

constexpr Size sizes[] = {
    {"one session", "session", 1000},
    {"more at the sending end of a link", "sender", 800},
    {"more at the receiving end", "receiver", 800},
    {"100,000 logins while the reader stalls", "stalled", 65536},
};

/// Here `job` and `baseline` name two counters of one job.
constexpr Ratio traffic[] = {
    {"catch-up, against a first transfer", "catchUp", "firstTransfer", 2},
};

// Takes a copy, so that sorting leaves the caller's samples alone. There must be at least one
// figure. An even count yields the upper of the two in the middle: 4, 1, 3, 2 sort to 1, 2, 3, 4,
// and index 2 gives 3.
double median(std::vector<double> figures) {
  std::sort(figures.begin(), figures.end());
  return figures[figures.size() / 2];
}

// The mark is for the reader alone; it does not touch `failed_`, and so not the exit status
// either.
char const* verdict(double figure, double limit) { return figure <= limit ? "" : "  OVER"; }

/// Leaves out the rows whose jobs did not run.
class Table final : public benchmark::BenchmarkReporter {
public:
  bool failed() const { return failed_; }

  // The library runs the jobs only if this returns true.
  bool ReportContext(Context const&) override { return true; }
  // Aggregates that the library computes itself are passed over, or they would count as further
  // samples in the median.
  void ReportRuns(std::vector<Run> const& runs) override {
    for (Run const& run : runs)
      if (run.run_type == Run::RT_Iteration)
        note(run);
  }
  // Printing waits until here because a median needs the samples of all repetitions.
  void Finalize() override {
    printRatios();
    printSizes();
    printTraffic();
  }

private:
  // The function name carries no suffix for repetitions or other settings, so all runs of a job
  // gather under one key. A failed run leaves before its time is stored.
  void note(Run const& run) {
    std::string const& job = run.run_name.function_name;
    if (run.error_occurred) {
      std::fprintf(stderr, "%s: %s\n", job.c_str(), run.error_message.c_str());
      failed_ = true;
      return;
    }
    nanoseconds_[job].push_back(run.GetAdjustedCPUTime());
    // Inserting keeps the value that is already there: if one repetition reports 900 for a counter
    // and the next 950, 900 stays. Counters of all jobs share this map, so their names must differ
    // between jobs.
    bytes_.insert(run.counters.begin(), run.counters.end());
  }

  void printRatios() const {
    printHeader("CPU time, ns");
    // A row needs both its jobs; a filter that picks only one of them drops the row, and `at`
    // finds what it asks for.
    for (auto const& [title, job, baseline, limit] : ratios)
      if (nanoseconds_.contains(job) && nanoseconds_.contains(baseline))
        printRatio(title, median(nanoseconds_.at(job)), median(nanoseconds_.at(baseline)), limit,
                   2);
  }

  void printSizes() const {
    auto const measured = [&](Size const& size) { return bytes_.contains(size.counter); };
    // Without any of the counters even the heading is left out.
    if (std::none_of(std::begin(sizes), std::end(sizes), measured))
      return;
    std::printf("\n%-40s %9s %25s\n", "Heap, bytes", "libAaa", "limit");
    for (auto const& [title, counter, limit] : sizes) {
      if (!bytes_.contains(counter))
        continue;
      double const bytes = bytes_.at(counter);
      std::printf("%-40s %9.0f %25.0f%s\n", title, bytes, limit, verdict(bytes, limit));
    }
  }

  void printTraffic() const {
    // Only the first counter is asked for, and the second is then read with `at`, which throws if
    // it is absent. A job that sets one must set both.
    auto const measured = [&](Ratio const& row) { return bytes_.contains(row.job); };
    if (std::none_of(std::begin(traffic), std::end(traffic), measured))
      return;
    std::printf("\n");
    printHeader("Bytes sent");
    for (auto const& [title, counter, baseline, limit] : traffic)
      if (bytes_.contains(counter))
        printRatio(title, bytes_.at(counter), bytes_.at(baseline), limit, 0);
  }

  static void printHeader(char const* title) {
    std::printf("%-40s %9s %9s %7s %7s\n", title, "libAaa", "baseline", "ratio", "limit");
  }
  static void printRatio(char const* title, double ours, double plain, double limit, int decimals) {
    std::printf("%-40s %9.*f %9.*f %6.2fx %6.2fx%s\n", title, decimals, ours, decimals, plain,
                ours / plain, limit, verdict(ours / plain, limit));
  }

  std::map<std::string, std::vector<double>> nanoseconds_;
  benchmark::UserCounters bytes_;
  bool failed_ = false;
};

} // namespace

// Tells of progress on the standard error, which keeps the tables on the standard output clear.
// The set stores views and not copies, so `job` must point to text that lasts as long as the
// program, such as a literal.
void noteRun(char const* job) {
  using Clock = std::chrono::steady_clock;
  constexpr auto between = std::chrono::seconds(5);
  static std::set<std::string_view> started;
  // Set by the first call, so the seconds count from the first run and not from the program's
  // start.
  static Clock::time_point const start = Clock::now();
  static Clock::time_point told = start;
  static unsigned runs = 0;
  ++runs;
  Clock::time_point const now = Clock::now();
  // A job's first run is announced at once and leaves `told` alone. Other runs speak at most every
  // five seconds: after a line at 5.2 s, the next comes at 10.2 s or later.
  if (started.insert(job).second) {
    std::fprintf(stderr, "%s starts\n", job);
  } else if (now - told >= between) {
    told = now;
    auto const seconds = std::chrono::duration_cast<std::chrono::seconds>(now - start).count();
    std::fprintf(stderr, "%u runs in %lld s\n", runs, static_cast<long long>(seconds));
  }
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // `Initialize` has removed the options it knows; whatever is left is a mistake on the command
  // line.
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  Table table;
  benchmark::RunSpecifiedBenchmarks(&table);
  benchmark::Shutdown();
  return table.failed() ? 1 : 0;
}
