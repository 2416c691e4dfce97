/*
 * Builds scenes in memory the caller supplies and still owns; null memory gives null.
 */
#include "flow/manager/states/screen_set_scene.h"

#include <new>

ScreenSetScene* ScreenSetAEnter2(void* memory) {
  return memory != nullptr ? new (memory) ScreenSetScene('A') : nullptr;
}

ScreenSetScene* ScreenSetBEnter2(void* memory) {
  return memory != nullptr ? new (memory) ScreenSetScene('B') : nullptr;
}
