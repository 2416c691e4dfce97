// Unlock flags of slot items (slots 1..10, 16-bit item ids) and of TableA
// entries (groups 1 and 2), and the requirements both kinds carry.
#pragma once

#include <cstdint>

int32_t IsItemAlwaysAvailable(int32_t slot, int32_t itemId);
int32_t ResolveItemFlagIndex(int32_t* row, int32_t* index, int32_t slot, int32_t itemId);
int32_t TestItemFlag(int32_t slot, int32_t itemId, int32_t mask);
void SetItemFlagBits(int32_t slot, int32_t itemId, int32_t bits);
int32_t ItemRequirementAbsent(int32_t kind, int32_t slot, int32_t itemId);
int32_t ItemHasNoRequirements(int32_t slot, int32_t itemId);
int32_t ItemRequirementsMet(int32_t slot, int32_t itemId);
int32_t ItemBaseRequirementMet(int32_t slot, int32_t itemId);
int32_t IsItemSelectable(int32_t slot, int32_t itemId);

// Downloaded content unlocks items too: the installed packages' records
// (the system hub's content record table) stand for slot items, the kind
// for the slot and the id for the item id. The store asks the hub the five
// questions it offers: for slot 1 whether the content makes the item
// available, for slots 3 and 5 that and whether the content lists it at
// all. Until the hub installs its answers (and after it removes them)
// nothing is asked and every item follows its stored flags.
using ContentRecordQuestion = uint32_t (*)(uint32_t id);
struct ContentRecordQuestions {
  ContentRecordQuestion kind1Ready = nullptr;
  ContentRecordQuestion kind3Ready = nullptr;
  ContentRecordQuestion kind3Known = nullptr;
  ContentRecordQuestion kind5Ready = nullptr;
  ContentRecordQuestion kind5Known = nullptr;
};
void InstallContentRecordQuestions(const ContentRecordQuestions& questions);
void RemoveContentRecordQuestions();
// What the installed content says of a slot item: nothing (the stored flags
// decide); offered (it counts as always available); withheld (listed but
// not made available: locked whatever its flags, and its flags are left
// alone).
enum ContentItemOffer : int32_t {
  kContentItemUnlisted = 0,
  kContentItemOffered = 1,
  kContentItemWithheld = 2
};
int32_t ContentItemOfferOf(int32_t slot, int32_t itemId);
// The record store's progress value of requirement kind 1..5 (0 without
// the store).
int32_t RequirementProgress(int32_t kind);

int32_t IsTableAEntryAlwaysAvailable(int32_t group, int32_t id);
int32_t TableAGroupRow(int32_t group);
int32_t ResolveTableAFlagIndex(int32_t* row, int32_t* index, int32_t group, int32_t id);
int32_t TestTableAFlag(int32_t group, int32_t id, int32_t mask);
void SetTableAFlagBits(int32_t group, int32_t id, int32_t bits);
int32_t TableARequirementAbsent(int32_t kind, int32_t id);
int32_t TableAHasNoRequirements(int32_t group, int32_t id);
int32_t TableARequirementsMet(int32_t group, int32_t id);
int32_t TableABaseRequirementMet(int32_t group, int32_t id);
int32_t IsTableAEntrySelectable(int32_t group, int32_t id);

// Installs IsTableAEntrySelectable as TableA's selectability filter (the
// boot does); Remove takes it out again, and Installed tells whether it is in.
void InstallTableASelectability();
void RemoveTableASelectability();
bool TableASelectabilityInstalled();
