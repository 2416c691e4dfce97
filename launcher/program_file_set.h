// Finding the folder that holds the game program together with its runtime
// library and GPU plug-in.
#pragma once

#include <QString>
#include <QStringList>

struct GameProfile;

struct ProgramSetSearch {
  bool found = false;
  QString folder;
  QString programPath;
  QStringList searched;
  QStringList partial;
};

// The game program first, then the two files that must lie beside it.
QStringList programFileNames(const GameProfile& profile);
QStringList findMissingProgramFiles(const GameProfile& profile, const QString& folder);
void addCandidateFolder(QStringList& list, const QString& path);
ProgramSetSearch locateProgramSet(const GameProfile& profile, const QString& gameRoot);
