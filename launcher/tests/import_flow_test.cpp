/*
 * Runs imports through a real MainWindow whose dialogs are answered by a fake, then checks the
 * files, settings, status line and warnings they leave. A test lays a package or an archive in the
 * work folder, clicks import and lets events run until the button is enabled and the progress
 * dialog is gone. Archives are unpacked by the system's 7-Zip or by a shell script put beside the
 * launcher, which lets a test choose the tool's output, delay or failure. Two tests run ImportJob
 * without the window: one on the test's own thread, one in a child process that is killed.
 */
#include "launcher/import_flow.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>

#include "launcher/game_detection.h"
#include "launcher/game_profile.h"
#include "launcher/launch_plan.h"
#include "launcher/launcher_settings.h"
#include "launcher/main_window.h"
#include "launcher/stfs_package_reader.h"
#include "launcher/tests/archive_test_support.h"
#include "launcher/tests/fake_dialogs.h"
#include "launcher/tests/main_window_access.h"
#include "launcher/tests/test_support.h"
#include "tools/fixtures/stfs_writer.h"

namespace {

using fixtures::PatternBytes;
using launcher_test::profileTitleId;
using launcher_test::readFile;
using launcher_test::writeFile;
using launcher_test::writeScript;

// The helper can only write an image to disk, so the bytes take a detour through a file. It is
// removed again so that nothing but the returned bytes is left in the work folder.
std::vector<uint8_t> xexBytes(uint32_t titleId, const QString& scratchPath) {
  launcher_test::writeXex(scratchPath, titleId);
  const QByteArray b = readFile(scratchPath);
  QFile::remove(scratchPath);
  return std::vector<uint8_t>(b.begin(), b.end());
}

// The window is built after the base class has set up the fresh home and settings, so a test that
// needs other settings at start must build a second window, as HandSetDataRootStays does.
class ImportFlowTest : public launcher_test::LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    window = std::make_unique<MainWindow>();
    auto dialogs = std::make_unique<FakeDialogs>();
    // The raw pointer is taken before the move: afterwards the window owns the dialogs, and fake
    // is the only way left to set replies and read what was shown.
    fake = dialogs.get();
    window->setDialogs(std::move(dialogs));
    chosen = work(QStringLiteral("chosen"));
    QDir().mkpath(chosen);
  }
  void TearDown() override {
    // The window goes first, while the folders and settings it was built on are still in place.
    window.reset();
    LauncherTest::TearDown();
  }
  QString work(const QString& rel) const { return QDir(workFolder()).filePath(rel); }
  // Made anew at each call, so it follows the window when a test replaces it.
  MainWindowTestAccess access() { return MainWindowTestAccess(*window); }

  // The game's tree: 3 folders and 10 files, "default.xex" in the root.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> gameTree(bool withXex = true) {
    // The order matters to callers: default.xex, when wanted, comes first, and the files after it
    // cycle through the three folders, as in media/0.bin, media/ui/1.bin, sound/2.bin,
    // media/3.bin.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> tree;
    if (withXex) tree.push_back({"default.xex", xexBytes(profileTitleId(), work(QStringLiteral("x.tmp")))});
    // The loop fills up to ten files in either case: i runs from 0 to 8 after default.xex, or from
    // 0 to 9 without it.
    for (int i = 0; tree.size() < 10; ++i) {
      const char* folder = i % 3 == 0 ? "media/" : i % 3 == 1 ? "media/ui/" : "sound/";
      // Sizes grow by 3000 bytes, from 1000 for i = 0 to 25,000 for i = 8, so some files fit in
      // one 4096-byte block and others need several. The seed i gives each file its own pattern,
      // so mixed-up files would show.
      tree.push_back(
          {folder + std::to_string(i) + ".bin", PatternBytes(size_t(1000 + 3000 * i), uint32_t(i))});
    }
    return tree;
  }

  // Picks file, answers the folder dialog with chosen, and waits for the end.
  void runImport(const QString& file, const QString& folder) {
    fake->fileReply = file;
    fake->folderReplies = QStringList{folder};
    access().import()->click();
    // Both conditions are needed: the button may be enabled again before the dialog object is
    // deleted. An import refused before the worker starts meets them at once. A timeout here ends
    // only this helper, and the test goes on to its own checks.
    ASSERT_TRUE(launcher_test::waitUntil([&] {
      return access().import()->isEnabled() && window->findChildren<QProgressDialog*>().isEmpty();
    }));
  }
  // A fake 7-Zip beside the launcher; $out is the folder it must unpack into.
  void fakeTool(const QString& body) {
    // The script takes its third argument and cuts the leading -o off it: "-o/tmp/s" becomes
    // "/tmp/s". The launcher must therefore pass the output switch in third place.
    writeScript(QDir(fakeLauncherFolder()).filePath(QStringLiteral("7zz")),
                QStringLiteral("out=\"${3#-o}\"\n") + body);
  }
  void checkTreeAt(const QString& gameData,
                   const std::vector<std::pair<std::string, std::vector<uint8_t>>>& tree) {
    // Only the files of the tree are compared; extra files below gameData do not fail the check.
    // Tests that care about those look for them by name or by the count in the status line.
    for (const auto& [rel, data] : tree) {
      const QByteArray got = readFile(QDir(gameData).filePath(QString::fromStdString(rel)));
      EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.end()), data) << rel;
    }
  }

  std::unique_ptr<MainWindow> window;
  // Not owned: it points into the current window and must be set again whenever the window is
  // replaced.
  FakeDialogs* fake = nullptr;
  // The folder given as the reply to the folder dialog. It exists and is empty when a test begins,
  // so a test can prove that an import wrote nothing.
  QString chosen;
};

