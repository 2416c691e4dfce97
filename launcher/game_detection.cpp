/*
 * Finds the folder a game is installed in and remembers it in the shared settings under a key made
 * from the title id. detectGameRoot returns the remembered folder if it still holds the game, then
 * tries the Games folders, then the launcher's folder and its parents, and stores the first hit.
 * listGameRoots goes the same way but gathers all hits and stores nothing. A folder with the
 * unfinished-import marker is refused as a root until the marker is gone.
 */
#include "launcher/game_detection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "base/blob.h"
#include "launcher/game_profile.h"
#include "launcher/launcher_folder.h"
#include "launcher/launcher_settings.h"

namespace {

// Only this much of the image is searched for the key; table entries beyond it are not seen.
constexpr qint64 kXexHeaderBytes = 4096;
constexpr uint32_t kExecutionInfoKey = 0x00040006;

QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// The launcher's folder and up to four parents, ending early at the top.
QStringList upwardFolders() {
  QStringList folders;
  QDir dir(launcherFolder());
  for (int i = 0; i < kParentFoldersChecked; ++i) {
    folders << dir.absolutePath();
    if (!dir.cdUp()) break;
  }
  return folders;
}

// Offers the folder itself, then its direct subfolders by name, and goes no deeper. onRoot returns
// false to end the scan.
template <typename OnRoot>
void scanFolder(const GameProfile& profile, const QString& folder, OnRoot&& onRoot) {
  QFileInfo info(folder);
  if (!info.exists()) return;
  if (isUsableGameRoot(profile, info.absoluteFilePath())) {
    if (!onRoot(canonical(info.absoluteFilePath()))) return;
  }
  QDir dir(folder);
  const QFileInfoList subs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& sub : subs) {
    QString path = canonical(sub.absoluteFilePath());
    // The canonical path is empty for a link whose target is gone.
    if (path.isEmpty() || isUnderTempFolder(path)) continue;
    // isGameRoot is enough, as the path is already canonical and outside the temporary folder.
    if (isGameRoot(profile, path) && !onRoot(path)) return;
  }
}

}  // namespace

// Gives eight upper-case hex digits, so 0x1AB becomes "000001AB", or an empty string when the id
// cannot be read.
QString readXexTitleId(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray head = file.read(kXexHeaderBytes);
  ByteView view(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()));
  // 24 bytes are what makes the unchecked read of the count at offset 20 valid.
  if (view.size() < 24 || !head.startsWith("XEX2")) return {};
  const uint32_t count = *view.BE32(20);
  std::optional<uint32_t> record;
  // The count comes from the file, so the loop is capped. Entries take 8 bytes, key then value:
  // entry 2 has its key at 40 and its value at 44.
  for (uint32_t i = 0; i < count && i < kXexMaxHeaderEntries; ++i) {
    std::optional<uint32_t> key = view.BE32(24 + 8 * size_t(i));
    if (!key) continue;
    if (*key == kExecutionInfoKey) {
      record = view.BE32(28 + 8 * size_t(i)).value_or(0);
      break;
    }
  }
  if (!record) return {};
  // The value is a file offset that may lie past the part already read, hence the seek. A record
  // at 0x200 has its id at 0x20C.
  if (!file.seek(qint64(*record) + 12)) return {};
  const QByteArray idBytes = file.read(4);
  if (idBytes.size() < 4) return {};
  const uint32_t id = LoadBE32(reinterpret_cast<const uint8_t*>(idBytes.constData()));
  return QString::number(id, 16).rightJustified(8, QLatin1Char('0')).toUpper();
}

// An empty path must be ruled out, because QDir takes it as the current folder.
bool hasUnfinishedImport(const QString& folder) {
  return !folder.isEmpty() &&
         QFileInfo::exists(QDir(folder).filePath(QLatin1String(kUnfinishedImportMarker)));
}

// The remembered folder is read straight from the settings, since cachedGameRoot would refuse one
// with the marker.
QString findUnfinishedImport(const GameProfile& profile) {
  const QString remembered = sharedSettings().value(detectionKey(profile)).toString();
  if (hasUnfinishedImport(remembered)) return remembered;
  for (const QString& folder : searchFolders()) {
    if (hasUnfinishedImport(folder)) return QDir::cleanPath(folder);
    const QFileInfoList subs = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& sub : subs) {
      if (hasUnfinishedImport(sub.absoluteFilePath())) return sub.absoluteFilePath();
    }
  }
  return {};
}

