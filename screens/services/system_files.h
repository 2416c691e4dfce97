// The boot's file-list preload: before the game's data is read, the file
// layer is primed from the game data's file lists, once per run. The fast
// road reads the prebuilt image (the listed files in one blob) and
// registers its files from memory; the plain road loads the listed files
// one by one. Callers try the fast road and take the plain one only when it
// answered 0.
#pragma once

#include <atomic>
#include <cstdint>

// 0 at start, 1 once either road has run; the file layer's shutdown clears
// it so that a new boot in the same process primes its file layer again.
extern std::atomic<uint32_t> FileListsPreloaded;

// The fast road when nothing is preloaded yet: 1 when the prebuilt image
// was read and its files registered; 0 when it was not there (nothing else
// changed) or when the lists were preloaded already.
uint32_t TryPreloadFileLists();
// The plain road when nothing is preloaded yet.
void PreloadFileLists();
// The two roads themselves, on the file-request service, with the name
// variant the display mode selects (A for mode 0, B otherwise).
uint32_t TryPreloadFileListsNow();
void PreloadFileListsNow();

uint32_t DirectoryIndexReady();
// The file layer's shutdown takes the index with it.
void ClearDirectoryIndexReady();
