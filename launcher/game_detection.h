// Finding, checking and remembering the folder that holds the game's data.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct GameProfile;

QString detectGameRoot(const GameProfile& profile);
QStringList listGameRoots(const GameProfile& profile);
QString cachedGameRoot(const GameProfile& profile);
void storeGameRoot(const GameProfile& profile, const QString& folder);
QString detectionKey(const GameProfile& profile);
QStringList searchFolders();
QString findGameRootIn(const GameProfile& profile, const QString& folder);
void collectGameRootsIn(const GameProfile& profile, const QString& folder, QStringList& list);
bool isGameRoot(const GameProfile& profile, const QString& folder);
// True when folder carries the marker of an import that has not finished.
bool hasUnfinishedImport(const QString& folder);
// A folder the search looks in (the remembered root, then the search folders
// and their subfolders) that holds an unfinished import; empty when none.
QString findUnfinishedImport(const GameProfile& profile);
bool isUsableGameRoot(const GameProfile& profile, const QString& path);
bool isUnderTempFolder(const QString& path);
// 8 upper-case hexadecimal digits, or empty when the image has none.
QString readXexTitleId(const QString& path);
void appendUnique(QStringList& list, const QString& text);

// Lies in an import's target folder, beside "gamedata", while the import
// runs; only a successful import removes it. A folder that carries it holds
// part of a game at most and is never taken for one.
inline constexpr const char* kUnfinishedImportMarker = ".import-unfinished";

// How many folders the upward walk from the launcher's folder checks.
inline constexpr int kParentFoldersChecked = 5;
// How many optional-header entries of an entry image are looked at for the title ID.
inline constexpr uint32_t kXexMaxHeaderEntries = 256;