// The whole way of a user: import a package, see the game become ready, press PLAY. The space in
// the package's name runs on into the target path and so into whatever is built from it.
TEST_F(ImportFlowTest, PackageImportThenPlay) {
  // The program set beside the launcher; the game program records its arguments.
  writeScript(QDir(fakeLauncherFolder()).filePath(launcher_test::programName()),
              QStringLiteral("printf '%s\\n' \"$@\" > \"%1\"").arg(work(QStringLiteral("args.txt"))));
  launcher_test::writeProgramSet(fakeLauncherFolder(), false, true, true);

  const auto tree = gameTree();
  const QString package = work(QStringLiteral("Gorvane XBLA.bin"));
  launcher_test::writePackage(package, profileTitleId(), tree);
  EXPECT_EQ(access().status()->text(), QStringLiteral("Gorvane: not found"));

  runImport(package, chosen);
  EXPECT_EQ(fake->captions, (QStringList{QStringLiteral("Select XBLA package or archive"),
                                         QStringLiteral("Extract package into")}));
  // The first dialog opens in the home folder, the second in Games below it.
  EXPECT_EQ(fake->startFolders, (QStringList{QDir::homePath(), QDir(QDir::homePath()).filePath("Games")}));
  // A new user has no ~/Games: it is made before the folder dialog opens there.
  EXPECT_EQ(fake->startFolderExisted, QList<bool>{true});
  EXPECT_EQ(fake->lastFilter, QStringLiteral("All files (*);;Archives (*.rar *.zip *.7z)"));
  EXPECT_TRUE(fake->warnings.isEmpty()) << fake->warnings.join('\n').toStdString();

  // The target is named after the package without its last extension: "Gorvane XBLA.bin" gives
  // "Gorvane XBLA" in the chosen folder.
  const QString target = QDir(chosen).filePath(QStringLiteral("Gorvane XBLA"));
  checkTreeAt(QDir(target).filePath(QStringLiteral("gamedata")), tree);
  EXPECT_FALSE(QFileInfo::exists(QDir(target).filePath(QLatin1String(kScratchFolderName))));
  EXPECT_FALSE(QFileInfo::exists(QDir(target).filePath(QLatin1String(kUnfinishedImportMarker))));
  EXPECT_EQ(sharedSettings().value(QStringLiteral("detection/5A7C31B4/root")).toString(), target);
  EXPECT_EQ(access().gameRoot(), target);
  EXPECT_EQ(access().dataRoot(), target);
  // For a package the count takes in folders: 10 files and 3 folders make 13. The data is far
  // below one megabyte, hence 0 MB.
  EXPECT_EQ(access().status()->text(), QStringLiteral("Imported Gorvane XBLA: 13 files, 0 MB extracted"));
  EXPECT_TRUE(access().play()->isEnabled());
  // The summary of an import stands only until the next refresh, which puts the game's own status
  // in its place.
  window->refreshStatus();
  EXPECT_EQ(access().status()->text(),
            QStringLiteral("Gorvane: ready \u2014 data %1, program %2").arg(target, fakeLauncherFolder()));

  access().play()->click();
  const QString argsFile = work(QStringLiteral("args.txt"));
  // The program runs as a process of its own and writes one argument a line, so the file may be
  // there but half written. Waiting for 21 line ends makes sure that it is complete before it is
  // compared.
  ASSERT_TRUE(launcher_test::waitUntil([&] { return readFile(argsFile).count('\n') >= 21; }, 10000));
  const QStringList expected = launcher_test::defaultLaunchArguments(target);
  EXPECT_EQ(QString::fromUtf8(readFile(argsFile)), expected.join('\n') + '\n');

  const QString program = QDir(fakeLauncherFolder()).filePath(launcher_test::programName());
  // The logged command is the program and its arguments joined by spaces. An argument that itself
  // holds a space is put in double quotes, so that the line can still be read back as separate
  // arguments.
  QStringList shown{program};
  for (const QString& arg : expected) shown << (arg.contains(' ') ? '"' + arg + '"' : arg);
  EXPECT_EQ(QString::fromUtf8(readFile(QDir(target).filePath(QStringLiteral("logs/last-command.txt")))),
            shown.join(' ') + '\n');
  EXPECT_EQ(access().command()->text(), QStringLiteral("Launched: %1").arg(shown.join(' ')));
}

