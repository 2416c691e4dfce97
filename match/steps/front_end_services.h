// The match flow's services that the front end calls: the text manager's
// list test, the link state test and the stage look-ups run when the record
// screens return.
#pragma once

#include <cstdint>

class FrontEndLink;

// Non-zero when the text manager (the text table) exists and has its banks.
uint32_t IsManagerListNonEmpty();
// 1 when the link's state word is 3 or more.
uint32_t IsLinkStateReady(const FrontEndLink* link);
// The stage look-ups and the flow step of the record screens' return: the
// finishing overlay is completed and, while the match flow runner holds an
// opening (kind 12), the arena's parts are switched on (each call also
// counted).
void StageLookupsAndFlow();
uint32_t StageLookupsAndFlowCount();
