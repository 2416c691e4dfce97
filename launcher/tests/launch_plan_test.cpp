/*
 * Checks how a game profile, a settings record and two folders turn into a launch plan, and what
 * launching that plan reports and leaves on disk. The fixture provides a game folder that holds a
 * data file but no program set, so a test that needs the program writes it first. That has to
 * happen before buildLaunchPlan, because the plan itself carries whether the set was found.
 * launchGame then works from the finished plan, and its error text and last-command.txt are
 * compared exactly.
 */
#include "launcher/launch_plan.h"

#include <QDir>
#include <QFileInfo>

#include "launcher/game_profile.h"
#include "launcher/launcher_settings.h"
#include "launcher/tests/test_support.h"

namespace {

using launcher_test::defaultLaunchArguments;
using launcher_test::programName;
using launcher_test::readFile;
using launcher_test::writeProgramSet;
using launcher_test::writeXex;

class LaunchPlanTest : public launcher_test::LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    root = QDir(workFolder()).filePath(QStringLiteral("G"));
    // With this file in place the plan names root/gamedata as the data folder; without it the plan
    // falls back to root.
    writeXex(QDir(root).filePath(QStringLiteral("gamedata/default.xex")), launcher_test::profileTitleId());
  }
  QString root;
};

TEST_F(LaunchPlanTest, DefaultSettingsGiveThe21Arguments) {
  writeProgramSet(root);
  const LaunchPlan plan = buildLaunchPlan(gameProfile(), LauncherSettings(), root, root);
  EXPECT_TRUE(plan.programSetFound);
  EXPECT_EQ(plan.programPath, QDir(root).filePath(programName()));
  EXPECT_EQ(plan.workingDirectory, root);
  EXPECT_EQ(plan.logDirectory, QDir(root).filePath(QStringLiteral("logs")));
  // The whole list is compared, so a change in the order of the arguments fails here as well.
  EXPECT_EQ(plan.arguments, defaultLaunchArguments(root));
  // Joining with plain spaces matches only while no argument holds a space, since the shown
  // command puts quotes around those that do.
  EXPECT_EQ(plan.displayCommand,
            (QStringList{plan.programPath} + defaultLaunchArguments(root)).join(QLatin1Char(' ')));
}

TEST_F(LaunchPlanTest, WithoutGamedataTheRootIsTheDataFolder) {
  // This removes root itself along with the gamedata folder from SetUp, so the plan is built from
  // paths that do not exist.
  QDir(root).removeRecursively();
  const LaunchPlan plan = buildLaunchPlan(gameProfile(), LauncherSettings(), root, root);
  EXPECT_EQ(plan.arguments[2], QStringLiteral("--game_data_root=%1").arg(root));
  EXPECT_FALSE(plan.programSetFound);
  // With no program set in any searched folder, the program path still points into the game root,
  // which gives later messages a path to name.
  EXPECT_EQ(plan.programPath, QDir(root).filePath(programName()));
  EXPECT_EQ(plan.workingDirectory, root);
}

