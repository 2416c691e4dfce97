#include "runtime/xapi/xstorage.h"

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/xapi/xoverlapped.h"

namespace {

constexpr std::u16string_view kServerPathPrefix = u"title_storage/";
constexpr const char* kTitleStorageFolder = "title_storage";
constexpr DWORD kUserCount = 4;

std::atomic<int> gDownloadCount{0};

// An item name stays one file name inside the title-storage folder: plain
// ASCII, no separator, drive mark or parent step.
bool ItemNameToFileName(std::u16string_view name, std::string* out) {
  if (name.empty() || name == u"." || name.find(u"..") != std::u16string_view::npos) return false;
  std::string ascii;
  for (char16_t c : name) {
    if (c < 0x20 || c >= 0x7F || c == u'/' || c == u'\\' || c == u':') return false;
    ascii.push_back(static_cast<char>(c));
  }
  *out = std::move(ascii);
  return true;
}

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
  if (path.substr(0, kServerPathPrefix.size()) != kServerPathPrefix) return ERROR_FILE_NOT_FOUND;
  std::string fileName;
  if (!ItemNameToFileName(path.substr(kServerPathPrefix.size()), &fileName)) return ERROR_FILE_NOT_FOUND;
  std::ifstream in(zorn::xapi::Roots().userData / kTitleStorageFolder / fileName, std::ios::binary);
  if (!in) return ERROR_FILE_NOT_FOUND;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() > bufferSize) return ERROR_INSUFFICIENT_BUFFER;
  std::copy(bytes.begin(), bytes.end(), buffer);
  results->dwBytesTotal = static_cast<DWORD>(bytes.size());
  results->xuidOwner = 0;
  results->ftCreated = 0;
  return ERROR_SUCCESS;
}

}  // namespace

DWORD XStorageBuildServerPath(DWORD userIndex, XSTORAGE_FACILITY facility, const void*, DWORD,
                              const WCHAR* itemName, WCHAR* serverPath, DWORD* pathLength) {
  if (const DWORD injected = zorn::xapi::TakeInjectedError("XStorageBuildServerPath")) return injected;
  if (userIndex >= kUserCount || itemName == nullptr || serverPath == nullptr || pathLength == nullptr)
    return ERROR_INVALID_PARAMETER;
  if (facility != XSTORAGE_FACILITY_PER_TITLE && facility != XSTORAGE_FACILITY_PER_USER_TITLE &&
      facility != XSTORAGE_FACILITY_GAME_CLIP)
    return ERROR_INVALID_PARAMETER;
  constexpr size_t kMaxItemName = 256;
  const std::u16string_view name(itemName, BoundedLength(itemName, kMaxItemName));
  std::string unused;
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
  ++gDownloadCount;
  DWORD error = zorn::xapi::TakeInjectedError("XStorageDownloadToMemory");
  if (error == 0) error = ReadTitleStorageItem(serverPath, bufferSize, buffer, results);
  if (overlapped == nullptr) return error;
  zorn::xapi::CompleteOverlapped("XStorageDownloadToMemory", overlapped, error,
                                 error == 0 ? results->dwBytesTotal : 0);
  return ERROR_IO_PENDING;
}

namespace zorn::xapi {

std::filesystem::path TitleStorageFile(std::u16string_view itemName) {
  std::string fileName;
  if (!ItemNameToFileName(itemName, &fileName)) return {};
  return Roots().userData / kTitleStorageFolder / fileName;
}

int TitleStorageDownloadCount() { return gDownloadCount.load(); }

void ResetTitleStorageForTests() { gDownloadCount = 0; }

}  // namespace zorn::xapi
