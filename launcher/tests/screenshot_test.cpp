// The main window on a real X server (run under xvfb-run): it renders with
// the theme in every state, keeps its size whatever the texts say, shows
// every line and button of the game tab from its least size up, and every
// control shows its state. Each test saves its pictures beside the test's
// working folder (screenshot*.png) for a look.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

#include "launcher/game_detection.h"
#include "launcher/game_profile.h"
#include "launcher/main_window.h"
#include "launcher/tests/fake_dialogs.h"
#include "launcher/tests/main_window_access.h"
#include "launcher/tests/test_support.h"
#include "launcher/tests/x_server.h"
#include "launcher/theme.h"

namespace {

// The theme's colours that the checks look for.
const QRgb kWindowBackground = qRgb(0x0c, 0x12, 0x14);
const QRgb kGroupBackground = qRgb(0x16, 0x24, 0x2a);
const QRgb kPopupBackground = qRgb(0x11, 0x1a, 0x1d);
const QRgb kButtonBackground = qRgb(0x14, 0x33, 0x3b);
const QRgb kDimText = qRgb(0x8f, 0xb0, 0xb5);
const QRgb kBorder = qRgb(0x27, 0x4b, 0x52);

QRgb accent() { return QColor(gameProfile().accentColor).rgb(); }

bool near(QRgb a, QRgb b, int tolerance = 3) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

double share(const QImage& image, const QRect& rect, QRgb colour, int tolerance = 3) {
  const QRect r = rect.intersected(image.rect());
  int hits = 0, total = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      ++total;
      hits += near(image.pixel(x, y), colour, tolerance);
    }
  }
  return total ? double(hits) / total : 0.0;
}

// Pixels clearly brighter than anything the dark theme paints as a surface:
// the light grey and white of the platform style.
double lightShare(const QImage& image, const QRect& rect) {
  const QRect r = rect.intersected(image.rect());
  int hits = 0, total = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      ++total;
      const QRgb p = image.pixel(x, y);
      hits += qRed(p) > 0xc0 && qGreen(p) > 0xc0 && qBlue(p) > 0xc0 && qRed(p) >= 0xf0;
    }
  }
  return total ? double(hits) / total : 0.0;
}

void settle(int ms = 300) {
  launcher_test::waitUntil([] { return false; }, ms);
}

QImage grabScreen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage grabWidget(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QString shotPath(const QString& name) {
  return QDir(launcher_test::runFolder()).filePath(QStringLiteral("../screenshot%1.png").arg(name));
}

// A widget's rectangle in the coordinates of its window.
QRect inWindow(const QWidget* widget) {
  return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

class ScreenshotTest : public launcher_test::LauncherTest {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return;
    LauncherTest::SetUp();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/icon.png")));
    applyTheme(launcher_test::app(), gameProfile());
  }
  void TearDown() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return;
    launcher_test::app().setStyleSheet(QString());
    LauncherTest::TearDown();
  }
  // A game installed in the home folder's "Games"; with program, the program
  // set lies in it too, else beside the launcher (the status then names both).
  QString installGame(const QString& name, bool program) {
    const QString root = QDir(home()).filePath(QStringLiteral("Games/") + name);
    launcher_test::writeXex(QDir(root).filePath(QStringLiteral("gamedata/default.xex")),
                            launcher_test::profileTitleId());
    launcher_test::writeProgramSet(program ? root : fakeLauncherFolder());
    return QFileInfo(root).canonicalFilePath();
  }

  void showWindow(MainWindow& w) {
    w.move(0, 0);
    w.show();
    ASSERT_TRUE(
        launcher_test::waitUntil([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }, 10000));
    settle();
  }
};

