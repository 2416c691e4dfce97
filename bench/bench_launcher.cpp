// Import throughput of a 256 MB package with large files against a plain copy
// (cp -r) of the same extracted tree. Prints the ratio at the end.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>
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

QString packagePath() {
  static const QString path = [] {
    fixtures::StfsFixtureSpec desc;
    desc.titleId = 0x5A7C31B4;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> tree;
    for (int i = 0; i < kFiles; ++i) {
      tree.push_back(
          {"media/pack" + std::to_string(i) + "/data.pak", fixtures::PatternBytes(kFileSize, uint32_t(i))});
    }
    desc.entries = fixtures::StfsEntriesFromTree(tree);
    const QString p = QDir(workFolder()).filePath(QStringLiteral("game.bin"));
    std::string error;
    if (!fixtures::WriteStfsFixture(p.toStdString(), desc, nullptr, &error)) {
      std::fprintf(stderr, "cannot write the package: %s\n", error.c_str());
      std::exit(1);
    }
    return p;
  }();
  return path;
}

void BM_ImportPackage(benchmark::State& state) {
  const QString package = packagePath();
  const QString target = QDir(workFolder()).filePath(QStringLiteral("imported"));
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

void BM_CopyExtractedTree(benchmark::State& state) {
  packagePath();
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

// Medians of several repetitions: the machine may be busy with other work.
BENCHMARK(BM_ImportPackage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(7)
    ->UseRealTime()
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CopyExtractedTree)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(7)
    ->UseRealTime()
    ->ReportAggregatesOnly(true);

// Keeps each benchmark's median time per iteration for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median" && run.iterations > 0)
        seconds[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto import = reporter.seconds.find("BM_ImportPackage");
  const auto copy = reporter.seconds.find("BM_CopyExtractedTree");
  if (import != reporter.seconds.end() && copy != reporter.seconds.end() && copy->second > 0) {
    std::printf("import %.1f ms, copy %.1f ms: import / copy time ratio %.2f (target: at most 1.50)\n",
                import->second * 1e3, copy->second * 1e3, import->second / copy->second);
  }
  QDir(workFolder()).removeRecursively();
  benchmark::Shutdown();
  return 0;
}
