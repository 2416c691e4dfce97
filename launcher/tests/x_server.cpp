/*
 * Lets launcher tests act on a real X server from outside Qt. A test without a display is started
 * again as a child process under xvfb-run, and its output decides the result. With a display,
 * XClient opens its own xcb connection to send close requests and inspect window frames, while
 * WindowManagerSession runs openbox and uses an XClient to see when it has taken over. xdotool
 * supplies user input as a separate program.
 */
#include "launcher/tests/x_server.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace launcher_test {
namespace {

// How long the X helpers wait for a program or the server.
constexpr int kXStartMs = 10000;

// Owns one xcb reply. xcb allocates replies with malloc and leaves freeing them to the caller; a
// failed request gives null, which free accepts, so test the wrapper before using it.
template <typename Reply>
struct Freed {
  Reply* reply;
  explicit Freed(Reply* r) : reply(r) {}
  ~Freed() { std::free(reply); }
  Reply* operator->() const { return reply; }
  explicit operator bool() const { return reply != nullptr; }
};

}  // namespace

void runThisTestUnderXvfb() {
  // The child carries this variable. Arriving here with it set means xvfb-run supplied no display,
  // and failing now stops the test from starting itself without end.
  if (qEnvironmentVariableIsSet("GORVANE_X_SERVER_CHILD")) FAIL() << "xvfb-run gave no display";
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString selfName = QStringLiteral("%1.%2").arg(QString::fromLatin1(info->test_suite_name()),
                                                       QString::fromLatin1(info->name()));
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("GORVANE_X_SERVER_CHILD"), QStringLiteral("1"));
  // app() picks offscreen only when this variable is empty, so setting it makes the child use the
  // X server.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // The absolute path of the running program, independent of how it was called.
  const QString self = QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
  // -a takes a free display number; the screen options after -s are a single argument that is
  // handed on to the server.
  child.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                     self, QStringLiteral("--gtest_filter=") + selfName});
  EXPECT_TRUE(child.waitForFinished(150000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  // Exit code 0 is not enough: a googletest run in which the test was skipped, or the filter
  // matched nothing, also ends with 0.
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
  EXPECT_FALSE(output.contains(QStringLiteral("[  SKIPPED ]"))) << output.toStdString();
}

struct XClient::Connection {
  xcb_connection_t* c = nullptr;
  xcb_window_t root = 0;

  // The 0 asks the server to create the atom if it does not exist yet. Waits for the reply; a
  // failed request gives XCB_ATOM_NONE.
  xcb_atom_t atom(const char* name) {
    Freed reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  }
  // 0 means either that the window is the root or that the request failed; callers climbing the
  // tree stop in both cases.
  xcb_window_t parentOf(xcb_window_t window) {
    Freed tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return tree ? tree->parent : xcb_window_t(0);
  }
};

XClient::XClient() : connection(std::make_unique<Connection>()) {
  int screenNumber = 0;
  // Takes the display from DISPLAY. xcb_connect returns an object even on failure, and that too
  // must be disconnected, which is why the destructor tests only for null.
  connection->c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection->c)) return;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection->c));
  // Steps to the screen that DISPLAY names. If there are fewer screens, root stays 0 and ok() is
  // false.
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  if (it.rem) connection->root = it.data->root;
}

XClient::~XClient() {
  if (connection->c) xcb_disconnect(connection->c);
}

bool XClient::ok() const {
  return connection->c && !xcb_connection_has_error(connection->c) && connection->root;
}

void XClient::sendDeleteWindow(WId window) {
  xcb_client_message_event_t event;
  // Zeroes the unused data words as well, since the whole event is sent.
  std::memset(&event, 0, sizeof event);
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = xcb_window_t(window);
  event.type = connection->atom("WM_PROTOCOLS");
  event.data.data32[0] = connection->atom("WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  // With an empty event mask the server delivers the event to the client that created the window,
  // here the launcher.
  xcb_send_event(connection->c, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&event));
  // xcb buffers requests; without the flush the event could stay in this process.
  xcb_flush(connection->c);
}