TEST_F(ImportFlowTest, FullyScatteredPackageImportsByteEqual) {
  // Every block of the package in a shuffled place: each file's chain jumps
  // across the whole data area at every step. One file spans several hash
  // groups and more than one write's worth of blocks.
  auto tree = gameTree();
  // 700 * 4096 + 123 is 2,867,323 bytes: 701 blocks, of which the last holds just 123 bytes. A
  // reader that wrote whole blocks to the end would fail the comparison.
  tree.push_back({"media/big.bin", PatternBytes(700 * 4096 + 123, 77)});
  const QString package = work(QStringLiteral("scattered.bin"));
  launcher_test::writePackage(package, profileTitleId(), tree, 0x5CA77E2);
  runImport(package, chosen);
  EXPECT_TRUE(fake->warnings.isEmpty()) << fake->warnings.join('\n').toStdString();
  const QString target = QDir(chosen).filePath(QStringLiteral("scattered"));
  checkTreeAt(QDir(target).filePath(QStringLiteral("gamedata")), tree);
  EXPECT_EQ(access().gameRoot(), target);
}

TEST_F(ImportFlowTest, ArchivesMadeWith7ZipImportLikeThePackage) {
  // This test needs a real 7-Zip to make and unpack the archives, so it is skipped where there is
  // none.
  if (launcher_test::system7zz().isEmpty()) GTEST_SKIP() << "7zz missing";
  const auto tree = gameTree();
  const QString staging = work(QStringLiteral("staging"));
  // The package lies one folder deep in the archive and has another name than the archive, so the
  // import has to search what was unpacked.
  launcher_test::writePackage(QDir(staging).filePath(QStringLiteral("inner/game.pkg")), profileTitleId(),
                              tree);
  for (const QString& name : {QStringLiteral("gamezip.zip"), QStringLiteral("game7z.7z")}) {
    SCOPED_TRACE(name.toStdString());
    const QString archive = work(name);
    ASSERT_TRUE(launcher_test::makeArchive(archive, staging));
    runImport(archive, chosen);
    EXPECT_TRUE(fake->warnings.isEmpty()) << fake->warnings.join('\n').toStdString();
    // The target takes the archive's name, gamezip or game7z, not that of game.pkg inside. The two
    // imports therefore do not meet in one folder, and the game root moves on to the newer one.
    const QString target = QDir(chosen).filePath(QFileInfo(name).completeBaseName());
    checkTreeAt(QDir(target).filePath(QStringLiteral("gamedata")), tree);
    EXPECT_FALSE(QFileInfo::exists(QDir(target).filePath(QLatin1String(kScratchFolderName))));
    EXPECT_EQ(access().gameRoot(), target);
    EXPECT_EQ(
        access().status()->text(),
        QStringLiteral("Imported %1: 13 files, 0 MB extracted").arg(QFileInfo(name).completeBaseName()));
  }
}

TEST_F(ImportFlowTest, ArchiveWithAGameFolderIsCopied) {
  if (launcher_test::system7zz().isEmpty()) GTEST_SKIP() << "7zz missing";
  const QString staging = work(QStringLiteral("staging"));
  // A hundred x bytes do as default.xex: the import still takes the target for the game root, so
  // an image without a readable title is not turned away here.
  writeFile(QDir(staging).filePath(QStringLiteral("Release/Game/default.xex")), QByteArray(100, 'x'));
  // With the 100 bytes of default.xex this makes one byte less than 1,048,576. Rounding to the
  // nearest megabyte, or counting in millions, would show 1 MB below.
  writeFile(QDir(staging).filePath(QStringLiteral("Release/Game/media/big.bin")), QByteArray(1048475, 'y'));
  writeFile(QDir(staging).filePath(QStringLiteral("Release/Game/.hidden")), "h");
  const QString archive = work(QStringLiteral("release.zip"));
  ASSERT_TRUE(launcher_test::makeArchive(archive, staging));
  runImport(archive, chosen);
  const QString target = QDir(chosen).filePath(QStringLiteral("release"));
  // The contents of the folder that holds default.xex go straight into gamedata; the Release/Game
  // levels above them are dropped.
  EXPECT_EQ(readFile(QDir(target).filePath(QStringLiteral("gamedata/media/big.bin"))),
            QByteArray(1048475, 'y'));
  // Hidden files are left out of the copy, and out of the count of 2 files below.
  EXPECT_FALSE(QFileInfo::exists(QDir(target).filePath(QStringLiteral("gamedata/.hidden"))));
  // 1,048,575 bytes are still 0 MB.
  EXPECT_EQ(access().status()->text(), QStringLiteral("Imported release: 2 files, 0 MB extracted"));
  EXPECT_EQ(access().gameRoot(), target);
}

