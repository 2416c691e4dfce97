/*
 * Passes each request on to Qt's ready-made dialogs and desktop services. The two pickers and the
 * warning return only once the user has closed them, so a caller can use the answer on its next
 * line.
 */
#include "launcher/launcher_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

QString LauncherDialogs::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& filter) {
  return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString LauncherDialogs::existingDirectory(QWidget* parent, const QString& caption, const QString& folder) {
  return QFileDialog::getExistingDirectory(parent, caption, folder, QFileDialog::ShowDirsOnly);
}

void LauncherDialogs::warning(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

void LauncherDialogs::openLocalFolder(const QString& folder) {
  // fromLocalFile encodes the path, so a "#" in a folder name is not read as the start of a URL
  // fragment.
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
