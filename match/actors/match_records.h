// Small operations of the match module: the data-file name of an id's
// variant, with alternate records standing in for one another, and the
// module's empty default callback.
#pragma once

#include <cstdint>

// Writes the file name of a numeric id (hundreds and remainder) into out
// (outSize bytes, zero-terminated). The context is not read.
void BuildIdFileName(const void* context, char* out, uint32_t outSize, uint32_t id);

class JobWorker;

// Does nothing: the module's default for callback slots and hooks, and the
// destructor body of the scene's support objects.
void NoOpCallback();
// The same, as a job worker's hook (the sync hook the game gives its workers).
void NoOpCallback(JobWorker* worker);