TEST_F(ImportFlowTest, SplitArchiveNameKeepsAllButTheLastExtension) {
  fakeTool(QStringLiteral("mkdir -p \"$out/G\" && echo x > \"$out/G/default.xex\""));
  const QString archive = work(QStringLiteral("game.part1.rar"));
  // The length is given because the data ends in a zero byte: without it QByteArray would stop
  // there and hold 6 bytes instead of 7.
  writeFile(archive, QByteArray("Rar!\x1a\x07\x00", 7));
  runImport(archive, chosen);
  EXPECT_TRUE(QFileInfo::exists(QDir(chosen).filePath(QStringLiteral("game.part1/gamedata/default.xex"))));
}

TEST_F(ImportFlowTest, LinksInTheArchiveAreNotFollowed) {
  const QString secret = work(QStringLiteral("outside/secret.txt"));
  writeFile(secret, "secret");
  writeFile(work(QStringLiteral("outside/dir/inner.txt")), "inner");
  // One link points to a file and one to a folder, both outside the unpacked tree, since a copy
  // could follow either kind.
  fakeTool(QStringLiteral("mkdir -p \"$out/G\" && echo x > \"$out/G/default.xex\"\n"
                          "ln -s '%1' \"$out/G/secret.txt\"\nln -s '%2' \"$out/G/dir\"")
               .arg(secret, work(QStringLiteral("outside/dir"))));
  const QString archive = work(QStringLiteral("links.zip"));
  writeFile(archive, QByteArray::fromHex("504B0304"));
  runImport(archive, chosen);
  const QString gameData = QDir(chosen).filePath(QStringLiteral("links/gamedata"));
  EXPECT_TRUE(QFileInfo::exists(QDir(gameData).filePath(QStringLiteral("default.xex"))));
  // QFileInfo::exists looks through links, so this fails both when the target's contents were
  // copied and when the link itself was.
  EXPECT_FALSE(QFileInfo::exists(QDir(gameData).filePath(QStringLiteral("secret.txt"))));
  EXPECT_FALSE(QFileInfo::exists(QDir(gameData).filePath(QStringLiteral("dir/inner.txt"))));
  EXPECT_EQ(access().status()->text(), QStringLiteral("Imported links: 1 files, 0 MB extracted"));
}

TEST_F(ImportFlowTest, CopyFailureLeavesWhatWasCopiedAndNoScratch) {
  fakeTool(
      QStringLiteral("mkdir -p \"$out/G\" && echo x > \"$out/G/default.xex\" && echo y > \"$out/G/b.bin\""));
  const QString archive = work(QStringLiteral("broken.zip"));
  writeFile(archive, QByteArray::fromHex("504B0304"));
  // A non-empty folder where a file must go cannot be replaced.
  writeFile(QDir(chosen).filePath(QStringLiteral("broken/gamedata/b.bin/keep")), "k");
  // The target folder already exists here, and that alone does not stop the import: it gets as far
  // as copying and fails at b.bin.
  runImport(archive, chosen);
  ASSERT_EQ(fake->warnings.size(), 1);
  EXPECT_EQ(
      fake->warnings[0],
      QStringLiteral("Import XBLA package|Extraction failed:\nCould not copy b.bin out of the archive."));
  EXPECT_FALSE(QFileInfo::exists(QDir(chosen).filePath(QStringLiteral("broken/.import-scratch"))));
  // The plain "not found", although the import broke off: the target lies in the chosen folder.
  // The tests that expect "import not finished" import into Games below the home folder.
  EXPECT_EQ(access().status()->text(), QStringLiteral("Gorvane: not found"));
}

TEST_F(ImportFlowTest, ToolFailureIsShown) {
  fakeTool(QStringLiteral("echo 'bad archive'\nexit 2"));
  const QString archive = work(QStringLiteral("bad.7z"));
  writeFile(archive, QByteArray::fromHex("377ABCAF271C"));
  runImport(archive, chosen);
  // The fake records a warning as title, bar and text. The text must carry both the exit code and
  // what the tool printed, as that is all the user learns of the cause.
  EXPECT_EQ(fake->warnings,
            QStringList{QStringLiteral(
                "Import XBLA package|Extraction failed:\nThe archive tool failed (exit 2).\nbad "
                "archive")});
}