bool XClient::windowManagerRunning() {
  const xcb_atom_t check = connection->atom("_NET_SUPPORTING_WM_CHECK");
  Freed reply(xcb_get_property_reply(
      connection->c, xcb_get_property(connection->c, 0, connection->root, check, XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  // One 32-bit window id was requested, so a property that is set yields 4 bytes and a missing one
  // yields 0.
  return reply && xcb_get_property_value_length(reply.reply) >= 4;
}

// Climbs from the window to its frame, then searches the frame's window tree for the rightmost
// small window above the client. Works on the tree as it is at the time of the call, so the window
// must already be framed and shown.
QPoint XClient::titleBarCloseButton(WId window) {
  xcb_connection_t* c = connection->c;
  // The frame: the ancestor of the window that is a child of the root.
  xcb_window_t frame = xcb_window_t(window);
  for (xcb_window_t parent = connection->parentOf(frame); parent && parent != connection->root;
       parent = connection->parentOf(frame)) {
    frame = parent;
  }
  // No ancestor below the root: the window manager has not put a frame around it.
  if (frame == xcb_window_t(window)) return {};
  Freed clientTop(xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, xcb_window_t(window), connection->root, 0, 0), nullptr));
  if (!clientTop) return {};
  // Every shown window of the frame above the client that is button-sized;
  // the rightmost one is the close button of a title bar laid out as openbox's.
  QPoint best;
  std::vector<xcb_window_t> pending{frame};
  while (!pending.empty()) {
    const xcb_window_t w = pending.back();
    pending.pop_back();
    Freed tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    if (!tree) continue;
    const xcb_window_t* children = xcb_query_tree_children(tree.reply);
    for (int i = 0; i < xcb_query_tree_children_length(tree.reply); ++i) {
      const xcb_window_t child = children[i];
      // Leaves out the client with everything inside it, so the launcher's own small widgets are
      // not taken for buttons.
      if (child == xcb_window_t(window)) continue;
      Freed attributes(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, child), nullptr));
      if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      // Queued before the size check, because a title bar is itself too wide to be a button but
      // may contain them.
      pending.push_back(child);
      Freed geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, child), nullptr));
      Freed onScreen(xcb_translate_coordinates_reply(
          c, xcb_translate_coordinates(c, child, connection->root, 0, 0), nullptr));
      if (!geometry || !onScreen) continue;
      const bool buttonSized =
          geometry->width >= 6 && geometry->width <= 40 && geometry->height >= 6 && geometry->height <= 40;
      // The lower edge must not pass the client's top. With the client at y = 40, a button at y =
      // 10 of height 16 ends at 26 and counts.
      const bool aboveClient = onScreen->dst_y + geometry->height <= clientTop->dst_y;
      const QPoint middle(onScreen->dst_x + geometry->width / 2, onScreen->dst_y + geometry->height / 2);
      if (buttonSized && aboveClient && (best.isNull() || middle.x() > best.x())) best = middle;
    }
  }
  return best;
}

// Each early return sets failure, which is what ok() looks at, so check ok() before relying on the
// window manager.
WindowManagerSession::WindowManagerSession() {
  const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
  if (openbox.isEmpty()) {
    failure = QStringLiteral("openbox is not installed");
    return;
  }
  XClient x;
  if (!x.ok()) {
    failure = QStringLiteral("no X server");
    return;
  }
  // A display accepts one window manager at a time. The check also keeps the wait below from
  // mistaking another one's announcement for openbox's.
  if (x.windowManagerRunning()) {
    failure = QStringLiteral("another window manager runs");
    return;
  }
  process = std::make_unique<QProcess>();
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process->setStandardOutputFile(QProcess::nullDevice());
  process->start(openbox, {QStringLiteral("--sm-disable")});
  if (!process->waitForStarted(kXStartMs)) {
    failure = QStringLiteral("openbox did not start");
    return;
  }
  QElapsedTimer timer;
  timer.start();
  // A started process does not manage windows yet; only the announcement on the root window shows
  // that it does.
  while (!x.windowManagerRunning()) {
    if (timer.elapsed() > kXStartMs || process->state() != QProcess::Running) {
      failure = QStringLiteral("openbox did not take over the display");
      return;
    }
    QThread::msleep(20);
  }
}

// Also stops an openbox that started but did not announce itself in time. It is asked to end first
// and killed if it is still there after kXStartMs.
WindowManagerSession::~WindowManagerSession() {
  if (!process || process->state() == QProcess::NotRunning) return;
  process->terminate();
  if (!process->waitForFinished(kXStartMs)) {
    process->kill();
    process->waitForFinished(kXStartMs);
  }
}

// Blocks this thread until xdotool ends, so Qt handles the resulting input only once the event
// loop runs again, for example in waitUntil. A timeout or a crash also gives false.
bool xdotool(const QStringList& arguments) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  if (program.isEmpty()) return false;
  QProcess p;
  p.start(program, arguments);
  return p.waitForFinished(kXStartMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace launcher_test
