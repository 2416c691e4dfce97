// Console file API over real host files. Console paths name a volume and a
// path inside it ("game:\data\a.arc", "d:\a.arc"); each volume maps to a
// host folder (game data root for "game:" and "d:", content volumes mounted
// by the content API), and no path can leave its volume's folder. Names are
// matched without regard to case, as the console does.
//
// Every call can be scripted by tests with zorn::xapi::InjectError(name,
// code): the call then fails with that code (GetLastError) and does nothing;
// for ReadFileEx the injected code is delivered to the completion routine
// instead, with 0 bytes transferred.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/xapi/kernel_object.h"  // CloseHandle
#include "runtime/xapi/xapi_types.h"

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 1;
inline constexpr DWORD FILE_SHARE_WRITE = 2;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000u;
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;
inline constexpr DWORD FILE_FLAG_NO_BUFFERING = 0x20000000u;
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
inline constexpr DWORD ERROR_NOT_READY = 21;
inline constexpr DWORD ERROR_MEDIA_CHANGED = 1110;
inline constexpr DWORD ERROR_FILE_CORRUPT = 1392;
inline constexpr DWORD ERROR_DISK_CORRUPT = 1393;
inline constexpr DWORD ERROR_DEVICE_REMOVED = 1617;

struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};

HANDLE CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
// Reads at the file position (or at the overlapped record's offset when one
// is given, which then receives the status and count). A read at the end of
// the file succeeds with 0 bytes.
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, OVERLAPPED* overlapped);
// Reads at the overlapped record's offset and queues the completion routine
// for the calling thread; it runs during that thread's next alertable wait.
BOOL ReadFileEx(HANDLE file, void* buffer, DWORD bytesToRead, OVERLAPPED* overlapped,
                LPOVERLAPPED_COMPLETION_ROUTINE completion);
// Writes at the file position (or the overlapped offset). On a full storage
// device the write fails with ERROR_DISK_FULL, on a removed one with
// ERROR_DEVICE_NOT_CONNECTED.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, OVERLAPPED* overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

namespace zorn::xapi {

// Mounts a volume ("save" for "save:\...") on a host folder. A non-zero
// device id ties the files opened there to that storage device.
void MountVolume(std::string_view name, const std::filesystem::path& folder, uint32_t deviceId = 0);
void UnmountVolume(std::string_view name);
// The host path of a console path, or an error (ERROR_PATH_NOT_FOUND for an
// unknown volume or a path that would leave its folder). `mustExist` asks
// for the whole path to exist; otherwise only its folder must.
DWORD ResolveConsolePath(std::string_view consolePath, std::filesystem::path* hostPath, uint32_t* deviceId,
                         bool mustExist);

}  // namespace zorn::xapi