TEST_F(ImportFlowTest, TargetOrScratchFolderThatCannotBeMadeIsReportedAsSuch) {
  fakeTool(QStringLiteral("mkdir -p \"$out/G\" && echo x > \"$out/G/default.xex\""));
  const QString archive = work(QStringLiteral("blocked.zip"));
  writeFile(archive, QByteArray::fromHex("504B0304"));
  // A file where the target folder must go: nothing can be made below it.
  writeFile(QDir(chosen).filePath(QStringLiteral("blocked")), "file");
  runImport(archive, chosen);
  EXPECT_EQ(fake->warnings,
            QStringList{QStringLiteral("Import XBLA package|Extraction failed:\nCannot create the "
                                       "target folder %1")
                            .arg(QDir(chosen).filePath(QStringLiteral("blocked")))});

  // The target can be made, but a file stands where the scratch folder must go.
  QFile::remove(QDir(chosen).filePath(QStringLiteral("blocked")));
  writeFile(QDir(chosen).filePath(QStringLiteral("blocked/.import-scratch")), "file");
  // The fake gathers warnings across imports, and the whole list is compared below.
  fake->warnings.clear();
  runImport(archive, chosen);
  EXPECT_EQ(fake->warnings,
            QStringList{QStringLiteral("Import XBLA package|Extraction failed:\nCannot create the "
                                       "scratch folder %1")
                            .arg(QDir(chosen).filePath(QStringLiteral("blocked/.import-scratch")))});
}

TEST_F(ImportFlowTest, ProgressDialogBlocksTheWindowAndStaysWhileTheWorkerRuns) {
  // The tool waits for a go-ahead, so the dialog can be looked at while the worker runs.
  const QString go = work(QStringLiteral("go"));
  fakeTool(QStringLiteral("while [ ! -f '%1' ]; do sleep 0.02; done\n"
                          "mkdir -p \"$out/G\" && echo x > \"$out/G/default.xex\"")
               .arg(go));
  const QString archive = work(QStringLiteral("slow.zip"));
  writeFile(archive, QByteArray::fromHex("504B0304"));
  fake->fileReply = archive;
  fake->folderReplies = QStringList{chosen};
  // Clicked directly and not through runImport, which would wait for an end that cannot come
  // before the go file is written.
  access().import()->click();
  auto* dialog = window->findChild<QProgressDialog*>();
  ASSERT_NE(dialog, nullptr);
  // As made, before the worker's first word reaches it: a busy indicator
  // without a cancel button, a window of its own over the launcher's, whose
  // contents take no input meanwhile.
  EXPECT_EQ(dialog->labelText(), QStringLiteral("Extracting..."));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->isWindow());
  EXPECT_EQ(dialog->parentWidget(), window.get());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Import XBLA package"));
  EXPECT_TRUE(dialog->findChildren<QPushButton*>().isEmpty());
  EXPECT_EQ(dialog->minimum(), 0);
  // Minimum and maximum both 0 is how Qt is told to show a busy indicator instead of a share done.
  EXPECT_EQ(dialog->maximum(), 0);
  EXPECT_FALSE(access().import()->isEnabled());
  EXPECT_FALSE(window->centralWidget()->isEnabled());
  // The worker's label arrives through the event queue, so events must run first. The tool is
  // still held back, so the label cannot be overtaken by a later one.
  ASSERT_TRUE(launcher_test::waitUntil(
      [&] { return dialog->labelText() == QStringLiteral("Unpacking archive..."); }));

  // Escape does not cancel the import. (A close request quits the launcher;
  // the window tests deliver those through an X server.)
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(dialog, &escape);
  // A condition that never holds just runs events for 100 ms, time for anything the key press may
  // have queued to take effect.
  launcher_test::waitUntil([] { return false; }, 100);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(access().import()->isEnabled());

  writeFile(go, "go");
  ASSERT_TRUE(launcher_test::waitUntil(
      [&] { return access().import()->isEnabled() && window->findChildren<QProgressDialog*>().isEmpty(); }));
  EXPECT_TRUE(fake->warnings.isEmpty()) << fake->warnings.join('\n').toStdString();
  EXPECT_EQ(access().status()->text(), QStringLiteral("Imported slow: 1 files, 0 MB extracted"));
  EXPECT_TRUE(window->centralWidget()->isEnabled());
}

