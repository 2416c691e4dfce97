/*
 * Drives the real main window through its widgets and checks the texts, the controls and the
 * settings file. A test first lays out the game folder, the program set and any hand-written
 * settings, then constructs the window, which detects the game and fills its controls at that
 * point. Edits made through the controls go to the settings record and at once to the file, where
 * iniValue reads them back. Private widgets are reached through MainWindowTestAccess, and folder
 * dialogs are replaced by FakeDialogs.
 */
#include "launcher/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QWheelEvent>

#include "launcher/game_detection.h"
#include "launcher/game_profile.h"
#include "launcher/launcher_settings.h"
#include "launcher/tests/fake_dialogs.h"
#include "launcher/tests/main_window_access.h"
#include "launcher/tests/test_support.h"

namespace {

using launcher_test::profileTitleId;
using launcher_test::readFile;
using launcher_test::writeProgramSet;
using launcher_test::writeXex;

class MainWindowTest : public launcher_test::LauncherTest {
 protected:
  // Creates a game folder with a matching title under the home folder's Games, where the window
  // finds it by itself. The file is written first because canonicalFilePath() returns an empty
  // string for a path that does not exist.
  QString makeGame(const QString& name = QStringLiteral("Gorvane")) {
    const QString root = QDir(QDir(home()).filePath(QStringLiteral("Games"))).filePath(name);
    writeXex(QDir(root).filePath(QStringLiteral("gamedata/default.xex")), profileTitleId());
    return QFileInfo(root).canonicalFilePath();
  }
  // A missing key also gives an empty string, so a comparison with QString() does not tell an
  // absent key from an empty value.
  QString iniValue(const QString& key) {
    QSettings file(sharedSettings().fileName(), QSettings::IniFormat);
    return file.value(key).toString();
  }
};

TEST_F(MainWindowTest, OpensWithItsTitleSizeAndTabs) {
  MainWindow w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Brindle Launcher"));
  EXPECT_EQ(w.size(), QSize(640, 540));
  // The cast gives null for any other widget type; the assert stops the test before the pointer is
  // used.
  auto* tabs = qobject_cast<QTabWidget*>(w.centralWidget());
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Game"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Settings"));
  EXPECT_EQ(tabs->widget(0)->objectName(), QStringLiteral("gameTab"));
  auto* scroll = qobject_cast<QScrollArea*>(tabs->widget(1));
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->widget()->objectName(), QStringLiteral("settingsPage"));
  MainWindowTestAccess a(w);
  EXPECT_EQ(a.play()->text(), QStringLiteral("PLAY"));
  EXPECT_EQ(a.play()->objectName(), QStringLiteral("playButton"));
  EXPECT_EQ(a.import()->text(), QStringLiteral("Import XBLA package or archive..."));
  const QList<QLabel*> labels = w.findChildren<QLabel*>();
  // This label is found by the start of its text.
  const auto fileLabel = std::find_if(labels.begin(), labels.end(), [](QLabel* l) {
    return l->text().startsWith(QStringLiteral("Settings file: "));
  });
  ASSERT_NE(fileLabel, labels.end());
  EXPECT_EQ((*fileLabel)->text(), QStringLiteral("Settings file: %1").arg(sharedSettings().fileName()));
  // One description for each of the 23 saved settings, so adding a setting changes this number
  // too.
  EXPECT_EQ(w.findChildren<QLabel*>(QStringLiteral("descLabel")).size(), 23);
}

TEST_F(MainWindowTest, NoGameFound) {
  MainWindow w;
  w.show();
  MainWindowTestAccess a(w);
  EXPECT_EQ(a.status()->text(), QStringLiteral("Gorvane: not found"));
  EXPECT_TRUE(a.detail()->text().isEmpty());
  // Without a game PLAY is disabled, unlike the case where only the program files are missing.
  EXPECT_FALSE(a.play()->isEnabled());
  EXPECT_FALSE(a.banner()->pixmap().isNull());
  // Building and showing the window saves nothing.
  EXPECT_FALSE(QFileInfo::exists(sharedSettings().fileName()));
}

