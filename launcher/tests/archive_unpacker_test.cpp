/*
 * Checks the way from an archive to something importable: finding a tool, running it, and choosing
 * a game folder or package from what it unpacked. Shell scripts play the tool where exit codes,
 * output or links must be exact; the tests of the choice pack real archives and skip without 7zz.
 * Output goes to one scratch folder, so a test that unpacks twice has to mind what the first run
 * left there.
 */
#include "launcher/archive_unpacker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "launcher/game_profile.h"
#include "launcher/tests/archive_test_support.h"
#include "launcher/tests/test_support.h"
#include "tools/fixtures/stfs_writer.h"

namespace {

using fixtures::PatternBytes;
using launcher_test::profileTitleId;
using launcher_test::writeFile;
using launcher_test::writeScript;

using launcher_test::kOtherTitle;

class ArchiveUnpackerTest : public launcher_test::LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    // PATH belongs to the whole process, so a test's change would reach later tests. TearDown puts
    // this value back even when a fatal assertion ended the test early.
    savedPath = qgetenv("PATH");
    scratch = QDir(workFolder()).filePath(QStringLiteral("scratch"));
    QDir().mkpath(scratch);
  }
  void TearDown() override {
    qputenv("PATH", savedPath);
    LauncherTest::TearDown();
  }
  QString work(const QString& rel) const { return QDir(workFolder()).filePath(rel); }
  // A fake 7-Zip beside the launcher; $out is the output folder it was given.
  void fakeTool(const QString& body, const QString& name = QStringLiteral("7zz")) {
    // The output folder is the third argument, after x and -y. The shell strips the leading -o, so
    // -o/w/scratch gives /w/scratch.
    writeScript(QDir(fakeLauncherFolder()).filePath(name), QStringLiteral("out=\"${3#-o}\"\n") + body);
  }
  QByteArray savedPath;
  QString scratch;
};

TEST_F(ArchiveUnpackerTest, RecognisesArchivesByTheirFirstBytes) {
  struct Case {
    const char* name;
    QByteArray bytes;
    bool archive;
  };
  // The extension must not count: zip bytes in game.bin are an archive, a file named game.zip that
  // starts with LIVE is not. empty.zip is the 22-byte end record (4 + 18) of a zip without
  // entries, and short.7z has five of the signature's six bytes. The explicit length 7 keeps the
  // zero byte that ends the rar signature.
  const std::vector<Case> cases = {
      {"game.bin", QByteArray::fromHex("504B0304") + "rest", true},
      {"empty.zip", QByteArray::fromHex("504B0506") + QByteArray(18, '\0'), true},
      {"game.rar", QByteArray("Rar!\x1a\x07\x00", 7), true},
      {"game.7z", QByteArray::fromHex("377ABCAF271C0004"), true},
      {"short.7z", QByteArray::fromHex("377ABCAF27"), false},
      {"game.zip", QByteArray("LIVE") + QByteArray(100, '\0'), false},
      {"nothing.zip", QByteArray(), false},
  };
  for (const Case& c : cases) {
    const QString path = work(QString::fromLatin1(c.name));
    writeFile(path, c.bytes);
    EXPECT_EQ(ArchiveUnpacker::isArchiveFile(path), c.archive) << c.name;
  }
  EXPECT_FALSE(ArchiveUnpacker::isArchiveFile(work(QStringLiteral("missing.zip"))));
}