TEST_F(ScreenshotTest, MainWindowRendersWithTheTheme) {
  RUN_ON_AN_X_SERVER();
  installGame(QStringLiteral("Gorvane"), true);
  MainWindow w;
  showWindow(w);
  MainWindowTestAccess a(w);
  EXPECT_EQ(a.status()->text(), QStringLiteral("Gorvane: ready"));

  const QImage screen = grabScreen();
  const QString shot = shotPath(QString());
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
  EXPECT_GT(share(screen, clipped, kWindowBackground), 0.2) << "the dark theme background is missing";

  const QRect play(a.play()->mapToGlobal(QPoint(0, 0)), a.play()->size());
  EXPECT_GT(share(screen, play.adjusted(4, 4, -4, -4), accent()), 0.5)
      << "PLAY does not show the accent; screenshot in " << shot.toStdString();

  // The settings page renders too.
  auto* tabs = qobject_cast<QTabWidget*>(w.centralWidget());
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentIndex(1);
  settle();
  const QImage settingsShot = grabScreen();
  settingsShot.save(shotPath(QStringLiteral("-settings")));
  EXPECT_GT(share(settingsShot, clipped, kGroupBackground), 0.1) << "no group boxes on the settings page";
  tabs->setCurrentIndex(0);
  settle();

  // A second look through another X client, when ImageMagick is there.
  const QString importTool = QStandardPaths::findExecutable(QStringLiteral("import"));
  if (!importTool.isEmpty()) {
    const QString other = QDir(launcher_test::runFolder()).filePath(QStringLiteral("import.png"));
    QProcess p;
    p.start(importTool, {QStringLiteral("-window"), QStringLiteral("root"), other});
    if (p.waitForFinished(20000) && p.exitCode() == 0) {
      const QImage viaImport = QImage(other).convertToFormat(QImage::Format_RGB32);
      EXPECT_GT(share(viaImport, play.adjusted(4, 4, -4, -4), accent()), 0.5);
    }
  }
}