TEST_F(ImportFlowTest, ClosingTheWindowStopsTheImportCleanly) {
  // The tool unpacks part of the archive, then works on for a minute.
  const QString pidFile = work(QStringLiteral("tool.pid"));
  // The number is written after part.bin, so once it can be read the scratch folder has contents.
  // The exec keeps the process number: it then belongs to the sleep itself, not to a shell that
  // waits for it.
  fakeTool(
      QStringLiteral("mkdir -p \"$out/G\" && echo x > \"$out/G/part.bin\"\necho $$ > '%1'\nexec sleep 60")
          .arg(pidFile));
  const QString archive = work(QStringLiteral("big.zip"));
  writeFile(archive, QByteArray::fromHex("504B0304"));
  fake->fileReply = archive;
  fake->folderReplies = QStringList{chosen};
  access().import()->click();
  // The line end shows that the number was written in full; a shorter one could name another
  // process.
  ASSERT_TRUE(launcher_test::waitUntil([&] { return readFile(pidFile).endsWith('\n'); }));
  const pid_t tool = pid_t(readFile(pidFile).trimmed().toLongLong());
  const QString scratch = QDir(chosen).filePath(QStringLiteral("big/.import-scratch"));
  ASSERT_TRUE(QFileInfo::exists(QDir(scratch).filePath(QStringLiteral("G/part.bin"))));

  QElapsedTimer timer;
  timer.start();
  // The checks after this run no events first, so close() must itself stop the tool and clean up
  // before it returns. The limit of 10 seconds is well below the tool's 60, so waiting for the
  // tool to finish by itself would fail. Signal 0 then sends nothing and only asks whether the
  // process exists; one that ended but was not yet waited for would still count.
  window->close();
  EXPECT_LT(timer.elapsed(), 10000);
  // The tool has ended, the scratch folder is gone, and no report pops up over a closing window.
  EXPECT_EQ(::kill(tool, 0), -1);
  EXPECT_FALSE(QFileInfo::exists(scratch));
  EXPECT_TRUE(fake->warnings.isEmpty()) << fake->warnings.join('\n').toStdString();
  EXPECT_TRUE(access().import()->isEnabled());
  // The dialog may be deleted only once events run again; the line after this one does the
  // checking.
  launcher_test::waitUntil([&] { return window->findChildren<QProgressDialog*>().isEmpty(); }, 2000);
  EXPECT_TRUE(window->findChildren<QProgressDialog*>().isEmpty());
}

TEST_F(ImportFlowTest, ProgressLabelsNameWhatIsWritten) {
  // The worker on this thread: its posts wait in the event queue until run.
  const auto tree = gameTree();
  const QString package = work(QStringLiteral("labels.bin"));
  launcher_test::writePackage(package, profileTitleId(), tree);
  QProgressDialog dialog;
  ImportJob job;
  job.packagePath = package;
  job.targetFolder = work(QStringLiteral("labels"));
  job.gameDataFolder = QDir(job.targetFolder).filePath(QStringLiteral("gamedata"));
  job.progressDialog = &dialog;
  job.result = std::make_shared<ImportResult>();
  job.run();
  ASSERT_TRUE(job.result->ok) << job.result->error.toStdString();
  QCoreApplication::processEvents();
  StfsPackageReader reader;
  ASSERT_TRUE(reader.open(package));
  const QList<StfsListingEntry> entries = reader.listEntries();
  // The last entry's label stays: the closing report carries no path.
  EXPECT_EQ(dialog.labelText(), QStringLiteral("Extracting %1").arg(entries.last().path));
  // The range now counts entries and is no longer the 0 to 100 of a new QProgressDialog.
  EXPECT_EQ(dialog.maximum(), entries.size());

  // A game folder from an archive is copied file by file.
  fakeTool(QStringLiteral("mkdir -p \"$out/G/media\" && echo x > \"$out/G/default.xex\""));
  const QString archive = work(QStringLiteral("copy.zip"));
  writeFile(archive, QByteArray::fromHex("504B0304"));
  ImportJob copy;
  copy.packagePath = archive;
  // Without the window nobody looks at the file first, so the test itself says that this is an
  // archive.
  copy.isArchive = true;
  copy.targetFolder = work(QStringLiteral("copy"));
  copy.gameDataFolder = QDir(copy.targetFolder).filePath(QStringLiteral("gamedata"));
  copy.progressDialog = &dialog;
  copy.result = std::make_shared<ImportResult>();
  copy.run();
  ASSERT_TRUE(copy.result->ok) << copy.result->error.toStdString();
  QCoreApplication::processEvents();
  // The name is relative to the game folder found in the archive: default.xex, not G/default.xex.
  EXPECT_EQ(dialog.labelText(), QStringLiteral("Copying default.xex"));
}

