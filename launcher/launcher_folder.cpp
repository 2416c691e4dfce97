/*
 * Answers with the override while it is not empty, otherwise with the application's own folder,
 * which needs the application object to exist.
 */
#include "launcher/launcher_folder.h"

#include <QCoreApplication>

namespace {
QString& overrideFolder() {
  static QString folder;
  return folder;
}
}  // namespace

QString launcherFolder() {
  if (!overrideFolder().isEmpty()) return overrideFolder();
  return QCoreApplication::applicationDirPath();
}

void setLauncherFolderOverride(const QString& folder) { overrideFolder() = folder; }
