// Online title storage: a title's files kept on the service, downloaded into
// memory. The stand-in keeps them as files under the user data root,
// "title_storage/<item name>"; the server path is "title_storage/<item
// name>" in wide characters. A download is issued with an overlapped record
// and answers ERROR_IO_PENDING; its result (0, ERROR_FILE_NOT_FOUND for a
// file that is not there, ERROR_INSUFFICIENT_BUFFER for one larger than the
// buffer) completes at once or after the polls scripted for
// "XStorageDownloadToMemory" (runtime/xapi/xoverlapped.h). Both calls can
// be failed with InjectError(name, code).
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"

using WCHAR = char16_t;

enum XSTORAGE_FACILITY : DWORD {
  XSTORAGE_FACILITY_GAME_CLIP = 1,
  XSTORAGE_FACILITY_PER_TITLE = 2,
  XSTORAGE_FACILITY_PER_USER_TITLE = 3,
};

#pragma pack(push, 4)
// The download's result record: 20 bytes, as the console lays it out.
struct XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS {
  DWORD dwBytesTotal = 0;
  ULONGLONG xuidOwner = 0;
  ULONGLONG ftCreated = 0;
};
#pragma pack(pop)
static_assert(sizeof(XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS) == 20);

// The server path of an item, terminated, into serverPath[*pathLength]; on
// success *pathLength is the path's length without the terminator.
// ERROR_INVALID_PARAMETER for a user index of 4 or more, an unknown
// facility, or an item name that is empty or holds a separator, ':' or "..";
// ERROR_INSUFFICIENT_BUFFER when the path does not fit.
DWORD XStorageBuildServerPath(DWORD userIndex, XSTORAGE_FACILITY facility, const void* facilityInfo,
                              DWORD facilityInfoSize, const WCHAR* itemName, WCHAR* serverPath,
                              DWORD* pathLength);
// Reads the item into buffer[bufferSize] and its size into the results
// record (resultsSize at least 20). With an overlapped record: answers
// ERROR_IO_PENDING and completes the record; without: answers the result.
DWORD XStorageDownloadToMemory(DWORD userIndex, const WCHAR* serverPath, DWORD bufferSize, BYTE* buffer,
                               DWORD resultsSize, XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS* results,
                               OVERLAPPED* overlapped);

namespace zorn::xapi {

// The host file behind an item name (under the user data root).
std::filesystem::path TitleStorageFile(std::u16string_view itemName);
int TitleStorageDownloadCount();
void ResetTitleStorageForTests();

}  // namespace zorn::xapi
