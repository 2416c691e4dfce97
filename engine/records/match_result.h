// The match result block: who took part in the committed match and how each
// participant came out, filled once after the match for the online layer.
#pragma once

#include <cstdint>

#include "engine/records/match_setup.h"

void ResetResultBlock(uint8_t* block);
void RecordMatchResult(MatchSetup* setup);
void MarkSides(MatchSetup* setup, int32_t side);
void MarkNoSide(MatchSetup* setup);
