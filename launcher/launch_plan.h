// The game program's command line and its detached start.
#pragma once

#include <QString>
#include <QStringList>

struct GameProfile;
struct LauncherSettings;

// buildLaunchPlan fills it and launchGame only reads it, so the shown command and the started one
// come from the same values.
struct LaunchPlan {
  QString programPath;
  QStringList arguments;
  QString workingDirectory;
  QString dataRoot;
  QString logDirectory;
  // Text for the user and the last-command file; the process is started from programPath and
  // arguments.
  QString displayCommand;
  QStringList programFileNames;
  bool programSetFound = false;
  QString programFolder;
  QStringList searchedFolders;
  QStringList partialFolders;
};

QString boolText(bool value);
LaunchPlan buildLaunchPlan(const GameProfile& profile, const LauncherSettings& settings,
                           const QString& gameRoot, const QString& dataRoot);
// error may be null and is written only on failure.
bool launchGame(const LaunchPlan& plan, QString* error);

inline constexpr const char* kLastCommandFileName = "last-command.txt";
inline constexpr const char* kGameLogFileName = "game.log";
