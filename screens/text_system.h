// The text layer's hooks of the video boot: its debug drawing and its
// render-thread start step. (The shader resource service and the render
// event set that the video boot makes beside them live in render/services/;
// the input registry that the boot once made here as the fonts' registry is
// the controller input's, ui/input/pad_input_boot.h.)
#pragma once

#include <cstdint>

#include "ui/input/pad_input_boot.h"

// The text layer's debug drawing, handed to the engine by the video boot;
// draws nothing while the text layer has no debug output.
void TextDebugDrawRoutine();
// The text layer's render-thread start step; no resources yet.
void InitTextResources();
