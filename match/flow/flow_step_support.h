// Small reads the match-flow steps share: the network match word and the
// pad queries they ask of indexed-registry entries. Game thread.
#pragma once

#include <cstdint>

#include "engine/foundation/logical_input.h"

class ButtonState;

// The game root part's `networkMatchWord` (`onlineSessionWord`); 0 without
// a game root.
uint32_t NetworkMatchWord();
// 1 when the entry exists and the input was pressed this frame.
uint32_t PadPressedQuery(const ButtonState* entry, LogicalInputCode input);
// `pressQuery` of registry entry `index` (the confirming press); 0 for an
// entry that does not exist.
uint32_t RegistryPressQuery(int32_t index);
// The skip query and the second end query of registry entry `index`.
uint32_t RegistrySkipQuery(int32_t index);
uint32_t RegistryEndQuery(int32_t index);
