// Console file API over real host files. Console paths name a volume and a
// path inside it ("game:\data\a.arc", "d:\a.arc"); ResolveConsolePath
// (console_path.h) maps them to host paths: each volume is a host folder
// (game data root for "game:" and "d:", content volumes mounted by the
// content API), no path can leave its volume's folder, and names are matched
// without regard to case, as the console does.
//
// Each storage device is also the volume "dev<id>:" (its whole folder); the
// content API hands out package paths there.
//
// Every call can be scripted by tests with zorn::xapi::InjectError(name,
// code): the call then fails with that code (GetLastError) and does nothing;
// for ReadFileEx the injected code is delivered to the completion routine
// instead, with 0 bytes transferred; for the kernel calls (NtCreateFile,
// NtOpenFile) the code is the NTSTATUS they answer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/xapi/console_path.h"   // MountVolume, ResolveConsolePath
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
inline constexpr DWORD ERROR_INVALID_NAME = 123;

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
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten,
               OVERLAPPED* overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

// Writes the file's data through to its storage (the host's fsync), so a
// later rename cannot make a file whose bytes are not yet stored. A host
// disk that has no room left for them fails with ERROR_DISK_FULL, any other
// failure with ERROR_WRITE_FAULT.
BOOL FlushFileBuffers(HANDLE file);

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 1;
// Renames a file within its volume. With MOVEFILE_REPLACE_EXISTING an
// existing target is replaced in one step (the host's rename): the target
// is the old file or the new one at every moment, never a part of either;
// the folder is then flushed so the rename itself is stored. Without it an
// existing target fails with ERROR_ALREADY_EXISTS. A missing source:
// ERROR_FILE_NOT_FOUND.
BOOL MoveFileExA(const char* existingPath, const char* newPath, DWORD flags);
// Copies a file (a copy made beside the target, then renamed over it, so
// the target too is whole or absent); with failIfExists an existing target
// fails with ERROR_FILE_EXISTS.
BOOL CopyFileA(const char* existingPath, const char* newPath, BOOL failIfExists);
// Removes a file; a missing one fails with ERROR_FILE_NOT_FOUND.
BOOL DeleteFileA(const char* path);

// ---------------------------------------------------------------------------
// Kernel file calls: the same files as the file API, opened by object name
// (a console path as above) and answering NTSTATUS values.

using NTSTATUS = X_STATUS;

inline constexpr NTSTATUS STATUS_SUCCESS = 0;
inline constexpr NTSTATUS STATUS_INVALID_PARAMETER = 0xC000000Du;
inline constexpr NTSTATUS STATUS_ACCESS_DENIED = 0xC0000022u;
inline constexpr NTSTATUS STATUS_OBJECT_NAME_INVALID = 0xC0000033u;
inline constexpr NTSTATUS STATUS_OBJECT_NAME_NOT_FOUND = 0xC0000034u;
inline constexpr NTSTATUS STATUS_OBJECT_NAME_COLLISION = 0xC0000035u;
inline constexpr NTSTATUS STATUS_OBJECT_PATH_NOT_FOUND = 0xC000003Au;
inline constexpr NTSTATUS STATUS_DISK_FULL = 0xC000007Fu;
inline constexpr NTSTATUS STATUS_DEVICE_NOT_CONNECTED = 0xC000009Du;
inline constexpr NTSTATUS STATUS_DEVICE_NOT_READY = 0xC00000A3u;
inline constexpr NTSTATUS STATUS_FILE_IS_A_DIRECTORY = 0xC00000BAu;
inline constexpr NTSTATUS STATUS_FILE_CORRUPT_ERROR = 0xC0000102u;
inline constexpr NTSTATUS STATUS_DEVICE_REMOVED = 0xC00002B6u;

// Create dispositions of NtCreateFile.
inline constexpr DWORD FILE_SUPERSEDE = 0;
inline constexpr DWORD FILE_OPEN = 1;
inline constexpr DWORD FILE_CREATE = 2;
inline constexpr DWORD FILE_OPEN_IF = 3;
inline constexpr DWORD FILE_OVERWRITE = 4;
inline constexpr DWORD FILE_OVERWRITE_IF = 5;
// Create and open options.
inline constexpr DWORD FILE_SYNCHRONOUS_IO_NONALERT = 0x20;
inline constexpr DWORD FILE_NON_DIRECTORY_FILE = 0x40;
// What an open did (IO_STATUS_BLOCK::Information).
inline constexpr DWORD FILE_SUPERSEDED = 0;
inline constexpr DWORD FILE_OPENED = 1;
inline constexpr DWORD FILE_CREATED = 2;
inline constexpr DWORD FILE_OVERWRITTEN = 3;

struct ANSI_STRING {
  WORD Length = 0;  // bytes of Buffer, no terminator needed
  WORD MaximumLength = 0;
  const char* Buffer = nullptr;
};

struct OBJECT_ATTRIBUTES {
  HANDLE RootDirectory = nullptr;  // must be null: names are full console paths
  const ANSI_STRING* ObjectName = nullptr;
  DWORD Attributes = 0;
};

struct IO_STATUS_BLOCK {
  uintptr_t Status = 0;
  uintptr_t Information = 0;
};

// Opens or creates a file. Missing file: STATUS_OBJECT_NAME_NOT_FOUND;
// missing folder, unknown volume or a name leaving its volume:
// STATUS_OBJECT_PATH_NOT_FOUND; FILE_CREATE of an existing file:
// STATUS_OBJECT_NAME_COLLISION; a folder: STATUS_FILE_IS_A_DIRECTORY; a
// storage device that is not present: STATUS_DEVICE_NOT_CONNECTED. On
// success *fileHandle is a handle of the file API (ReadFile, WriteFile,
// SetFilePointer, GetFileSize, CloseHandle) and ioStatus->Information says
// what was done. A file opened for writing on a storage device holds off
// the program's hard exit until its handle is closed.
NTSTATUS NtCreateFile(HANDLE* fileHandle, DWORD desiredAccess, const OBJECT_ATTRIBUTES* objectAttributes,
                      IO_STATUS_BLOCK* ioStatus, const LARGE_INTEGER* allocationSize, DWORD fileAttributes,
                      DWORD shareAccess, DWORD createDisposition, DWORD createOptions);
// NtCreateFile with FILE_OPEN.
NTSTATUS NtOpenFile(HANDLE* fileHandle, DWORD desiredAccess, const OBJECT_ATTRIBUTES* objectAttributes,
                    IO_STATUS_BLOCK* ioStatus, DWORD shareAccess, DWORD openOptions);
// The Win32 error code of a status (ERROR_SUCCESS for STATUS_SUCCESS,
// ERROR_FUNCTION_FAILED for a status without a closer code).
DWORD RtlNtStatusToDosError(NTSTATUS status);