// The game tab in its wordy states: the status naming two long folders, a
// folder name longer than a line, and the command line after PLAY, launched
// and failed. The window keeps its size, and the lines follow each other
// below the banner without overlapping.
TEST_F(ScreenshotTest, GameTabKeepsItsSizeWhateverItSays) {
  RUN_ON_AN_X_SERVER();
  struct State {
    const char* name;
    QString folder;
    bool programBesideTheGame;
    bool press;
  };
  const QString longWord = QStringLiteral("Gorvane_") + QString(110, QLatin1Char('X'));
  const std::vector<State> states = {
      {"ready-elsewhere", QStringLiteral("Gorvane Ring Championship Collection"), false, false},
      {"long-folder-name", longWord, false, false},
      {"launched", QStringLiteral("Gorvane Ring Championship Collection"), true, true},
      {"launch-failed", QStringLiteral("Gorvane"), false, true},
  };
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    LauncherTest::SetUp();  // a fresh home, settings and launcher folder for each state
    const QString root = installGame(state.folder, state.programBesideTheGame);
    if (QString(state.name) == QLatin1String("launch-failed")) {
      // Nothing starts: the report lists every folder searched.
      QFile::remove(QDir(fakeLauncherFolder()).filePath(launcher_test::programName()));
    }
    MainWindow w;
    showWindow(w);
    MainWindowTestAccess a(w);
    if (state.press) {
      a.play()->click();
      settle();
      EXPECT_TRUE(a.command()->text().startsWith(QString(state.name) == QLatin1String("launched")
                                                     ? QStringLiteral("Launched: ")
                                                     : QStringLiteral("Launch failed: ")));
    } else {
      EXPECT_TRUE(a.status()->text().contains(root));
    }
    settle();
    grabScreen().save(shotPath(QStringLiteral("-") + QLatin1String(state.name)));

    EXPECT_EQ(w.size(), QSize(640, 540));
    EXPECT_EQ(w.windowHandle()->size(), QSize(640, 540));
    // Top to bottom without overlap: banner, status, detail, PLAY, import, command.
    const std::vector<QWidget*> order{a.banner(), a.status(), a.detail(), a.play(), a.import(), a.command()};
    for (size_t i = 0; i + 1 < order.size(); ++i) {
      EXPECT_LE(inWindow(order[i]).bottom(), inWindow(order[i + 1]).top())
          << order[i]->objectName().toStdString() << " runs into the next line";
    }
    // The lines are not pushed under the banner or out of the window's sides.
    auto* scroll = w.findChild<QScrollArea*>(QStringLiteral("gameTabScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(inWindow(scroll->viewport()).top(), inWindow(a.banner()).bottom());
    EXPECT_LE(inWindow(scroll).right(), w.width());
    // Text with spaces wraps; only a word longer than the line needs a sideways scroll.
    if (QString(state.name) != QLatin1String("long-folder-name")) {
      EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    }
    EXPECT_LE(a.play()->width(), scroll->viewport()->width());
  }
}

TEST_F(ScreenshotTest, DisabledPlayLooksDisabled) {
  RUN_ON_AN_X_SERVER();
  MainWindow w;  // no game: PLAY is disabled
  showWindow(w);
  MainWindowTestAccess a(w);
  ASSERT_FALSE(a.play()->isEnabled());
  const QImage disabled = grabWidget(a.play());
  disabled.save(shotPath(QStringLiteral("-play-disabled")));
  const QRect inside = disabled.rect().adjusted(4, 4, -4, -4);
  EXPECT_LT(share(disabled, inside, accent(), 12), 0.05) << "a disabled PLAY still shows the accent";
  EXPECT_GT(share(disabled, inside, kButtonBackground), 0.5);
  EXPECT_GT(share(disabled, inside, kDimText, 12), 0.0) << "the disabled text colour is missing";

  a.play()->setEnabled(true);
  settle(100);
  const QImage enabled = grabWidget(a.play());
  EXPECT_GT(share(enabled, enabled.rect().adjusted(4, 4, -4, -4), accent()), 0.5);
}

// Combo boxes show their drop-down arrow, spin boxes their two arrows, group
// titles are bold, and a combo box's list is dark from edge to edge.
TEST_F(ScreenshotTest, SettingsControlsShowWhatTheyAre) {
  RUN_ON_AN_X_SERVER();
  MainWindow w;
  auto* tabs = qobject_cast<QTabWidget*>(w.centralWidget());
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentIndex(1);
  showWindow(w);
  MainWindowTestAccess a(w);

  // The arrow of each kind of control: pixels of the arrow colour inside the
  // sub-control, which is otherwise a flat field.
  QComboBox* combo = a.resolution();
  const QImage comboShot = grabWidget(combo);
  comboShot.save(shotPath(QStringLiteral("-combo")));
  QStyleOptionComboBox comboOption;
  comboOption.initFrom(combo);
  comboOption.editable = false;
  comboOption.subControls = QStyle::SC_All;
  const QRect arrow =
      combo->style()->subControlRect(QStyle::CC_ComboBox, &comboOption, QStyle::SC_ComboBoxArrow, combo);
  ASSERT_TRUE(arrow.isValid());
  EXPECT_GT(share(comboShot, arrow, kDimText, 24), 0.01) << "the combo box shows no drop-down arrow";

  // In the middle of their ranges both arrows of a spin box are live; at the
  // end of the range the arrow that leads out of it fades.
  a.frameLimit()->setValue(60);
  a.audioGain()->setValue(0.5);
  a.highpass()->setValue(0);
  for (QAbstractSpinBox* spin : std::initializer_list<QAbstractSpinBox*>{a.frameLimit(), a.audioGain()}) {
    SCOPED_TRACE(spin->metaObject()->className());
    const QImage spinShot = grabWidget(spin);
    spinShot.save(shotPath(QStringLiteral("-spin")));
    QStyleOptionSpinBox spinOption;
    spinOption.initFrom(spin);
    spinOption.subControls = QStyle::SC_All;
    spinOption.buttonSymbols = spin->buttonSymbols();
    spinOption.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    for (const QStyle::SubControl part : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
      const QRect button = spin->style()->subControlRect(QStyle::CC_SpinBox, &spinOption, part, spin);
      ASSERT_TRUE(button.isValid());
      EXPECT_GT(share(spinShot, button, kButtonBackground), 0.3) << "spin button background " << part;
      EXPECT_GT(share(spinShot, button, kDimText, 24), 0.02) << "no arrow on spin button " << part;
    }
  }
  const QImage atMinimum = grabWidget(a.highpass());
  QStyleOptionSpinBox minimumOption;
  minimumOption.initFrom(a.highpass());
  minimumOption.subControls = QStyle::SC_All;
  const QRect down = a.highpass()->style()->subControlRect(QStyle::CC_SpinBox, &minimumOption,
                                                           QStyle::SC_SpinBoxDown, a.highpass());
  const QRect up = a.highpass()->style()->subControlRect(QStyle::CC_SpinBox, &minimumOption,
                                                         QStyle::SC_SpinBoxUp, a.highpass());
  EXPECT_EQ(share(atMinimum, down, kDimText, 24), 0.0) << "the arrow out of the range still looks live";
  EXPECT_GT(share(atMinimum, up, kDimText, 24), 0.02);

  // Group titles bold, the lines inside them not.
  const QList<QGroupBox*> groups = w.findChildren<QGroupBox*>();
  ASSERT_EQ(groups.size(), 4);
  for (QGroupBox* group : groups) {
    SCOPED_TRACE(group->title().toStdString());
    EXPECT_TRUE(QFontInfo(group->font()).bold());
    for (QLabel* label : group->findChildren<QLabel*>()) EXPECT_FALSE(QFontInfo(label->font()).bold());
    for (QCheckBox* check : group->findChildren<QCheckBox*>()) EXPECT_FALSE(QFontInfo(check->font()).bold());
  }

  // The open list of a combo box: no light band above, below or beside the items.
  combo->showPopup();
  QWidget* popup = combo->view()->window();
  ASSERT_TRUE(launcher_test::waitUntil([&] { return popup->isVisible(); }, 5000));
  settle();
  const QImage popupShot = grabScreen().copy(QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size()));
  popupShot.save(shotPath(QStringLiteral("-combo-popup")));
  EXPECT_LT(lightShare(popupShot, popupShot.rect()), 0.01) << "light bands in the combo box's list";
  EXPECT_GT(
      share(popupShot, popupShot.rect(), kPopupBackground) + share(popupShot, popupShot.rect(), accent()),
      0.5);
  combo->hidePopup();
}

