/*
 * Turns the console's "volume:\folder\file" names into host paths, matching each component without
 * regard to ASCII case. ResolveConsolePath splits the name, has LookupVolume find the volume's
 * folder, then walks down one component at a time through MatchComponent. The table of mounted
 * volumes is shared under its own mutex and is asked before the built-in names. The whole-file
 * writer at the end stands apart from this and takes host paths.
 */
#include "runtime/xapi/console_path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/xapi/xdevice.h"

namespace fs = std::filesystem;

namespace {

struct Volume {
  fs::path folder;
  uint32_t deviceId = 0;
};

std::mutex gVolumesMutex;
std::map<std::string, Volume, std::less<>> gVolumes;

// Case folding of the console's names: ASCII only, independent of the
// host's locale.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// A mounted volume wins over a built-in name, so mounting "cache" hides the cache root until it is
// unmounted. The built-in roots carry device id 0.
bool LookupVolume(std::string_view name, Volume* out) {
  std::string key = Lower(name);
  {
    std::lock_guard lock(gVolumesMutex);
    auto it = gVolumes.find(key);
    if (it != gVolumes.end()) {
      *out = it->second;
      return true;
    }
  }
  if (key == "game" || key == "d") {
    *out = Volume{zorn::xapi::Roots().gameData, 0};
    return true;
  }
  if (key == "update") {
    *out = Volume{zorn::xapi::Roots().updateData, 0};
    return true;
  }
  if (key == "cache") {
    *out = Volume{zorn::xapi::Roots().cache, 0};
    return true;
  }
  // "dev<id>": a known storage device, id written without leading zeros.
  if (key.size() > 3 && key.size() <= 13 && key.compare(0, 3, "dev") == 0 && key[3] != '0') {
    // At most ten digits get here, so the 64-bit sum cannot overflow; "dev4294967296" is then
    // turned down as too big for 32 bits.
    uint64_t id = 0;
    for (size_t i = 3; i < key.size(); ++i) {
      if (key[i] < '0' || key[i] > '9') return false;
      id = id * 10 + uint64_t(key[i] - '0');
    }
    if (id > 0xFFFFFFFFu || !zorn::xapi::GetStorageDevice(uint32_t(id), nullptr)) return false;
    *out = Volume{zorn::xapi::StorageDeviceFolder(uint32_t(id)), uint32_t(id)};
    return true;
  }
  return false;
}

// The entry of `dir` named `name`: exactly that name first, otherwise the
// case-blind match that sorts first in byte order.
std::optional<fs::path> MatchComponent(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  fs::path exact = dir / name;
  if (fs::exists(exact, ec)) return exact;
  std::string want = Lower(name);
  std::optional<std::string> best;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string entry = it->path().filename().string();
    // Directory order is unspecified, so the smallest name is taken: with "Save.dat" and
    // "SAVE.DAT" present, "save.dat" finds "SAVE.DAT".
    if (Lower(entry) == want && (!best || entry < *best)) best = std::move(entry);
  }
  if (!best) return std::nullopt;
  return dir / *best;
}

}  // namespace

namespace zorn::xapi {

void MountVolume(std::string_view name, const fs::path& folder, uint32_t deviceId) {
  std::lock_guard lock(gVolumesMutex);
  gVolumes[Lower(name)] = Volume{folder, deviceId};
}

void UnmountVolume(std::string_view name) {
  std::lock_guard lock(gVolumesMutex);
  auto it = gVolumes.find(Lower(name));
  if (it != gVolumes.end()) gVolumes.erase(it);
}

// Returns 0 or an error code. With `mustExist` false only the last component may be missing; the
// folders above it still have to be there. `deviceId` is set on success only.
DWORD ResolveConsolePath(std::string_view consolePath, fs::path* hostPath, uint32_t* deviceId,
                         bool mustExist) {
  std::string_view rest = consolePath;
  std::string_view volumeName = "game";
  if (auto colon = consolePath.find(':'); colon != std::string_view::npos) {
    volumeName = consolePath.substr(0, colon);
    rest = consolePath.substr(colon + 1);
  }
  Volume volume;
  if (!LookupVolume(volumeName, &volume) || volume.folder.empty()) return ERROR_PATH_NOT_FOUND;
  std::vector<std::string> parts;
  std::string part;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      // Empty components are dropped, so "game:\media//a.bin" gives "media" and "a.bin". The clear
      // is needed because a moved-from string has no specified value.
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  if (parts.empty()) return ERROR_PATH_NOT_FOUND;
  // A path may not step out of its volume: no parent or self steps, and no
  // second volume or drive inside a component.
  for (const auto& p : parts)
    if (p == "." || p == ".." || p.find(':') != std::string::npos) return ERROR_PATH_NOT_FOUND;

  fs::path current = volume.folder;
  for (size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    if (std::optional<fs::path> next = MatchComponent(current, parts[i])) {
      current = std::move(*next);
      continue;
    }
    if (last && !mustExist) {
      current /= parts[i];
      break;
    }
    // The caller gets a path for a missing file too: the part that was found in the host's
    // spelling, the rest as given.
    if (hostPath) {
      for (size_t j = i; j < parts.size(); ++j) current /= parts[j];
      *hostPath = current;
    }
    return last ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
  }
  if (hostPath) *hostPath = current;
  if (deviceId) *deviceId = volume.deviceId;
  return 0;
}

// Looks at the volume alone; the path need not exist. An unknown volume gives 0, as the built-in
// ones do.
uint32_t ConsolePathDevice(std::string_view consolePath) {
  const size_t colon = consolePath.find(':');
  Volume volume;
  if (!LookupVolume(colon == std::string_view::npos ? std::string_view("game") : consolePath.substr(0, colon),
                    &volume))
    return 0;
  return volume.deviceId;
}

// Writes beside the target and renames over it, so a reader finds the old content or the new, not
// a part, and a failure here leaves the old file in place.
bool WriteHostFileWhole(const std::filesystem::path& path, const std::string& bytes, unsigned mode) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path part = path.string() + ".new";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  // A short write counts as a failure. The fsync comes before the rename so that a crash does not
  // leave the final name on a file whose data never reached the disk.
  const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || std::rename(part.c_str(), path.c_str()) != 0) {
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace zorn::xapi
