// Console content API over folders: every saved content is a folder on a
// storage device (StorageDeviceFolder(id)/<content type>/<file name>), with
// its display name kept beside its files. Opening a content mounts its
// folder as the given root ("save:\..."), for the file API.
//
// A content written as a package file of its own (XamContentResolve, then
// NtCreateFile / NtOpenFile) is instead one host file at the same place,
// StorageDeviceFolder(id)/<content type>/<file name>; it carries no display
// name. Enumeration and deletion treat both kinds alike.
//
// Calls answer Win32 error codes; tests can inject an error per call name
// ("XamContentCreateEx", "XamContentClose", "XamContentDelete",
// "XamContentCreateEnumerator", "XamEnumerate", "XamContentGetDeviceData",
// "XamContentResolve").
//
// A call given an overlapped record answers ERROR_IO_PENDING and completes
// the record (status = the result, second word = the items an enumeration
// wrote) at once, or after the polls a test scripted for the call's name
// with SetPendingPolls (runtime/xapi/xoverlapped.h). Without a record the
// call answers its result.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"

using WCHAR = char16_t;

inline constexpr DWORD XCONTENTTYPE_SAVEDGAME = 1;
inline constexpr DWORD XCONTENT_MAX_DISPLAYNAME_LENGTH = 128;
inline constexpr DWORD XCONTENT_MAX_FILENAME_LENGTH = 42;
inline constexpr DWORD XCONTENTDEVICE_MAX_NAME_LENGTH = 27;
// Creation disposition in the low bits of the content flags.
inline constexpr DWORD XCONTENTFLAG_CREATENEW = 1;
inline constexpr DWORD XCONTENTFLAG_CREATEALWAYS = 2;
inline constexpr DWORD XCONTENTFLAG_OPENEXISTING = 3;
inline constexpr DWORD XCONTENTFLAG_OPENALWAYS = 4;
inline constexpr DWORD XCONTENTFLAG_TRUNCATEEXISTING = 5;
inline constexpr DWORD XCONTENT_CREATED_NEW = 1;
inline constexpr DWORD XCONTENT_OPENED_EXISTING = 2;
inline constexpr DWORD ERROR_CONTENT_INVALID_ARG_HRESULT = 0x80070057u;

struct XCONTENT_DATA {
  DWORD DeviceID = 0;
  DWORD dwContentType = 0;
  WCHAR szDisplayName[XCONTENT_MAX_DISPLAYNAME_LENGTH] = {};
  char szFileName[XCONTENT_MAX_FILENAME_LENGTH] = {};
};

struct XDEVICE_DATA {
  DWORD DeviceID = 0;
  DWORD DeviceType = 0;
  ULONGLONG ulDeviceBytes = 0;
  ULONGLONG ulDeviceFreeBytes = 0;
  WCHAR wszFriendlyName[XCONTENTDEVICE_MAX_NAME_LENGTH] = {};
};

// Size of one record in the console's enumeration buffers.
inline constexpr DWORD kXContentDataRecordSize = 308;

DWORD XamContentCreateEx(DWORD userIndex, const char* rootName, const XCONTENT_DATA* contentData, DWORD flags,
                         DWORD* disposition, DWORD* licenseMask, DWORD fileCacheSize, ULONGLONG contentSize,
                         OVERLAPPED* overlapped);
DWORD XamContentClose(const char* rootName, OVERLAPPED* overlapped);
DWORD XamContentDelete(DWORD userIndex, const XCONTENT_DATA* contentData, OVERLAPPED* overlapped);
// Device 0 enumerates every present device. The enumeration that the
// content_arrival_scan flag counts (from 1) first installs the game data's
// arriving packages (<game data>/arrivals/<type>/<name>) on the default
// device, each one not already there.
DWORD XamContentCreateEnumerator(DWORD userIndex, DWORD deviceId, DWORD contentType, DWORD flags,
                                 DWORD itemCount, DWORD* bufferSize, HANDLE* enumerator);
// Fills up to bufferSize / kXContentDataRecordSize records (XCONTENT_DATA
// values in the buffer); ERROR_NO_MORE_FILES when none are left.
DWORD XamEnumerate(HANDLE enumerator, DWORD flags, void* buffer, DWORD bufferSize, DWORD* itemsReturned,
                   OVERLAPPED* overlapped);
DWORD XamContentGetDeviceData(DWORD deviceId, XDEVICE_DATA* deviceData);
// The console path of the content's package file ("dev<id>:\<TYPE>\<file
// name>", TYPE the content type in eight hex digits), terminated, into
// path[pathSize]; nothing is opened or created except the device's folder
// of that content type. ERROR_INVALID_PARAMETER for device 0 or a file
// name that is empty, unterminated, "." / ".." or holds a separator or ':';
// ERROR_DEVICE_NOT_CONNECTED for a device that is not present;
// ERROR_INSUFFICIENT_BUFFER when the path does not fit.
DWORD XamContentResolve(DWORD userIndex, const XCONTENT_DATA* contentData, char* path, DWORD pathSize);
// 0 when the device is present, ERROR_DEVICE_NOT_CONNECTED otherwise.
DWORD XamContentGetDeviceState(DWORD deviceId, OVERLAPPED* overlapped);
// Bytes a content of `bytes` data bytes in `directories` folders takes on a device.
ULONGLONG XContentCalculateSize(ULONGLONG bytes, DWORD directories);
namespace zorn::xapi {
// Counts the enumerations from 0 again (a test's fresh start).
void ResetContentArrivals();
}  // namespace zorn::xapi
static_assert(sizeof(XCONTENT_DATA) == kXContentDataRecordSize);