// While an import runs, its dialog shows over the window, the window keeps
// its look (the banner in its colours) and takes no clicks; afterwards it
// takes them again.
TEST_F(ScreenshotTest, RunningImportShowsItsDialogOverTheWindow) {
  RUN_ON_AN_X_SERVER();
  const QString go = QDir(workFolder()).filePath(QStringLiteral("go"));
  launcher_test::writeScript(QDir(fakeLauncherFolder()).filePath(QStringLiteral("7zz")),
                             QStringLiteral("out=\"${3#-o}\"\nwhile [ ! -f '%1' ]; do sleep 0.02; done\n"
                                            "mkdir -p \"$out/G\" && echo x > \"$out/G/default.xex\"")
                                 .arg(go));
  const QString archive = QDir(workFolder()).filePath(QStringLiteral("slow.zip"));
  launcher_test::writeFile(archive, QByteArray::fromHex("504B0304"));
  MainWindow w;
  auto dialogs = std::make_unique<FakeDialogs>();
  FakeDialogs* fake = dialogs.get();
  w.setDialogs(std::move(dialogs));
  showWindow(w);
  MainWindowTestAccess a(w);
  auto* tabs = qobject_cast<QTabWidget*>(w.centralWidget());
  ASSERT_NE(tabs, nullptr);
  const QRect banner(a.banner()->mapToGlobal(QPoint(0, 0)), a.banner()->size());
  const QImage bannerBefore = grabScreen().copy(banner);

  fake->fileReply = archive;
  fake->folderReplies = QStringList{QDir(workFolder()).filePath(QStringLiteral("chosen"))};
  a.import()->click();
  auto* dialog = w.findChild<QProgressDialog*>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(launcher_test::waitUntil([&] {
    return dialog->windowHandle() && dialog->windowHandle()->isExposed() &&
           dialog->labelText() == QStringLiteral("Unpacking archive...");
  }));
  settle();
  const QImage screen = grabScreen();
  screen.save(shotPath(QStringLiteral("-importing")));
  // The banner where the dialog leaves it in view, pixel for pixel as before.
  const QRect dialogRect(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
  int compared = 0, changed = 0;
  for (int y = 0; y < banner.height(); ++y) {
    for (int x = 0; x < banner.width(); ++x) {
      if (dialogRect.adjusted(-8, -40, 8, 8).contains(banner.topLeft() + QPoint(x, y))) continue;
      ++compared;
      changed += screen.pixel(banner.left() + x, banner.top() + y) != bannerBefore.pixel(x, y);
    }
  }
  EXPECT_GT(compared, banner.width() * banner.height() / 2);
  EXPECT_EQ(changed, 0) << "the banner changed its look during the import";
  EXPECT_GT(share(screen, dialogRect, kPopupBackground), 0.3) << "the dialog is not over the window";

  // A click on the "Settings" tab goes nowhere while the import runs.
  const QRect settingsTab(tabs->tabBar()->mapToGlobal(tabs->tabBar()->tabRect(1).topLeft()),
                          tabs->tabBar()->tabRect(1).size());
  auto clickSettingsTab = [&] {
    ASSERT_TRUE(launcher_test::xdotool(
        {QStringLiteral("mousemove"), QString::number(settingsTab.center().x()),
         QString::number(settingsTab.center().y()), QStringLiteral("click"), QStringLiteral("1")}));
  };
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "no xdotool";
  clickSettingsTab();
  settle();
  EXPECT_EQ(tabs->currentIndex(), 0);

  launcher_test::writeFile(go, "go");
  ASSERT_TRUE(launcher_test::waitUntil([&] { return w.findChildren<QProgressDialog*>().isEmpty(); }));
  EXPECT_TRUE(fake->warnings.isEmpty()) << fake->warnings.join('\n').toStdString();
  clickSettingsTab();
  EXPECT_TRUE(launcher_test::waitUntil([&] { return tabs->currentIndex() == 1; }, 5000));
}

TEST_F(ScreenshotTest, ProgressDialogIsThemed) {
  RUN_ON_AN_X_SERVER();
  MainWindow w;
  showWindow(w);
  // As the import makes it, halfway through a copy.
  QProgressDialog dialog(QStringLiteral("Copying media/ui/menu.pak"), QString(), 0, 10, &w);
  dialog.setCancelButton(nullptr);
  dialog.setWindowTitle(QStringLiteral("Import XBLA package"));
  dialog.setMinimumDuration(0);
  dialog.setValue(5);
  dialog.show();
  ASSERT_TRUE(launcher_test::waitUntil(
      [&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }, 10000));
  settle();
  const QImage shot = grabWidget(&dialog);
  shot.save(shotPath(QStringLiteral("-progress")));
  EXPECT_GT(share(shot, shot.rect(), kPopupBackground), 0.4) << "the dialog's background is not the theme's";
  EXPECT_LT(lightShare(shot, shot.rect()), 0.01) << "light platform surfaces in the dialog";
  auto* bar = dialog.findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  const QRect barRect(bar->mapTo(&dialog, QPoint(0, 0)), bar->size());
  EXPECT_GT(share(shot, barRect, accent()), 0.2) << "the bar's filled part is not in the accent";
}

// At its least size, at the least height of a 640 px wide window, at the
// least width and in a wide, short window, every line and button of the game
// tab shows whole without scrolling, and the banner fits into the height the
// lines leave.
TEST_F(ScreenshotTest, GameTabShowsEverythingAtEverySize) {
  RUN_ON_AN_X_SERVER();
  struct Size {
    const char* name;
    QSize asked;  // a side of 1 asks for the least
  };
  const std::vector<Size> sizes = {
      {"least", QSize(1, 1)},
      {"640-least-height", QSize(640, 1)},
      {"least-width", QSize(1, 540)},
      {"1280x680", QSize(1280, 680)},
  };
  enum class State { Ready, ReadyElsewhere, NotFound };
  for (const State state : {State::Ready, State::ReadyElsewhere, State::NotFound}) {
    for (const Size& size : sizes) {
      const QString name = QStringLiteral("%1-%2").arg(state == State::Ready            ? "ready"
                                                       : state == State::ReadyElsewhere ? "ready-elsewhere"
                                                                                        : "not-found",
                                                       QLatin1String(size.name));
      SCOPED_TRACE(name.toStdString());
      LauncherTest::SetUp();
      if (state != State::NotFound) installGame(QStringLiteral("Gorvane"), state == State::Ready);
      MainWindow w;
      showWindow(w);
      MainWindowTestAccess a(w);
      const QSize least = w.minimumSize();
      ASSERT_GT(least.width(), 0);
      ASSERT_GT(least.height(), 0);
      w.resize(size.asked);
      const QSize expected = size.asked.expandedTo(least);
      ASSERT_TRUE(launcher_test::waitUntil([&] { return w.windowHandle()->size() == expected; }, 5000))
          << "the window is " << w.windowHandle()->size().width() << " x "
          << w.windowHandle()->size().height();
      settle();
      const QImage screen = grabScreen();
      screen.save(shotPath(QStringLiteral("-size-") + name));
      EXPECT_EQ(w.size(), expected);

      auto* scroll = w.findChild<QScrollArea*>(QStringLiteral("gameTabScroll"));
      ASSERT_NE(scroll, nullptr);
      // Nothing needs scrolling in these states.
      EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
      EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
      for (QWidget* control : std::initializer_list<QWidget*>{a.status(), a.detail(), a.play(), a.import()}) {
        SCOPED_TRACE(control == a.status()   ? "status"
                     : control == a.detail() ? "detail"
                     : control == a.play()   ? "PLAY"
                                             : "import");
        // Whole: not clipped by the scroll area or the window, and at its full size.
        EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect());
        EXPECT_TRUE(w.rect().contains(inWindow(control)));
        if (control->hasHeightForWidth()) {
          EXPECT_GE(control->height(), control->heightForWidth(control->width()));
        } else {
          EXPECT_GE(control->width(), control->sizeHint().width());
          EXPECT_GE(control->height(), control->sizeHint().height());
        }
      }
      // PLAY reaches the screen where it lies, in its colours.
      const QRect play(a.play()->mapToGlobal(QPoint(0, 0)), a.play()->size());
      const QRgb playColour = a.play()->isEnabled() ? accent() : kButtonBackground;
      EXPECT_GT(share(screen, play.adjusted(4, 4, -4, -4), playColour), 0.5);

      // The banner above the lines, its picture inside the label at the label's
      // height or width, never stretched.
      const QLabel* banner = a.banner();
      EXPECT_GE(banner->height(), kBannerMinimumHeight);
      EXPECT_LE(inWindow(banner).bottom(), inWindow(a.status()).top());
      const QPixmap picture = banner->pixmap();
      ASSERT_FALSE(picture.isNull());
      EXPECT_LE(picture.width(), banner->width());
      EXPECT_LE(picture.height(), banner->height());
      EXPECT_TRUE(picture.width() == banner->width() || picture.height() == banner->height())
          << "the banner does not fill its room: " << picture.width() << " x " << picture.height() << " in "
          << banner->width() << " x " << banner->height();
      const QPixmap full(QStringLiteral(":/assets/banner.png"));
      EXPECT_NEAR(double(picture.width()) / picture.height(), double(full.width()) / full.height(), 0.02);
    }
  }
}

