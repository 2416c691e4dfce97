/*
 * Reads one word from the game root's head and tolerates a missing root.
 */
#include "ui/services/gated_word.h"

#include "engine/game_root.h"

uint32_t GetGatedWord8(const GameRoot* root) { return root ? root->head.words[2] : 0; }
