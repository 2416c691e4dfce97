// The folder of the running launcher: where it looks for the game program,
// 7-Zip and, walking upwards, the game data.
#pragma once

#include <QString>

QString launcherFolder();
// Lets tests stand the launcher in another folder; an empty text restores
// the program's own folder.
void setLauncherFolderOverride(const QString& folder);
