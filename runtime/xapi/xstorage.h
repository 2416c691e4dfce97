// Online title storage: a title's files kept on the service, downloaded into
// memory. The stand-in keeps them as files "title_storage/<item name>"
// under the user data root, and serves the game data root's
// "title_storage" folder (the title's files) for a name the user data does
// not hold; the server path is "title_storage/<item name>" in wide
// characters. A download is issued with an overlapped record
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

// The server path of a user's item addressed by the owner's id (the
// stand-in keeps every item in the one folder, so it is the same path).
// Facility 1 (a game clip) names its item by the 4-byte key of
// facilityInfo ("clip_<key in hex>") instead of a name.
DWORD XStorageBuildServerPathByXuid(uint64_t ownerId, XSTORAGE_FACILITY facility, const void* facilityInfo,
                                    DWORD facilityInfoSize, const WCHAR* itemName, WCHAR* serverPath,
                                    DWORD* pathLength);
// Lists the items whose server path matches the pattern path (a trailing
// '*' matches any end) from `firstIndex` on, at most `count`, into results
// (big-endian; addresses are offsets from its start): total matches,
// entries returned, offset of the first entry (12); 65-byte packed entries:
// owner id (8 at 8), type (4 at 25; 1 = a file), the item's size (4 at 29),
// path length in UTF-16 units (2 at 55), path offset (4 at 57); the paths
// (big-endian UTF-16) after the entries. ERROR_INSUFFICIENT_BUFFER when the
// entries do not fit resultsSize. With an overlapped record: pends like the
// download ("XStorageEnumerate").
inline constexpr DWORD kStorageEnumHeaderBytes = 12;
inline constexpr DWORD kStorageEnumEntryBytes = 65;
DWORD XStorageEnumerate(DWORD userIndex, const WCHAR* serverPath, DWORD firstIndex, DWORD count,
                        DWORD resultsSize, BYTE* results, OVERLAPPED* overlapped);
// The request on one stored item: 0 when it is there, ERROR_FILE_NOT_FOUND
// otherwise; nothing is changed ("StoragePathRequest" polls).
DWORD StoragePathRequest(DWORD userIndex, const WCHAR* serverPath, OVERLAPPED* overlapped);
// The progress of a storage request in percent: 0 while pending, 100 once
// it ended; ERROR_INVALID_PARAMETER without a record or a result word.
DWORD StorageProgressQuery(const OVERLAPPED* overlapped, DWORD* percent, DWORD, DWORD);

namespace zorn::xapi {

// The user data's host file of an item name (the one a test writes).
std::filesystem::path TitleStorageFile(std::u16string_view itemName);
int TitleStorageDownloadCount();
void ResetTitleStorageForTests();

}  // namespace zorn::xapi
