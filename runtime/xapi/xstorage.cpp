/*
 * Serves a title's storage items from title_storage folders on the host: it builds server paths,
 * downloads an item into memory, lists items and tells whether one exists. A server path is a
 * fixed prefix and an item name, and the name becomes a plain file name looked up in the user data
 * first and the game data second. The work is done inside the call; with an overlapped record the
 * outcome goes to CompleteOverlapped and the call returns ERROR_IO_PENDING, while bad arguments
 * are answered directly.
 */
#include "runtime/xapi/xstorage.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/blob.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xoverlapped.h"

namespace {

// XStorageEnumerate spells this text again as a narrow string, so the two must change together.
constexpr std::u16string_view kServerPathPrefix = u"title_storage/";
constexpr const char* kTitleStorageFolder = "title_storage";
// Valid user indexes are 0 to 3.
constexpr DWORD kUserCount = 4;

std::atomic<int> gDownloadCount{0};

// An item name stays one file name inside the title-storage folder: plain
// ASCII, no separator, drive mark or parent step.
bool ItemNameToFileName(std::u16string_view name, std::string* out) {
  // Two dots are refused anywhere, so "a..b" fails as well as "..". On failure *out is left alone.
  if (name.empty() || name == u"." || name.find(u"..") != std::u16string_view::npos) return false;
  std::string ascii;
  for (char16_t c : name) {
    // What passes lies in 0x20 to 0x7E, so the cast to char below loses nothing.
    if (c < 0x20 || c >= 0x7F || c == u'/' || c == u'\\' || c == u':') return false;
    ascii.push_back(static_cast<char>(c));
  }
  *out = std::move(ascii);
  return true;
}

// The host file behind an item: the user data's copy when there is one
// (what a run or a test put there), else the one the game data ships as the
// service's files of the title.
std::filesystem::path ItemFile(const std::string& fileName) {
  // With an error code, a missing folder counts as no copy in the user data instead of throwing.
  std::error_code ec;
  const std::filesystem::path own = zorn::xapi::Roots().userData / kTitleStorageFolder / fileName;
  if (std::filesystem::is_regular_file(own, ec)) return own;
  // This path is returned without a check, so callers must find out themselves whether the file
  // exists.
  return zorn::xapi::Roots().gameData / kTitleStorageFolder / fileName;
}

// Stops at `limit` when no terminator comes first, so no more than that many characters are read.
// Longer text is cut there, not refused.
size_t BoundedLength(const WCHAR* text, size_t limit) {
  size_t n = 0;
  while (n < limit && text[n] != 0) ++n;
  return n;
}

// Answers the download's result and fills buffer and results.
DWORD ReadTitleStorageItem(const WCHAR* serverPath, DWORD bufferSize, BYTE* buffer,
                           XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS* results) {
  constexpr size_t kMaxPath = 512;
  const std::u16string_view path(serverPath, BoundedLength(serverPath, kMaxPath));
  // substr clamps to the text's length, so a path shorter than the prefix simply compares unequal.
  // The prefix alone leaves an empty name, which is refused below.
  if (path.substr(0, kServerPathPrefix.size()) != kServerPathPrefix) return ERROR_FILE_NOT_FOUND;
  std::string fileName;
  if (!ItemNameToFileName(path.substr(kServerPathPrefix.size()), &fileName)) return ERROR_FILE_NOT_FOUND;
  std::ifstream in(ItemFile(fileName), std::ios::binary);
  if (!in) return ERROR_FILE_NOT_FOUND;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // All or nothing: a file of 100 bytes with a buffer of 64 writes neither buffer nor results. A
  // file of exactly the buffer's size fits.
  if (bytes.size() > bufferSize) return ERROR_INSUFFICIENT_BUFFER;
  std::copy(bytes.begin(), bytes.end(), buffer);
  results->dwBytesTotal = static_cast<DWORD>(bytes.size());
  results->xuidOwner = 0;
  results->ftCreated = 0;
  return ERROR_SUCCESS;
}

}  // namespace

// The three accepted facilities give the same path. *pathLength is the room in characters on
// entry, terminator included, and the length without it on success: "a.dat" needs 14 + 5 + 1 = 20
// and returns 19.
DWORD XStorageBuildServerPath(DWORD userIndex, XSTORAGE_FACILITY facility, const void*, DWORD,
                              const WCHAR* itemName, WCHAR* serverPath, DWORD* pathLength) {
  // An injected error comes before the argument checks here, whereas the download and the
  // enumeration check their arguments first.
  if (const DWORD injected = zorn::xapi::TakeInjectedError("XStorageBuildServerPath")) return injected;
  if (userIndex >= kUserCount || itemName == nullptr || serverPath == nullptr || pathLength == nullptr)
    return ERROR_INVALID_PARAMETER;
  if (facility != XSTORAGE_FACILITY_PER_TITLE && facility != XSTORAGE_FACILITY_PER_USER_TITLE &&
      facility != XSTORAGE_FACILITY_GAME_CLIP)
    return ERROR_INVALID_PARAMETER;
  constexpr size_t kMaxItemName = 256;
  const std::u16string_view name(itemName, BoundedLength(itemName, kMaxItemName));
  std::string unused;
  // Only the verdict is needed; the path is built from the UTF-16 name.
  if (!ItemNameToFileName(name, &unused)) return ERROR_INVALID_PARAMETER;
  const size_t length = kServerPathPrefix.size() + name.size();
  if (length + 1 > *pathLength) return ERROR_INSUFFICIENT_BUFFER;
  std::u16string path(kServerPathPrefix);
  path += name;
  std::copy(path.begin(), path.end(), serverPath);
  serverPath[length] = 0;
  *pathLength = static_cast<DWORD>(length);
  return ERROR_SUCCESS;
}