TEST_F(MainWindowTest, ReadyInTheGameRoot) {
  const QString root = makeGame();
  // Both the game and its program set must be there before the window is constructed, since
  // nothing afterwards asks it to search again.
  writeProgramSet(root);
  MainWindow w;
  MainWindowTestAccess a(w);
  EXPECT_EQ(a.gameRoot(), root);
  EXPECT_EQ(a.dataRoot(), root);
  EXPECT_EQ(a.status()->text(), QStringLiteral("Gorvane: ready"));
  EXPECT_EQ(a.detail()->text(), root);
  EXPECT_TRUE(a.play()->isEnabled());
}

TEST_F(MainWindowTest, ReadyWithTheProgramBesideTheLauncher) {
  const QString root = makeGame();
  writeProgramSet(fakeLauncherFolder());
  MainWindow w;
  MainWindowTestAccess a(w);
  // When the program lies outside the game root, the status names both folders; otherwise it is
  // just "ready".
  EXPECT_EQ(a.status()->text(),
            QStringLiteral("Gorvane: ready \u2014 data %1, program %2").arg(root, fakeLauncherFolder()));
  EXPECT_EQ(a.detail()->text(), root);
}

TEST_F(MainWindowTest, TheGameRootIsComparedCleaned) {
  // A remembered root with a trailing separator is the same folder as the one
  // that holds the program set; the detail line shows it as stored.
  const QString root = makeGame();
  writeProgramSet(root);
  // Remembers the root with its trailing slash, before the window is constructed and looks it up.
  storeGameRoot(gameProfile(), root + QStringLiteral("/"));
  MainWindow w;
  MainWindowTestAccess a(w);
  EXPECT_EQ(a.gameRoot(), root + QStringLiteral("/"));
  EXPECT_EQ(a.status()->text(), QStringLiteral("Gorvane: ready"));
  EXPECT_EQ(a.detail()->text(), root + QStringLiteral("/"));
}

TEST_F(MainWindowTest, PlaySavesTheSettingsFirst) {
  // The record in memory may still hold a value the controls show clamped;
  // PLAY saves what the controls show before it builds the command line.
  const QString root = makeGame();
  writeProgramSet(root);
  // 40 lies above the control's maximum of 16, so the file, the record and the control start out
  // different.
  launcher_test::writeFile(sharedSettings().fileName(), "[settings]\nanisotropic_override=40\n");
  sharedSettings().sync();
  MainWindow w;
  MainWindowTestAccess a(w);
  // Still 40: constructing the window corrects what is shown but does not save.
  EXPECT_EQ(iniValue(QStringLiteral("settings/anisotropic_override")), QStringLiteral("40"));
  a.play()->click();
  EXPECT_EQ(a.command()->text().left(10), QStringLiteral("Launched: "));
  EXPECT_EQ(iniValue(QStringLiteral("settings/anisotropic_override")), QStringLiteral("16"));
  EXPECT_EQ(a.settings().anisotropic_override, 16);
  // The spaces on both sides make this match the complete argument, so a value such as 160 would
  // not pass.
  EXPECT_TRUE(a.command()->text().contains(QStringLiteral(" --anisotropic_override=16 ")));
  // The hand-written file lacked this key; PLAY saves the whole record, not just the values that
  // differ.
  EXPECT_EQ(iniValue(QStringLiteral("settings/xma_worker")), QStringLiteral("true"));
}

TEST_F(MainWindowTest, ProgramFilesNotFound) {
  const QString root = makeGame();
  MainWindow w;
  MainWindowTestAccess a(w);
  EXPECT_EQ(a.status()->text(), QStringLiteral("Gorvane: program files not found"));
  EXPECT_EQ(a.detail()->text(),
            QStringLiteral("%1\nSearched for the program set in: %1, %2").arg(root, fakeLauncherFolder()));
  // PLAY stays enabled here so that a click can report in full what is missing and where it was
  // searched for.
  EXPECT_TRUE(a.play()->isEnabled());

  a.play()->click();
  EXPECT_TRUE(
      a.command()->text().startsWith(QStringLiteral("Launch failed: Game program files not found - ")));
  // The command is recorded in the game's log folder even when the launch fails.
  EXPECT_TRUE(QFileInfo::exists(QDir(root).filePath(QStringLiteral("logs/last-command.txt"))));
  EXPECT_EQ(a.status()->text(), QStringLiteral("Gorvane: program files not found"));
}