TEST_F(LaunchPlanTest, ValueForms) {
  LauncherSettings s;
  // Zero means the option is left out altogether, not passed as "=0".
  s.anisotropic_override = 0;
  // The plan does not clamp: -5 reaches the command line as it stands.
  s.frame_limit = -5;
  // The setting is the inverse of the option, so windowed = true has to come out as
  // --fullscreen=false.
  s.windowed = true;
  s.audio_gain = 0.05;
  s.upscaling = QStringLiteral("fsr");
  s.user_data_root = QStringLiteral("/saves");
  s.user_language = 1033;
  s.audio_maxqframes = 32;
  s.vulkan_pipeline_creation_threads = 3;
  const QStringList args = buildLaunchPlan(gameProfile(), s, root, root).arguments;
  // The joined text is searched because contains() on the list matches whole entries only and
  // would miss the option with some other value.
  EXPECT_FALSE(args.join(QLatin1Char('\n')).contains(QStringLiteral("--anisotropic_override")));
  EXPECT_FALSE(args.join(QLatin1Char('\n')).contains(QStringLiteral("--user_country")));
  EXPECT_TRUE(args.contains(QStringLiteral("--fullscreen=false")));
  EXPECT_TRUE(args.contains(QStringLiteral("--frame_limit=-5")));
  EXPECT_TRUE(args.contains(QStringLiteral("--audio_output_gain=0.05")));
  EXPECT_TRUE(args.contains(QStringLiteral("--present_effect=fsr")));
  // The position is fixed too: the save folder is the seventh argument when it is set.
  EXPECT_EQ(args.indexOf(QStringLiteral("--user_data_root=/saves")), 6);
  EXPECT_EQ(args.last(), QStringLiteral("--user_language=1033"));
  EXPECT_TRUE(args.contains(QStringLiteral("--audio_maxqframes=32")));
  EXPECT_TRUE(args.contains(QStringLiteral("--vulkan_pipeline_creation_threads=3")));
  // The stored name is capitalised, while the option takes it in lower case.
  s.upscaling = QStringLiteral("Bilinear");
  EXPECT_TRUE(buildLaunchPlan(gameProfile(), s, root, root)
                  .arguments.contains(QStringLiteral("--present_effect=bilinear")));
}

TEST_F(LaunchPlanTest, SpacesAreQuotedInTheShownCommandOnlyForArguments) {
  const QString spaced = QDir(workFolder()).filePath(QStringLiteral("My Game"));
  writeXex(QDir(spaced).filePath(QStringLiteral("gamedata/default.xex")), launcher_test::profileTitleId());
  LauncherSettings s;
  s.log_dir = QStringLiteral("/tmp/My Logs");
  const LaunchPlan plan = buildLaunchPlan(gameProfile(), s, spaced, spaced);
  // In the argument list the space stays bare, because each entry is already one argument; quotes
  // here would become part of the path.
  EXPECT_TRUE(plan.arguments.contains(QStringLiteral("--log_file=/tmp/My Logs/game.log")));
  // The program path is shown without quotes although it contains "My Game".
  EXPECT_TRUE(plan.displayCommand.startsWith(QDir(spaced).filePath(programName()) + QStringLiteral(" ")));
  EXPECT_TRUE(plan.displayCommand.contains(QStringLiteral(" \"--log_file=/tmp/My Logs/game.log\" ")));
  // The quotes enclose the whole argument, option name included, and not just the path after the
  // equals sign.
  EXPECT_TRUE(plan.displayCommand.contains(QStringLiteral(" \"--game_data_root=%1/gamedata\" ").arg(spaced)));
}

TEST_F(LaunchPlanTest, FoldersTypedWithATildeLieInTheHomeFolder) {
  // "~" is the home folder, as in a shell; it never becomes a folder named "~"
  // in the working folder. "~x" and a "~" inside a path are plain names.
  const QString home = QDir::homePath();
  struct Case {
    QString typed;
    QString used;
  };
  // Only a "~" that stands alone or is followed by a slash is replaced: "~/MySaves" changes,
  // "~x/a" does not.
  for (const Case& c : {Case{QStringLiteral("~/MySaves"), home + QStringLiteral("/MySaves")},
                        Case{QStringLiteral("~"), home}, Case{QStringLiteral("~x/a"), QStringLiteral("~x/a")},
                        Case{QStringLiteral("/a/~/b"), QStringLiteral("/a/~/b")}}) {
    SCOPED_TRACE(c.typed.toStdString());
    EXPECT_EQ(expandHomeFolder(c.typed), c.used);
  }
  writeProgramSet(root);
  LauncherSettings s;
  s.user_data_root = QStringLiteral("~/MySaves");
  s.log_dir = QStringLiteral("~/MyLogs");
  const LaunchPlan plan = buildLaunchPlan(gameProfile(), s, root, root);
  EXPECT_TRUE(plan.arguments.contains(QStringLiteral("--user_data_root=%1/MySaves").arg(home)));
  EXPECT_TRUE(plan.arguments.contains(QStringLiteral("--log_file=%1/MyLogs/game.log").arg(home)));
  QString error;
  EXPECT_TRUE(launchGame(plan, &error)) << error.toStdString();
  // The launch must use the expanded log folder for its own file as well, not just in the
  // arguments.
  EXPECT_TRUE(QFileInfo::exists(QDir(home).filePath(QStringLiteral("MyLogs/last-command.txt"))));
  EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("~"))));
}