DWORD XStorageDownloadToMemory(DWORD userIndex, const WCHAR* serverPath, DWORD bufferSize, BYTE* buffer,
                               DWORD resultsSize, XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS* results,
                               OVERLAPPED* overlapped) {
  if (userIndex >= kUserCount || serverPath == nullptr || buffer == nullptr || results == nullptr ||
      resultsSize < sizeof(XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS))
    return ERROR_INVALID_PARAMETER;
  // Counts each call whose arguments pass, including those that then fail or get an injected
  // error.
  ++gDownloadCount;
  DWORD error = zorn::xapi::TakeInjectedError("XStorageDownloadToMemory");
  // An injected error skips the read, leaving buffer and results untouched.
  if (error == 0) error = ReadTitleStorageItem(serverPath, bufferSize, buffer, results);
  if (overlapped == nullptr) return error;
  // The byte count is taken from results on success only, since a failed read does not fill it in.
  zorn::xapi::CompleteOverlapped("XStorageDownloadToMemory", overlapped, error,
                                 error == 0 ? results->dwBytesTotal : 0);
  return ERROR_IO_PENDING;
}

// The owner must not be 0 but has no part in the path, so different owners get the same one. A
// game clip is named by its 4-byte key instead of by itemName.
DWORD XStorageBuildServerPathByXuid(uint64_t ownerId, XSTORAGE_FACILITY facility, const void* facilityInfo,
                                    DWORD facilityInfoSize, const WCHAR* itemName, WCHAR* serverPath,
                                    DWORD* pathLength) {
  if (ownerId == 0) return ERROR_INVALID_PARAMETER;
  if (facility != XSTORAGE_FACILITY_GAME_CLIP)
    return XStorageBuildServerPath(0, facility, facilityInfo, facilityInfoSize, itemName, serverPath,
                                   pathLength);
  if (facilityInfo == nullptr || facilityInfoSize != 4) return ERROR_INVALID_PARAMETER;
  uint32_t key = 0;
  // Copied rather than read through a cast pointer, so the caller's bytes need no alignment. The
  // key is taken in the host's byte order.
  std::memcpy(&key, facilityInfo, 4);
  char text[16];
  // Key 0x1A2B gives "clip_00001a2b": always 13 characters, which fit the array with the
  // terminator.
  std::snprintf(text, sizeof text, "clip_%08x", key);
  std::u16string name(text, text + std::strlen(text));
  return XStorageBuildServerPath(0, XSTORAGE_FACILITY_PER_TITLE, nullptr, 0, name.c_str(), serverPath,
                                 pathLength);
}