// gamedata/default.xex is preferred; the one directly in the folder is looked at only when that is
// absent.
bool isGameRoot(const GameProfile& profile, const QString& folder) {
  if (folder.isEmpty() || hasUnfinishedImport(folder)) return false;
  QDir dir(folder);
  QString image = dir.filePath(QStringLiteral("gamedata/default.xex"));
  if (!QFileInfo::exists(image)) {
    image = dir.filePath(QStringLiteral("default.xex"));
    if (!QFileInfo::exists(image)) return false;
  }
  const QString id = readXexTitleId(image);
  // An image whose id cannot be read is accepted; only a readable id of another title refuses the
  // folder.
  return id.isEmpty() || id.compare(profile.titleId, Qt::CaseInsensitive) == 0;
}

// Expects a canonical path, as the temporary folder is resolved before comparing. The slash keeps
// /tmpgames from matching /tmp.
bool isUnderTempFolder(const QString& path) {
  if (path.isEmpty()) return false;
  const QString temp = canonical(QDir::tempPath());
  if (temp.isEmpty()) return false;
  return path == temp || path.startsWith(temp + QLatin1Char('/'));
}

bool isUsableGameRoot(const GameProfile& profile, const QString& path) {
  if (path.isEmpty()) return false;
  const QString c = canonical(path);
  // A path that does not exist has no canonical form and is refused here.
  if (c.isEmpty() || isUnderTempFolder(c)) return false;
  return isGameRoot(profile, c);
}

// These need not exist; scanFolder passes over missing ones.
QStringList searchFolders() {
  QStringList folders;
  folders << QDir(QDir::homePath()).filePath(QStringLiteral("Games"));
  for (const QFileInfo& drive : QDir::drives())
    folders << QDir(drive.absoluteFilePath()).filePath(QStringLiteral("Games"));
  return folders;
}

QString findGameRootIn(const GameProfile& profile, const QString& folder) {
  QString found;
  scanFolder(profile, folder, [&](const QString& root) {
    found = root;
    return false;
  });
  return found;
}

void collectGameRootsIn(const GameProfile& profile, const QString& folder, QStringList& list) {
  scanFolder(profile, folder, [&](const QString& root) {
    appendUnique(list, root);
    return true;
  });
}

// Comparison is exact, so duplicates are caught only when spelled alike; the scans pass canonical
// paths for that reason.
void appendUnique(QStringList& list, const QString& text) {
  if (!text.isEmpty() && !list.contains(text, Qt::CaseSensitive)) list << text;
}

QString detectionKey(const GameProfile& profile) {
  return QStringLiteral("detection/%1/root").arg(profile.titleId);
}

QString cachedGameRoot(const GameProfile& profile) {
  const QString value = sharedSettings().value(detectionKey(profile)).toString();
  // Checked again at each call, so a game that was moved or deleted gives an empty string and
  // detection searches anew.
  return isGameRoot(profile, value) ? value : QString();
}

void storeGameRoot(const GameProfile& profile, const QString& folder) {
  sharedSettings().setValue(detectionKey(profile), folder);
  // Written out at once, not at some later time.
  sharedSettings().sync();
}

QString detectGameRoot(const GameProfile& profile) {
  const QString cached = cachedGameRoot(profile);
  if (!cached.isEmpty()) return cached;
  QString result;
  for (const QString& folder : searchFolders()) {
    result = findGameRootIn(profile, folder);
    if (!result.isEmpty()) break;
  }
  if (result.isEmpty()) {
    for (const QString& folder : upwardFolders()) {
      if (isUsableGameRoot(profile, folder)) {
        result = canonical(folder);
        break;
      }
    }
  }
  // A failed search leaves the remembered value alone, so a game on a drive that is absent for now
  // is found again later.
  if (!result.isEmpty()) storeGameRoot(profile, result);
  return result;
}

QStringList listGameRoots(const GameProfile& profile) {
  QStringList list;
  // The remembered root goes first and so heads the list.
  appendUnique(list, cachedGameRoot(profile));
  for (const QString& folder : searchFolders()) collectGameRootsIn(profile, folder, list);
  for (const QString& folder : upwardFolders()) {
    if (isUsableGameRoot(profile, folder)) appendUnique(list, canonical(folder));
  }
  return list;
}
