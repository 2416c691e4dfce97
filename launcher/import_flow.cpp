#include "launcher/import_flow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QThread>

#include "launcher/archive_unpacker.h"
#include "launcher/game_detection.h"
#include "launcher/launcher_dialogs.h"
#include "launcher/main_window.h"
#include "launcher/stfs_package_reader.h"

namespace {

const QString kImportTitle = QStringLiteral("Import XBLA package");

// Files of a game folder from an archive: no hidden files and no links, and
// only what really lies inside the scratch folder.
QStringList gameFolderFiles(const QString& gameFolder, const QString& scratchFolder) {
  QStringList files;
  QDirIterator it(gameFolder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (ArchiveUnpacker::isInsideFolder(path, scratchFolder)) files << path;
  }
  return files;
}

// The import's progress dialog. The import cannot be cancelled from it:
// Escape does nothing while the worker runs, for the import goes on behind
// it. A close request (its title bar, Alt+F4, the window manager) is the
// user quitting the launcher: it goes to the window, whose close stops the
// import in order and closes the dialog with it.
class ImportProgressDialog : public QProgressDialog {
 public:
  using QProgressDialog::QProgressDialog;
  void setWorker(QThread* thread) { worker = thread; }
  void reject() override {
    if (!workerRunning()) QProgressDialog::reject();
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (workerRunning()) {
      event->ignore();
      // Queued: the window's close ends this dialog, which is still in its own close handling here.
      if (QWidget* owner = parentWidget())
        QMetaObject::invokeMethod(owner, &QWidget::close, Qt::QueuedConnection);
      return;
    }
    QProgressDialog::closeEvent(event);
  }

 private:
  bool workerRunning() const { return worker && worker->isRunning(); }
  QPointer<QThread> worker;
};

}  // namespace

void ImportJob::postLabel(const QString& text) {
  QProgressDialog* dialog = progressDialog.data();
  if (!dialog) return;
  QMetaObject::invokeMethod(
      dialog, [dialog, text] { dialog->setLabelText(text); }, Qt::QueuedConnection);
}

void ImportJob::postProgress(int64_t done, int64_t total, const QString& label) {
  QProgressDialog* dialog = progressDialog.data();
  if (!dialog) return;
  QMetaObject::invokeMethod(
      dialog,
      [dialog, done, total, label] {
        dialog->setMaximum(int(std::min<int64_t>(total, INT_MAX)));
        dialog->setValue(int(std::min<int64_t>(done, INT_MAX)));
        if (!label.isEmpty()) dialog->setLabelText(label);
      },
      Qt::QueuedConnection);
}

void ImportJob::run() {
  // Written before anything else lands in the target, so that a launcher
  // killed or closed halfway leaves a folder that is not taken for a game.
  const QString marker = QDir(targetFolder).filePath(QLatin1String(kUnfinishedImportMarker));
  if (!QDir().mkpath(targetFolder)) {
    result->error = QStringLiteral("Cannot create the target folder %1").arg(targetFolder);
    return;
  }
  QFile mark(marker);
  if (!mark.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      mark.write(QByteArrayLiteral("An import into this folder has not finished.\n")) < 0 || !mark.flush()) {
    result->error = QStringLiteral("Cannot write %1: %2").arg(marker, mark.errorString());
    return;
  }
  mark.close();
  runSteps();
  if (result->ok && !QFile::remove(marker)) {
    result->ok = false;
    result->error = QStringLiteral("Cannot remove %1 after the import").arg(marker);
  }
}

void ImportJob::runSteps() {
  if (!isArchive) {
    runPackage();
    return;
  }
  postLabel(QStringLiteral("Unpacking archive..."));
  const QString scratch = QDir(targetFolder).filePath(QLatin1String(kScratchFolderName));
  // Reported as what it is: the archive tool would only fail on the folder.
  if (!QDir().mkpath(scratch)) {
    result->error = QStringLiteral("Cannot create the scratch folder %1").arg(scratch);
    return;
  }
  const UnpackOutcome outcome =
      ArchiveUnpacker::unpackAndLocate(packagePath, scratch, titleId, stopRequested.get());
  if (!outcome.found) {
    result->error = outcome.error;
    return;
  }
  if (outcome.kind == QLatin1String("stfs")) {
    packagePath = outcome.path;
    runPackage();
    return;
  }
  copyGameFolder(outcome.path, scratch);
}

void ImportJob::copyGameFolder(const QString& gameFolder, const QString& scratchFolder) {
  QDir().mkpath(gameDataFolder);
  const QStringList files = gameFolderFiles(gameFolder, scratchFolder);
  uint64_t bytes = 0;
  for (const QString& path : files) bytes += uint64_t(QFileInfo(path).size());
  const QDir source(gameFolder);
  const QDir target(gameDataFolder);
  int64_t n = 0;
  for (const QString& path : files) {
    if (stopping()) {
      result->error = QStringLiteral("Copying was stopped.");
      return;
    }
    ++n;
    const QString rel = source.relativeFilePath(path);
    const QString destination = target.filePath(rel);
    QDir().mkpath(QFileInfo(destination).absolutePath());
    QFile::remove(destination);
    if (!QFile::copy(path, destination)) {
      result->error = QStringLiteral("Could not copy %1 out of the archive.").arg(rel);
      return;
    }
    postProgress(n, files.size(), QStringLiteral("Copying %1").arg(rel));
  }
  result->files = files.size();
  result->bytes = bytes;
  result->ok = true;
}

