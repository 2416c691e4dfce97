/*
 * Checks how a game folder is recognised and found: the title ID read from an image, the rules a
 * single folder must meet, the search through the game folders, and the root kept in the settings.
 * Detection stores what it finds, and a stored root wins over a new search, so the order of calls
 * within a test matters: an earlier find can change what a later call returns.
 */
#include "launcher/game_detection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "launcher/game_profile.h"
#include "launcher/launcher_folder.h"
#include "launcher/launcher_settings.h"
#include "launcher/tests/test_support.h"

namespace {

using launcher_test::profileTitleId;
using launcher_test::writeFile;
using launcher_test::writeXex;

using launcher_test::kOtherTitle;

class GameDetectionTest : public launcher_test::LauncherTest {
 protected:
  QString games() const { return QDir(home()).filePath(QStringLiteral("Games")); }
  QString makeGame(const QString& folder, uint32_t titleId, bool inGameData = true) {
    writeXex(QDir(folder).filePath(inGameData ? QStringLiteral("gamedata/default.xex")
                                              : QStringLiteral("default.xex")),
             titleId);
    // Results are compared as strings, so the resolved path is returned; where the work folder is
    // reached through a link, the plain path would differ. It can be taken only after the image is
    // written, since a missing path resolves to an empty string.
    return QFileInfo(folder).canonicalFilePath();
  }
  QString xex(const QByteArray& bytes) {
    const QString path = QDir(workFolder()).filePath(QStringLiteral("image.xex"));
    writeFile(path, bytes);
    return path;
  }
};

TEST_F(GameDetectionTest, ReadsTheTitleIdFromTheExecutionInformation) {
  const QString path = QDir(workFolder()).filePath(QStringLiteral("default.xex"));
  // The ID comes back as eight upper-case hex digits with its leading zeros: 0xab12 gives
  // 0000AB12.
  writeXex(path, 0x0000ab12);
  EXPECT_EQ(readXexTitleId(path), QStringLiteral("0000AB12"));
}

TEST_F(GameDetectionTest, UnreadableImagesGiveNoTitleId) {
  // The magic, 16 bytes of zeros, then the header entries' count and records.
  const auto image = [](const char* entries) {
    // The entry count thus lies at byte 20, and the first record, a key and a value of four bytes
    // each, at byte 24.
    return QByteArray("XEX2", 4) + QByteArray(16, '\0') + QByteArray::fromHex(entries);
  };
  const QByteArray noExecInfo = image(
      "00000001"
      "00010001"
      "00000000");
  // The key is the right one, but its value points to byte 0x00100000 of a file that is 32 bytes
  // long.
  const QByteArray recordOutside = image(
      "00000001"
      "00040006"
      "00100000");
  // The file ends right behind this count, at byte 24, so a loop that relied on the count alone
  // would read past the data.
  const QByteArray countBeyondBytes = image("7FFFFFFF");
  // The short image has 4 + 19 = 23 bytes, one less than the magic, the zeros and the count need.
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"short", QByteArray("XEX2", 4) + QByteArray(19, '\0')},
      {"not XEX2", QByteArray("XEX1") + QByteArray(100, '\0')},
      {"no execution information", noExecInfo},
      {"record outside the file", recordOutside},
      {"entries beyond the bytes read", countBeyondBytes},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_TRUE(readXexTitleId(xex(bytes)).isEmpty()) << name;
  }
  EXPECT_TRUE(readXexTitleId(QDir(workFolder()).filePath(QStringLiteral("missing.xex"))).isEmpty());
}

TEST_F(GameDetectionTest, OnlyTheFirstHeaderEntriesAreLookedAt) {
  // The execution information as the last entry looked at, and as the first one past it.
  for (const uint32_t at : {kXexMaxHeaderEntries - 1, kXexMaxHeaderEntries}) {
    SCOPED_TRACE(at);
    // Ten entries more than the limit put the entry at index kXexMaxHeaderEntries really in the
    // file, so missing it comes from the limit and not from the end of the list.
    const uint32_t count = kXexMaxHeaderEntries + 10;
    // The record follows the list directly: 24 bytes up to the first entry, then 8 per entry. The
    // title ID is its fourth 32-bit number, hence the 12 zero bytes written before it.
    const uint32_t record = 24 + 8 * count;
    QByteArray image("XEX2", 4);
    image.append(QByteArray(16, '\0'));
    auto be32 = [&](uint32_t v) {
      const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
      image.append(b, 4);
    };
    be32(count);
    for (uint32_t i = 0; i < count; ++i) {
      be32(i == at ? 0x00040006u : 0x00010001u);
      be32(i == at ? record : 0);
    }
    image.append(QByteArray(12, '\0'));
    be32(0x0A0B0C0D);
    ASSERT_LE(record, 4096u);
    EXPECT_EQ(readXexTitleId(xex(image)), at < kXexMaxHeaderEntries ? QStringLiteral("0A0B0C0D") : QString());
  }
}

