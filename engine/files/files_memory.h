// Buffers of the file layer: aligned blocks released with FilesFree.
// Loaded file data, unpacked entries and packages are allocated here.
#pragma once

#include <cstddef>

void* FilesAlloc(size_t size, size_t alignment = 64);
void FilesFree(void* block);
