// The text layer's hooks of the video boot: its debug drawing, its
// render-thread start step and the fonts' indexed registry. (The shader
// resource service and the render event set that the video boot makes
// beside them live in render/services/.)
#pragma once

#include <cstdint>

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
