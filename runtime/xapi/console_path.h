// Console paths and the volumes behind them: the one resolver that turns a
// console path ("game:\data\a.arc", "d:\default.xex", "dev1:\00000001\07.sva")
// into a host path. The file API, the content API and the runtime's entry
// image load all go through it, so every console path follows one rule.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/xapi/xapi_types.h"

namespace zorn::xapi {

// Mounts a volume ("save" for "save:\...") on a host folder. A non-zero
// device id ties the files opened there to that storage device. Volume names
// are kept without regard to case.
void MountVolume(std::string_view name, const std::filesystem::path& folder, uint32_t deviceId = 0);
void UnmountVolume(std::string_view name);

// The host path of a console path, or a Win32 error.
//
// - The volume is the text before the first ':' ("game" when there is no
//   ':'), matched without regard to case: mounted volumes first, then "game"
//   and "d" (game data root), "update", "cache", and "dev<id>" for a known
//   storage device (id without leading zeros).
// - '\' and '/' separate the components; empty components are skipped.
// - Each component is matched against the folder's entries as the console's
//   file system does, without regard to case (ASCII): the entry of exactly
//   that name first, otherwise the case-blind match that sorts first in byte
//   order, so the choice never depends on the order the host lists a folder.
//
// ERROR_PATH_NOT_FOUND for an unknown volume, a volume without a folder, a
// path with no component, or a component that is "." or ".." or holds ':'
// (nothing may leave its volume's folder). With `mustExist` the whole path
// must exist (ERROR_FILE_NOT_FOUND for a missing last component,
// ERROR_PATH_NOT_FOUND for a missing folder); without it a missing last
// component is taken as written. On those two missing-entry errors
// *hostPath still receives where the path would be (the matched folders,
// then the rest as written), so callers can name it in a message.
DWORD ResolveConsolePath(std::string_view consolePath, std::filesystem::path* hostPath, uint32_t* deviceId,
                         bool mustExist);
// The storage device a console path's volume is tied to (0: none, or no
// such volume), whether or not the path's file is there.
uint32_t ConsolePathDevice(std::string_view consolePath);

// Writes the bytes as the host file, whole or not at all: a new file with
// the given permissions, flushed, renamed over the old; false, the old file
// kept, when any step fails.
bool WriteHostFileWhole(const std::filesystem::path& path, const std::string& bytes, unsigned mode);

}  // namespace zorn::xapi