void ImportJob::runPackage() {
  StfsPackageReader reader;
  QString error;
  if (!reader.open(packagePath, &error)) {
    result->error = error;
    return;
  }
  reader.setStopFlag(stopRequested.get());
  // The listed entries' count and sizes, taken without building every path.
  int64_t files = 0;
  for (const StfsFileEntry& e : reader.entries()) {
    if (e.name.isEmpty()) continue;
    ++files;
    result->bytes += e.size;
  }
  const bool extracted = reader.extractTo(
      gameDataFolder,
      [this](int64_t done, int64_t total, const QString& path) {
        postProgress(done, total, path.isEmpty() ? QString() : QStringLiteral("Extracting %1").arg(path));
      },
      &error);
  if (!extracted) {
    result->error = error;
    return;
  }
  result->files = files;
  result->ok = true;
}

// The completion step, run on the window's thread once the worker has ended.
class ImportCompletion {
 public:
  static void finishImport(MainWindow* window, QThread* thread, QProgressDialog* dialog,
                           const std::shared_ptr<ImportResult>& result, const QString& target,
                           const QString& base) {
    thread->deleteLater();
    QDir(QDir(target).filePath(QLatin1String(kScratchFolderName))).removeRecursively();
    dialog->close();
    dialog->deleteLater();
    window->centralWidget()->setEnabled(true);
    window->importButton->setEnabled(true);
    // An import stopped because the window closes ends without a report: no one is left to read it.
    const bool stopped = window->importStop && window->importStop->load();
    window->importThread = nullptr;
    window->importStop.reset();
    if (!result->ok) {
      if (!stopped)
        window->dialogs().warning(window, kImportTitle,
                                  QStringLiteral("Extraction failed:\n%1").arg(result->error));
      window->refreshStatus();
      return;
    }
    const QDir targetDir(target);
    const bool hasGame = QFileInfo::exists(targetDir.filePath(QStringLiteral("gamedata/default.xex"))) ||
                         QFileInfo::exists(targetDir.filePath(QStringLiteral("default.xex")));
    if (hasGame) {
      storeGameRoot(window->profile, target);
      window->gameRoot = target;
      if (sharedSettings().value(QLatin1String(kDataRootKey)).toString().isEmpty()) window->dataRoot = target;
    }
    window->refreshStatus();
    QString summary =
        QStringLiteral("Imported %1: %2 files, %3 MB extracted")
            .arg(base, QString::number(result->files), QString::number(result->bytes / 1048576));
    // Reporting only "Imported" would read as success although nothing playable arrived.
    if (!hasGame) summary += QStringLiteral(", but no game was found in it (no default.xex)");
    window->statusLabel->setText(summary);
  }
};

void MainWindow::onImportClicked() {
  const QString file =
      dialogs().openFileName(this, QStringLiteral("Select XBLA package or archive"), QDir::homePath(),
                             QStringLiteral("All files (*);;Archives (*.rar *.zip *.7z)"));
  if (file.isEmpty()) return;
  const bool isArchive = ArchiveUnpacker::isArchiveFile(file);
  if (!isArchive) {
    StfsPackageReader check;
    QString error;
    if (!check.open(file, &error)) {
      dialogs().warning(this, kImportTitle, QStringLiteral("Could not read package:\n%1").arg(error));
      return;
    }
  }
  // The dialog starts in ~/Games, which the game-data search looks in; a new
  // user has no such folder yet and would start at "Directory not found".
  const QString games = QDir(QDir::homePath()).filePath(QStringLiteral("Games"));
  QDir().mkpath(games);
  const QString chosen = dialogs().existingDirectory(this, QStringLiteral("Extract package into"), games);
  if (chosen.isEmpty()) return;

  const QString base = QFileInfo(file).completeBaseName();
  const QString target = QDir(chosen).filePath(base);
  auto result = std::make_shared<ImportResult>();

  auto* dialog = new ImportProgressDialog(QStringLiteral("Extracting..."), QString(), 0, 0, this);
  dialog->setCancelButton(nullptr);
  // It stays until the completion closes it, also once the bar is full.
  dialog->setAutoClose(false);
  dialog->setAutoReset(false);
  dialog->setWindowTitle(kImportTitle);
  // Modal to the window by hand: the dialog stays above the window (it is its
  // child) and the window's contents take no input while the import runs.
  // Qt's own window modality would also drop every close request the window
  // gets, so the user could not quit the launcher during an import.
  dialog->setWindowModality(Qt::NonModal);
  centralWidget()->setEnabled(false);
  dialog->setMinimumDuration(0);
  dialog->show();
  importButton->setEnabled(false);

  auto job = std::make_shared<ImportJob>();
  job->packagePath = file;
  job->gameDataFolder = QDir(target).filePath(QStringLiteral("gamedata"));
  job->progressDialog = dialog;
  job->result = result;
  job->isArchive = isArchive;
  job->targetFolder = target;
  job->titleId = profile.titleId;
  job->stopRequested = std::make_shared<std::atomic<bool>>(false);
  importStop = job->stopRequested;

  QThread* thread = QThread::create([job] { job->run(); });
  connect(thread, &QThread::finished, this, [this, thread, dialog, result, target, base] {
    ImportCompletion::finishImport(this, thread, dialog, result, target, base);
  });
  thread->start(QThread::InheritPriority);

  importThread = thread;
  dialog->setWorker(thread);
}

void MainWindow::stopImport() {
  if (!importThread) return;
  if (importStop) importStop->store(true);
  importThread->wait();
  // The completion was queued to this window when the worker ended: run it
  // now, while the window is still whole (it removes the scratch folder).
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  stopImport();
  QMainWindow::closeEvent(event);
}
