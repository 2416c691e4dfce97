/*
 * Looks for one folder that holds the game program and both of its libraries. locateProgramSet
 * gathers the candidates in order of preference, then asks findMissingProgramFiles about each and
 * stops at the first that lacks nothing. Folders passed over on the way stay in the result, as
 * searched or partial.
 */
#include "launcher/program_file_set.h"

#include <QDir>
#include <QFileInfo>

#include "launcher/game_detection.h"
#include "launcher/game_profile.h"
#include "launcher/launcher_folder.h"

QStringList programFileNames(const GameProfile& profile) {
#ifdef _WIN32
  return {profile.exeBaseName + QStringLiteral(".exe"), QStringLiteral("zornruntime.dll"),
          QStringLiteral("zorngpu-xenos.dll")};
#else
  return {profile.exeBaseName, QStringLiteral("libzornruntime.so"), QStringLiteral("libzorngpu-xenos.so")};
#endif
}

QStringList findMissingProgramFiles(const GameProfile& profile, const QString& folder) {
  QStringList missing;
  const QDir dir(folder);
  for (const QString& name : programFileNames(profile)) {
    if (!QFileInfo(dir.filePath(name)).isFile()) missing << name;
  }
  return missing;
}

void addCandidateFolder(QStringList& list, const QString& path) {
  if (path.isEmpty()) return;
  // Cleaned before comparing, so "/games/zorn/" and "/games/zorn" count as one folder, which keeps
  // its earlier place.
  const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
  if (!list.contains(clean, Qt::CaseSensitive)) list << clean;
}

ProgramSetSearch locateProgramSet(const GameProfile& profile, const QString& gameRoot) {
  QStringList candidates;
  addCandidateFolder(candidates, gameRoot);
  addCandidateFolder(candidates, launcherFolder());
  for (const QString& root : listGameRoots(profile)) addCandidateFolder(candidates, root);

  ProgramSetSearch result;
  const QString program = programFileNames(profile).constFirst();
  for (const QString& candidate : candidates) {
    result.searched << candidate;
    const QStringList missing = findMissingProgramFiles(profile, candidate);
    if (missing.isEmpty()) {
      result.found = true;
      result.folder = candidate;
      result.programPath = QDir(candidate).filePath(program);
      break;
    }
    // Only a folder that has the program itself counts as partial; one with neither program nor
    // libraries is merely searched.
    if (!missing.contains(program)) {
      result.partial << QStringLiteral("%1 (missing %2)").arg(candidate, missing.join(QStringLiteral(", ")));
    }
  }
  return result;
}
