// The launcher's INI settings file: whatever it holds, the settings load
// and become the game's command line, every argument a "--name=value" the
// game's flag parser takes as one flag.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <cstddef>
#include <cstdint>

#include "launcher/game_profile.h"
#include "launcher/launch_plan.h"
#include "launcher/launcher_settings.h"

namespace {

// This process's INI file, removed again at exit.
struct ScratchFile {
  QString path = QDir::temp().filePath(QStringLiteral("gorvane_fuzz_launcher_%1.ini").arg(getpid()));
  ~ScratchFile() { QFile::remove(path); }
};

const QString& SettingsFile() {
  static const ScratchFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    QFile file(SettingsFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  QSettings store(SettingsFile(), QSettings::IniFormat);
  const LauncherSettings settings = loadSettings(store);
  const QString nowhere = QDir::temp().filePath(QStringLiteral("gorvane_fuzz_no_game"));
  const LaunchPlan plan = buildLaunchPlan(gameProfile(), settings, nowhere, nowhere);
  for (const QString& argument : plan.arguments) {
    if (!argument.startsWith(QLatin1String("--")) || !argument.contains(QLatin1Char('='))) __builtin_trap();
  }
  return 0;
}
