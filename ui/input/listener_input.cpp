/*
 * Fills a block's words from the pads it listens to and hands them to its button dispatch. The
 * words are reset before the early exits, so a frame that exits early leaves no stale press, and
 * the dispatch is skipped as well.
 */
#include "ui/input/listener_input.h"

#include "engine/foundation/button_state.h"
#include "engine/foundation/flag_predicates.h"
#include "engine/indexed_registry.h"
#include "ui/input/input_data.h"
#include "ui/input/input_focus.h"
#include "ui/input/named_param_block.h"
#include "ui/input/pad_words.h"

namespace inp = input_data;

void UpdateListenerInput(NamedParamBlock* block) {
  if (block == nullptr) return;
  block->pressed = 0;
  for (int32_t& s : block->sourceController) s = -1;
  block->buttonsB = 0;
  block->moved = 0;
  for (float& a : block->analog) a = inp::kStickRestValue;
  if (IsSystemUiShowing() != 0) return;
  if (block->listenState == 0) return;
  if (block->listenState == 1) {
    block->listenState = 2;
    return;
  }
  // The block's level must reach the input level: a block at 1 still reads while the level is 1
  // and stops at 2.
  if (block->inputLevel < InputFocusLevel.load()) return;
  const float z = inp::kStickDeadZone;
  for (int32_t i = 0; i < 4; ++i) {
    if (IsListenerController(block, i) == 0) continue;
    const ButtonState* entry = GetRegistryEntry(uint32_t(i));
    if (entry == nullptr) continue;
    MapListenerPadControls(block, entry, i);
    MergeStickValue(&block->analog[0], GetValueFloat(entry, 17), GetValueFloat(entry, 19), z);
    MergeStickValue(&block->analog[1], GetValueFloat(entry, 16), GetValueFloat(entry, 18), z);
    MergeStickValue(&block->analog[2], GetValueFloat(entry, 21), GetValueFloat(entry, 23), z);
    MergeStickValue(&block->analog[3], GetValueFloat(entry, 20), GetValueFloat(entry, 22), z);
  }
  block->DispatchListenerButtons();
}
