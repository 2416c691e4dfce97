// Archives (.zip, .rar, .7z) are unpacked by an outside 7-Zip into a scratch
// folder, which is then searched for a game folder or a package.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>

struct UnpackOutcome {
  bool found = false;
  QString kind;  // "folder" or "stfs"
  QString path;
  QString error;
};

struct PackageCandidate {
  QString path;
  int64_t size = 0;
};

struct ArchiveToolTimeouts {
  int startMs = 10'000;
  int finishMs = 900'000;  // 15 minutes
};

namespace ArchiveUnpacker {

bool isArchiveFile(const QString& path);
QString findArchiveTool();
// stop, when given, is a flag another thread may set: the tool is then killed
// and waited for, and the call fails with kArchiveToolStopped.
bool runArchiveTool(const QString& program, const QStringList& arguments, QString* error,
                    const ArchiveToolTimeouts& timeouts = {}, const std::atomic<bool>* stop = nullptr);
// The message of a failed run: the exit code and the last of what the tool
// printed (a tail of at most kToolOutputTail characters, never a broken
// character at its start).
QString toolFailureMessage(int exitCode, const QByteArray& output);
inline constexpr int kToolOutputTail = 300;
UnpackOutcome unpackAndLocate(const QString& archivePath, const QString& scratchFolder,
                              const QString& titleId, const std::atomic<bool>* stop = nullptr);

inline constexpr const char* kArchiveToolStopped = "Unpacking the archive was stopped.";

// True when path names a regular file or folder (not a link) whose real
// location lies inside root; what an archive unpacked is only used then.
bool isInsideFolder(const QString& path, const QString& root);

}  // namespace ArchiveUnpacker
