/*
 * Runs an outside 7-Zip on an archive and picks out of the unpacked files what can be imported.
 * unpackAndLocate ties the steps together: it finds the tool, runs it into the scratch folder,
 * then walks that folder once. A folder holding default.xex wins over packages; among packages the
 * one with the wanted title id wins, and otherwise the largest that opens. Failures come back as
 * text in the outcome, with found left false.
 */
#include "launcher/archive_unpacker.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <climits>

#include "launcher/launcher_folder.h"
#include "launcher/stfs_package_reader.h"

namespace ArchiveUnpacker {
namespace {

// How often a running tool is checked for a stop request.
constexpr qint64 kStopPollMs = 50;
// Smaller files are passed over during the walk without being opened.
constexpr int64_t kMinPackageSize = 4096;

// The length is tested first, so a 3-byte file compared with a 4-byte signature gives false
// instead of reading past the end.
bool startsWith(const QByteArray& head, std::initializer_list<uint8_t> signature) {
  if (head.size() < qsizetype(signature.size())) return false;
  qsizetype i = 0;
  for (uint8_t b : signature) {
    if (uint8_t(head[i++]) != b) return false;
  }
  return true;
}

// isFile matters because a folder can carry the execute permission too.
bool isExecutableFile(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isFile() && info.isExecutable();
}

}  // namespace

// Judged by the file's first bytes, not its extension. Eight bytes cover the longest signature
// compared here, which has six. A file that cannot be opened counts as no archive.
bool isArchiveFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(8);
  return startsWith(head, {0x50, 0x4B, 0x03, 0x04}) || startsWith(head, {0x50, 0x4B, 0x05, 0x06}) ||
         startsWith(head, {0x52, 0x61, 0x72, 0x21}) || startsWith(head, {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C});
}

// The name is the outer loop: a 7zz on the PATH is therefore taken before a 7z beside the
// launcher. Empty when neither name is found.
QString findArchiveTool() {
  const QDir own(launcherFolder());
  for (const QString& name : {QStringLiteral("7zz"), QStringLiteral("7z")}) {
    for (const QString& candidate : {own.filePath(name), own.filePath(name + QStringLiteral(".exe"))}) {
      if (isExecutableFile(candidate)) return QFileInfo(candidate).absoluteFilePath();
    }
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty()) return onPath;
  }
  return {};
}

// Blocks until the tool ends, is stopped or times out. error may be null and is written only on
// failure.
bool runArchiveTool(const QString& program, const QStringList& arguments, QString* error,
                    const ArchiveToolTimeouts& timeouts, const std::atomic<bool>* stop) {
  auto fail = [&](const QString& message) {
    if (error) *error = message;
    return false;
  };
  QProcess process;
  // Merged, so that the failure message also holds what the tool wrote to its error stream.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForStarted(timeouts.startMs))
    return fail(QStringLiteral("Could not start the archive tool (%1).").arg(program));
  // Waited for in short steps, so that a stop request ends the tool at once.
  const QDeadlineTimer deadline(timeouts.finishMs);
  // Each wait lasts 50 ms or the time left, so 20 ms before the deadline it waits 20. The floor of
  // 1 keeps an expired deadline from giving a zero or negative wait; a negative one would never
  // time out.
  while (!process.waitForFinished(
      int(std::min<qint64>(kStopPollMs, std::max<qint64>(1, deadline.remainingTime()))))) {
    // waitForFinished also returns false for a process that has already ended; without this test
    // such a run could be reported as stopped or timed out.
    if (process.state() == QProcess::NotRunning) break;
    const bool stopped = stop && stop->load();
    if (stopped || deadline.hasExpired()) {
      process.kill();
      // Waits for the killed process to go, so that it normally no longer writes to the scratch
      // folder when the caller gets the result.
      process.waitForFinished(timeouts.startMs);
      return fail(stopped ? QString::fromLatin1(kArchiveToolStopped)
                          : QStringLiteral("Unpacking the archive timed out."));
    }
  }
  const int code = process.exitCode();
  // 7-Zip exits with 1 for warnings that are not fatal, so that counts as unpacked.
  if (process.exitStatus() == QProcess::NormalExit && (code == 0 || code == 1)) return true;
  return fail(toolFailureMessage(code, process.readAll()));
}