// An import that ends halfway leaves its target marked: no search takes it
// for a game, and the window says the import did not finish.
class UnfinishedImportTest : public ImportFlowTest {
 protected:
  // The target must hold both the mark and default.xex: only then do the refusals below show that
  // the mark, and not a missing game, keeps the folder from being found.
  void expectUnfinished(const QString& target) {
    EXPECT_TRUE(QFileInfo::exists(QDir(target).filePath(QLatin1String(kUnfinishedImportMarker))));
    EXPECT_TRUE(QFileInfo::exists(QDir(target).filePath(QStringLiteral("gamedata/default.xex"))));
    EXPECT_FALSE(isGameRoot(gameProfile(), target));
    EXPECT_FALSE(listGameRoots(gameProfile()).contains(QFileInfo(target).canonicalFilePath()));
    EXPECT_TRUE(detectGameRoot(gameProfile()).isEmpty());
    // A launcher started afterwards offers the import again and no PLAY.
    MainWindow again;
    // A second window over the same settings and folders stands for the next start of the
    // launcher.
    MainWindowTestAccess view(again);
    EXPECT_TRUE(view.gameRoot().isEmpty());
    EXPECT_EQ(view.status()->text(), QStringLiteral("Gorvane: import not finished"));
    EXPECT_EQ(view.detail()->text(),
              QStringLiteral("The import into %1 did not finish. Import the package again.").arg(target));
    EXPECT_FALSE(view.play()->isEnabled());
    EXPECT_TRUE(view.import()->isEnabled());
  }
};

TEST_F(UnfinishedImportTest, FailedExtractionAfterTheEntryImageIsNoGame) {
  launcher_test::writeProgramSet(fakeLauncherFolder());
  // default.xex comes out whole; the next file's chain ends early.
  fixtures::StfsFixtureSpec desc;
  desc.titleId = profileTitleId();
  desc.entries = fixtures::StfsEntriesFromTree(
      {{"default.xex", xexBytes(profileTitleId(), work(QStringLiteral("x.tmp")))},
       {"media/broken.bin", PatternBytes(3 * 4096, 5)}});
  // The last entry is media/broken.bin. It claims 40 * 4096 = 163,840 bytes, while its data fills
  // 3 blocks and its block count says 1, so the reader runs out of chain after default.xex has
  // been written.
  desc.entries.back().blockCountOverride = 1;
  desc.entries.back().sizeOverride = 40 * 4096;
  const QString package = work(QStringLiteral("Broken.bin"));
  std::string error;
  ASSERT_TRUE(fixtures::WriteStfsFixture(package.toStdString(), desc, nullptr, &error)) << error;
  runImport(package, QDir(home()).filePath(QStringLiteral("Games")));
  ASSERT_EQ(fake->warnings.size(), 1);
  const QString target =
      QDir(QDir(home()).filePath(QStringLiteral("Games"))).filePath(QStringLiteral("Broken"));
  EXPECT_EQ(access().status()->text(), QStringLiteral("Gorvane: import not finished"));
  EXPECT_FALSE(access().play()->isEnabled());
  expectUnfinished(target);
}

TEST_F(UnfinishedImportTest, ImportKilledMidwayIsNoGame) {
  // The child process imports a package whose second file's target is a
  // named pipe: opening it for writing waits for a reader that never comes,
  // after default.xex is out. The child is then killed.
  const QString target =
      QDir(QDir(home()).filePath(QStringLiteral("Games"))).filePath(QStringLiteral("Killed"));
  const QString media = QDir(target).filePath(QStringLiteral("gamedata/media"));
  ASSERT_TRUE(QDir().mkpath(media));
  // The pipe stands at the very path the import will write to, which holds the job at a known
  // point without any timing.
  ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(media).filePath(QStringLiteral("wait.bin"))).constData(), 0600),
            0);
  const auto xex = xexBytes(profileTitleId(), work(QStringLiteral("x.tmp")));
  const QString package = work(QStringLiteral("Killed.bin"));
  launcher_test::writePackage(package, profileTitleId(),
                              {{"default.xex", xex}, {"media/wait.bin", PatternBytes(4096, 6)}});
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child runs the job alone, without window or dialog, and leaves through _exit, so it never
  // goes on into the rest of the test or the parent's exit handlers.
  if (child == 0) {
    ImportJob job;
    job.packagePath = package;
    job.targetFolder = target;
    job.gameDataFolder = QDir(target).filePath(QStringLiteral("gamedata"));
    job.result = std::make_shared<ImportResult>();
    job.run();
    ::_exit(0);
  }
  const QString image = QDir(target).filePath(QStringLiteral("gamedata/default.xex"));
  // The result is kept and not asserted yet: the child must be killed and waited for even when the
  // file never reached its full size, or it would hang on the pipe after the test.
  const bool written =
      launcher_test::waitUntil([&] { return QFileInfo(image).size() == qint64(xex.size()); });
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(written);
  // Death by signal proves that the job was still running; had it come to its end, the child would
  // have exited with 0.
  EXPECT_TRUE(WIFSIGNALED(status));
  expectUnfinished(target);

  // An import that runs to its end takes the mark away again.
  QFile::remove(QDir(media).filePath(QStringLiteral("wait.bin")));
  // The same package and folder give the same target, so this import runs over the remains of the
  // killed one.
  runImport(package, QDir(home()).filePath(QStringLiteral("Games")));
  EXPECT_TRUE(fake->warnings.isEmpty()) << fake->warnings.join('\n').toStdString();
  EXPECT_FALSE(QFileInfo::exists(QDir(target).filePath(QLatin1String(kUnfinishedImportMarker))));
  EXPECT_EQ(access().gameRoot(), target);
  EXPECT_TRUE(access().play()->isEnabled());
}

