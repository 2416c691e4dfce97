// The system dialogs the main window opens, behind one interface so that the
// import and the folder pickers can run without a user.
#pragma once

#include <QString>

class QWidget;

class LauncherDialogs {
 public:
  virtual ~LauncherDialogs() = default;
  // Empty when cancelled.
  virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                               const QString& filter);
  virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& folder);
  // A warning box with one OK button.
  virtual void warning(QWidget* parent, const QString& title, const QString& text);
  // Asks the desktop to show a local folder; the result is not checked.
  virtual void openLocalFolder(const QString& folder);
};
