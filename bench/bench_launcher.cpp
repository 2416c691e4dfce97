// Import throughput of a 256 MB package with large files against a plain copy
// (cp -r) of the same extracted tree: with each file's blocks in order, and
// with the blocks scattered over the package (fragmented packages, whose
// chains jump between hash-table groups). Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "launcher/import_flow.h"
#include "tools/fixtures/stfs_writer.h"

namespace {

constexpr size_t kFileSize = 64u << 20;  // four files of 64 MB: 256 MB
constexpr int kFiles = 4;

QString workFolder() {
  static const QString folder = [] {
    const QString f = QDir::current().absoluteFilePath(QStringLiteral("bench-launcher-work"));
    QDir(f).removeRecursively();
    QDir().mkpath(f);
    return f;
  }();
  return folder;
}

// Fragmented packages: every file's blocks shuffled over the package, in
// pieces of 8 blocks (32 KB extents), and each block on its own (the worst
// case: a chain jumps to another block and mostly another hash group at
// every step).
constexpr uint32_t kScatterSeed = 0x5EED1234;
constexpr uint32_t kFragmentBlocks = 8;

QString packagePath(const QString& name, uint32_t scatterRun) {
  fixtures::StfsFixtureSpec desc;
  desc.titleId = 0x5A7C31B4;
  desc.scatterSeed = scatterRun ? kScatterSeed : 0;
  desc.scatterRun = scatterRun;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> tree;
  for (int i = 0; i < kFiles; ++i) {
    tree.push_back(
        {"media/pack" + std::to_string(i) + "/data.pak", fixtures::PatternBytes(kFileSize, uint32_t(i))});
  }
  desc.entries = fixtures::StfsEntriesFromTree(tree);
  const QString p = QDir(workFolder()).filePath(name);
  std::string error;
  if (!fixtures::WriteStfsFixture(p.toStdString(), desc, nullptr, &error)) {
    std::fprintf(stderr, "cannot write the package: %s\n", error.c_str());
    std::exit(1);
  }
  return p;
}

void importPackage(benchmark::State& state, const QString& package, const QString& targetName) {
  const QString target = QDir(workFolder()).filePath(targetName);
  for (auto _ : state) {
    state.PauseTiming();
    QDir(target).removeRecursively();
    ImportJob job;
    job.packagePath = package;
    job.targetFolder = target;
    job.gameDataFolder = QDir(target).filePath(QStringLiteral("gamedata"));
    job.result = std::make_shared<ImportResult>();
    state.ResumeTiming();
    job.run();
    if (!job.result->ok) state.SkipWithError(job.result->error.toStdString().c_str());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize) * kFiles);
}

// The same tree must come out of every package: the one copy serves as the
// baseline of each.
void checkSameTree(benchmark::State& state, const QString& targetName) {
  const QString ordered = QDir(workFolder()).filePath(QStringLiteral("imported/gamedata"));
  const QString other = QDir(workFolder()).filePath(targetName + QStringLiteral("/gamedata"));
  for (int i = 0; QDir(ordered).exists() && i < kFiles; ++i) {
    const QString rel = QStringLiteral("media/pack%1/data.pak").arg(i);
    QFile a(QDir(ordered).filePath(rel));
    QFile b(QDir(other).filePath(rel));
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll()) {
      state.SkipWithError("the fragmented package extracted other bytes");
      return;
    }
  }
}

void BM_ImportPackage(benchmark::State& state) {
  static const QString package = packagePath(QStringLiteral("game.bin"), 0);
  importPackage(state, package, QStringLiteral("imported"));
}

void BM_ImportFragmentedPackage(benchmark::State& state) {
  static const QString package = packagePath(QStringLiteral("fragmented.bin"), kFragmentBlocks);
  importPackage(state, package, QStringLiteral("imported-fragmented"));
  checkSameTree(state, QStringLiteral("imported-fragmented"));
}

void BM_ImportScatteredBlocks(benchmark::State& state) {
  static const QString package = packagePath(QStringLiteral("scattered.bin"), 1);
  importPackage(state, package, QStringLiteral("imported-scattered"));
  checkSameTree(state, QStringLiteral("imported-scattered"));
}

void BM_CopyExtractedTree(benchmark::State& state) {
  const QString source = QDir(workFolder()).filePath(QStringLiteral("imported/gamedata"));
  if (!QDir(source).exists()) {
    state.SkipWithError("run BM_ImportPackage first");
    return;
  }
  const QString target = QDir(workFolder()).filePath(QStringLiteral("copied"));
  const std::string command = "cp -r '" + source.toStdString() + "' '" + target.toStdString() + "'";
  for (auto _ : state) {
    state.PauseTiming();
    QDir(target).removeRecursively();
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize) * kFiles);
}

// Several repetitions: the machine may be busy with other work. The ratios
// use the fastest repetition of each (the least disturbed) and the medians.
double minimum(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_ImportPackage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(7)
    ->UseRealTime()
    ->ComputeStatistics("min", minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ImportFragmentedPackage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(7)
    ->UseRealTime()
    ->ComputeStatistics("min", minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ImportScatteredBlocks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(7)
    ->UseRealTime()
    ->ComputeStatistics("min", minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CopyExtractedTree)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(7)
    ->UseRealTime()
    ->ComputeStatistics("min", minimum)
    ->ReportAggregatesOnly(true);

// Keeps each benchmark's median time per iteration for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if ((run.aggregate_name == "median" || run.aggregate_name == "min") && run.iterations > 0)
        seconds[run.aggregate_name][run.run_name.function_name] =
            run.real_accumulated_time / double(run.iterations);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::map<std::string, double>> seconds;  // statistic -> benchmark -> seconds
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (auto& [statistic, seconds] : reporter.seconds) {
    const auto copy = seconds.find("BM_CopyExtractedTree");
    for (const char* name : {"BM_ImportPackage", "BM_ImportFragmentedPackage", "BM_ImportScatteredBlocks"}) {
      const auto import = seconds.find(name);
      if (import == seconds.end() || copy == seconds.end() || copy->second <= 0) continue;
      std::printf(
          "%-6s %-26s %7.1f ms, copy %7.1f ms: import / copy time ratio %.2f (target: at most 1.50)\n",
          statistic.c_str(), name, import->second * 1e3, copy->second * 1e3, import->second / copy->second);
    }
  }
  QDir(workFolder()).removeRecursively();
  benchmark::Shutdown();
  return 0;
}
