// The text system object of the video boot (two sub-objects on the heap that
// was current when it was made) and the text worker it leaves behind.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"
#include "ui/services/boot_services_data.h"

struct TextSystemPart {
  uint32_t heapIndex;
  uint32_t capacity;
  uint32_t flags;
};

struct TextSystem {
  TextSystemPart* cache;   // (heap index, 40, 0); null when it could not be made
  TextSystemPart* glyphs;  // (heap index, 128, 0)
};

struct TextWorker {
  HANDLE handles[kTextWorkerHandles];
};

// Null while absent.
extern TextSystem* gTextSystem;
extern TextWorker* gTextWorker;

TextSystem* ConstructTextSystem(void* memory);
// Releases the sub-objects; the caller frees the object.
void DestroyTextSystem(TextSystem* system);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateTextSystem();
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroyTextSystemSingleton();
// Closes the worker's open handles and clears the worker pointer; the caller
// frees the worker.
void CloseTextWorker(TextWorker* worker);
// Shutdown step: close, free, clear (null pointer: only clears).
void CloseTextWorkerSingleton();

// The text layer's debug drawing, handed to the engine by the video boot;
// draws nothing while the text layer has no debug output.
void TextDebugDrawRoutine();
// The text layer's render-thread start step; no resources yet.
void InitTextResources();

class ButtonState;

// The fonts' indexed registry: created and configured for eight entries,
// whose handles the fonts keep here (null where an entry could not be made).
inline constexpr uint32_t kFontRegistryEntries = 8;
extern ButtonState* FontRegistryHandles[kFontRegistryEntries];
void InitFontRegistry();
