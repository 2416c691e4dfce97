// The match result block: who took part in the committed match and how each
// participant came out, filled once after the match for the online layer.
#pragma once

#include <cstdint>

#include "engine/records/match_setup.h"

void ResetResultBlock(uint8_t* block);
// Each recorded slot's actor result comes from the match's actor table
// (ActorResultHook, record_store_ports.h); it stays 0 for a slot without an
// actor, as it does without the hook.
void RecordMatchResult(MatchSetup* setup);
void MarkSides(MatchSetup* setup, int32_t side);
void MarkNoSide(MatchSetup* setup);
