/*
 * Prepares the application, then shows the window and runs the event loop. The application name
 * must be set before the window is built, because its constructor opens the settings file named
 * after it.
 */
#include <QApplication>
#include <QIcon>
#include <QSettings>

#include "launcher/game_profile.h"
#include "launcher/main_window.h"
#include "launcher/theme.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const GameProfile& profile = gameProfile();
  QApplication::setOrganizationName(QString::fromLatin1(kOrganizationName));
  QApplication::setApplicationName(profile.windowTitle);
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/icon.png")));
  applyTheme(app, profile);

  MainWindow window;
  window.show();
  return app.exec();
}
