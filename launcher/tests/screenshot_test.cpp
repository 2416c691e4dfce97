// The main window on a real X server (run under xvfb-run): it renders with
// the theme, and the PLAY button shows the accent colour.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QWindow>
#include <filesystem>

#include "launcher/game_profile.h"
#include "launcher/main_window.h"
#include "launcher/tests/main_window_access.h"
#include "launcher/tests/test_support.h"
#include "launcher/theme.h"

namespace {

bool near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
         std::abs(qBlue(a) - qBlue(b)) <= 3;
}

double share(const QImage& image, const QRect& rect, QRgb colour) {
  int hits = 0, total = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      ++total;
      hits += near(image.pixel(x, y), colour);
    }
  }
  return total ? double(hits) / total : 0.0;
}

class ScreenshotTest : public launcher_test::LauncherTest {
 protected:
  void SetUp() override {
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) LauncherTest::SetUp();
  }
  void TearDown() override {
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) LauncherTest::TearDown();
  }
};

// Without a display the test runs itself again under xvfb-run.
void runUnderXvfb() {
  if (qEnvironmentVariableIsSet("GORVANE_SCREENSHOT_CHILD")) FAIL() << "xvfb-run gave no display";
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
  if (xvfb.isEmpty()) GTEST_SKIP() << "no X display and no xvfb-run";
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("GORVANE_SCREENSHOT_CHILD"), QStringLiteral("1"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  const QString self = QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
  child.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                     self, QStringLiteral("--gtest_filter=ScreenshotTest.*")});
  ASSERT_TRUE(child.waitForFinished(100000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
  EXPECT_FALSE(output.contains(QStringLiteral("[  SKIPPED ]"))) << output.toStdString();
}

TEST_F(ScreenshotTest, MainWindowRendersWithTheTheme) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    runUnderXvfb();
    return;
  }
  QApplication& app = launcher_test::app();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not on an X server";

  // A game that is ready, so the window shows its normal state.
  const QString root = QDir(home()).filePath(QStringLiteral("Games/Gorvane"));
  launcher_test::writeXex(QDir(root).filePath(QStringLiteral("gamedata/default.xex")),
                          launcher_test::profileTitleId());
  launcher_test::writeProgramSet(root);

  QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/icon.png")));
  applyTheme(app, gameProfile());
  MainWindow w;
  w.move(0, 0);
  w.show();
  ASSERT_TRUE(
      launcher_test::waitUntil([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }, 10000));
  // Let the window paint, then read the X server's screen.
  launcher_test::waitUntil([] { return false; }, 300);
  MainWindowTestAccess a(w);
  EXPECT_EQ(a.status()->text(), QStringLiteral("Gorvane: ready"));

  const QImage screen =
      QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  const QString shot = QDir(launcher_test::runFolder()).filePath(QStringLiteral("../screenshot.png"));
  screen.save(shot);
  ASSERT_FALSE(screen.isNull());

  const QRect windowRect(w.mapToGlobal(QPoint(0, 0)), w.size());
  const QRect clipped = windowRect.intersected(screen.rect());
  ASSERT_GT(clipped.width(), 300);
  QSet<QRgb> colours;
  for (int y = clipped.top(); y <= clipped.bottom(); y += 3) {
    for (int x = clipped.left(); x <= clipped.right(); x += 3) colours.insert(screen.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 50) << "the window looks blank";
  EXPECT_GT(share(screen, clipped, qRgb(0x0c, 0x12, 0x14)), 0.2) << "the dark theme background is missing";

  const QRect play(a.play()->mapToGlobal(QPoint(0, 0)), a.play()->size());
  EXPECT_GT(share(screen, play.adjusted(4, 4, -4, -4), QColor(gameProfile().accentColor).rgb()), 0.5)
      << "PLAY does not show the accent; screenshot in " << shot.toStdString();

  // The settings page renders too (kept beside the first picture for a look).
  auto* tabs = qobject_cast<QTabWidget*>(w.centralWidget());
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentIndex(1);
  launcher_test::waitUntil([] { return false; }, 300);
  const QImage settingsShot =
      QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  settingsShot.save(QDir(launcher_test::runFolder()).filePath(QStringLiteral("../screenshot-settings.png")));
  EXPECT_GT(share(settingsShot, clipped, qRgb(0x16, 0x24, 0x2a)), 0.1)
      << "no group boxes on the settings page";
  tabs->setCurrentIndex(0);
  launcher_test::waitUntil([] { return false; }, 300);

  // A second look through another X client, when ImageMagick is there.
  const QString importTool = QStandardPaths::findExecutable(QStringLiteral("import"));
  if (!importTool.isEmpty()) {
    const QString other = QDir(launcher_test::runFolder()).filePath(QStringLiteral("import.png"));
    QProcess p;
    p.start(importTool, {QStringLiteral("-window"), QStringLiteral("root"), other});
    if (p.waitForFinished(20000) && p.exitCode() == 0) {
      const QImage viaImport = QImage(other).convertToFormat(QImage::Format_RGB32);
      EXPECT_GT(share(viaImport, play.adjusted(4, 4, -4, -4), QColor(gameProfile().accentColor).rgb()), 0.5);
    }
  }
}

}  // namespace