TEST_F(MainWindowTest, DataRootFromTheSettingsFile) {
  makeGame();
  // The path does not have to exist: the window takes it as it is in place of the game root.
  sharedSettings().setValue(QLatin1String(kDataRootKey), QStringLiteral("/data/by/hand"));
  MainWindow w;
  EXPECT_EQ(MainWindowTestAccess(w).dataRoot(), QStringLiteral("/data/by/hand"));
}

TEST_F(MainWindowTest, BannerIsOnlyScaledDown) {
  MainWindow w;
  w.show();
  MainWindowTestAccess a(w);
  // The window has been shown, so the label has its laid-out width by now.
  const int width = a.banner()->width();
  ASSERT_LT(width, 2352);
  EXPECT_EQ(a.banner()->pixmap().width(), width);
  // The full picture is 2352 by 1008, a ratio of 7 to 3. A width of 616 gives 1008 * 616 / 2352 =
  // 264; the tolerance of 1 covers rounding.
  EXPECT_NEAR(a.banner()->pixmap().height(), 1008 * width / 2352, 1);
  EXPECT_EQ(a.banner()->height(), a.banner()->pixmap().height());

  w.resize(400, 540);
  // The label and its picture may settle only after further events, so the test lets them run
  // until the two widths agree.
  launcher_test::waitUntil([&] { return a.banner()->pixmap().width() == a.banner()->width(); }, 2000);
  EXPECT_LT(a.banner()->pixmap().width(), width);
  EXPECT_EQ(a.banner()->height(), a.banner()->pixmap().height());

  w.resize(3000, 1400);
  // The window is now wider than the picture, which must stop at its own 2352 pixels and not be
  // stretched.
  launcher_test::waitUntil([&] { return a.banner()->pixmap().width() == 2352; }, 2000);
  EXPECT_EQ(a.banner()->pixmap().size(), QSize(2352, 1008));
  EXPECT_EQ(a.banner()->height(), 1008);

  // Wide and short: the lines keep their room and the banner fits the height
  // left, narrower than the window, its proportions kept.
  w.resize(1280, 680);
  launcher_test::waitUntil([&] { return a.banner()->pixmap().height() == a.banner()->height(); }, 2000);
  // The height the width alone would call for. For a label 1280 wide that is 548, which would
  // leave 132 of the window's 680 for everything else.
  const int byWidth = 1008 * a.banner()->width() / 2352;
  EXPECT_LT(a.banner()->height(), byWidth);
  EXPECT_EQ(a.banner()->pixmap().height(), a.banner()->height());
  EXPECT_LT(a.banner()->pixmap().width(), a.banner()->width());
  EXPECT_NEAR(a.banner()->pixmap().width(), 2352 * a.banner()->height() / 1008, 1);
  // The status position is mapped into the coordinates of the banner's parent, because geometry()
  // is given in those; the banner must end above the text.
  EXPECT_LE(a.banner()->geometry().bottom(), a.status()->mapTo(a.banner()->parentWidget(), QPoint(0, 0)).y());
  // The visible part equals the whole button, so nothing cuts it off at the lower edge.
  EXPECT_EQ(a.import()->visibleRegion().boundingRect(), a.import()->rect());
}

