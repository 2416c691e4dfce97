/*
 * Defines the shared video settings and two pointers, initially null.
 */
#include "render/services/render_mode_ports.h"

VideoSettings gVideoSettings;
std::atomic<PostEffectTarget*> gPostEffectTarget{nullptr};
std::atomic<ScreenSurfacePair*> gScreenSurfacePair{nullptr};

void DrawScreenSurface(void*) {}
