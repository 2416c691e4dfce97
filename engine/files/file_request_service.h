// Asynchronous whole-file reads. A caller names a file; the directory index
// gives its place in an index file; the I/O service thread steps one request
// at a time (open, seek, read whole sectors, close) through the engine's
// file service, or serves it from the data cache, then runs the completion.
//
// Failures reach the requester: a name the index does not know, a file that
// cannot be opened or read, complete with a null buffer and size 0. The
// damaged-disc screen is shown only for a media error (an index file that
// cannot be opened or a read that keeps failing after a few tries).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/files/file_request_table.h"

extern FileRequestTable* gFileRequestTable;
extern DataCache* gDataCache;
extern uint32_t FileRequestPauseFlag;

void RequestFileByName(FileRequestId* id, const char* name, int32_t heap,
                       const FileCompletionRecord* completion);
void RequestFileIntoBuffer(FileRequestId* id, const char* name, void* buffer,
                           const FileCompletionRecord* completion);
void SubmitFileRequest(FileRequestId* id, const FileLocation* location, void* buffer, int32_t heap,
                       const FileCompletionRecord* completion);
FileRequestRecord* FindFileRequest(FileRequestId id);
int32_t CancelFileRequest(FileRequestRecord* record, int32_t force);
uint32_t PendingFileRequestCount();
// The request layer's hold word; the title screen clears it when it returns
// to the press wait after a scene load.
extern std::atomic<uint32_t> FileRequestHoldWord;
int32_t FileRequestsPending();
// 1 while the request being worked has completed its read and its
// completion (the delivery to its requester) is still to run: the next
// pump runs it, and a forced release of it waits until then.
int32_t FileRequestCompletionDue();
void FileRequestServicePump();
void FileRequestWorker();
// A buffer of size rounded up to whole sectors, null without room. Heap id
// -2 takes it from the data cache's heap (sector-aligned, evicting cached
// copies), or from the calling thread's heap when the cache is disabled or
// cannot hold it even emptied; any other id takes it from that heap,
// 64-byte aligned. The delivered buffer is the requester's (HeapFree kind 0).
void* AllocRequestBuffer(uint32_t size, int32_t heap);
int32_t DataCacheHeapId();

// Repeats a forced cancel, 1 ms apart, until the request is gone (at most
// files_data::kStreamReleaseWaitLimitMs attempts).
void CancelFileRequestWait(FileRequestRecord* record);
int32_t CancelFileRequestNoForce(FileRequestRecord* record);
int32_t ReleaseAbandonedRequest(FileRequestRecord* record);

// Request-id helpers used by resource handles.
int32_t PackCheckA(FileRequestId id);
int32_t PackCheckB(FileRequestId id);
int32_t RequestIdComplete(FileRequestId id);
void RequestIdRelease(FileRequestId id);
int32_t RequestIdReleaseAbandoned(FileRequestId id);
// The stream request operations on a key (request id and serial); a key
// that names no request does nothing and answers 0.
inline int32_t IsStreamRequestBusy(FileRequestId key) { return PackCheckA(key); }  // states 1..5
// One reset without force: its result (non-zero = reset).
int32_t TryResetStreamRequest(FileRequestId key);

// The console's damaged-disc screen, then the title leaves.
void ShowDamagedDiscScreen();
// Forgets the current request (the file layer's set-up calls it).
void FileRequestServiceReset();
// True on the thread while it runs a completion callback.
bool InFileCompletion();
