// Closing the launcher while an import runs, as a user does it: the close
// request comes through the X server to one of the two top-level windows (the
// main window or the progress dialog), from a window manager's close button,
// its Alt+F4, or the protocol message such a manager sends. The import ends
// in order before the window goes: the archive tool ended, the scratch folder
// removed, the target left marked as an unfinished import.
#include <signal.h>
#include <sys/types.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QWindow>
#include <functional>

#include "launcher/game_detection.h"
#include "launcher/game_profile.h"
#include "launcher/import_flow.h"
#include "launcher/main_window.h"
#include "launcher/tests/fake_dialogs.h"
#include "launcher/tests/main_window_access.h"
#include "launcher/tests/test_support.h"
#include "launcher/tests/x_server.h"

namespace {

using launcher_test::readFile;
using launcher_test::waitUntil;

// What lay on disk and ran at the moment the window went away.
struct AtClose {
  bool seen = false;
  bool toolRunning = false;
  bool scratchThere = false;
  bool markerThere = false;
  bool dialogShown = false;
};

// Records the state when the window is hidden, which follows an accepted close.
class CloseObserver : public QObject {
 public:
  CloseObserver(MainWindow* window, std::function<AtClose()> look) : window(window), look(std::move(look)) {
    window->installEventFilter(this);
  }
  AtClose at;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window && event->type() == QEvent::Hide && !at.seen) {
      at = look();
      at.seen = true;
    }
    return false;
  }

 private:
  MainWindow* window;
  std::function<AtClose()> look;
};

bool shown(QWidget* widget) {
  return widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed();
}

class ImportCloseRequestTest : public launcher_test::LauncherTest {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return;
    LauncherTest::SetUp();
    // The tests run no event loop of the application's own to end.
    QApplication::setQuitOnLastWindowClosed(false);
  }
  void TearDown() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return;
    LauncherTest::TearDown();
  }

  // The way a close request reaches a window, and which one it reaches.
  using Deliver = std::function<void(MainWindow& window, QProgressDialog& dialog)>;

  // A way to deliver the close request, by name.
  struct DeliveryCase {
    const char* name;
    Deliver deliver;
  };
  // An import closed by each way in turn.
  void closeDuringEach(const std::vector<DeliveryCase>& cases) {
    for (const DeliveryCase& c : cases) {
      SCOPED_TRACE(c.name);
      closeDuringImport(c.deliver);
    }
  }

  // Starts an import whose archive tool unpacks a first file and then works
  // on for a minute, delivers the close request while the tool runs and
  // checks the order in which everything ended.
  void closeDuringImport(const Deliver& deliver) {
    LauncherTest::SetUp();  // a fresh home, settings and launcher folder
    const QString pidFile = QDir(workFolder()).filePath(QStringLiteral("tool.pid"));
    launcher_test::writeScript(QDir(fakeLauncherFolder()).filePath(QStringLiteral("7zz")),
                               QStringLiteral("out=\"${3#-o}\"\nmkdir -p \"$out/G\" && echo x > "
                                              "\"$out/G/part.bin\"\necho $$ > '%1'\nexec sleep 60")
                                   .arg(pidFile));
    const QString archive = QDir(workFolder()).filePath(QStringLiteral("Gorvane.zip"));
    launcher_test::writeFile(archive, QByteArray::fromHex("504B0304"));
    const QString games = QDir(home()).filePath(QStringLiteral("Games"));
    const QString target = QDir(games).filePath(QStringLiteral("Gorvane"));
    const QString scratch = QDir(target).filePath(QLatin1String(kScratchFolderName));
    const QString marker = QDir(target).filePath(QLatin1String(kUnfinishedImportMarker));

    MainWindow window;
    auto dialogs = std::make_unique<FakeDialogs>();
    FakeDialogs* fake = dialogs.get();
    window.setDialogs(std::move(dialogs));
    window.show();
    ASSERT_TRUE(waitUntil([&] { return shown(&window); }, 10000));
    fake->fileReply = archive;
    fake->folderReplies = QStringList{games};
    MainWindowTestAccess(window).import()->click();
    auto* dialog = window.findChild<QProgressDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return readFile(pidFile).endsWith('\n') && shown(dialog); }));
    const pid_t tool = pid_t(readFile(pidFile).trimmed().toLongLong());
    ASSERT_TRUE(QFileInfo::exists(QDir(scratch).filePath(QStringLiteral("G/part.bin"))));

    CloseObserver observer(&window, [&] {
      AtClose at;
      at.toolRunning = ::kill(tool, 0) == 0;
      at.scratchThere = QFileInfo::exists(scratch);
      at.markerThere = QFileInfo::exists(marker);
      for (QProgressDialog* d : window.findChildren<QProgressDialog*>()) at.dialogShown |= d->isVisible();
      return at;
    });
    deliver(window, *dialog);
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }, 15000)) << "the close request did not arrive";
    ASSERT_TRUE(observer.at.seen);
    EXPECT_FALSE(observer.at.toolRunning) << "the window closed while the archive tool ran";
    EXPECT_FALSE(observer.at.scratchThere) << "the window closed before the scratch folder was removed";
    EXPECT_TRUE(observer.at.markerThere) << "the target was not left marked as unfinished";
    EXPECT_FALSE(observer.at.dialogShown);
    // Nothing comes back afterwards, and no report pops up over a closing window.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(::kill(tool, 0), -1);
    EXPECT_FALSE(QFileInfo::exists(scratch));
    EXPECT_TRUE(fake->warnings.isEmpty()) << fake->warnings.join('\n').toStdString();
    EXPECT_TRUE(window.findChildren<QProgressDialog*>().isEmpty());
    // The next start offers the import again.
    EXPECT_EQ(findUnfinishedImport(gameProfile()), target);
    EXPECT_TRUE(detectGameRoot(gameProfile()).isEmpty());
  }
};

