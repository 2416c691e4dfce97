/*
 * Makes real inputs for tests: it runs the system's 7zz over a folder's entries and has the
 * fixture writer lay out packages. A missing tool just gives false, so a caller can skip, while a
 * failed run also records a test failure.
 */
#include "launcher/tests/archive_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "tools/fixtures/stfs_writer.h"

namespace launcher_test {

QString system7zz() { return QStandardPaths::findExecutable(QStringLiteral("7zz")); }

bool makeArchive(const QString& archive, const QString& folder) {
  const QString tool = system7zz();
  if (tool.isEmpty()) return false;
  QProcess p;
  // A relative archive path would be resolved against this folder, not the test's own.
  p.setWorkingDirectory(folder);
  p.setProcessChannelMode(QProcess::MergedChannels);
  const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  p.start(tool,
          QStringList{QStringLiteral("a"), QStringLiteral("-snl"), QStringLiteral("--"), archive} + entries);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << p.readAll().toStdString();
    return false;
  }
  return true;
}

void writePackage(const QString& path, uint32_t titleId,
                  const std::vector<std::pair<std::string, std::vector<uint8_t>>>& tree,
                  uint32_t scatterSeed) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  fixtures::StfsFixtureSpec desc;
  desc.titleId = titleId;
  desc.scatterSeed = scatterSeed;
  desc.scatterRun = 1;
  desc.entries = fixtures::StfsEntriesFromTree(tree);
  std::string error;
  // A fatal assertion leaves just this function; the calling test goes on unless it checks.
  ASSERT_TRUE(fixtures::WriteStfsFixture(path.toStdString(), desc, nullptr, &error)) << error;
}

}  // namespace launcher_test
