// The state hash a scripted run writes after each game frame
// (ZORN_TEST_FRAME_HASH, runtime/xapi/xtest_frames.h): two runs of one
// script are the same run when every line agrees.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// FNV-1a over the state that exists at the call, each value's bytes in
// little-endian order (floats by their bit patterns): the current sequence's
// id; the random generators (both Mersenne Twisters' words and indices, the
// byte table's index); every actor table entry (empty or not; an actor's
// orientation and position, its action, sub-state and parameter, its
// condition's totals, gauge, exhaustion and body parts); the bout's round
// index (`CurrentRoundIndex`), its round clock (`MatchClockFrames`, the
// frames of the running round), both fighters' judges' cards (every
// round's credits and points) and the front end's kept state: the record
// store as a save carries it (the player records with their names and
// counters, the inventory, the state records), the statics with the
// settings, the side block, and the storage manager's device and answer;
// the kept state not while an online match's shared clock runs, for each
// console keeps its own.
uint64_t FrameStateHash();

// The current sequence's name, empty when none is current.
std::string_view CurrentSequenceName();

// The online match's clock, which both consoles share, while the match
// runs (its scene started); none otherwise.
std::optional<uint32_t> SharedMatchClock();

// True when the online match holds the coming frame while it waits for
// the other console: only the gate's one group runs, no input reader does.
// A scripted run's pad script stands still on it ("hold on").
bool OnlineMatchHoldsFrame();

// Game thread, after the frame's work: the frame's hash line, when a hash
// file is wanted, and the state records' sequence record once the frame's
// sequence is another than the last frame's (ZORN_TEST_STATE,
// runtime/xapi/xtest_state.h).
void RecordFrameHash(uint64_t frame);
