/*
 * Gives the launcher tests one shared process state: a private run folder, one QApplication, and
 * the settings store. The first call of app() makes the folder, points the environment at it and
 * only then builds the application; the other entry points that need the folder call app() first.
 * The fixture then empties the test folders and the settings before a test and clears the settings
 * again after it. The remaining functions write or describe the files and arguments that tests
 * use, and the content writers all end in writeFile.
 */
#include "launcher/tests/test_support.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QThread>
#include <cstdlib>
#include <string>

#include "launcher/game_profile.h"
#include "launcher/launcher_folder.h"
#include "launcher/launcher_settings.h"
#include "launcher/program_file_set.h"
#include "tools/fixtures/xex_writer.h"

// Caches that system libraries (fonts, D-Bus) keep for the life of the
// process are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

namespace launcher_test {
namespace {

QString& runFolderRef() {
  static QString folder;
  return folder;
}

struct RunFolderCleanup {
  ~RunFolderCleanup() {
    if (!runFolderRef().isEmpty()) QDir(runFolderRef()).removeRecursively();
  }
};

// The base is the environment variable's folder or, if that is empty, launcher-test-work below the
// current folder. Each process gets its own run-XXXXXX folder in it, so test processes running at
// the same time do not share files.
void makeRunFolder() {
  QByteArray base = qgetenv("GORVANE_LAUNCHER_TEST_ROOT");
  if (base.isEmpty()) base = QDir::currentPath().toLocal8Bit() + "/launcher-test-work";
  // Made absolute because HOME and the XDG variables derive from it and must stay valid if the
  // current folder changes.
  base = QFileInfo(QString::fromLocal8Bit(base)).absoluteFilePath().toLocal8Bit();
  QDir().mkpath(QString::fromLocal8Bit(base));
  // mkdtemp replaces the six X in place, so the pattern must be a writable string.
  std::string pattern = base.toStdString() + "/run-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  runFolderRef() = QString::fromStdString(pattern);
  // Constructed after the string inside runFolderRef(), hence destroyed before it: the destructor
  // can still read the path at exit.
  static RunFolderCleanup cleanup;
  const QDir run(runFolderRef());
  run.mkpath(QStringLiteral("home"));
  run.mkpath(QStringLiteral("config"));
  qputenv("HOME", run.filePath(QStringLiteral("home")).toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", run.filePath(QStringLiteral("config")).toLocal8Bit());
  run.mkpath(QStringLiteral("runtime"));
  // The XDG rules want the runtime folder to be accessible to its owner alone.
  QFile::setPermissions(run.filePath(QStringLiteral("runtime")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", run.filePath(QStringLiteral("runtime")).toLocal8Bit());
}

}  // namespace

QApplication& app() {
  static QApplication* application = [] {
    // Must come before the QApplication, because Qt and the libraries it loads read these
    // variables while starting.
    makeRunFolder();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and the argv pointers, so they must live as long as
    // it does.
    static int argc = 1;
    static char name[] = "launcher_test";
    static char* argv[] = {name, nullptr};
    auto* a = new QApplication(argc, argv);
    // The organization and application names go into the path of a default-constructed QSettings,
    // so they are set before settings are used.
    QApplication::setOrganizationName(QString::fromLatin1(kOrganizationName));
    QApplication::setApplicationName(gameProfile().windowTitle);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    return a;
  }();
  return *application;
}

QString runFolder() {
  app();
  return runFolderRef();
}

void LauncherTest::SetUp() {
  app();
  const QDir run(runFolderRef());
  // The config and runtime folders are not emptied here; the settings are reset through
  // sharedSettings() below.
  for (const char* sub : {"home", "launcher-bin", "work"}) {
    QDir(run.filePath(QLatin1String(sub))).removeRecursively();
    run.mkpath(QLatin1String(sub));
  }
  // Clear and sync first, then delete: a sync after the deletion could write the file again.
  sharedSettings().clear();
  sharedSettings().sync();
  QFile::remove(sharedSettings().fileName());
  setLauncherFolderOverride(fakeLauncherFolder());
}

// The override and the settings belong to the whole process, so they are reset for the next test.
// The files stay until the next SetUp() or the end of the process.
void LauncherTest::TearDown() {
  setLauncherFolderOverride(QString());
  sharedSettings().clear();
  sharedSettings().sync();
}

QString LauncherTest::home() const { return QDir(runFolderRef()).filePath(QStringLiteral("home")); }
QString LauncherTest::fakeLauncherFolder() const {
  return QDir(runFolderRef()).filePath(QStringLiteral("launcher-bin"));
}
QString LauncherTest::workFolder() const { return QDir(runFolderRef()).filePath(QStringLiteral("work")); }

// A failed ASSERT returns from this function only; the calling test records the failure but goes
// on.
void writeFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(f.write(content), content.size());
}

// A missing file and an empty one both give an empty array.
QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void writeXex(const QString& path, uint32_t titleId) {
  fixtures::XexFixture image;
  image.titleId = titleId;
  const std::vector<uint8_t> bytes = fixtures::WriteXex(image);
  writeFile(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

void writeScript(const QString& path, const QString& body) {
  writeFile(path, ("#!/bin/sh\n" + body + "\n").toUtf8());
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// The condition is checked before the clock, so one that already holds succeeds even with a
// timeout of 0, and one that came true in the last round still counts. The short sleep keeps the
// loop from spinning when no events are pending.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

// These three rely on the order of programFileNames(): program, runtime library, plug-in.
QString programName() { return programFileNames(gameProfile()).at(0); }
QString runtimeName() { return programFileNames(gameProfile()).at(1); }
QString pluginName() { return programFileNames(gameProfile()).at(2); }

// A false flag only skips the writing; a file already in the folder stays. The program is a real
// script that exits with 0, so it can be started.
void writeProgramSet(const QString& folder, bool program, bool runtime, bool plugin) {
  const QDir dir(folder);
  if (program) writeScript(dir.filePath(programName()), QStringLiteral("exit 0"));
  if (runtime) writeFile(dir.filePath(runtimeName()), "so");
  if (plugin) writeFile(dir.filePath(pluginName()), "so");
}

// Read as hexadecimal: the text 4D5307E6 would give 0x4D5307E6. Text that is not a hexadecimal
// number gives 0.
uint32_t profileTitleId() { return gameProfile().titleId.toUInt(nullptr, 16); }

// Written out by hand instead of being built from the settings, so a changed default shows up as a
// difference. With root /g the data argument is --game_data_root=/g/gamedata. Comparing string
// lists is sensitive to order.
QStringList defaultLaunchArguments(const QString& root) {
  return {
      QStringLiteral("--gpu_plugin=xenos"),
      QStringLiteral("--gpu_allow_invalid_fetch_constants=true"),
      QStringLiteral("--game_data_root=%1/gamedata").arg(root),
      QStringLiteral("--present_effect=fsr"),
      QStringLiteral("--log_file=%1/logs/game.log").arg(root),
      QStringLiteral("--log_level=info"),
      QStringLiteral("--resolution_scale=1"),
      QStringLiteral("--swap_post_effect=fxaa"),
      QStringLiteral("--anisotropic_override=16"),
      QStringLiteral("--native_2x_msaa=false"),
      QStringLiteral("--async_shader_compilation=true"),
      QStringLiteral("--vsync=false"),
      QStringLiteral("--fullscreen=true"),
      QStringLiteral("--frame_limit=0"),
      QStringLiteral("--audio_output_gain=1.00"),
      QStringLiteral("--audio_highpass_hz=0"),
      QStringLiteral("--audio_force_stereo=false"),
      QStringLiteral("--audio_front_only=false"),
      QStringLiteral("--xma_worker=true"),
      QStringLiteral("--vulkan_sparse_shared_memory=false"),
      QStringLiteral("--vulkan_async_skip_incomplete_frames=false"),
  };
}

}  // namespace launcher_test
