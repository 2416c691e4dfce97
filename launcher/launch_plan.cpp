/*
 * Turns the profile, the settings and two folders into a LaunchPlan, then starts the game from
 * that plan alone. buildLaunchPlan changes nothing on disk: it looks up the program set, picks the
 * data and log folders and lists the arguments. It returns a plan even when the program set is
 * missing, with programSetFound false, and launchGame turns that into the message for the user.
 * The log folder and the last-command file are written before that check, so they exist after a
 * failed start too.
 */
#include "launcher/launch_plan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include "launcher/game_profile.h"
#include "launcher/launcher_settings.h"
#include "launcher/program_file_set.h"

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

LaunchPlan buildLaunchPlan(const GameProfile& profile, const LauncherSettings& settings,
                           const QString& gameRoot, const QString& dataRoot) {
  LaunchPlan plan;
  plan.dataRoot = dataRoot;
  plan.programFileNames = programFileNames(profile);

  const ProgramSetSearch search = locateProgramSet(profile, gameRoot);
  plan.programSetFound = search.found;
  plan.programFolder = search.folder;
  plan.searchedFolders = search.searched;
  plan.partialFolders = search.partial;

  const QDir root(gameRoot);
  plan.programPath = search.found ? search.programPath : root.filePath(plan.programFileNames.constFirst());
  plan.workingDirectory = search.found ? search.folder : gameRoot;

  // The data folder is the one that directly holds default.xex: with /g/gamedata/default.xex
  // present it is /g/gamedata, otherwise /g itself.
  const QString gameData = QFileInfo::exists(root.filePath(QStringLiteral("gamedata/default.xex")))
                               ? root.filePath(QStringLiteral("gamedata"))
                               : gameRoot;
  plan.logDirectory = !settings.log_dir.isEmpty() ? expandHomeFolder(settings.log_dir)
                                                  : QDir(dataRoot).filePath(QStringLiteral("logs"));

  QStringList& args = plan.arguments;
  // A copy, so the shared profile stays unchanged; the fixed arguments come before those made from
  // the settings.
  args = profile.extraArguments;
  auto add = [&](const char* name, const QString& value) {
    // Both texts go in with one arg call, so a "%1" inside a folder name is kept and not taken for
    // a placeholder.
    args << QStringLiteral("--%1=%2").arg(QLatin1String(name), value);
  };
  auto addNumber = [&](const char* name, int value) { add(name, QString::number(value)); };
  // Leaves the argument out at 0: user_language 0 adds nothing, while 2 adds "--user_language=2".
  // Settings for which 0 must reach the program, such as frame_limit, use addNumber.
  auto addNonZero = [&](const char* name, int value) {
    if (value != 0) addNumber(name, value);
  };
  add("game_data_root", gameData);
  // Any text other than "FSR", in upper or lower case, selects bilinear.
  add("present_effect", settings.upscaling.compare(QStringLiteral("FSR"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("fsr")
                            : QStringLiteral("bilinear"));
  add("log_file", QDir(plan.logDirectory).filePath(QLatin1String(kGameLogFileName)));
  add("log_level", settings.log_level);
  if (!settings.user_data_root.isEmpty()) add("user_data_root", expandHomeFolder(settings.user_data_root));
  addNumber("resolution_scale", settings.resolution_scale);
  add("swap_post_effect", settings.swap_post_effect);
  addNonZero("anisotropic_override", settings.anisotropic_override);
  add("native_2x_msaa", boolText(settings.native_2x_msaa));
  add("async_shader_compilation", boolText(settings.async_shader_compilation));
  addNonZero("vulkan_pipeline_creation_threads", settings.vulkan_pipeline_creation_threads);
  add("vsync", boolText(settings.vsync));
  // The setting is stored the other way round: windowed false gives "--fullscreen=true".
  add("fullscreen", boolText(!settings.windowed));
  addNumber("frame_limit", settings.frame_limit);
  // Two decimals with a point in every locale: 1.0 becomes "1.00".
  add("audio_output_gain", QString::number(settings.audio_gain, 'f', 2));
  addNumber("audio_highpass_hz", settings.audio_highpass_hz);
  add("audio_force_stereo", boolText(settings.audio_force_stereo));
  add("audio_front_only", boolText(settings.audio_front_only));
  addNonZero("audio_maxqframes", settings.audio_maxqframes);
  add("xma_worker", boolText(settings.xma_worker));
  add("vulkan_sparse_shared_memory", boolText(settings.vulkan_sparse_shared_memory));
  add("vulkan_async_skip_incomplete_frames", boolText(settings.vulkan_async_skip_incomplete_frames));
  addNonZero("user_language", settings.user_language);
  addNonZero("user_country", settings.user_country);

  // For reading only: the quotes are added to the shown text, never to plan.arguments, which reach
  // the process as separate entries.
  QStringList shown{plan.programPath};
  for (const QString& arg : args) {
    shown << (arg.contains(QLatin1Char(' ')) ? QStringLiteral("\"%1\"").arg(arg) : arg);
  }
  plan.displayCommand = shown.join(QLatin1Char(' '));
  return plan;
}

bool launchGame(const LaunchPlan& plan, QString* error) {
  // Lets each failing step store its message and return false in one statement; a null error drops
  // the message.
  auto fail = [&](const QString& message) {
    if (error) *error = message;
    return false;
  };
  // buildLaunchPlan sets logDirectory itself; the fallback serves a plan filled in elsewhere.
  const QString logFolder =
      !plan.logDirectory.isEmpty() ? plan.logDirectory : QDir(plan.dataRoot).filePath(QStringLiteral("logs"));
  if (!QDir().mkpath(logFolder))
    return fail(QStringLiteral("Could not create log folder: %1").arg(logFolder));

  QFile last(QDir(logFolder).filePath(QLatin1String(kLastCommandFileName)));
  // A file that cannot be opened does not stop the launch.
  if (last.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    QTextStream out(&last);
    out << plan.displayCommand << '\n';
  }

  if (!plan.programSetFound) {
    const QStringList& names = plan.programFileNames;
    QStringList lines;
    // value() yields an empty text for a missing entry, so a short name list cannot break the
    // message.
    lines << QStringLiteral("Game program files not found - %1, %2 and %3 must be together in one folder.")
                 .arg(QFileInfo(plan.programPath).fileName(), names.value(1), names.value(2));
    lines << QStringLiteral("Searched:");
    for (const QString& folder : plan.searchedFolders) lines << QStringLiteral("  %1").arg(folder);
    if (!plan.partialFolders.isEmpty()) {
      lines << QStringLiteral("Had the exe but not the full set:");
      for (const QString& folder : plan.partialFolders) lines << QStringLiteral("  %1").arg(folder);
    }
    return fail(lines.join(QLatin1Char('\n')));
  }
  // Checked again here, since the file may have gone after the plan was built.
  if (!QFileInfo(plan.programPath).isFile())
    return fail(QStringLiteral("Game executable not found: %1").arg(plan.programPath));
  // The game runs on independently of the launcher; true means that it was started, not that it
  // kept running.
  if (!QProcess::startDetached(plan.programPath, plan.arguments, plan.workingDirectory))
    return fail(QStringLiteral("Failed to start: %1").arg(plan.displayCommand));
  return true;
}
