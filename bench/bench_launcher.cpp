// Import throughput of a 303 MB package with large files against a plain copy
// (cp -r) of the same extracted tree: with each file's blocks in order, with
// the blocks scattered over the package in pieces (fragmented packages, whose
// chains jump between hash-table groups), and with every block alone in a
// shuffled place (fully scattered). After the throughput runs, paired rounds
// give each package's import / copy time ratio, with the files in the page
// cache and, for the fully scattered package, read from the disk. The last
// lines name the fully scattered package's ratios `import_vs_cp` (cached)
// and `import_vs_cp_from_disk`, the figures a run is compared by (mark: at
// most 1.2).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "launcher/import_flow.h"
#include "tools/fixtures/stfs_writer.h"

namespace {

constexpr size_t kFileSize = (75u << 20) + (256u << 10);  // four files of 75.25 MB: a 303 MB package
constexpr int kFiles = 4;
constexpr double kTargetRatio = 1.2;
constexpr int kWarmRounds = 9;
constexpr int kColdRounds = 5;

QString WorkFolder() {
  static const QString folder = [] {
    const QString f = QDir::current().absoluteFilePath(QStringLiteral("bench-launcher-work"));
    QDir(f).removeRecursively();
    QDir().mkpath(f);
    return f;
  }();
  return folder;
}

QString WorkPath(const QString& name) { return QDir(WorkFolder()).filePath(name); }

// Fragmented packages: every file's blocks shuffled over the package, in
// pieces of 8 blocks (32 KB extents), and each block on its own (fully
// scattered, the worst case: a chain jumps to another block and mostly
// another hash group at every step).
constexpr uint32_t kScatterSeed = 0x5EED1234;
constexpr uint32_t kFragmentBlocks = 8;

QString WritePackage(const QString& name, uint32_t scatterRun) {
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
  const QString p = WorkPath(name);
  std::string error;
  if (!fixtures::WriteStfsFixture(p.toStdString(), desc, nullptr, &error)) {
    std::fprintf(stderr, "cannot write the package: %s\n", error.c_str());
    std::exit(1);
  }
  return p;
}

const QString& OrderedPackage() {
  static const QString p = WritePackage(QStringLiteral("game.bin"), 0);
  return p;
}
const QString& FragmentedPackage() {
  static const QString p = WritePackage(QStringLiteral("fragmented.bin"), kFragmentBlocks);
  return p;
}
const QString& ScatteredPackage() {
  static const QString p = WritePackage(QStringLiteral("scattered.bin"), 1);
  return p;
}

// Imports package into the work folder's targetName (removed first, untimed);
// the import's time in seconds, or a negative number with the error on failure.
double TimedImport(const QString& package, const QString& targetName, std::string* error) {
  const QString target = WorkPath(targetName);
  QDir(target).removeRecursively();
  ImportJob job;
  job.packagePath = package;
  job.targetFolder = target;
  job.gameDataFolder = QDir(target).filePath(QStringLiteral("gamedata"));
  job.result = std::make_shared<ImportResult>();
  QElapsedTimer timer;
  timer.start();
  job.run();
  const double seconds = double(timer.nsecsElapsed()) * 1e-9;
  if (!job.result->ok) {
    *error = job.result->error.toStdString();
    return -1;
  }
  return seconds;
}

// The tree every package gives, imported once from the ordered package: the
// copy's source, and the bytes every import is checked against.
const QString& ReferenceTree() {
  static const QString tree = [] {
    std::string error;
    if (TimedImport(OrderedPackage(), QStringLiteral("reference"), &error) < 0) {
      std::fprintf(stderr, "cannot import the package: %s\n", error.c_str());
      std::exit(1);
    }
    return WorkPath(QStringLiteral("reference/gamedata"));
  }();
  return tree;
}

// cp -r of the reference tree into targetName (removed first, untimed).
double TimedCopy(const QString& targetName) {
  const QString target = WorkPath(targetName);
  QDir(target).removeRecursively();
  const std::string command = "cp -r '" + ReferenceTree().toStdString() + "' '" + target.toStdString() + "'";
  QElapsedTimer timer;
  timer.start();
  if (std::system(command.c_str()) != 0) return -1;
  return double(timer.nsecsElapsed()) * 1e-9;
}

bool SameTree(const QString& targetName) {
  const QString other = WorkPath(targetName + QStringLiteral("/gamedata"));
  for (int i = 0; i < kFiles; ++i) {
    const QString rel = QStringLiteral("media/pack%1/data.pak").arg(i);
    QFile a(QDir(ReferenceTree()).filePath(rel));
    QFile b(QDir(other).filePath(rel));
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
      return false;
  }
  return true;
}

// Processor time (user and system) used so far by this process or, with
// RUSAGE_CHILDREN, by the programs it ran.
double CpuSeconds(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Writes out what the last steps left dirty, so that a timed step does not
// wait for the write-back of the one before.
void Settle() {
  const int fd = ::open(QFile::encodeName(WorkFolder()).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

// Writes a file's pages out and drops them from the page cache: its next
// read comes from the disk.
void EvictFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

void EvictTree(const QString& folder) {
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) EvictFile(it.next());
}

void ImportBenchmark(benchmark::State& state, const QString& package, const QString& targetName) {
  ReferenceTree();
  std::string error;
  for (auto _ : state) {
    const double seconds = TimedImport(package, targetName, &error);
    if (seconds < 0) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
  if (!SameTree(targetName)) state.SkipWithError("the package extracted other bytes");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize) * kFiles);
}

void BM_ImportPackage(benchmark::State& state) {
  ImportBenchmark(state, OrderedPackage(), QStringLiteral("imported"));
}

void BM_ImportFragmentedPackage(benchmark::State& state) {
  ImportBenchmark(state, FragmentedPackage(), QStringLiteral("imported-fragmented"));
}

void BM_ImportScatteredBlocks(benchmark::State& state) {
  ImportBenchmark(state, ScatteredPackage(), QStringLiteral("imported-scattered"));
}

void BM_CopyExtractedTree(benchmark::State& state) {
  ReferenceTree();
  for (auto _ : state) {
    const double seconds = TimedCopy(QStringLiteral("copied"));
    if (seconds < 0) {
      state.SkipWithError("cp failed");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize) * kFiles);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Rounds of one import and one cp -r of the same tree, taking turns at going
// first: on a shared machine both of a round see about the same load, so the
// median of the rounds' ratios is steadier than a ratio of separate runs.
// Each step starts with nothing dirty in the page cache; cold rounds also
// drop the package and the copy's source from it. Answers the median ratio
// (negative on a failure).
double CompareWithCopy(const char* label, const QString& package, int rounds, bool cold) {
  std::vector<double> imports, copies, ratios, cpuRatios;
  std::string error;
  if (!cold) {
    // The package and the tree lie in the page cache as reads leave them, not
    // as the fixture writer's small writes left the package: both are dropped
    // and read back by an untimed import and copy.
    EvictFile(package);
    EvictTree(ReferenceTree());
    TimedImport(package, QStringLiteral("paired-import"), &error);
    TimedCopy(QStringLiteral("paired-copy"));
  }
  for (int round = 0; round < rounds; ++round) {
    double importSeconds = 0, copySeconds = 0, importCpu = 0, copyCpu = 0;
    for (int step = 0; step < 2; ++step) {
      const bool importing = (step == 0) == (round % 2 == 0);
      // The step's target goes before the settling.
      QDir(WorkPath(importing ? QStringLiteral("paired-import") : QStringLiteral("paired-copy")))
          .removeRecursively();
      Settle();
      if (importing) {
        if (cold) EvictFile(package);
        const double cpu = CpuSeconds(RUSAGE_SELF);
        importSeconds = TimedImport(package, QStringLiteral("paired-import"), &error);
        importCpu = CpuSeconds(RUSAGE_SELF) - cpu;
      } else {
        if (cold) EvictTree(ReferenceTree());
        const double cpu = CpuSeconds(RUSAGE_CHILDREN);
        copySeconds = TimedCopy(QStringLiteral("paired-copy"));
        copyCpu = CpuSeconds(RUSAGE_CHILDREN) - cpu;
      }
    }
    if (importSeconds <= 0 || copySeconds <= 0) {
      std::printf("%-34s failed: %s\n", label, importSeconds <= 0 ? error.c_str() : "cp failed");
      return -1;
    }
    imports.push_back(importSeconds);
    copies.push_back(copySeconds);
    ratios.push_back(importSeconds / copySeconds);
    if (copyCpu > 0) cpuRatios.push_back(importCpu / copyCpu);
  }
  if (!SameTree(QStringLiteral("paired-import"))) {
    std::printf("%-34s extracted other bytes\n", label);
    return -1;
  }
  const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  std::printf(
      "%-34s import %7.1f ms, cp -r %7.1f ms: ratio %.2f (rounds %.2f-%.2f, %d rounds; target at most "
      "%.2f); processor time ratio %.2f\n",
      label, Median(imports) * 1e3, Median(copies) * 1e3, Median(ratios), *low, *high, rounds, kTargetRatio,
      Median(cpuRatios));
  return Median(ratios);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::pair<const char*, void (*)(benchmark::State&)> throughput[] = {
      {"BM_ImportPackage", BM_ImportPackage},
      {"BM_ImportFragmentedPackage", BM_ImportFragmentedPackage},
      {"BM_ImportScatteredBlocks", BM_ImportScatteredBlocks},
      {"BM_CopyExtractedTree", BM_CopyExtractedTree},
  };
  for (const auto& [name, function] : throughput) {
    benchmark::RegisterBenchmark(name, function)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(5)
        ->UseManualTime()
        ->ReportAggregatesOnly(true);
  }
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nImport / copy time, medians of paired rounds:\n");
  CompareWithCopy("ordered package, cached", OrderedPackage(), kWarmRounds, false);
  CompareWithCopy("fragmented package, cached", FragmentedPackage(), kWarmRounds, false);
  const double cached =
      CompareWithCopy("fully scattered package, cached", ScatteredPackage(), kWarmRounds, false);
  const double fromDisk =
      CompareWithCopy("fully scattered package, from disk", ScatteredPackage(), kColdRounds, true);
  const double packageMb = double(QFileInfo(ScatteredPackage()).size()) / double(1 << 20);
  std::printf("\nThe fully scattered package (%.0f MB), import time over cp -r's, same bytes, same run:\n",
              packageMb);
  for (const auto& [name, ratio] :
       {std::pair{"import_vs_cp", cached}, std::pair{"import_vs_cp_from_disk", fromDisk}})
    std::printf("%-24s %6.2f   (mark: at most %.1f)%s\n", name, ratio, kTargetRatio,
                ratio >= 0 && ratio <= kTargetRatio ? "" : "   over the mark");
  QDir(WorkFolder()).removeRecursively();
  benchmark::Shutdown();
  return 0;
}
