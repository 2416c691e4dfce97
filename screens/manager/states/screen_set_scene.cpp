/*
 * Keeps one replaceable port pointer and falls back to a default port, so callers get a usable
 * reference even when none is installed.
 */
#include "screens/manager/states/screen_set_scene.h"

namespace {

ScreenSetScenePort gNoScreenSets;
ScreenSetScenePort* gScreenSetScenePort = nullptr;

}  // namespace

ScreenSetScenePort& ScreenSetScenes() {
  return gScreenSetScenePort != nullptr ? *gScreenSetScenePort : gNoScreenSets;
}

void SetScreenSetScenePort(ScreenSetScenePort* port) { gScreenSetScenePort = port; }

bool ScreenSetScenePortInstalled() { return gScreenSetScenePort != nullptr; }
