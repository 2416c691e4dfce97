// Relaunch of the title on the desktop: the launch data goes into a file
// under the cache root and the program starts again with --launch_data_file
// naming it; the new instance reads it back at start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorn {

// Reads a launch data file and hands its bytes to the loader as this
// instance's launch data. False (nothing handed over) when the file cannot
// be read or is larger than the loader keeps.
bool ApplyLaunchDataFile(const std::filesystem::path& file);
// Hands the bytes that `hex` spells (two hexadecimal digits a byte) to the
// loader as this instance's launch data, as the console does when it starts
// the title into an accepted invitation. False (nothing handed over) when
// `hex` is empty, not whole bytes of hexadecimal digits, or longer than the
// loader keeps.
bool ApplyLaunchDataHex(std::string_view hex);
bool WriteLaunchDataFile(const std::filesystem::path& file, const std::vector<uint8_t>& data);
// The arguments of the relaunched program: the same ones without an earlier
// --launch_data_file or --launch_data, then --launch_data_file=<dataFile>.
std::vector<std::string> BuildRelaunchArguments(const std::vector<std::string>& args,
                                                const std::filesystem::path& dataFile);
// Installs the loader's relaunch handler. `args` are the program's
// arguments (element 0 its name); `cacheRoot` answers the cache root in use.
void InstallRelaunchHandler(std::vector<std::string> args, std::function<std::filesystem::path()> cacheRoot);
void RemoveRelaunchHandler();

}  // namespace zorn
