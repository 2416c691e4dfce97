// The launcher's INI settings file: whatever it holds, the settings load
// and become the game's command line, every argument a "--name=value" the
// game's flag parser takes as one flag.
#include <QDir>
#include <QSettings>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_scratch_file.h"
#include "launcher/game_profile.h"
#include "launcher/launch_plan.h"
#include "launcher/launcher_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratchFile file("launcher_", ".ini");  // this process's INI file
  if (!file.Hold(data, size)) return 0;
  const QString path = QString::fromStdString(file.path().string());
  QSettings store(path, QSettings::IniFormat);
  const LauncherSettings settings = loadSettings(store);
  const QString nowhere = QDir::temp().filePath(QStringLiteral("gorvane_fuzz_no_game"));
  const LaunchPlan plan = buildLaunchPlan(gameProfile(), settings, nowhere, nowhere);
  for (const QString& argument : plan.arguments) {
    if (!argument.startsWith(QLatin1String("--")) || !argument.contains(QLatin1Char('='))) __builtin_trap();
  }
  return 0;
}