TEST_F(ArchiveUnpackerTest, ToolBesideTheLauncherComesFirst) {
  const QDir own(fakeLauncherFolder());
  writeScript(own.filePath(QStringLiteral("7z.exe")), QStringLiteral("exit 0"));
  // Beside the launcher, 7z.exe ranks below a 7zz on the search path and is the answer just when
  // there is none; a 7zz of the launcher's own, written next, beats both.
  EXPECT_EQ(ArchiveUnpacker::findArchiveTool(), launcher_test::system7zz().isEmpty()
                                                    ? own.filePath(QStringLiteral("7z.exe"))
                                                    : launcher_test::system7zz());
  writeScript(own.filePath(QStringLiteral("7zz")), QStringLiteral("exit 0"));
  EXPECT_EQ(ArchiveUnpacker::findArchiveTool(), own.filePath(QStringLiteral("7zz")));
  // A file that cannot be run does not count.
  QFile::setPermissions(own.filePath(QStringLiteral("7zz")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // With 7z.exe left in place, a machine without a system 7zz would return it, and the expected
  // empty result would not hold.
  QFile::remove(own.filePath(QStringLiteral("7z.exe")));
  const QString onPath = launcher_test::system7zz();
  EXPECT_EQ(ArchiveUnpacker::findArchiveTool(), onPath);
}

TEST_F(ArchiveUnpackerTest, SearchPathSevenZipWhenNo7zzAnywhere) {
  const QString bin = work(QStringLiteral("pathbin"));
  writeScript(QDir(bin).filePath(QStringLiteral("7z")), QStringLiteral("exit 0"));
  qputenv("PATH", bin.toLocal8Bit());
  EXPECT_EQ(ArchiveUnpacker::findArchiveTool(), QDir(bin).filePath(QStringLiteral("7z")));
  qputenv("PATH", work(QStringLiteral("none")).toLocal8Bit());
  EXPECT_TRUE(ArchiveUnpacker::findArchiveTool().isEmpty());
  // a.zip is not created either, so the message also shows that the missing tool is what gets
  // reported.
  const UnpackOutcome outcome =
      ArchiveUnpacker::unpackAndLocate(work(QStringLiteral("a.zip")), scratch, gameProfile().titleId);
  EXPECT_FALSE(outcome.found);
  EXPECT_EQ(
      outcome.error,
      QStringLiteral("No archive tool found. The launcher needs 7-Zip to open .rar/.zip archives (release "
                     "packages bundle it next to the launcher; a system 7-Zip also works)."));
}

// The tool's output tail in the message: a character outside the basic
// plane (two UTF-16 units) cut by the tail's start is dropped whole, never
// left as half a character.
TEST_F(ArchiveUnpackerTest, FailureMessageTailNeverStartsInsideACharacter) {
  const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // one character, two units
  ASSERT_EQ(clef.size(), 2);
  struct Case {
    const char* what;
    QString output;
    QString tail;
  };
  const QString fill(ArchiveUnpacker::kToolOutputTail - 1, QLatin1Char('b'));
  // With a tail of T units, fill has T - 1. The second case has T + 3 units, so the cut falls
  // right behind the clef. The third has T + 1: the cut would keep the clef's second half, which
  // is dropped, leaving T - 1 units. The last has exactly T and loses nothing.
  const std::vector<Case> cases = {
      {"short", QStringLiteral("  broken \n"), QStringLiteral("broken")},
      {"cut after the character", QStringLiteral("x") + clef + fill + QStringLiteral("z"),
       QString(fill + QStringLiteral("z")).right(ArchiveUnpacker::kToolOutputTail)},
      {"cut inside the character", clef + fill, fill},
      {"whole character kept", clef + fill.left(fill.size() - 1), clef + fill.left(fill.size() - 1)},
  };
  for (const Case& c : cases) {
    const QString message = ArchiveUnpacker::toolFailureMessage(2, c.output.toLocal8Bit());
    EXPECT_EQ(message, QStringLiteral("The archive tool failed (exit 2).\n") + c.tail) << c.what;
    const QString tail = message.section(QLatin1Char('\n'), 1);
    ASSERT_FALSE(tail.isEmpty()) << c.what;
    EXPECT_FALSE(tail.front().isLowSurrogate()) << c.what;
  }
}

TEST_F(ArchiveUnpackerTest, ExitCodesAndTimeOut) {
  const QString tool = QDir(fakeLauncherFolder()).filePath(QStringLiteral("tool"));
  QString error;
  // Exit code 1 is 7-Zip's warning, given when the run finished with non-fatal problems, so it
  // counts as success.
  writeScript(tool, QStringLiteral("exit 1"));
  EXPECT_TRUE(ArchiveUnpacker::runArchiveTool(tool, {}, &error));

  const QString longOutput = QString(400, QLatin1Char('a')) + QStringLiteral("END");
  writeScript(tool, QStringLiteral("printf '  %1  '\necho oops >&2\nexit 2").arg(longOutput));
  EXPECT_FALSE(ArchiveUnpacker::runArchiveTool(tool, {}, &error));
  // Both output streams arrive as one text, trimmed at its ends but not inside. Of its 400 + 3 + 2
  // + 4 = 409 characters the last 300 stay: 291 a's, END, two spaces and oops.
  const QString merged = (longOutput + QStringLiteral("  oops")).right(300);
  EXPECT_EQ(error, QStringLiteral("The archive tool failed (exit 2).\n%1").arg(merged));

  // With exec the shell becomes sleep, so ending the tool's process ends the sleeper; as a child
  // of the shell it could live on and hold the output open.
  writeScript(tool, QStringLiteral("exec sleep 30"));
  ArchiveToolTimeouts quick;
  quick.finishMs = 200;
  EXPECT_FALSE(ArchiveUnpacker::runArchiveTool(tool, {}, &error, quick));
  EXPECT_EQ(error, QStringLiteral("Unpacking the archive timed out."));

  // A stop request ends the tool long before its time is up.
  std::atomic<bool> stop{true};
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(ArchiveUnpacker::runArchiveTool(tool, {}, &error, {}, &stop));
  EXPECT_EQ(error, QString::fromLatin1(ArchiveUnpacker::kArchiveToolStopped));
  // The script sleeps for 30 seconds, so a return within 10 cannot come from the tool ending by
  // itself.
  EXPECT_LT(timer.elapsed(), 10000);

  const QString missing = work(QStringLiteral("no-such-tool"));
  EXPECT_FALSE(ArchiveUnpacker::runArchiveTool(missing, {}, &error));
  EXPECT_EQ(error, QStringLiteral("Could not start the archive tool (%1).").arg(missing));
}

TEST_F(ArchiveUnpackerTest, FakeToolGetsTheDocumentedCommandLine) {
  // The arguments are written one per line above the output folder, which keeps them out of the
  // unpacked tree. The game must be found despite the image's upper-case name and the tool's exit
  // code 1.
  fakeTool(
      QStringLiteral("printf '%s\\n' \"$@\" > \"$out/../args.txt\"\nmkdir -p \"$out/Game\"\n"
                     "echo x > \"$out/Game/DEFAULT.XEX\"\nexit 1"));
  const QString archive = work(QStringLiteral("game.zip"));
  const UnpackOutcome outcome = ArchiveUnpacker::unpackAndLocate(archive, scratch, gameProfile().titleId);
  EXPECT_TRUE(outcome.found) << outcome.error.toStdString();
  EXPECT_EQ(outcome.kind, QStringLiteral("folder"));
  EXPECT_EQ(outcome.path, QDir(scratch).filePath(QStringLiteral("Game")));
  EXPECT_EQ(QString::fromUtf8(launcher_test::readFile(work(QStringLiteral("args.txt")))),
            QStringLiteral("x\n-y\n-o%1\n--\n%2\n").arg(scratch, archive));

  // Scratch is not emptied here, so the tool's failure has to decide the outcome before any game
  // folder left from the first run is considered.
  fakeTool(QStringLiteral("echo broken\nexit 2"));
  const UnpackOutcome failed = ArchiveUnpacker::unpackAndLocate(archive, scratch, gameProfile().titleId);
  EXPECT_FALSE(failed.found);
  EXPECT_EQ(failed.error, QStringLiteral("The archive tool failed (exit 2).\nbroken"));
}

TEST_F(ArchiveUnpackerTest, ShallowestGameFolderWinsOverPackages) {
  const QString tree = work(QStringLiteral("tree"));
  writeFile(QDir(tree).filePath(QStringLiteral("Game/default.xex")), "x");
  writeFile(QDir(tree).filePath(QStringLiteral("Game/Extra/default.xex")), "x");
  // The package carries the wanted title ID, while the images in the folders have no readable one;
  // the folder still has to win.
  launcher_test::writePackage(QDir(tree).filePath(QStringLiteral("pkg.bin")), profileTitleId(),
                              {{"default.xex", PatternBytes(100, 1)}});
  const QString archive = work(QStringLiteral("game.7z"));
  if (!launcher_test::makeArchive(archive, tree)) GTEST_SKIP() << "7zz missing";
  const UnpackOutcome outcome = ArchiveUnpacker::unpackAndLocate(archive, scratch, gameProfile().titleId);
  ASSERT_TRUE(outcome.found) << outcome.error.toStdString();
  EXPECT_EQ(outcome.kind, QStringLiteral("folder"));
  EXPECT_EQ(outcome.path, QDir(scratch).filePath(QStringLiteral("Game")));
}

TEST_F(ArchiveUnpackerTest, PackageChoiceFollowsTheTitleIdThenTheSize) {
  const QString tree = work(QStringLiteral("tree"));
  launcher_test::writePackage(QDir(tree).filePath(QStringLiteral("big/other.bin")), kOtherTitle,
                              {{"default.xex", PatternBytes(40000, 1)}});
  launcher_test::writePackage(QDir(tree).filePath(QStringLiteral("mine.bin")), profileTitleId(),
                              {{"default.xex", PatternBytes(100, 2)}});
  // Package-like but not packages: too short, or a magic without its space.
  writeFile(QDir(tree).filePath(QStringLiteral("short.bin")), QByteArray("LIVE") + QByteArray(4091, '\0'));
  // These 9004 bytes are long enough, so the magic alone must rule the file out. short.bin above
  // has 4 + 4091 = 4095 bytes, one less than a 4096-byte block.
  writeFile(QDir(tree).filePath(QStringLiteral("con.bin")), QByteArray("CON\t") + QByteArray(9000, '\0'));
  const QString archive = work(QStringLiteral("game.zip"));
  if (!launcher_test::makeArchive(archive, tree)) GTEST_SKIP() << "7zz missing";

  // The matching title ID outweighs size: mine.bin holds 100 bytes of content, other.bin 40000.
  // Below, with no title ID given, the larger package wins.
  UnpackOutcome outcome = ArchiveUnpacker::unpackAndLocate(archive, scratch, gameProfile().titleId);
  ASSERT_TRUE(outcome.found) << outcome.error.toStdString();
  EXPECT_EQ(outcome.kind, QStringLiteral("stfs"));
  EXPECT_EQ(outcome.path, QDir(scratch).filePath(QStringLiteral("mine.bin")));

  QDir(scratch).removeRecursively();
  QDir().mkpath(scratch);
  outcome = ArchiveUnpacker::unpackAndLocate(archive, scratch, QString());
  ASSERT_TRUE(outcome.found);
  EXPECT_EQ(outcome.path, QDir(scratch).filePath(QStringLiteral("big/other.bin")));
}

TEST_F(ArchiveUnpackerTest, NothingToImport) {
  const QString tree = work(QStringLiteral("tree"));
  writeFile(QDir(tree).filePath(QStringLiteral("readme.txt")), "hello");
  writeFile(QDir(tree).filePath(QStringLiteral("short.bin")), QByteArray("LIVE") + QByteArray(4091, '\0'));
  // The magic is right and the length is 8004 bytes, but the rest is zeros. Looking at the first
  // bytes and the size is not enough to refuse it; the package has to be read.
  writeFile(QDir(tree).filePath(QStringLiteral("broken.bin")), QByteArray("PIRS") + QByteArray(8000, '\0'));
  const QString archive = work(QStringLiteral("game.zip"));
  if (!launcher_test::makeArchive(archive, tree)) GTEST_SKIP() << "7zz missing";
  const UnpackOutcome outcome = ArchiveUnpacker::unpackAndLocate(archive, scratch, gameProfile().titleId);
  EXPECT_FALSE(outcome.found);
  EXPECT_EQ(
      outcome.error,
      QStringLiteral("The archive unpacked, but it contains no XBLA package and no extracted game folder "
                     "(default.xex) -- nothing to import."));
}

TEST_F(ArchiveUnpackerTest, LinksLeftByTheToolAreNotFollowed) {
  // Outside the scratch folder: a game folder and a package the links point at.
  const QString outside = work(QStringLiteral("outside"));
  writeFile(QDir(outside).filePath(QStringLiteral("Game/default.xex")), "x");
  launcher_test::writePackage(QDir(outside).filePath(QStringLiteral("pkg.bin")), profileTitleId(),
                              {{"default.xex", PatternBytes(100, 1)}});
  // One link stands for each kind of find: a game folder, a package, and an image directly in the
  // output folder. The empty title ID passed below means the package cannot be turned down for its
  // title.
  fakeTool(QStringLiteral("ln -s '%1/Game' \"$out/Game\"\nln -s '%1/pkg.bin' \"$out/pkg.bin\"\n"
                          "ln -s '%1/Game/default.xex' \"$out/default.xex\"\nexit 0")
               .arg(outside));
  const UnpackOutcome outcome =
      ArchiveUnpacker::unpackAndLocate(work(QStringLiteral("a.zip")), scratch, QString());
  EXPECT_FALSE(outcome.found) << outcome.path.toStdString();
  EXPECT_TRUE(outcome.error.contains(QStringLiteral("nothing to import")));
  // The link's own path lies below scratch, so comparing path texts would say yes; the link has to
  // be resolved to its target first.
  EXPECT_FALSE(ArchiveUnpacker::isInsideFolder(QDir(scratch).filePath(QStringLiteral("pkg.bin")), scratch));
}

}  // namespace
