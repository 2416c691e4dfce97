/*
 * Checks how the game's program set, the program plus its two libraries, is named and found: first
 * in the game root, then in the launcher's own folder. Tests write full or partial sets into
 * folders of the fixture, where three flags choose program, runtime and plugin, and then compare
 * the search result or the list of missing names. A folder is accepted only when all three files
 * are there.
 */
#include "launcher/program_file_set.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "launcher/game_profile.h"
#include "launcher/launcher_folder.h"
#include "launcher/tests/test_support.h"

namespace {

using launcher_test::pluginName;
using launcher_test::programName;
using launcher_test::runtimeName;
using launcher_test::writeProgramSet;

class ProgramFileSetTest : public launcher_test::LauncherTest {};

TEST_F(ProgramFileSetTest, NamesOfTheSet) {
#ifdef _WIN32
  EXPECT_EQ(programFileNames(gameProfile()),
            (QStringList{"gorvane.exe", "zornruntime.dll", "zorngpu-xenos.dll"}));
#else
  EXPECT_EQ(programFileNames(gameProfile()),
            (QStringList{"gorvane", "libzornruntime.so", "libzorngpu-xenos.so"}));
#endif
}

TEST_F(ProgramFileSetTest, FindsTheSetInTheGameRootFirst) {
  const QString root = QDir(workFolder()).filePath(QStringLiteral("root"));
  writeProgramSet(root);
  writeProgramSet(fakeLauncherFolder());
  // The root goes in with a trailing slash and must come back without it, in both folder and
  // searched.
  const ProgramSetSearch search = locateProgramSet(gameProfile(), root + QStringLiteral("/"));
  EXPECT_TRUE(search.found);
  EXPECT_EQ(search.folder, root);
  EXPECT_EQ(search.programPath, QDir(root).filePath(programName()));
  // The launcher's folder holds a full set too but is not listed, since the search stops at the
  // first complete folder.
  EXPECT_EQ(search.searched, QStringList{root});
}

TEST_F(ProgramFileSetTest, PartialFoldersNameWhatIsMissing) {
  const QString root = QDir(workFolder()).filePath(QStringLiteral("root"));
  writeProgramSet(root, true, true, false);                  // program and runtime only
  writeProgramSet(fakeLauncherFolder(), false, true, true);  // libraries without the program
  const ProgramSetSearch search = locateProgramSet(gameProfile(), root);
  EXPECT_FALSE(search.found);
  EXPECT_TRUE(search.folder.isEmpty());
  EXPECT_TRUE(search.programPath.isEmpty());
  EXPECT_EQ(search.searched, (QStringList{root, fakeLauncherFolder()}));
  // The launcher's folder was searched as well, yet libraries without the program do not make it
  // partial.
  EXPECT_EQ(search.partial, QStringList{QStringLiteral("%1 (missing %2)").arg(root, pluginName())});
  EXPECT_EQ(findMissingProgramFiles(gameProfile(), fakeLauncherFolder()), QStringList{programName()});
}

TEST_F(ProgramFileSetTest, CandidatesAreCleanedAndTriedOnce) {
  QStringList list;
  addCandidateFolder(list, QStringLiteral("/a/b/../c/"));
  // The first entry was already cleaned to this path, so nothing is added.
  addCandidateFolder(list, QStringLiteral("/a/c"));
  addCandidateFolder(list, QString());
  // Cleaned to /a/C, which stays beside /a/c because the comparison is case-sensitive.
  addCandidateFolder(list, QStringLiteral("/a/./C"));
  EXPECT_EQ(list, (QStringList{QStringLiteral("/a/c"), QStringLiteral("/a/C")}));

  // The game root is the launcher's own folder: tried once.
  const ProgramSetSearch search = locateProgramSet(gameProfile(), fakeLauncherFolder());
  EXPECT_EQ(search.searched, QStringList{fakeLauncherFolder()});
}

TEST_F(ProgramFileSetTest, AFolderInsteadOfTheProgramDoesNotCount) {
  const QString root = QDir(workFolder()).filePath(QStringLiteral("root"));
  writeProgramSet(root, false, true, true);
  // A directory with the program's name: a bare existence check would accept it.
  QDir(root).mkpath(programName());
  EXPECT_EQ(findMissingProgramFiles(gameProfile(), root), QStringList{programName()});
}

TEST_F(ProgramFileSetTest, TheBuildPutsTheSetBesideTheLauncher) {
  // The tests are built into the same folder as the launcher and the game.
  setLauncherFolderOverride(QString());
  const QString bin = QCoreApplication::applicationDirPath();
  if (!QFileInfo::exists(QDir(bin).filePath(QStringLiteral("launcher"))))
    GTEST_SKIP() << "the launcher is not built in " << bin.toStdString();
  // No set is written to this root, so the search has to go on to the launcher's folder.
  const ProgramSetSearch search =
      locateProgramSet(gameProfile(), QDir(workFolder()).filePath(QStringLiteral("data")));
  EXPECT_TRUE(search.found) << search.partial.join(QStringLiteral("; ")).toStdString();
  EXPECT_EQ(search.folder, QDir::cleanPath(bin));
}

}  // namespace
