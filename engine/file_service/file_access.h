// The file access functions: the global functions through which the game
// uses the file service, with sector counts (2048 bytes) and the small
// result codes the callers test. A null file service or file answers as a
// file that is not open.
#pragma once

#include <cstdint>

class PooledFile;

inline constexpr uint32_t kFileSectorBytes = 2048;

PooledFile* OpenFileSync(const char* name, uint32_t openFlags, uint32_t ignored);
PooledFile* OpenFileAsync(const char* name, uint32_t openFlags, uint32_t ignored);
int32_t SeekFileSectors(PooledFile* file, uint32_t sectorOffset, uint32_t high, uint32_t origin);
int32_t SeekFileSectorsAsync(PooledFile* file, uint32_t sectorOffset, uint32_t high, uint32_t origin);
// Sectors actually read (the bytes read rounded up to whole sectors); 0
// when the read failed.
uint32_t FileSectorCount(PooledFile* file, void* buffer, uint32_t sectorCount);
int32_t ReadFileSectorsAsync(PooledFile* file, void* buffer, uint32_t sectorCount);
int32_t CloseFileSync(PooledFile* file);
int32_t CloseFileAsync(PooledFile* file);
int32_t CancelFileRead(PooledFile* file);
int32_t CancelFileReadNoWait(PooledFile* file);
// 1 pending, 0 done with success, -1 done with failure.
int32_t PollFile(PooledFile* file);
uint32_t QueryFileSize(PooledFile* file, uint32_t* high);
uint32_t QueryFileState(PooledFile* file);
uint32_t QueryFileSizeByName(const char* name, uint32_t* high, uint32_t* low);