TEST_F(ImportFlowTest, FailedImportRefreshesTheStatus) {
  launcher_test::writeProgramSet(fakeLauncherFolder());
  const QString package = work(QStringLiteral("game.bin"));
  launcher_test::writePackage(package, profileTitleId(), gameTree());
  runImport(package, chosen);
  const QString target = QDir(chosen).filePath(QStringLiteral("game"));
  EXPECT_EQ(access().status()->text(), QStringLiteral("Imported game: 13 files, 0 MB extracted"));

  // The next import fails: the summary of the last one gives way to the game's status.
  fakeTool(QStringLiteral("exit 2"));
  // Another name than the first package, so the failing import has a target of its own and the
  // game already imported stays ready.
  const QString archive = work(QStringLiteral("bad.zip"));
  writeFile(archive, QByteArray::fromHex("504B0304"));
  runImport(archive, chosen);
  ASSERT_EQ(fake->warnings.size(), 1);
  EXPECT_EQ(access().status()->text(),
            QStringLiteral("Gorvane: ready \u2014 data %1, program %2").arg(target, fakeLauncherFolder()));
}

TEST_F(ImportFlowTest, ImportWithoutAGameSaysSo) {
  const QString package = work(QStringLiteral("extras.bin"));
  // Still 10 files in 3 folders, hence the same 13 below, but none of them is default.xex. The
  // import itself succeeds; only the search for a game in it comes up empty, and no root is
  // stored.
  launcher_test::writePackage(package, profileTitleId(), gameTree(false));
  runImport(package, chosen);
  EXPECT_TRUE(access().gameRoot().isEmpty());
  EXPECT_FALSE(sharedSettings().contains(QStringLiteral("detection/5A7C31B4/root")));
  EXPECT_EQ(access().status()->text(),
            QStringLiteral(
                "Imported extras: 13 files, 0 MB extracted, but no game was found in it (no default.xex)"));
}

TEST_F(ImportFlowTest, UnreadablePickIsRefusedBeforeTheFolderDialog) {
  const QString missing = work(QStringLiteral("missing.bin"));
  runImport(missing, chosen);
  ASSERT_EQ(fake->warnings.size(), 1);
  // Only the start is compared, since the reason after the colon is not fixed by this test.
  EXPECT_TRUE(fake->warnings[0].startsWith(
      QStringLiteral("Import XBLA package|Could not read package:\nCannot open %1: ").arg(missing)));
  EXPECT_EQ(fake->captions, QStringList{QStringLiteral("Select XBLA package or archive")});
  EXPECT_TRUE(QDir(chosen).isEmpty());
}

TEST_F(ImportFlowTest, CancelledFolderDialogChangesNothing) {
  const QString package = work(QStringLiteral("game.bin"));
  launcher_test::writePackage(package, profileTitleId(), gameTree());
  // An empty reply stands for a cancelled dialog.
  runImport(package, QString());
  EXPECT_TRUE(QDir(chosen).isEmpty());
  EXPECT_TRUE(fake->warnings.isEmpty());
  EXPECT_EQ(access().status()->text(), QStringLiteral("Gorvane: not found"));
}

TEST_F(ImportFlowTest, HandSetDataRootStays) {
  sharedSettings().setValue(QLatin1String(kDataRootKey), QStringLiteral("/my/data"));
  // The setting must be there before the window is built, so the one from SetUp is replaced. That
  // destroys the old dialogs too, and fake has to be pointed at the new ones before runImport uses
  // it.
  window = std::make_unique<MainWindow>();
  auto dialogs = std::make_unique<FakeDialogs>();
  fake = dialogs.get();
  window->setDialogs(std::move(dialogs));
  const QString package = work(QStringLiteral("game.bin"));
  launcher_test::writePackage(package, profileTitleId(), gameTree());
  runImport(package, chosen);
  // The import moves the game root but leaves a data root set by hand; without one, both become
  // the target, as in PackageImportThenPlay.
  EXPECT_EQ(access().dataRoot(), QStringLiteral("/my/data"));
  EXPECT_EQ(access().gameRoot(), QDir(chosen).filePath(QStringLiteral("game")));
}

}  // namespace
