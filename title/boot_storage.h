// The storage-device manager of the boot: created with the title's storage
// settings, its thread started at once; destroyed at the shutdown.
#pragma once

void CreateBootStorageManager();
void DestroyBootStorageManager();
