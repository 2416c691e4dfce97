// Importing the game from a package or an archive on a worker thread.
#pragma once

#include <QPointer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

class QProgressDialog;

struct ImportResult {
  bool ok = false;
  QString error;
  int64_t files = 0;
  uint64_t bytes = 0;
};

class ImportJob {
 public:
  QString packagePath;
  QString gameDataFolder;
  QPointer<QProgressDialog> progressDialog;
  std::shared_ptr<ImportResult> result;
  bool isArchive = false;
  QString targetFolder;
  QString titleId;
  // Set by the window when it closes during the import: the worker then ends
  // early (the archive tool is killed) with ok false. May be null.
  std::shared_ptr<std::atomic<bool>> stopRequested;

  // Marks the target as an unfinished import for as long as the import
  // runs; only a successful import removes the mark.
  void run();

 private:
  void runSteps();
  void runPackage();
  void copyGameFolder(const QString& gameFolder, const QString& scratchFolder);
  void postLabel(const QString& text);
  void postProgress(int64_t done, int64_t total, const QString& label);
  bool stopping() const { return stopRequested && stopRequested->load(); }
};

inline constexpr const char* kScratchFolderName = ".import-scratch";
