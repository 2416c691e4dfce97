// The launcher's windows on a real X server. A test without a display runs
// itself again under xvfb-run; there it reaches the windows as other X
// clients do: a window manager (openbox), a taskbar's close request, and the
// keyboard and mouse of a user (xdotool, through the XTest extension).
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWindow>
#include <memory>

class QProcess;

namespace launcher_test {

// Runs the current test again in a child process under xvfb-run and checks
// that it passed there (not skipped).
void runThisTestUnderXvfb();

// Another client of the current X server.
class XClient {
 public:
  XClient();
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool ok() const;
  // What a window manager sends a window for its close button or Alt+F4:
  // WM_PROTOCOLS with WM_DELETE_WINDOW.
  void sendDeleteWindow(WId window);
  // A window manager announces itself on the root window.
  bool windowManagerRunning();
  // The middle of the rightmost button on the title bar the window manager
  // put over window (openbox's close button), in screen coordinates; a null
  // point when the window has no frame.
  QPoint titleBarCloseButton(WId window);

 private:
  struct Connection;
  std::unique_ptr<Connection> connection;
};

// openbox on the current display for the life of the object.
class WindowManagerSession {
 public:
  WindowManagerSession();
  ~WindowManagerSession();
  WindowManagerSession(const WindowManagerSession&) = delete;
  WindowManagerSession& operator=(const WindowManagerSession&) = delete;

  bool ok() const { return failure.isEmpty(); }
  QString failure;

 private:
  std::unique_ptr<QProcess> process;
};

// Runs xdotool with the arguments; false when it is missing or fails.
bool xdotool(const QStringList& arguments);

}  // namespace launcher_test

// Without a display the test runs itself again under xvfb-run (and skips
// when there is none); with one, it goes on only on an X server.
#define RUN_ON_AN_X_SERVER()                                                  \
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {                               \
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()) \
      GTEST_SKIP() << "no X display and no xvfb-run";                         \
    launcher_test::runThisTestUnderXvfb();                                    \
    return;                                                                   \
  }                                                                           \
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not on an X server"
