// Host folders of the program.
#pragma once

#include <filesystem>

namespace zorn {

// The folder holding the running program.
std::filesystem::path GetExecutableFolder();
// The user's folder for program data ($XDG_DATA_HOME, else ~/.local/share;
// %APPDATA% on Windows).
std::filesystem::path GetUserFolder();

}  // namespace zorn