DWORD XStorageEnumerate(DWORD userIndex, const WCHAR* serverPath, DWORD firstIndex, DWORD count,
                        DWORD resultsSize, BYTE* results, OVERLAPPED* overlapped) {
  if (userIndex >= kUserCount || serverPath == nullptr || results == nullptr ||
      resultsSize < kStorageEnumHeaderBytes)
    return ERROR_INVALID_PARAMETER;
  const std::u16string_view path(serverPath, BoundedLength(serverPath, 512));
  if (path.substr(0, kServerPathPrefix.size()) != kServerPathPrefix) return ERROR_INVALID_PARAMETER;
  std::u16string_view pattern = path.substr(kServerPathPrefix.size());
  // Only a star at the end is a wildcard. "clip_*" takes each name that starts with "clip_", a
  // lone star takes every name, and without one the whole name must match.
  const bool prefixOnly = !pattern.empty() && pattern.back() == u'*';
  if (prefixOnly) pattern.remove_suffix(1);
  std::vector<std::pair<std::string, uint32_t>> found;
  std::error_code ec;
  // The user data's files first: a name found there hides the game data's.
  for (const std::filesystem::path& root : {zorn::xapi::Roots().userData, zorn::xapi::Roots().gameData}) {
    // A root without the folder sets the error code and yields nothing, so the other root is still
    // listed.
    for (const auto& entry : std::filesystem::directory_iterator(root / kTitleStorageFolder, ec)) {
      if (!entry.is_regular_file(ec)) continue;
      const std::string name = entry.path().filename().string();
      const std::u16string wide(name.begin(), name.end());
      if (prefixOnly ? wide.substr(0, pattern.size()) != pattern : wide != pattern) continue;
      const bool seen =
          std::any_of(found.begin(), found.end(), [&](const auto& f) { return f.first == name; });
      if (!seen) found.emplace_back(name, uint32_t(entry.file_size(ec)));
    }
  }
  // Directory order is not fixed, so sorting is what lets a caller page with firstIndex while the
  // files stay the same.
  std::sort(found.begin(), found.end());
  uint64_t owner = 0;
  XUserGetXUID(userIndex, &owner);
  std::vector<BYTE> out(kStorageEnumHeaderBytes, 0);
  std::vector<std::u16string> paths;
  // With 5 matches, firstIndex 3 and count 10 this takes 2; a firstIndex past the end takes none.
  for (size_t i = firstIndex; i < found.size() && paths.size() < count; ++i) {
    const std::string full = std::string("title_storage/") + found[i].first;
    paths.emplace_back(full.begin(), full.end());
  }
  // The block is the header, the fixed entries and then the path texts; tail is where the next
  // text will start.
  size_t tail = kStorageEnumHeaderBytes + paths.size() * kStorageEnumEntryBytes;
  out.resize(tail, 0);
  for (size_t i = 0; i < paths.size(); ++i) {
    BYTE* e = out.data() + kStorageEnumHeaderBytes + i * kStorageEnumEntryBytes;
    StoreBE64(e + 8, owner);
    StoreBE32(e + 25, 1);
    // `paths` holds this page only while `found` holds every match, hence the added firstIndex.
    StoreBE32(e + 29, found[firstIndex + i].second);
    // The length is in characters but the tail moves in bytes: "title_storage/a.dat" is stored as
    // 19 and takes 38. Paths carry no terminator, so readers need this length.
    StoreBE16(e + 55, uint16_t(paths[i].size()));
    StoreBE32(e + 57, uint32_t(tail));
    tail += paths[i].size() * 2;
  }
  // This may move the storage, so entry pointers from the loop above must not be used after it.
  out.resize(tail, 0);
  size_t at = kStorageEnumHeaderBytes + paths.size() * kStorageEnumEntryBytes;
  // Must go through the paths in the same order as the loop that stored their offsets.
  for (const std::u16string& p : paths) {
    for (char16_t c : p) {
      StoreBE16(out.data() + at, uint16_t(c));
      at += 2;
    }
  }
  // All matches, next to the number returned in this block, so a caller can tell whether more
  // pages remain.
  StoreBE32(out.data(), uint32_t(found.size()));
  StoreBE32(out.data() + 4, uint32_t(paths.size()));
  StoreBE32(out.data() + 8, kStorageEnumHeaderBytes);
  DWORD error = zorn::xapi::TakeInjectedError("XStorageEnumerate");
  // A block that does not fit is not copied in part; results stays as it was.
  if (error == 0 && out.size() > resultsSize) error = ERROR_INSUFFICIENT_BUFFER;
  if (error == 0) std::copy(out.begin(), out.end(), results);
  if (overlapped == nullptr) return error;
  zorn::xapi::CompleteOverlapped("XStorageEnumerate", overlapped, error,
                                 error == 0 ? DWORD(paths.size()) : 0);
  return ERROR_IO_PENDING;
}

// Checks that the item exists without reading it. A malformed path gives the same
// ERROR_FILE_NOT_FOUND as a missing file.
DWORD StoragePathRequest(DWORD userIndex, const WCHAR* serverPath, OVERLAPPED* overlapped) {
  if (userIndex >= kUserCount || serverPath == nullptr) return ERROR_INVALID_PARAMETER;
  const std::u16string_view path(serverPath, BoundedLength(serverPath, 512));
  std::string fileName;
  DWORD error = ERROR_FILE_NOT_FOUND;
  if (path.substr(0, kServerPathPrefix.size()) == kServerPathPrefix &&
      ItemNameToFileName(path.substr(kServerPathPrefix.size()), &fileName)) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(ItemFile(fileName), ec)) error = ERROR_SUCCESS;
  }
  if (overlapped == nullptr) return error;
  zorn::xapi::CompleteOverlapped("StoragePathRequest", overlapped, error, 0);
  return ERROR_IO_PENDING;
}

// There is no partial progress: a record still pending reads 0 percent, and any other state, a
// failure included, reads 100.
DWORD StorageProgressQuery(const OVERLAPPED* overlapped, DWORD* percent, DWORD, DWORD) {
  if (overlapped == nullptr || percent == nullptr) return ERROR_INVALID_PARAMETER;
  *percent = overlapped->Internal == ERROR_IO_PENDING ? 0 : 100;
  return ERROR_SUCCESS;
}

namespace zorn::xapi {

// Gives the user data location whether or not a file is there, and does not fall back to the game
// data. A name that is refused gives an empty path.
std::filesystem::path TitleStorageFile(std::u16string_view itemName) {
  std::string fileName;
  if (!ItemNameToFileName(itemName, &fileName)) return {};
  return Roots().userData / kTitleStorageFolder / fileName;
}

int TitleStorageDownloadCount() { return gDownloadCount.load(); }

void ResetTitleStorageForTests() { gDownloadCount = 0; }

}  // namespace zorn::xapi
