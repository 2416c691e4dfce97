// Shared set-up of the launcher tests: one Qt application per process, HOME
// and the configuration folder in a private folder below the build folder
// (not the temporary folder, which the game-data search skips), and small
// writers for the files the launcher looks at.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class QApplication;

namespace launcher_test {

// A title id that is not this game's.
inline constexpr uint32_t kOtherTitle = 0x4D5307E6;

// Creates the application once (offscreen unless QT_QPA_PLATFORM says otherwise).
QApplication& app();
// The process's private folder; HOME and XDG_CONFIG_HOME lie inside it.
QString runFolder();

// Every test starts with an empty HOME, empty settings and the launcher
// standing in an empty folder of its own.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString home() const;
  QString fakeLauncherFolder() const;
  // A fresh folder for the test's files (outside the temporary folder).
  QString workFolder() const;
};

// An entry image whose execution information carries titleId.
void writeXex(const QString& path, uint32_t titleId);
void writeFile(const QString& path, const QByteArray& content);
QByteArray readFile(const QString& path);
// An executable shell script.
void writeScript(const QString& path, const QString& body);
// Runs the event loop until done() holds or timeoutMs passes.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000);
// Empty stand-ins for the game program, runtime library and GPU plug-in.
void writeProgramSet(const QString& folder, bool program = true, bool runtime = true, bool plugin = true);
QString programName();
QString runtimeName();
QString pluginName();
// A title ID as the profile writes it.
uint32_t profileTitleId();
// The program's arguments under the default settings, for a game installed in root.
QStringList defaultLaunchArguments(const QString& root);

}  // namespace launcher_test