TEST_F(MainWindowTest, OutOfRangeSettingsAreCorrectedInMemoryAndSavedLater) {
  // Each value is off in its own way: 5 is not an offered scale, "fsr" differs only in case,
  // "smaa" and "trace" are not among the choices, and 40 is above the maximum.
  launcher_test::writeFile(
      sharedSettings().fileName(),
      "[settings]\nresolution_scale=5\nupscaling=fsr\nswap_post_effect=smaa\nlog_level=trace\n"
      "anisotropic_override=40\n");
  sharedSettings().sync();
  MainWindow w;
  MainWindowTestAccess a(w);
  EXPECT_EQ(a.resolution()->currentText(), QStringLiteral("720p (1x)"));
  EXPECT_EQ(a.upscaling()->currentText(), QStringLiteral("FSR"));
  // An unknown effect falls back to None, not to the default FXAA that a missing key would give.
  EXPECT_EQ(a.postEffect()->currentText(), QStringLiteral("None"));
  EXPECT_EQ(a.logLevel()->currentText(), QStringLiteral("Info"));
  EXPECT_EQ(a.anisotropic()->value(), 16);
  EXPECT_EQ(a.settings().resolution_scale, 1);
  EXPECT_EQ(a.settings().upscaling, QStringLiteral("FSR"));
  EXPECT_EQ(a.settings().swap_post_effect, QStringLiteral("none"));
  EXPECT_EQ(a.settings().log_level, QStringLiteral("info"));
  // Choices from a list are corrected in the record at once, but a number the spin box clamps
  // keeps its loaded value until the next save.
  EXPECT_EQ(a.settings().anisotropic_override, 40);
  EXPECT_EQ(iniValue(QStringLiteral("settings/resolution_scale")), QStringLiteral("5"));

  // One edit to an unrelated control saves what all the controls show, so the earlier corrections
  // reach the file now: 5 becomes 1 and 40 becomes 16.
  a.msaa()->toggle();
  EXPECT_EQ(iniValue(QStringLiteral("settings/resolution_scale")), QStringLiteral("1"));
  EXPECT_EQ(iniValue(QStringLiteral("settings/anisotropic_override")), QStringLiteral("16"));
  EXPECT_EQ(iniValue(QStringLiteral("settings/swap_post_effect")), QStringLiteral("none"));
  EXPECT_EQ(iniValue(QStringLiteral("settings/native_2x_msaa")), QStringLiteral("true"));
}

TEST_F(MainWindowTest, EveryEditSavesAtOnce) {
  MainWindow w;
  MainWindowTestAccess a(w);
  EXPECT_FALSE(a.openDataFolder()->isEnabled());
  // A single space still counts as an empty path: the button stays disabled and nothing but an
  // empty value is saved.
  a.userDataRoot()->insert(QStringLiteral(" "));
  EXPECT_FALSE(a.openDataFolder()->isEnabled());
  EXPECT_EQ(iniValue(QStringLiteral("settings/user_data_root")), QString());
  // The field now holds " /s", yet "/s" is saved, so the surrounding space is trimmed.
  a.userDataRoot()->insert(QStringLiteral("/s"));
  EXPECT_TRUE(a.openDataFolder()->isEnabled());
  EXPECT_EQ(iniValue(QStringLiteral("settings/user_data_root")), QStringLiteral("/s"));
  // A further character is saved at once, without Enter or a loss of focus.
  a.userDataRoot()->insert(QStringLiteral("v"));
  EXPECT_EQ(iniValue(QStringLiteral("settings/user_data_root")), QStringLiteral("/sv"));

  // The list index is one less than the scale: index 2 stands for 3x.
  a.resolution()->setCurrentIndex(2);
  EXPECT_EQ(iniValue(QStringLiteral("settings/resolution_scale")), QStringLiteral("3"));
  a.upscaling()->setCurrentIndex(1);
  EXPECT_EQ(iniValue(QStringLiteral("settings/upscaling")), QStringLiteral("Bilinear"));
  a.logLevel()->setCurrentIndex(2);
  EXPECT_EQ(iniValue(QStringLiteral("settings/log_level")), QStringLiteral("debug"));
  a.audioGain()->setValue(0.35);
  // The number is stored in its short form, without the digits of its inexact binary value.
  EXPECT_EQ(iniValue(QStringLiteral("settings/audio_gain")), QStringLiteral("0.35"));
  a.userCountry()->setValue(5000);  // clamped by the control
  EXPECT_EQ(iniValue(QStringLiteral("settings/user_country")), QStringLiteral("999"));
}