TEST_F(LaunchPlanTest, MissingProgramSetIsReportedInFullAndTheCommandIsStillWritten) {
  // The flags leave out just the plugin, so this folder has the exe but not a full set.
  writeProgramSet(fakeLauncherFolder(), true, true, false);
  const LaunchPlan plan = buildLaunchPlan(gameProfile(), LauncherSettings(), root, root);
  QString error;
  EXPECT_FALSE(launchGame(plan, &error));
  const QStringList lines = error.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0],
            QStringLiteral("Game program files not found - %1, %2 and %3 must be together in one folder.")
                .arg(programName(), launcher_test::runtimeName(), launcher_test::pluginName()));
  EXPECT_EQ(lines[1], QStringLiteral("Searched:"));
  // The search order shows in the message: the game root first, then the launcher's folder.
  EXPECT_EQ(lines[2], QStringLiteral("  %1").arg(root));
  EXPECT_EQ(lines[3], QStringLiteral("  %1").arg(fakeLauncherFolder()));
  EXPECT_EQ(lines[4], QStringLiteral("Had the exe but not the full set:"));
  EXPECT_EQ(lines[5],
            QStringLiteral("  %1 (missing %2)").arg(fakeLauncherFolder(), launcher_test::pluginName()));
  // The command is recorded even though the launch failed, as one UTF-8 line with a newline at its
  // end.
  EXPECT_EQ(readFile(QDir(root).filePath(QStringLiteral("logs/last-command.txt"))),
            (plan.displayCommand + QStringLiteral("\n")).toUtf8());
}

TEST_F(LaunchPlanTest, LogFolderThatCannotBeCreated) {
  // A plain file stands where the parent folder would have to be, so creating "blocker/logs" fails
  // whatever the user's rights are.
  launcher_test::writeFile(QDir(workFolder()).filePath(QStringLiteral("blocker")), "x");
  LauncherSettings s;
  s.log_dir = QDir(workFolder()).filePath(QStringLiteral("blocker/logs"));
  writeProgramSet(root);
  QString error;
  EXPECT_FALSE(launchGame(buildLaunchPlan(gameProfile(), s, root, root), &error));
  EXPECT_EQ(error, QStringLiteral("Could not create log folder: %1").arg(s.log_dir));
}

TEST_F(LaunchPlanTest, ProgramThatIsNotAFileOrDoesNotStart) {
  LaunchPlan plan = buildLaunchPlan(gameProfile(), LauncherSettings(), root, root);
  // No program exists here; forcing the flag takes launchGame past the report on the missing set
  // to its check of the program path.
  plan.programSetFound = true;
  QString error;
  EXPECT_FALSE(launchGame(plan, &error));
  EXPECT_EQ(error, QStringLiteral("Game executable not found: %1").arg(plan.programPath));

  // Now the path exists, so the failure comes from the start itself, and the message gives the
  // full command instead of the path.
  launcher_test::writeFile(plan.programPath, "not executable");
  EXPECT_FALSE(launchGame(plan, &error));
  EXPECT_EQ(error, QStringLiteral("Failed to start: %1").arg(plan.displayCommand));
}

TEST_F(LaunchPlanTest, BoolText) {
  EXPECT_EQ(boolText(true), QStringLiteral("true"));
  EXPECT_EQ(boolText(false), QStringLiteral("false"));
}

}  // namespace
