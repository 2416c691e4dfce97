// Least forms of the match flow's services that the front end calls: the
// text manager's list test, the link state test, the stage look-ups run when
// the record screens return, and the no-op step of the front-end sequence.
#pragma once

#include <cstdint>

class FrontEndLink;

// Non-zero when the text manager (the text table) exists and has its banks.
uint32_t IsManagerListNonEmpty();
// 1 when the link's state word is 3 or more.
uint32_t IsLinkStateReady(const FrontEndLink* link);
// The stage look-ups and the flow step of the record screens' return; only
// counted here.
void StageLookupsAndFlow();
uint32_t StageLookupsAndFlowCount();

// The settings page's rebuild after a load: the arena's look-ups of the
// ring, rope and stage part tasks, and the slot manager's two slot walks.
// Least forms: each call is counted (in this order of kinds: ring and rope,
// all parts, walk A, walk C).
void StageLookupC3ddRingRope(int32_t unused);
void StageLookupAllParts(int32_t unused);
void SlotManagerCallAA(void* client, int32_t a, int32_t b);
void SlotManagerCallAC(void* client, int32_t a);
uint32_t FrontEndRebuildCallCount(int32_t kind);