// The tab bar's scroll arrows, shown when the tabs do not fit side by side:
// theme colours, no light platform button, an arrow on each, the one at the
// end of the range faded.
TEST_F(ScreenshotTest, TabBarScrollArrowsAreThemed) {
  RUN_ON_AN_X_SERVER();
  // The window's tabs fit at its least width; a window made as the
  // launcher's, narrower than its tabs, shows the arrows.
  QMainWindow host;
  auto* tabs = new QTabWidget(&host);
  tabs->setDocumentMode(true);
  tabs->tabBar()->setDrawBase(false);
  tabs->addTab(new QWidget, QStringLiteral("Game"));
  tabs->addTab(new QWidget, QStringLiteral("Settings"));
  host.setCentralWidget(tabs);
  host.resize(tabs->tabBar()->tabRect(0).width() + 20, 120);
  host.move(0, 0);
  host.show();
  ASSERT_TRUE(launcher_test::waitUntil(
      [&] { return host.windowHandle() && host.windowHandle()->isExposed(); }, 10000));
  settle();
  QTabBar* bar = tabs->tabBar();
  QList<QToolButton*> arrows;
  for (QToolButton* button : bar->findChildren<QToolButton*>()) {
    if (button->isVisible()) arrows << button;
  }
  ASSERT_EQ(arrows.size(), 2) << "the tab bar shows no scroll arrows";
  // At the start of the range the left arrow is off and faded, the right one
  // leads on; scrolled to the end, the other way round.
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "at the start" : "at the end");
    if (!atStart) {
      for (QToolButton* arrow : arrows) {
        if (arrow->arrowType() == Qt::RightArrow) arrow->click();
      }
      settle();
    }
    // As the screen shows it.
    const QImage shot = grabScreen().copy(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()));
    shot.save(shotPath(atStart ? QStringLiteral("-tab-arrows") : QStringLiteral("-tab-arrows-end")));
    // Nor the platform's light grey where a scrolled tab is cut off: the
    // theme has no light neutral grey.
    int greys = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb p = shot.pixel(x, y);
        greys += qRed(p) > 0xb0 && std::abs(qRed(p) - qGreen(p)) <= 2 && std::abs(qRed(p) - qBlue(p)) <= 2;
      }
    }
    EXPECT_EQ(greys, 0) << "light platform marks on the tab bar";
    for (QToolButton* arrow : arrows) {
      SCOPED_TRACE(arrow->arrowType() == Qt::LeftArrow ? "left" : "right");
      const QRect area(arrow->mapTo(bar, QPoint(0, 0)), arrow->size());
      EXPECT_LT(lightShare(shot, area), 0.01) << "a light platform button";
      EXPECT_GT(share(shot, area, kPopupBackground) + share(shot, area, kButtonBackground), 0.4)
          << "the button's background is not the theme's";
      const bool live = arrow->isEnabled();
      EXPECT_EQ(live, (arrow->arrowType() == Qt::RightArrow) == atStart);
      EXPECT_GT(share(shot, area, live ? kDimText : kBorder, 24), 0.02) << "no arrow in the theme's colour";
      if (!live) {
        EXPECT_EQ(share(shot, area, kDimText, 12), 0.0) << "the arrow out of the range looks live";
      }
    }
  }
}

}  // namespace