TEST_F(MainWindowTest, WheelChangesOnlyAFocusedControl) {
  MainWindow w;
  MainWindowTestAccess a(w);
  auto* tabs = qobject_cast<QTabWidget*>(w.centralWidget());
  ASSERT_NE(tabs, nullptr);
  // The settings page has to be the current tab, since a control on a hidden page cannot take the
  // focus.
  tabs->setCurrentIndex(1);
  w.show();
  w.activateWindow();
  // hasFocus() is true only inside the active window, and activation may arrive late, so the test
  // waits for it.
  ASSERT_TRUE(launcher_test::waitUntil([&] { return QApplication::activeWindow() == &w; }, 5000));
  // Returns whether the control took the turn; one it leaves goes on to its
  // parents, up to the page's scroll area.
  auto wheel = [](QWidget* target) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // An angle of -120 is one notch towards the user, which lowers a spin box by one step.
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
  };

  // Every spin box and combo box that the pointer passes while the page scrolls.
  const std::vector<QWidget*> controls{
      a.resolution(), a.upscaling(), a.postEffect(),  a.anisotropic(), a.pipelineThreads(), a.frameLimit(),
      a.audioGain(),  a.highpass(),  a.queueFrames(), a.logLevel(),    a.userLanguage(),    a.userCountry()};
  // Both values lie away from the ends of their ranges, so an unwanted step in either direction
  // would show.
  a.frameLimit()->setValue(5);
  a.resolution()->setCurrentIndex(1);
  // Taken after the two edits above, which save at once; from here on the file must not change by
  // a single byte.
  const QByteArray saved = launcher_test::readFile(sharedSettings().fileName());
  for (QWidget* control : controls) {
    SCOPED_TRACE(control->metaObject()->className());
    EXPECT_EQ(control->focusPolicy(), Qt::StrongFocus);  // the wheel gives no focus
    EXPECT_FALSE(control->hasFocus());
    // An unaccepted turn is what lets the page scroll on while the pointer crosses a control.
    EXPECT_FALSE(wheel(control));
  }
  EXPECT_EQ(a.frameLimit()->value(), 5);
  EXPECT_EQ(a.resolution()->currentIndex(), 1);
  EXPECT_EQ(launcher_test::readFile(sharedSettings().fileName()), saved) << "a wheel turn saved the settings";

  // With the focus, the wheel changes the control, and that is saved.
  a.frameLimit()->setFocus();
  // If the focus did not arrive, the turn below would be ignored for the wrong reason, so the test
  // stops here.
  ASSERT_TRUE(a.frameLimit()->hasFocus());
  EXPECT_TRUE(wheel(a.frameLimit()));
  // One notch down from 5.
  EXPECT_EQ(a.frameLimit()->value(), 4);
  EXPECT_EQ(iniValue(QStringLiteral("settings/frame_limit")), QStringLiteral("4"));
}

