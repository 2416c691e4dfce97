// The system files the boot loader prepares before it loads the boot pack:
// the game's directory index. Prepare answers 0 while the index is not
// loaded; SetUp then loads it and sets the index-ready flag.
#pragma once

#include <cstdint>

uint32_t PrepareSystemFiles();
void SetUpSystemFiles();
uint32_t DirectoryIndexReady();
// The file layer's shutdown takes the index with it.
void ClearDirectoryIndexReady();