TEST_F(GameDetectionTest, GameRootRules) {
  const GameProfile& profile = gameProfile();
  const QDir work(workFolder());
  // "gamedata/default.xex" alone decides when both images exist.
  const QString both = work.filePath(QStringLiteral("both"));
  writeXex(QDir(both).filePath(QStringLiteral("default.xex")), profileTitleId());
  writeXex(QDir(both).filePath(QStringLiteral("gamedata/default.xex")), kOtherTitle);
  EXPECT_FALSE(isGameRoot(profile, both));
  // An image without a readable title ID qualifies.
  const QString plain = work.filePath(QStringLiteral("plain"));
  writeFile(QDir(plain).filePath(QStringLiteral("default.xex")), "not an image");
  EXPECT_TRUE(isGameRoot(profile, plain));
  // Another title disqualifies even a folder named like the game.
  const QString named = work.filePath(QStringLiteral("Gorvane"));
  writeXex(QDir(named).filePath(QStringLiteral("default.xex")), kOtherTitle);
  EXPECT_FALSE(isGameRoot(profile, named));
  // Title IDs compare ignoring letter case.
  GameProfile lower = profile;
  lower.titleId = profile.titleId.toLower();
  const QString game = work.filePath(QStringLiteral("game"));
  makeGame(game, profileTitleId());
  EXPECT_TRUE(isGameRoot(lower, game));
  // The marker of an unfinished import takes a folder out; a game folder
  // without one (as every import made before it) stays a game.
  const QString marker = QDir(game).filePath(QLatin1String(kUnfinishedImportMarker));
  // An empty file is enough: the marker counts by being there, not by its contents.
  writeFile(marker, "");
  EXPECT_FALSE(isGameRoot(profile, game));
  QFile::remove(marker);
  EXPECT_TRUE(isGameRoot(profile, game));
  // QDir takes an empty path for the current folder, so this must be turned down before any file
  // is looked up.
  EXPECT_FALSE(isGameRoot(profile, QString()));
  EXPECT_FALSE(isGameRoot(profile, work.filePath(QStringLiteral("nothing"))));
}

TEST_F(GameDetectionTest, SearchPrefersThisTitleAndThenTheFirstName) {
  const GameProfile& profile = gameProfile();
  makeGame(QDir(games()).filePath(QStringLiteral("GameA")), kOtherTitle);
  const QString b = makeGame(QDir(games()).filePath(QStringLiteral("GameB")), profileTitleId());
  EXPECT_EQ(findGameRootIn(profile, games()), b);
  // GameA came first by name before, too, but held another title and was passed over. Rewritten
  // with this title, it now wins over GameB.
  const QString a = makeGame(QDir(games()).filePath(QStringLiteral("GameA")), profileTitleId());
  EXPECT_EQ(findGameRootIn(profile, games()), a);
  EXPECT_EQ(detectGameRoot(profile), a);
  QStringList all;
  collectGameRootsIn(profile, games(), all);
  EXPECT_EQ(all, (QStringList{a, b}));
}

TEST_F(GameDetectionTest, SearchFoldersStartWithHomeGames) {
  const QStringList folders = searchFolders();
  // More folders may follow these two; the fatal check keeps the indexing below within the list.
  ASSERT_GE(folders.size(), 2);
  EXPECT_EQ(folders[0], QDir(QDir::homePath()).filePath(QStringLiteral("Games")));
  EXPECT_EQ(folders[1], QStringLiteral("/Games"));
}

TEST_F(GameDetectionTest, TemporaryFolderIsSkippedButARememberedRootThereIsUsed) {
  const GameProfile& profile = gameProfile();
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QString inTemp = makeGame(temp.path(), profileTitleId());
  EXPECT_TRUE(isUnderTempFolder(inTemp));
  EXPECT_FALSE(isUsableGameRoot(profile, inTemp));
  // The folder inside, gamedata, has this title's default.xex directly in it and would pass
  // isGameRoot by itself; its place under the temporary folder rules it out.
  EXPECT_TRUE(findGameRootIn(profile, temp.path()).isEmpty());
  EXPECT_TRUE(detectGameRoot(profile).isEmpty());
  // A stored root is exempt from the rule on temporary folders, which holds for what a search
  // comes across.
  storeGameRoot(profile, inTemp);
  EXPECT_EQ(detectGameRoot(profile), inTemp);
  EXPECT_EQ(cachedGameRoot(profile), inTemp);
}

TEST_F(GameDetectionTest, TemporaryFolderIsMatchedAsAWholeFolderName) {
  // A path that cannot be resolved gives an empty string, and the suffixes below would then build
  // paths such as /game; the fatal check stops that.
  const QString temp = QFileInfo(QDir::tempPath()).canonicalFilePath();
  ASSERT_FALSE(temp.isEmpty());
  EXPECT_TRUE(isUnderTempFolder(temp));
  EXPECT_TRUE(isUnderTempFolder(temp + QStringLiteral("/game")));
  // A sibling whose name only starts like the temporary folder is not inside it.
  EXPECT_FALSE(isUnderTempFolder(temp + QStringLiteral("x/game")));
  EXPECT_FALSE(isUnderTempFolder(temp + QStringLiteral("-games")));
  EXPECT_FALSE(isUnderTempFolder(QString()));
}

