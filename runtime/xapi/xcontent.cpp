/*
 * Keeps the title's saved games and downloaded packages as host folders, one per content, below a
 * storage device's folder and an eight-digit type folder. Creating or opening a content maps a
 * root name chosen by the title to its folder and mounts it as a volume; closing it takes both
 * away again. Listing first takes a snapshot into an enumerator, which XamEnumerate then hands out
 * in portions. Packages shipped with the game data are merged in for the default device.
 * gContentMutex guards the open roots and the enumeration counter, and Finish delivers results
 * directly or through an OVERLAPPED record.
 */
#include "runtime/xapi/xcontent.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/logging.h"
#include "runtime/runtime_flags.h"
#include "runtime/storage_guard.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xfile.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xoverlapped.h"
#include "runtime/xapi/xtest_frames.h"

namespace fs = std::filesystem;

namespace {

// Lives inside the content's own folder, beside the title's files, and is written and read by
// WriteDisplayName and ReadDisplayName.
constexpr const char* kDisplayNameFile = ".displayname";

// Guards both maps below and gEnumerations.
std::mutex gContentMutex;
std::map<std::string, std::string> gOpenRoots;  // lower-case root -> content folder
// Has an entry for each root in gOpenRoots; a true value stands for one storage write begun and
// not yet ended.
std::map<std::string, bool> gWritingRoots;      // lower-case root -> opened to be written

// Cuts at the first colon and lowers the case, so "Save:", "SAVE" and "save:\\file" all give the
// key "save". A null root gives the empty key. The cast to unsigned char is needed because
// std::tolower is undefined for negative values.
std::string LowerRoot(const char* root) {
  std::string s(root ? root : "");
  if (auto colon = s.find(':'); colon != std::string::npos) s.resize(colon);
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Also proves that the fixed-size name field holds a terminator: a full field without one gives
// len equal to the maximum and is refused. ContentFolder and ExistingContentFolder read the field
// as a C string, so this must run before them.
bool ValidFileName(const char* name) {
  size_t len = strnlen(name, XCONTENT_MAX_FILENAME_LENGTH);
  if (len == 0 || len >= XCONTENT_MAX_FILENAME_LENGTH) return false;
  std::string s(name, len);
  // Content names are single folder names.
  return s != "." && s != ".." && s.find_first_of("/\\:") == std::string::npos;
}

// The type becomes eight upper-case hex digits, so type 1 is the folder "00000001". The name is
// joined as it stands, which is why ValidFileName must have ruled out separators and "..".
fs::path ContentFolder(DWORD deviceId, DWORD type, const char* fileName) {
  char typeName[16];
  std::snprintf(typeName, sizeof typeName, "%08X", type);
  return zorn::xapi::StorageDeviceFolder(deviceId) / typeName / std::string(fileName);
}

// Packages that come with the game data, as if downloaded to the default
// storage device: <game data>/downloads/<type>/<name>. They are listed on
// that device after its own contents and opened from there, never written.
fs::path DownloadsTypeFolder(DWORD type) {
  const fs::path gameData = zorn::xapi::Roots().gameData;
  // An empty result tells callers to skip the downloads; without this test the path would be
  // relative to the process's working directory.
  if (gameData.empty()) return {};
  char typeName[16];
  std::snprintf(typeName, sizeof typeName, "%08X", type);
  return gameData / "downloads" / typeName;
}

// Packages on their way to the console: <game data>/arrivals/<type>/<name>.
// Their download finishes as the content enumeration that the
// content_arrival_scan flag counts (from 1) begins: each is then installed
// on the default device, where it stays, as a finished download would.
uint32_t gEnumerations = 0;

// Copies rather than moves, so the arrivals stay in the game data, and a later run leaves alone
// what is already installed. Does nothing when there is no arrivals folder, as the iterator's
// error then ends the loop at once.
void InstallArrivals() {
  const fs::path gameData = zorn::xapi::Roots().gameData;
  if (gameData.empty()) return;
  static const zorn::LogCategoryId category = zorn::RegisterLogCategory("kernel");
  std::error_code ec;
  for (auto type = fs::directory_iterator(gameData / "arrivals", ec); !ec && type != fs::directory_iterator();
       type.increment(ec)) {
    if (!type->is_directory(ec)) continue;
    // The arrivals type folder's name is reused unchanged, so it must be spelled as ContentFolder
    // spells it for the package to be found later.
    const fs::path device =
        zorn::xapi::StorageDeviceFolder(zorn::xapi::kDefaultStorageDeviceId) / type->path().filename();
    // Each level has its own error code: a type folder that can't be read ends only its own loop,
    // and a failed copy only its own package.
    std::error_code pec;
    for (auto package = fs::directory_iterator(type->path(), pec);
         !pec && package != fs::directory_iterator(); package.increment(pec)) {
      if (!package->is_directory(pec)) continue;
      const fs::path installed = device / package->path().filename();
      std::error_code cec;
      // A package already on the device is the device's own: never overwritten.
      if (fs::exists(installed, cec)) continue;
      fs::create_directories(device, cec);
      if (!cec) fs::copy(package->path(), installed, fs::copy_options::recursive, cec);
      if (cec) {
        // A partly copied folder must go, or the existence check above would take it for an
        // installed package next time and the enumeration would list it.
        fs::remove_all(installed, cec);
        ZORN_LOG(category, spdlog::level::warn,
                 "content: " LOGLINE_CONTENT_DOWNLOAD " {} could not be installed",
                 package->path().filename().string());
        continue;
      }
      ZORN_LOG(category, spdlog::level::debug, LOGLINE_CONTENT_DOWNLOAD_FINISHED({}),
               package->path().filename().string());
    }
  }
}

// The folder an existing content is opened from: the device's own, else
// (on the default device) a package of the game data's downloads.
fs::path ExistingContentFolder(DWORD deviceId, DWORD type, const char* fileName) {
  fs::path own = ContentFolder(deviceId, type, fileName);
  std::error_code ec;
  // A package on the device hides a shipped one of the same name, the same precedence the
  // enumeration uses.
  if (deviceId != zorn::xapi::kDefaultStorageDeviceId || fs::is_directory(own, ec)) return own;
  const fs::path downloads = DownloadsTypeFolder(type);
  if (downloads.empty()) return own;
  fs::path shipped = downloads / std::string(fileName);
  // When neither folder exists the device's own path is returned, and the caller's existence check
  // then reports it as not found.
  return fs::is_directory(shipped, ec) ? shipped : own;
}

// Stores each 16-bit unit low byte first, whatever the host's byte order, with no terminator: the
// letter A (0x0041) becomes the bytes 41 00. An empty name leaves an empty file.
void WriteDisplayName(const fs::path& folder, const WCHAR* name) {
  std::ofstream out(folder / kDisplayNameFile, std::ios::binary | std::ios::trunc);
  for (size_t i = 0; i < XCONTENT_MAX_DISPLAYNAME_LENGTH && name[i]; ++i) {
    char bytes[2] = {char(name[i] & 0xFF), char(name[i] >> 8)};
    out.write(bytes, 2);
  }
}

void ReadDisplayName(const fs::path& folder, WCHAR* out) {
  // Clearing the whole field first gives an empty name when the file is missing, as for a package
  // that is a plain file, and supplies the terminator, since the loop stops one unit short of the
  // end.
  std::memset(out, 0, sizeof(WCHAR) * XCONTENT_MAX_DISPLAYNAME_LENGTH);
  std::ifstream in(folder / kDisplayNameFile, std::ios::binary);
  char bytes[2];
  for (size_t i = 0; i + 1 < XCONTENT_MAX_DISPLAYNAME_LENGTH && in.read(bytes, 2); ++i)
    out[i] = WCHAR(uint8_t(bytes[0]) | (uint8_t(bytes[1]) << 8));
}

// With a record: completes it now or after the polls scripted for the call
// (runtime/xapi/xoverlapped.h), its second word the count.
DWORD Finish(const char* api, DWORD result, OVERLAPPED* overlapped, DWORD count = 0) {
  // Without a record the result goes straight back. With one, even a failure returns
  // ERROR_IO_PENDING and the real result is in the record, so callers must not take the return
  // value as the outcome.
  if (!overlapped) return result;
  zorn::xapi::CompleteOverlapped(api, overlapped, result, result == ERROR_SUCCESS ? count : 0);
  return ERROR_IO_PENDING;
}

// A snapshot taken by XamContentCreateEnumerator: items holds all records found, next is the first
// one not yet handed out, and itemCount caps what one XamEnumerate call returns. Contents created
// afterwards don't show up in it.
class ContentEnumerator final : public zorn::xapi::KernelObject {
 public:
  std::vector<XCONTENT_DATA> items;
  size_t next = 0;
  DWORD itemCount = 0;
};

}  // namespace

// Checks the arguments, then the device, then whether the folder's existence suits the mode, and
// only then touches the disk. The root is registered and mounted last, so a failed call leaves
// existing roots as they were.
DWORD XamContentCreateEx(DWORD, const char* rootName, const XCONTENT_DATA* contentData, DWORD flags,
                         DWORD* disposition, DWORD* licenseMask, DWORD, ULONGLONG, OVERLAPPED* overlapped) {
  if (DWORD e = zorn::xapi::TakeInjectedError("XamContentCreateEx"))
    return Finish("XamContentCreateEx", e, overlapped);
  if (!rootName || !contentData || !ValidFileName(contentData->szFileName))
    return Finish("XamContentCreateEx", ERROR_INVALID_PARAMETER, overlapped);
  // Device 0 means every device when listing, but one content must live on a definite device.
  if (contentData->DeviceID == 0) return Finish("XamContentCreateEx", ERROR_INVALID_PARAMETER, overlapped);
  if (DWORD e = zorn::xapi::StorageDeviceState(contentData->DeviceID))
    return Finish("XamContentCreateEx", e, overlapped);
  // Only the low four bits choose the mode; the remaining flag bits are not looked at.
  DWORD mode = flags & 0xF;
  // Only an open of an existing content may reach a package of the game
  // data's downloads; anything that writes stays on the device.
  fs::path folder =
      mode == XCONTENTFLAG_OPENEXISTING
          ? ExistingContentFolder(contentData->DeviceID, contentData->dwContentType, contentData->szFileName)
          : ContentFolder(contentData->DeviceID, contentData->dwContentType, contentData->szFileName);
  std::error_code ec;
  // Taken before the folder is made, because the mode checks and the disposition reported at the
  // end both need to know what was there beforehand.
  bool exists = fs::is_directory(folder, ec);
  switch (mode) {
    case XCONTENTFLAG_CREATENEW:
      if (exists) return Finish("XamContentCreateEx", ERROR_ALREADY_EXISTS, overlapped);
      break;
    case XCONTENTFLAG_OPENEXISTING:
    case XCONTENTFLAG_TRUNCATEEXISTING:
      if (!exists) return Finish("XamContentCreateEx", ERROR_PATH_NOT_FOUND, overlapped);
      break;
    case XCONTENTFLAG_CREATEALWAYS:
    case XCONTENTFLAG_OPENALWAYS:
      break;
    default:
      return Finish("XamContentCreateEx", ERROR_INVALID_PARAMETER, overlapped);
  }
  // True for these modes even when the folder already exists, so opening with OPENALWAYS rewrites
  // the display name and counts as a write.
  bool creates =
      mode == XCONTENTFLAG_CREATENEW || mode == XCONTENTFLAG_CREATEALWAYS || mode == XCONTENTFLAG_OPENALWAYS;
  if (!exists && creates) {
    fs::create_directories(folder, ec);
    if (ec) return Finish("XamContentCreateEx", ERROR_ACCESS_DENIED, overlapped);
  }
  if (creates) WriteDisplayName(folder, contentData->szDisplayName);
  // A content opened to be written counts as a storage write until it is
  // closed, so a hard exit waits (bounded) for the save to finish.
  const bool writes = creates || mode == XCONTENTFLAG_TRUNCATEEXISTING;
  {
    std::lock_guard lock(gContentMutex);
    std::string root = LowerRoot(rootName);
    // A new root starts as false. Begin and end are called only when the value changes, which
    // keeps them paired when a root is opened again without a close: writing twice begins one
    // write, and a following OPENEXISTING under the same root ends it.
    bool& writing = gWritingRoots[root];
    if (writes && !writing) zorn::BeginStorageWrite();
    if (!writes && writing) zorn::EndStorageWrite();
    writing = writes;
    gOpenRoots[root] = folder.string();
  }
  // Uses the same lower-case key as the maps, which is also the key XamContentClose unmounts by.
  zorn::xapi::MountVolume(LowerRoot(rootName), folder, contentData->DeviceID);
  if (disposition) *disposition = exists ? XCONTENT_OPENED_EXISTING : XCONTENT_CREATED_NEW;
  if (licenseMask) *licenseMask = 0;
  return Finish("XamContentCreateEx", ERROR_SUCCESS, overlapped);
}

// Undoes what XamContentCreateEx registered for the root. A second close of the same root finds no
// entry and answers ERROR_NOT_FOUND without touching the volume.
DWORD XamContentClose(const char* rootName, OVERLAPPED* overlapped) {
  if (DWORD e = zorn::xapi::TakeInjectedError("XamContentClose"))
    return Finish("XamContentClose", e, overlapped);
  std::string root = LowerRoot(rootName);
  {
    std::lock_guard lock(gContentMutex);
    auto it = gOpenRoots.find(root);
    if (it == gOpenRoots.end()) return Finish("XamContentClose", ERROR_NOT_FOUND, overlapped);
    gOpenRoots.erase(it);
    auto writing = gWritingRoots.find(root);
    if (writing != gWritingRoots.end()) {
      // Matches the begin made when the root was opened to be written; a root opened for reading
      // began none and must not end one.
      if (writing->second) zorn::EndStorageWrite();
      gWritingRoots.erase(writing);
    }
  }
  zorn::xapi::UnmountVolume(root);
  return Finish("XamContentClose", ERROR_SUCCESS, overlapped);
}

DWORD XamContentDelete(DWORD, const XCONTENT_DATA* contentData, OVERLAPPED* overlapped) {
  if (DWORD e = zorn::xapi::TakeInjectedError("XamContentDelete"))
    return Finish("XamContentDelete", e, overlapped);
  if (!contentData || contentData->DeviceID == 0 || !ValidFileName(contentData->szFileName))
    return Finish("XamContentDelete", ERROR_INVALID_PARAMETER, overlapped);
  if (DWORD e = zorn::xapi::StorageDeviceState(contentData->DeviceID))
    return Finish("XamContentDelete", e, overlapped);
  // Looks on the device alone, not through ExistingContentFolder, so a shipped package is never
  // deleted: asking for one that the device lacks answers ERROR_PATH_NOT_FOUND.
  fs::path folder = ContentFolder(contentData->DeviceID, contentData->dwContentType, contentData->szFileName);
  std::error_code ec;
  // A content is a folder, or a package file written directly.
  if (!fs::is_directory(folder, ec) && !fs::is_regular_file(folder, ec))
    return Finish("XamContentDelete", ERROR_PATH_NOT_FOUND, overlapped);
  fs::remove_all(folder, ec);
  return Finish("XamContentDelete", ec ? ERROR_ACCESS_DENIED : ERROR_SUCCESS, overlapped);
}

// Gathers the full list at once: for each device its own contents sorted by path, then, on the
// default device, the shipped packages sorted likewise. Finding nothing is still a success; the
// first XamEnumerate call then answers ERROR_NO_MORE_FILES.
DWORD XamContentCreateEnumerator(DWORD, DWORD deviceId, DWORD contentType, DWORD, DWORD itemCount,
                                 DWORD* bufferSize, HANDLE* enumerator) {
  if (DWORD e = zorn::xapi::TakeInjectedError("XamContentCreateEnumerator")) return e;
  if (!enumerator || itemCount == 0) return ERROR_CONTENT_INVALID_ARG_HRESULT;
  bool arrive = false;
  {
    std::lock_guard lock(gContentMutex);
    // Calls refused by the checks above are not counted. With the flag at 3, the third counted
    // call installs the arrivals; the equality test means later calls don't, and a flag of 0 or
    // less turns this off.
    ++gEnumerations;
    const int32_t arrival = FLAGS_content_arrival_scan_storage_();
    arrive = arrival > 0 && gEnumerations == uint32_t(arrival);
  }
  // Runs before the folders are read, so the packages installed now appear in this very
  // enumeration, and outside the lock, so the copying does not hold up other content calls.
  if (arrive) InstallArrivals();
  std::vector<uint32_t> devices;
  if (deviceId == 0) {
    for (const auto& d : zorn::xapi::ListStorageDevices())
      if (d.present) devices.push_back(d.id);
  } else {
    if (DWORD e = zorn::xapi::StorageDeviceState(deviceId)) return e;
    devices.push_back(deviceId);
  }
  auto e = std::make_shared<ContentEnumerator>();
  e->itemCount = itemCount;
  for (uint32_t dev : devices) {
    char typeName[16];
    std::snprintf(typeName, sizeof typeName, "%08X", contentType);
    fs::path typeFolder = zorn::xapi::StorageDeviceFolder(dev) / typeName;
    std::error_code ec;
    std::vector<fs::path> folders;
    // A type folder that doesn't exist sets ec and simply yields no items. Plain files count too,
    // since a package may be written as a file at the path XamContentResolve gives out.
    for (auto it = fs::directory_iterator(typeFolder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
      if (it->is_directory(ec) || it->is_regular_file(ec)) folders.push_back(it->path());
    // A directory iterator promises no order, so sorting is what makes the listing the same from
    // run to run.
    std::sort(folders.begin(), folders.end());
    if (dev == zorn::xapi::kDefaultStorageDeviceId) {
      // The game data's downloads, unless the device has one of that name.
      std::vector<fs::path> shipped;
      const fs::path downloads = DownloadsTypeFolder(contentType);
      if (!downloads.empty()) {
        std::error_code dec;
        for (auto it = fs::directory_iterator(downloads, dec); !dec && it != fs::directory_iterator();
             it.increment(dec)) {
          if (!it->is_directory(dec)) continue;
          bool mine = false;
          // Compares names only, so a device package hides the shipped one and a name is listed
          // once, matching what opening it would reach.
          for (const auto& f : folders) mine = mine || f.filename() == it->path().filename();
          if (!mine) shipped.push_back(it->path());
        }
      }
      std::sort(shipped.begin(), shipped.end());
      folders.insert(folders.end(), shipped.begin(), shipped.end());
    }
    for (const auto& f : folders) {
      std::string name = f.filename().string();
      // The same length limit as ValidFileName: the name must leave room for a terminator in the
      // fixed field.
      if (name.size() >= XCONTENT_MAX_FILENAME_LENGTH) continue;
      XCONTENT_DATA data;
      data.DeviceID = dev;
      data.dwContentType = contentType;
      std::memcpy(data.szFileName, name.data(), name.size());
      ReadDisplayName(f, data.szDisplayName);
      e->items.push_back(data);
    }
  }
  // The room one XamEnumerate call needs to return itemCount records, not the size of the whole
  // list.
  if (bufferSize) *bufferSize = itemCount * kXContentDataRecordSize;
  *enumerator = zorn::xapi::InsertHandle(e);
  return ERROR_SUCCESS;
}

// Starts the count again from zero, so the content_arrival_scan flag can match once more.
void zorn::xapi::ResetContentArrivals() {
  std::lock_guard lock(gContentMutex);
  gEnumerations = 0;
}

// Serves two kinds of enumerator through one call: the content lists made above and the online
// service's records. The handle's type decides, and a handle of neither kind is an invalid
// parameter.
DWORD XamEnumerate(HANDLE enumerator, DWORD, void* buffer, DWORD bufferSize, DWORD* itemsReturned,
                   OVERLAPPED* overlapped) {
  // Cleared before anything can fail, so each failing path leaves a count of 0.
  if (itemsReturned) *itemsReturned = 0;
  if (DWORD e = zorn::xapi::TakeInjectedError("XamEnumerate")) return Finish("XamEnumerate", e, overlapped);
  auto e = zorn::xapi::LookupHandleAs<ContentEnumerator>(enumerator);
  if (!e && buffer) {
    // The online service's record enumerators (presence, friends, texts).
    auto records = zorn::xapi::LookupHandleAs<zorn::xapi::RecordEnumerator>(enumerator);
    if (!records) return Finish("XamEnumerate", ERROR_INVALID_PARAMETER, overlapped);
    // Asked before Fill so that a count of 0 afterwards can only mean that the buffer is too small
    // for the next record, not that the list has ended.
    if (records->Exhausted()) return Finish("XEnumerate", ERROR_NO_MORE_FILES, overlapped);
    const size_t count = records->Fill(static_cast<uint8_t*>(buffer), bufferSize);
    if (count == 0) return Finish("XEnumerate", ERROR_INSUFFICIENT_BUFFER, overlapped);
    if (itemsReturned) *itemsReturned = DWORD(count);
    return Finish("XEnumerate", ERROR_SUCCESS, overlapped, DWORD(count));
  }
  if (!e || !buffer) return Finish("XamEnumerate", ERROR_INVALID_PARAMETER, overlapped);
  if (e->next >= e->items.size()) return Finish("XamEnumerate", ERROR_NO_MORE_FILES, overlapped);
  // The smallest of buffer room, itemCount and what is left decides the portion. With room for 4
  // records, an itemCount of 10 and 6 items, successive calls return 4, then 2, then
  // ERROR_NO_MORE_FILES.
  size_t room = std::min<size_t>(bufferSize / kXContentDataRecordSize, e->itemCount);
  size_t count = std::min(room, e->items.size() - e->next);
  auto* out = static_cast<XCONTENT_DATA*>(buffer);
  for (size_t i = 0; i < count; ++i) out[i] = e->items[e->next + i];
  // The position moves as soon as the records are copied, even if the OVERLAPPED record is only
  // completed later.
  e->next += count;
  if (itemsReturned) *itemsReturned = DWORD(count);
  return Finish("XamEnumerate", ERROR_SUCCESS, overlapped, DWORD(count));
}

DWORD XamContentGetDeviceData(DWORD deviceId, XDEVICE_DATA* deviceData) {
  if (DWORD e = zorn::xapi::TakeInjectedError("XamContentGetDeviceData")) return e;
  if (!deviceData) return ERROR_INVALID_PARAMETER;
  zorn::xapi::StorageDeviceInfo info;
  // Device 0, an unknown id and a device that is not present all get the same answer, and the
  // caller's record is left unwritten.
  if (deviceId == 0 || !zorn::xapi::GetStorageDevice(deviceId, &info) || !info.present)
    return ERROR_DEVICE_NOT_CONNECTED;
  *deviceData = XDEVICE_DATA{};
  deviceData->DeviceID = deviceId;
  deviceData->DeviceType = info.type;
  deviceData->ulDeviceBytes = info.totalBytes;
  deviceData->ulDeviceFreeBytes = zorn::xapi::StorageDeviceFreeBytes(deviceId);
  // Widens the name byte by byte and stops one short of the field's end, where the cleared record
  // supplies the terminator. Going through uint8_t keeps bytes above 0x7F from being
  // sign-extended.
  for (size_t i = 0; i + 1 < XCONTENTDEVICE_MAX_NAME_LENGTH && i < info.name.size(); ++i)
    deviceData->wszFriendlyName[i] = WCHAR(uint8_t(info.name[i]));
  return ERROR_SUCCESS;
}

DWORD XamContentGetDeviceState(DWORD deviceId, OVERLAPPED* overlapped) {
  if (DWORD e = zorn::xapi::TakeInjectedError("XamContentGetDeviceState"))
    return Finish("XamContentGetDeviceState", e, overlapped);
  return Finish("XamContentGetDeviceState", zorn::xapi::StorageDeviceState(deviceId), overlapped);
}

// Turns a content's identity into a console path for a package file. It makes the type folder but
// not the file, and doesn't check whether the content exists.
DWORD XamContentResolve(DWORD, const XCONTENT_DATA* contentData, char* path, DWORD pathSize) {
  if (path && pathSize) path[0] = 0;
  if (DWORD e = zorn::xapi::TakeInjectedError("XamContentResolve")) return e;
  if (!contentData || !path || contentData->DeviceID == 0 || !ValidFileName(contentData->szFileName))
    return ERROR_INVALID_PARAMETER;
  if (DWORD e = zorn::xapi::StorageDeviceState(contentData->DeviceID)) return e;
  char typeName[16];
  std::snprintf(typeName, sizeof typeName, "%08X", contentData->dwContentType);
  // Device 1, type 1 and the name "save" give "dev1:\\00000001\\save" with single backslashes: 19
  // characters, so pathSize must be at least 20.
  std::string console =
      "dev" + std::to_string(contentData->DeviceID) + ":\\" + typeName + "\\" +
      std::string(contentData->szFileName, strnlen(contentData->szFileName, XCONTENT_MAX_FILENAME_LENGTH));
  if (console.size() + 1 > pathSize) return ERROR_INSUFFICIENT_BUFFER;
  // The device's folder of the type is the package file's folder.
  std::error_code ec;
  // Comes after the size check, so a call with too small a buffer creates no folder.
  fs::create_directories(zorn::xapi::StorageDeviceFolder(contentData->DeviceID) / typeName, ec);
  if (ec) return ERROR_ACCESS_DENIED;
  std::memcpy(path, console.c_str(), console.size() + 1);
  return ERROR_SUCCESS;
}

// Counts 4096-byte blocks: the data rounded up, 2 more, one per directory, a fixed 26, and two for
// each of the h1, h2 and top counts. For 1,000,000 bytes and 1 directory, blocks is 245 + 2 + 1 =
// 248, h1 is 2, h2 is 1 and top is 0, so the result is (248 + 26 + 6) * 4096 = 1,146,880.
ULONGLONG XContentCalculateSize(ULONGLONG bytes, DWORD directories) {
  auto ceilDiv = [](uint64_t a, uint64_t b) { return (a + b - 1) / b; };
  uint64_t blocks = ceilDiv(bytes, 4096) + 2 + directories;
  uint64_t h1 = ceilDiv(blocks, 170);
  // The second level appears only once the first needs more than one entry, at 171 blocks;
  // likewise top becomes 1 when h2 reaches 2, which takes more than 170 * 170 = 28,900 blocks.
  uint64_t h2 = blocks > 170 ? ceilDiv(h1, 170) : 0;
  uint64_t top = h2 >= 2 ? 1 : 0;
  return (blocks + 26 + 2 * (h1 + h2 + top)) * 4096;
}