TEST_F(MainWindowTest, ResetToDefaults) {
  MainWindow w;
  MainWindowTestAccess a(w);
  a.resolution()->setCurrentIndex(1);
  a.anisotropic()->setValue(0);
  a.windowed()->setChecked(true);
  a.xmaWorker()->setChecked(false);
  a.logDir()->setText(QStringLiteral("/logs"));
  a.userLanguage()->setValue(7);
  // The lowest value is shown as words, because 0 leaves the choice to the game.
  EXPECT_EQ(a.anisotropic()->text(), QStringLiteral("Game default"));
  // The click must both refill the controls and save, so the checks below look at the widgets and
  // then at the file.
  a.reset()->click();
  EXPECT_EQ(a.resolution()->currentText(), QStringLiteral("720p (1x)"));
  EXPECT_EQ(a.upscaling()->currentText(), QStringLiteral("FSR"));
  EXPECT_EQ(a.postEffect()->currentText(), QStringLiteral("FXAA"));
  EXPECT_EQ(a.anisotropic()->value(), 16);
  // This control was not touched: reset leaves it at 0, which it shows as a word.
  EXPECT_EQ(a.pipelineThreads()->text(), QStringLiteral("Default"));
  EXPECT_EQ(a.frameLimit()->text(), QStringLiteral("Unlimited"));
  EXPECT_FALSE(a.windowed()->isChecked());
  EXPECT_EQ(a.audioGain()->text(), QStringLiteral("1.00"));
  EXPECT_EQ(a.highpass()->text(), QStringLiteral("0 Hz"));
  EXPECT_EQ(a.queueFrames()->text(), QStringLiteral("Default"));
  EXPECT_TRUE(a.xmaWorker()->isChecked());
  EXPECT_TRUE(a.logDir()->text().isEmpty());
  EXPECT_EQ(a.logLevel()->currentText(), QStringLiteral("Info"));
  EXPECT_EQ(a.userLanguage()->text(), QStringLiteral("Default"));
  EXPECT_EQ(a.userCountry()->text(), QStringLiteral("Default"));
  // Reset writes the defaults out as ordinary values; it does not leave the earlier ones in the
  // file.
  EXPECT_EQ(iniValue(QStringLiteral("settings/resolution_scale")), QStringLiteral("1"));
  EXPECT_EQ(iniValue(QStringLiteral("settings/xma_worker")), QStringLiteral("true"));
  EXPECT_EQ(iniValue(QStringLiteral("settings/log_dir")), QString());
  // Any limit other than 0 is shown with its unit instead of "Unlimited".
  a.frameLimit()->setValue(60);
  EXPECT_EQ(a.frameLimit()->text(), QStringLiteral("60 fps"));
}

TEST_F(MainWindowTest, BrowseAndOpenTheDataFolder) {
  MainWindow w;
  auto dialogs = std::make_unique<FakeDialogs>();
  // The plain pointer is kept because ownership moves to the window on the next line; it stays
  // valid while the window holds the dialogs.
  FakeDialogs* fake = dialogs.get();
  w.setDialogs(std::move(dialogs));
  MainWindowTestAccess a(w);

  const QString chosen = QDir(workFolder()).filePath(QStringLiteral("saves"));
  // One reply is queued and the first click uses it up, so the second click acts as if the user
  // had cancelled.
  fake->folderReplies = {chosen};
  a.browseUserDataRoot()->click();
  EXPECT_EQ(fake->captions.last(), QStringLiteral("Save data folder"));
  // With the field empty, the chooser starts in the home folder.
  EXPECT_EQ(fake->startFolders.last(), QDir::homePath());
  EXPECT_EQ(a.userDataRoot()->text(), chosen);
  EXPECT_EQ(iniValue(QStringLiteral("settings/user_data_root")), chosen);

  // Cancelled: nothing changes; the chooser starts in the named folder.
  a.browseUserDataRoot()->click();
  EXPECT_EQ(fake->startFolders.last(), chosen);
  EXPECT_EQ(a.userDataRoot()->text(), chosen);

  a.openDataFolder()->click();
  // Nothing has created this folder so far: the button makes it before opening it.
  EXPECT_TRUE(QFileInfo(chosen).isDir());
  // The complete list is compared, so the folder must have been opened exactly once.
  EXPECT_EQ(fake->openedFolders, QStringList{chosen});

  // A folder typed with "~" is made and opened in the home folder, and the
  // chooser starts there; no folder named "~" appears in the working folder.
  a.userDataRoot()->setText(QStringLiteral("~/MySaves"));
  // The text is saved as typed; "~" is replaced only where the path is used, so the file keeps the
  // short form.
  EXPECT_EQ(iniValue(QStringLiteral("settings/user_data_root")), QStringLiteral("~/MySaves"));
  a.openDataFolder()->click();
  const QString inHome = QDir(QDir::homePath()).filePath(QStringLiteral("MySaves"));
  EXPECT_TRUE(QFileInfo(inHome).isDir());
  EXPECT_EQ(fake->openedFolders.last(), inHome);
  a.browseUserDataRoot()->click();
  // The chooser needs the expanded path as well, since "~" means nothing to it as a folder.
  EXPECT_EQ(fake->startFolders.last(), inHome);
  EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("~"))));
}

}  // namespace