TEST_F(GameDetectionTest, HiddenFoldersAreNotSearched) {
  const GameProfile& profile = gameProfile();
  makeGame(QDir(games()).filePath(QStringLiteral(".Gorvane")), profileTitleId());
  EXPECT_TRUE(findGameRootIn(profile, games()).isEmpty());
  EXPECT_TRUE(listGameRoots(profile).isEmpty());
  EXPECT_TRUE(detectGameRoot(profile).isEmpty());
  // The same game without the leading dot is found, so the empty results above come from the name
  // and not from the folder or its image.
  const QString shown = makeGame(QDir(games()).filePath(QStringLiteral("Gorvane")), profileTitleId());
  EXPECT_EQ(listGameRoots(profile), QStringList{shown});
}

TEST_F(GameDetectionTest, StoredRootIsOnDiskAtOnce) {
  const GameProfile& profile = gameProfile();
  const QString root = makeGame(QDir(workFolder()).filePath(QStringLiteral("G")), profileTitleId());
  // QSettings keeps a new value in memory and may write it later, so asking it for the value would
  // prove nothing about the disk; the file is read instead.
  storeGameRoot(profile, root);
  // The file itself holds it, without a later write (the next start of the launcher reads it).
  const QString text = QString::fromUtf8(launcher_test::readFile(sharedSettings().fileName()));
  EXPECT_TRUE(text.contains(QStringLiteral("[detection]"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("%1\\root=%2").arg(profile.titleId, root))) << text.toStdString();
}

TEST_F(GameDetectionTest, WalksUpFourLevelsFromTheLauncher) {
  const GameProfile& profile = gameProfile();
  const QDir work(workFolder());
  const QString three = makeGame(work.filePath(QStringLiteral("three")), profileTitleId(), false);
  // From bin the walk passes c and b and reaches three on its third step. In the second layout it
  // passes d, c, b and a, so five would take a fifth step.
  setLauncherFolderOverride(work.filePath(QStringLiteral("three/b/c/bin")));
  QDir().mkpath(launcherFolder());
  EXPECT_EQ(detectGameRoot(profile), three);

  // The first detection stored its find, and that folder still qualifies; without clearing it
  // would be returned again and hide the result of the second walk.
  sharedSettings().clear();
  makeGame(work.filePath(QStringLiteral("five")), profileTitleId(), false);
  setLauncherFolderOverride(work.filePath(QStringLiteral("five/a/b/c/d/bin")));
  QDir().mkpath(launcherFolder());
  EXPECT_TRUE(detectGameRoot(profile).isEmpty());
}

TEST_F(GameDetectionTest, DetectionRemembersOnlyANewFind) {
  const GameProfile& profile = gameProfile();
  EXPECT_TRUE(detectGameRoot(profile).isEmpty());
  // A search without a find stores nothing, so the value read from this key further down comes
  // from the successful detection.
  EXPECT_FALSE(sharedSettings().contains(detectionKey(profile)));
  EXPECT_EQ(detectionKey(profile), QStringLiteral("detection/5A7C31B4/root"));

  const QString found = makeGame(QDir(games()).filePath(QStringLiteral("G")), profileTitleId());
  EXPECT_EQ(detectGameRoot(profile), found);
  EXPECT_EQ(sharedSettings().value(detectionKey(profile)).toString(), found);

  // A remembered root wins over the search and is not written again.
  const QString other = makeGame(QDir(workFolder()).filePath(QStringLiteral("elsewhere")), profileTitleId());
  storeGameRoot(profile, other);
  EXPECT_EQ(detectGameRoot(profile), other);
  // The stored root leads the list although it lies outside Games; what the search finds follows
  // it.
  EXPECT_EQ(listGameRoots(profile), (QStringList{other, found}));

  // A remembered root that no longer qualifies is ignored but kept.
  QDir(other).removeRecursively();
  // The stored path is checked against the disk when it is asked for, so the deleted folder gives
  // an empty result and detection goes back to searching.
  EXPECT_EQ(cachedGameRoot(profile), QString());
  EXPECT_EQ(detectGameRoot(profile), found);
}

TEST_F(GameDetectionTest, AppendUniqueSkipsEmptyAndExactDuplicates) {
  QStringList list;
  appendUnique(list, QStringLiteral("/a"));
  appendUnique(list, QString());
  appendUnique(list, QStringLiteral("/a"));
  // The comparison is exact because names that differ in letter case can be different folders; two
  // of the four strings remain.
  appendUnique(list, QStringLiteral("/A"));
  EXPECT_EQ(list, (QStringList{QStringLiteral("/a"), QStringLiteral("/A")}));
}

}  // namespace