QString toolFailureMessage(int exitCode, const QByteArray& output) {
  // Trimmed before the cut, so that trailing line breaks do not use up the 300 characters.
  QString tail = QString::fromLocal8Bit(output).trimmed().right(kToolOutputTail);
  // A tail that starts inside a character drops its second half.
  if (!tail.isEmpty() && tail.front().isLowSurrogate()) tail.remove(0, 1);
  return QStringLiteral("The archive tool failed (exit %1).\n%2").arg(QString::number(exitCode), tail);
}

bool isInsideFolder(const QString& path, const QString& root) {
  const QFileInfo info(path);
  if (info.isSymLink()) return false;
  // The canonical path has links and ".." resolved, and is empty for a path that does not exist.
  const QString real = info.canonicalFilePath();
  const QString base = QFileInfo(root).canonicalFilePath();
  // The added slash keeps /a/scratch2 from passing as inside /a/scratch. The root itself does not
  // count as inside.
  return !real.isEmpty() && !base.isEmpty() && real.startsWith(base + QLatin1Char('/'));
}

// The walk covers the whole scratch folder, so files left there from before would be considered as
// well.
UnpackOutcome unpackAndLocate(const QString& archivePath, const QString& scratchFolder,
                              const QString& titleId, const std::atomic<bool>* stop) {
  UnpackOutcome outcome;
  const QString tool = findArchiveTool();
  if (tool.isEmpty()) {
    outcome.error = QStringLiteral(
        "No archive tool found. The launcher needs 7-Zip to open .rar/.zip archives (release packages bundle "
        "it "
        "next to the launcher; a system 7-Zip also works).");
    return outcome;
  }
  QString error;
  // -y answers the tool's questions, which nobody could do here; -o takes its folder without a
  // space; -- lets an archive name begin with a dash.
  const QStringList args{QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-o") + scratchFolder,
                         QStringLiteral("--"), archivePath};
  if (!runArchiveTool(tool, args, &error, {}, stop)) {
    outcome.error = error;
    return outcome;
  }

  // Links the archive stored are never followed: a link could point at files
  // outside the scratch folder, and those must not be imported.
  QString gameFolder;
  // Depth is the number of slashes: /s/a/default.xex (3) beats /s/a/b/default.xex (4). At equal
  // depth the first one met stays.
  int shallowest = INT_MAX;
  QList<PackageCandidate> candidates;
  QDirIterator it(scratchFolder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    if (!isInsideFolder(path, scratchFolder)) continue;
    if (info.fileName().compare(QLatin1String("default.xex"), Qt::CaseInsensitive) == 0) {
      const int depth = int(path.count(QLatin1Char('/')));
      if (depth < shallowest) {
        shallowest = depth;
        gameFolder = info.absolutePath();
      }
      continue;
    }
    if (info.size() < kMinPackageSize) continue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray magic = file.read(4);
    if (magic == "LIVE" || magic == "PIRS" || magic == "CON ") candidates.append({path, info.size()});
  }

  if (!gameFolder.isEmpty()) {
    outcome.found = true;
    outcome.kind = QStringLiteral("folder");
    outcome.path = gameFolder;
    return outcome;
  }

  // Largest first; packages of equal size keep the order of the walk.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const PackageCandidate& a, const PackageCandidate& b) { return a.size > b.size; });
  QString fallback;
  for (const PackageCandidate& candidate : candidates) {
    StfsPackageReader reader;
    if (!reader.open(candidate.path)) continue;
    // With an empty title id nothing matches here, and the largest package that opens is used.
    if (!titleId.isEmpty() && reader.titleId().compare(titleId, Qt::CaseInsensitive) == 0) {
      outcome.found = true;
      outcome.kind = QStringLiteral("stfs");
      outcome.path = candidate.path;
      return outcome;
    }
    if (fallback.isEmpty()) fallback = candidate.path;
  }
  // found therefore does not promise that the package has the wanted title id.
  if (!fallback.isEmpty()) {
    outcome.found = true;
    outcome.kind = QStringLiteral("stfs");
    outcome.path = fallback;
    return outcome;
  }
  outcome.error = QStringLiteral(
      "The archive unpacked, but it contains no XBLA package and no extracted game folder (default.xex) -- "
      "nothing "
      "to import.");
  return outcome;
}

}  // namespace ArchiveUnpacker