TEST_F(ImportCloseRequestTest, CloseRequestToEitherWindowStopsTheImportInOrder) {
  RUN_ON_AN_X_SERVER();
  launcher_test::XClient x;
  ASSERT_TRUE(x.ok());
  const std::vector<DeliveryCase> cases = {
      {"main window", [&](MainWindow& window, QProgressDialog&) { x.sendDeleteWindow(window.winId()); }},
      {"progress dialog", [&](MainWindow&, QProgressDialog& dialog) { x.sendDeleteWindow(dialog.winId()); }},
  };
  closeDuringEach(cases);
}

// Under a window manager: Alt+F4 typed while the progress dialog has the
// focus, and a click on the main window's close button.
TEST_F(ImportCloseRequestTest, WindowManagerCloseStopsTheImport) {
  RUN_ON_AN_X_SERVER();
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "no xdotool";
  launcher_test::WindowManagerSession manager;
  if (!manager.ok()) GTEST_SKIP() << manager.failure.toStdString();
  launcher_test::XClient x;
  ASSERT_TRUE(x.ok());
  const std::vector<DeliveryCase> cases = {
      {"Alt+F4 on the progress dialog",
       [&](MainWindow& window, QProgressDialog& dialog) {
         ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &dialog; }, 10000))
             << "the dialog did not get the focus";
         // The window manager may take the key before its binding is in
         // place on a loaded machine: type it again until the window goes.
         for (int attempt = 0; attempt < 5 && window.isVisible(); ++attempt) {
           ASSERT_TRUE(launcher_test::xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")}));
           waitUntil([&] { return !window.isVisible(); }, 3000);
         }
       }},
      {"the main window's close button",
       [&](MainWindow& window, QProgressDialog&) {
         QPoint button;
         ASSERT_TRUE(waitUntil(
             [&] {
               button = x.titleBarCloseButton(window.winId());
               return !button.isNull();
             },
             10000))
             << "no title bar over the window";
         ASSERT_TRUE(launcher_test::xdotool({QStringLiteral("mousemove"), QString::number(button.x()),
                                             QString::number(button.y()), QStringLiteral("click"),
                                             QStringLiteral("1")}));
       }},
  };
  closeDuringEach(cases);
}

}  // namespace
