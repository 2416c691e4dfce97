// The record screen's participant steps, its set-up, request and closing
// steps, and the operations its creators and the front-end holder call.
#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/heap_new.h"
#include "engine/indexed_registry.h"
#include "engine/records/player_record_data.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/slots/category_ids.h"
#include "engine/text/string_utils.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/fighter/facade_cues.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/request_hub.h"
#include "screens/profile/profile_manager.h"
#include "screens/record_screen/record_banner.h"
#include "screens/record_screen/record_entry.h"
#include "screens/record_screen/record_option_list.h"
#include "screens/record_screen/record_screen.h"
#include "screens/record_screen/record_screen_terms.h"
#include "screens/record_screen/record_side_panel.h"
#include "screens/record_screen/side_selection_marker.h"
#include "screens/records/persistent_records.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"

namespace {

// The cue of a controller joining.
constexpr uint16_t kRecordScreenJoinCue = 10012;
// The service request's kind.
constexpr int32_t kRecordScreenRequestKind = 8;

// Null for an index outside the array, which lets callers pass joinedCount directly even when
// every entry is taken.
RecordEntry* ScreenEntry(RecordScreen* screen, int32_t i) {
  return i >= 0 && i < RecordScreenEntryCount(screen) ? &screen->entries[i] : nullptr;
}

// Holder A feeds the entries' views and holder B the option list; both are null while there is no
// root.
HmclPairHolder* ViewSource() { return gHmclRoot != nullptr ? gHmclRoot->pairHolderA : nullptr; }
HmclPairHolder* OptionSource() { return gHmclRoot != nullptr ? gHmclRoot->pairHolderB : nullptr; }

// The locator's text of an id; "" without a text table.
const char* LocatorText(int32_t id) {
  const char* text = LookupText(id);
  return text != nullptr ? text : "";
}

// locator id with (n + 1) into a 97-byte name.
void FormatUserName(char* name, int32_t textId, int32_t n) {
  // `name` must have room for kSideNameBytes bytes. `n` counts from 0 and the shown number from 1,
  // so user 0 gets the text followed by 1.
  std::memset(name, 0, kSideNameBytes);
  FormatString(name, kSideNameBytes, "%s%d", LocatorText(textId), n + 1);
}

// Participant `i` backs out without a guest to remove (-1: none backs out
// itself): every other active participant leaves (a confirmed one gives its
// choice back) and the screen ends on its return ending.
void RecordScreenBackOutAll(RecordScreen* screen, int32_t i) {
  // With i = -1 no index matches, so every active entry leaves. The option list is hidden and the
  // phase changed even when there is nobody else to send away. RecordScreenTakeBackOut can undo
  // this for as long as the phase stays on the return ending.
  PersistentRecordBlock* block = gWorkingRecordBlock;
  for (int32_t j = 0; j < RecordScreenEntryCount(screen); ++j) {
    RecordEntry* other = &screen->entries[j];
    if (j == i || IsRecordEntryActive(other) == 0) continue;
    other->LeaveEntry();
    // Only a locked choice was taken in the record, so only a confirmed entry has one to give
    // back.
    if (IsRecordEntryConfirmed(other) != 0) {
      SetSideMarkerState(screen->marker, j, 1, 1);
      ReleaseSubRecordChoice(block, other->participantIndex);
    }
  }
  HideRecordOptionList(screen->optionList);
  screen->phase = kRecordScreenReturnEnding;
}

}  // namespace

// ---- Participants ----------------------------------------------------------

void RecordScreenAddParticipant(RecordScreen* screen, int32_t user, int32_t side, int32_t entryArg,
                                int32_t joinKind) {
  if (screen == nullptr) return;
  RecordEntryOpening request;
  std::memset(&request, 0, sizeof request);
  // The preset word becomes the entry's preferred id. RecordScreenSelectStep writes a leaving
  // participant's last choice into that word, so someone who joins again on the side starts from
  // it.
  request.preferredId = side == 0 || side == 1 ? screen->params.presetSide(side) : kRecordScreenNoId;
  request.controllerIndex = user;
  request.participantIndex = side;
  request.noControllerFlag = joinKind;
  request.pinned = RecordScreenLocalSingle(screen) ? 1 : 0;
  PersistentRecordBlock* block = gWorkingRecordBlock;
  // A two-participant screen builds its choices with a different function from a one-participant
  // screen, whichever side is joining.
  if (screen->params.participantCount() == 2) {
    BuildParticipantChoiceList(block, &request.choices, 0, 1);
  } else {
    BuildPlayerChoiceList(block, &request.choices);
  }
  // joinedCount doubles as the index of the next entry to open: the first join takes entry 0, the
  // second entry 1. It is raised only after an entry was really opened, so a refused join leaves
  // the count right.
  RecordEntry* entry = ScreenEntry(screen, screen->joinedCount);
  if (entry == nullptr) return;  // every entry is taken (or none was made): nothing to open
  OpenRecordEntry(entry, &request, entryArg);
  if (screen->panel != nullptr) RecordScreenRefreshSide(screen, entry);
  ++screen->joinedCount;
}

// The answer is only ever 1 or -1: the second participant sits in entry 1 on side 1, and -1 covers
// a one-participant screen, a short array and an entry already in use.
int32_t RecordScreenGuestSide(const RecordScreen* screen) {
  if (screen == nullptr || screen->entries == nullptr || screen->params.participantCount() == 1) return -1;
  if (RecordScreenEntryCount(screen) < 2) return -1;
  return IsRecordEntryActive(&screen->entries[1]) == 0 ? 1 : -1;
}

// Asked when a participant confirms. Only the first side's confirmation may open a guest, and only
// while entry 1 is free; if a second controller has joined already, the answer is 0.
int32_t RecordScreenCanAddGuest(const RecordScreen* screen, int32_t side) {
  if (screen == nullptr || screen->params.participantCount() != 2 || side != screen->params.firstSide())
    return 0;
  if (RecordScreenEntryCount(screen) < 2) return 0;
  return IsRecordEntryActive(&screen->entries[1]) == 0 ? 1 : 0;
}

// Brings the panel in line with what the entry points at now. The panel side comes from the
// entry's participantIndex, not from its place in the array.
void RecordScreenRefreshSide(RecordScreen* screen, RecordEntry* entry) {
  if (screen == nullptr || entry == nullptr || screen->panel == nullptr) return;
  const int32_t s = entry->participantIndex;
  ShowSideFromId(screen->panel, s, GetRecordEntryChoiceId(entry));
  SetSideNameColour(screen->panel, s, GetRecordEntryChoiceFlag(entry));
}

// The guest is played with the first user's own controller. The first entry therefore stops
// listening before the second opens; otherwise one controller would steer both.
void RecordScreenAddGuest(RecordScreen* screen, RecordEntry* entry) {
  if (screen == nullptr) return;
  if (entry != nullptr) entry->StopListening();
  RecordScreenAddParticipant(screen, screen->params.firstUser(), 1, 1, 1);
  // Set before the names are refreshed, because RecordScreenSetNames picks the guest's name by
  // this flag.
  screen->guestFlag = 1;
  RecordScreenSetNames(screen);
}

// `entry` is the one that leaves and goes idle, while entry 0 is released so that the first
// participant can go on. Lowering joinedCount, from 2 to 1 for a guest, makes entry 1 the next one
// to open again.
void RecordScreenRemoveGuest(RecordScreen* screen, RecordEntry* entry) {
  if (screen == nullptr) return;
  if (RecordEntry* first = ScreenEntry(screen, 0)) ReleaseRecordEntry(first);
  screen->guestFlag = 0;
  if (screen->joinedCount > 0) --screen->joinedCount;
  if (entry != nullptr) entry->EnterIdle();
  if (screen->panel != nullptr && entry != nullptr) RecordScreenRefreshSide(screen, entry);
  RecordScreenSetNames(screen);
}

void RecordScreenPollJoin(RecordScreen* screen) {
  // Nothing is polled once joinedCount has reached the participant count.
  if (screen == nullptr || gIndexedRegistry == nullptr ||
      screen->joinedCount == screen->params.participantCount())
    return;
  const uint32_t count = gIndexedRegistry->config.count;
  for (uint32_t i = 0; i < count; ++i) {
    // The first user is already in the screen, so a press on that controller is not a request to
    // join.
    if (int32_t(i) == screen->params.firstUser()) continue;
    ButtonState* controller = GetRegistryEntry(i);
    // A controller asks to join with its start button.
    if (controller == nullptr || controller->PauseQuery() == 0) continue;
    const int32_t side = RecordScreenGuestSide(screen);
    if (side < 0) return;  // no free entry for a second participant
    RecordScreenAddParticipant(screen, int32_t(i), side, 0, 1);
    // Stored before the names are refreshed, since the second side's name is made from it:
    // controller index 1 gives player number 2.
    screen->secondUser = int32_t(i);
    RecordScreenSetNames(screen);
    SetSidePromptHidden(screen->panel, side, 1);
    SetSideNameHidden(screen->panel, side, 0);
    // The option list was created for the first user alone; from here on it also takes the second
    // controller's input.
    if (screen->optionList != nullptr) AddListenerController(screen->optionList, int32_t(i));
    FacadePlayCue(kRecordScreenJoinCue);
    // One join per call at most; another controller pressing in the same frame finds no free entry
    // later anyway.
    return;
  }
}

// Compares each entry's confirmed state with confirmFlags, which hold what the previous pass saw,
// so that confirming and withdrawing are each acted on once. It then handles participants who
// leave, and moves the screen on when every participant is confirmed.
void RecordScreenSelectStep(RecordScreen* screen) {
  if (screen == nullptr || screen->entries == nullptr || screen->confirmFlags == nullptr) return;
  const int32_t n = RecordScreenEntryCount(screen);
  for (int32_t i = 0; i < n; ++i) {
    RecordEntry* entry = &screen->entries[i];
    if (IsRecordEntryActive(entry) == 0) continue;
    const bool confirmed = IsRecordEntryConfirmed(entry) != 0;
    // A participant whose list offers nothing it may lock in could never
    // confirm: the screen would wait for good and its match would start
    // with an empty fighter slot. The screen backs out instead, as when a
    // participant backs out, so its creator goes back to its menus. (Online,
    // the session's holder drives the screen and decides its ending.)
    if (!RecordScreenOnline() && !confirmed && RecordEntryHasSelectableChoice(entry) == 0) {
      EngineLog().info("record screen: side {} " LOGLINE_RECORD_SCREEN_NO_FIGHTER "; the screen backs out",
                       entry->participantIndex);
      RecordScreenBackOutAll(screen, -1);
      return;
    }
    // A confirmed entry is not refreshed; its side keeps showing what was locked in.
    if (!confirmed) RecordScreenRefreshSide(screen, entry);
    // The participant took the confirmation back. Clearing the flag means that confirming again
    // counts as new.
    if (screen->confirmFlags[i] != 0 && !confirmed) {
      screen->confirmFlags[i] = 0;
      continue;
    }
    // First pass after a confirmation. If the second entry is still free, the first side's
    // confirmation brings in the guest: the join prompt gives way to the name, and the guest's
    // entry opens.
    if (screen->confirmFlags[i] == 0 && confirmed) {
      if (RecordScreenCanAddGuest(screen, entry->participantIndex) != 0) {
        SetSidePromptHidden(screen->panel, 1, 1);
        SetSideNameHidden(screen->panel, 1, 0);
        RecordScreenAddGuest(screen, entry);
      }
      screen->confirmFlags[i] = 1;
      continue;
    }
    // Leaving takes effect only when the entry's fade has finished; until then it is left alone in
    // each pass.
    if (entry->IsLeaving() == 0 || entry->IsFadeFinished() == 0) continue;
    // The participant backs out.
    if (screen->guestFlag != 0) {
      SetSidePromptHidden(screen->panel, i, 0);
      SetSideNameHidden(screen->panel, i, 1);
      // Remembers the choice for the next join. If entry 1 leaves on id 7, the second preset word
      // becomes 7, and the next participant opened on side 1 prefers 7.
      if (i < 2)
        screen->params
            .words[i == 0 ? record_screen_param::kPresetFirstSide : record_screen_param::kPresetSecondSide] =
            GetRecordEntryChoiceId(entry);
      RecordScreenRemoveGuest(screen, entry);
    } else {
      RecordScreenBackOutAll(screen, i);
    }
  }
  // Online, the flags are kept up to date, but the step to the next phase is not taken here.
  if (RecordScreenOnline()) return;
  const int32_t count = screen->params.participantCount();
  // A count of 0 would pass the check below without a single confirmation, so it is turned away
  // here, as is a count above the number of entries.
  if (count <= 0 || count > n) return;
  for (int32_t i = 0; i < count; ++i) {
    if (screen->confirmFlags[i] == 0) return;
  }
  // Nobody chooses for side 1 on a local one-participant screen, so its marker and motion are set
  // here. RecordScreenPhaseWaitReady waits for both markers, this one included.
  if (RecordScreenLocalSingle(screen)) {
    SetSideMarkerState(screen->marker, 1, 0, 0);
    RequestSideDefaultMotion(GetFighterSlotController(), 1, 0);
  }
  // Input goes off for every entry, so that no choice changes during the wait and the countdown
  // that follow.
  for (int32_t i = 0; i < n; ++i) screen->entries[i].StopListening();
  screen->phase = kRecordScreenAwaitReady;
}

void RecordScreenSetNames(RecordScreen* screen) {
  if (screen == nullptr || screen->panel == nullptr) return;
  RecordSidePanel* panel = screen->panel;
  char user[kSideNameBytes] = {};
  GetActiveProfileName(user);
  // Online only the local participant's side is named from the profile; the other side's name is
  // left as it is.
  if (RecordScreenOnline()) {
    const int32_t side = screen->params.firstSide();
    if (side == 0 || side == 1) SetSideName(panel, side, user);
    return;
  }
  char name[kSideNameBytes] = {};
  // A profile that still carries the placeholder, or no name at all, is shown as a numbered player
  // instead.
  if (CompareStrings(user, record_data::kNamePlaceholder) == 0 || user[0] == '\0') {
    FormatUserName(name, kRecordScreenPlayerTextId, screen->params.firstUser());
  } else {
    CopyStringSafe(name, kSideNameBytes, user);
  }
  SetSideName(panel, 0, name);
  if (screen->params.participantCount() != 2) return;
  // The guest flag wins over a second controller. With neither, side 1 keeps whatever name it has.
  if (screen->guestFlag != 0) {
    CopyStringSafe(name, kSideNameBytes, LocatorText(kRecordScreenGuestTextId));
    SetSideName(panel, 1, name);
  } else if (screen->secondUser != -1) {
    FormatUserName(name, kRecordScreenPlayerTextId, screen->secondUser);
    SetSideName(panel, 1, name);
  }
}

// ---- Set-up, requests and closing -----------------------------------------

void RecordScreenBuildParts(RecordScreen* screen) {
  // The layer is built from its resource first, because every part created afterwards is given
  // that layer.
  if (screen == nullptr) return;
  Object2D* layer = GetDisplaySlotObject(gDisplaySlotHub, 1);
  if (layer != nullptr) Build2DObjectFromResource(layer, 0, 0);
  RecordScreenCreateParts(screen, layer);
  RecordScreenCreateList(screen, layer);
}

void RecordScreenCreateParts(RecordScreen* screen, Object2D* layer) {
  if (screen == nullptr) return;
  // The guard holds until the function returns, so the marker, the entries, the banner, the panel
  // and the flags are all created under it.
  ScopedThreadHeap onLast{LastHeapIndex()};
  // The marker comes before the entries, since each entry is handed it in the loop below.
  screen->marker = ConstructSideSelectionMarker(NewObjectBlock(sizeof(SideSelectionMarker)), layer);
  const int32_t n = screen->params.participantCount();
  screen->entries = NewRecordEntryArray(n);
  for (int32_t i = 0; i < RecordScreenEntryCount(screen); ++i) {
    RecordEntry* entry = &screen->entries[i];
    entry->layer = layer;
    CreateRecordEntryViews(entry, ViewSource());
    SetRecordEntrySelectionPart(entry, screen->marker);
  }
  screen->banner = ConstructRecordBanner(NewObjectBlock(sizeof(RecordBanner)), layer);
  screen->panel = ConstructRecordSidePanel(NewObjectBlock(sizeof(RecordSidePanel)), layer);
  // Both sides are prepared whatever the participant count: the record values start hidden, and a
  // preset side shows its id before anyone has joined.
  for (int32_t side = 0; side < 2; ++side) {
    BindSideTexts(screen->panel, side);
    SetSideStatsHidden(screen->panel, side, 1);
    if (screen->params.presetSide(side) != kRecordScreenNoId)
      ShowSideFromId(screen->panel, side, screen->params.presetSide(side));
  }
  // Needs the panel, and would return without doing anything if it ran before the panel was made.
  RecordScreenSetNames(screen);
  if (screen->panel != nullptr) ShowPanelTitle(screen->panel, LocatorText(screen->params.titleTextId()));
  if (n > 0) {
    // One word per participant, cleared so that the first confirmation of each is seen as a
    // change.
    screen->confirmFlags = static_cast<int32_t*>(NewArrayBlock(uint32_t(n) * sizeof(int32_t)));
    if (screen->confirmFlags != nullptr) std::memset(screen->confirmFlags, 0, size_t(n) * sizeof(int32_t));
  }
}

// One participant gets a list holding just singleOptionId, unless the screen is online with the
// participant on side 0, who chooses from all allowed ids. Two participants always get the allowed
// ids. With any other count the list stays empty.
void RecordScreenCreateList(RecordScreen* screen, Object2D* layer) {
  if (screen == nullptr) return;
  ChoiceIdList list;
  std::memset(&list, 0, sizeof list);
  PersistentRecordBlock* block = gWorkingRecordBlock;
  const int32_t n = screen->params.participantCount();
  if (n == 1) {
    if (!RecordScreenOnline() || screen->params.firstSide() == 1) {
      MakeSingleChoiceList(block, &list, screen->params.singleOptionId());
    } else {
      CollectAllowedOptionIds(block, &list);
    }
  } else if (n == 2) {
    CollectAllowedOptionIds(block, &list);
  }
  ScopedThreadHeap onLast{LastHeapIndex()};
  screen->optionList = ConstructRecordOptionList(NewObjectBlock(sizeof(RecordOptionList)), layer,
                                                 OptionSource(), &list, screen->params.firstUser());
}

void RecordScreenApplyPreset(RecordScreen* screen, int32_t side, int32_t preset) {
  FighterSlotController* controller = GetFighterSlotController();
  if (screen == nullptr || preset == kRecordScreenNoId || controller == nullptr || (side != 0 && side != 1))
    return;
  // Without a sub-record the reference carries 0 as its word.
  const PersistentSubRecord* sub = GetCurrentSubRecord(gWorkingRecordBlock, side);
  const SideIdRef reference{preset, sub != nullptr ? sub->assignArg : 0, 0, 0xff, 0};
  SideIdRef present = kEmptySideIdRef;
  // Compares with what the slot already holds: if the id and the word match and the side is busy,
  // nothing is queued again. selection is written only when a new reference is queued.
  CopySideIdRef(&present, controller, side);
  if (present.participantId == preset && present.participantWord == reference.participantWord &&
      IsSideBusy(controller, side) == 1)
    return;
  QueueSideIdRef(controller, side, reference, 1);
  screen->selection[side] = preset;
}

// Only a local one-participant screen with a request value asks for anything. Presets 101 and 111
// on side 1 are exempt once their slot value is not 0: preset 101 with value 0 still gives 1, with
// value 2 it gives 0.
int32_t RecordScreenNeedsRequest(const RecordScreen* screen) {
  if (screen == nullptr || !RecordScreenLocalSingle(screen) ||
      screen->params.requestValue() == kRecordScreenNoValue)
    return 0;
  const int32_t preset = screen->params.presetSide(1);
  if ((preset == 101 || preset == 111) && screen->params.slotValueSide(1) != 0) return 0;
  return 1;
}

void RecordScreenPhaseRequest(RecordScreen* screen) {
  if (RecordScreenNeedsRequest(screen) == 0) {
    screen->phase = kRecordScreenChoosing;
    return;
  }
  // The participant may not choose while the request is open; RecordScreenPhaseWaitRequest turns
  // the input on again.
  RecordScreenStopSideListening(screen, screen->params.firstSide());
  // The last argument is the game root's first word, or 0 without a root.
  SubmitPlainHubRequest(kRecordScreenRequestKind, screen->params.requestValue(),
                        gGameRoot != nullptr ? int32_t(gGameRoot->head.words[0]) : 0);
  screen->phase = kRecordScreenAwaitRequest;
}

// Input is switched off again in each pass, which also silences an entry that began listening
// after the request was sent. A missing hub counts as not done, so the phase stays.
void RecordScreenPhaseWaitRequest(RecordScreen* screen) {
  if (RecordScreenNeedsRequest(screen) != 0)
    RecordScreenStopSideListening(screen, screen->params.firstSide());
  if (gRequestHub == nullptr || gRequestHub->Done() == 0) return;
  RecordScreenStartSideListening(screen, screen->params.firstSide());
  screen->phase = kRecordScreenChoosing;
}

void RecordScreenPhaseWaitReady(RecordScreen* screen) {
  // Without a marker (its allocation failed) there is no animation to wait for.
  if (screen->marker != nullptr &&
      (IsSideMarkerDone(screen->marker, 0) == 0 || IsSideMarkerDone(screen->marker, 1) == 0))
    return;
  // Both markers have finished, so the countdown starts from its full length.
  screen->countdown = kRecordScreenCountdown;
  screen->phase = kRecordScreenCountingDown;
}

// The test uses the value before the decrement. Starting from 30, the first 29 calls only count
// down; the 30th finds 1, sets both markers, hides the options and hands the screen to its creator
// through the apply ending.
void RecordScreenPhaseCountdown(RecordScreen* screen) {
  const int32_t before = screen->countdown;
  screen->countdown = before - 1;
  if (before > 1) return;
  SetSideMarkerState(screen->marker, 0, 1, 0);
  SetSideMarkerState(screen->marker, 1, 1, 0);
  HideRecordOptionList(screen->optionList);
  screen->phase = kRecordScreenApplyEnding;
}

// ---- Operations -----------------------------------------------------------

RecordEntry* RecordScreenSideEntry(RecordScreen* screen, int32_t side) {
  // Looks for the side and not the array position: a participant who plays alone on side 1 sits in
  // entry 0.
  if (screen == nullptr || screen->params.participantCount() <= 0) return nullptr;
  for (int32_t i = 0; i < RecordScreenEntryCount(screen); ++i) {
    if (screen->entries[i].participantIndex == side) return &screen->entries[i];
  }
  return nullptr;
}

uint32_t RecordScreenEntry(RecordScreen* screen) {
  if (screen == nullptr) return 0;
  return screen->IsClosing() != 0 && screen->tickCount >= 3 ? 1 : 0;
}

// Writes the accepted choices into the working record and ends by applying that record to the
// slots. Without a record block nothing is written.
void RecordScreenCommit(RecordScreen* screen) {
  if (screen == nullptr) return;
  PersistentRecordBlock* block = gWorkingRecordBlock;
  if (block == nullptr) return;
  SetRecordOptionId(block, RecordScreenOptionChoice(screen), 0);
  for (int32_t i = 0; i < screen->params.participantCount() && i < RecordScreenEntryCount(screen); ++i) {
    if (const char* name = GetSideName(screen->panel, i)) SetSubRecordName(block, i, name);
    const int32_t id = GetRecordEntryChoiceId(&screen->entries[i]);
    // The three counters are copied only for a valid id that has a player record; otherwise this
    // function leaves the side's slot data untouched.
    if (IsValidCategory(id) != 0) {
      if (const uint8_t* rec = GetPlayerRecord(id))
        SetSubRecordSlotData(block, i, GetRecordCounter(rec, 0), GetRecordCounter(rec, 1),
                             GetRecordCounter(rec, 2));
    }
  }
  // A local one-participant screen takes its slot values, flag byte and record words from the
  // creator's parameters. Any other screen sets only the flag byte, to 1.
  if (!RecordScreenLocalSingle(screen)) {
    SetSubRecordFlagByte(block, 1, 1);
  } else {
    for (int32_t s = 0; s < 2; ++s) {
      SetSubRecordSlotValue(block, s, screen->params.slotValueSide(s));
      const char* label = LocatorText(kRecordScreenLabelTextId);
      const char* title = LocatorText(screen->params.titleTextId());
      char text[kSideNameBytes] = {};
      // The slot value counts from 0 and the name from 1, so value 2 appears as 3.
      FormatString(text, kSideNameBytes, record_data::kSecondNameFormat, title, label,
                   screen->params.slotValueSide(s) + 1);
      SetSubRecordSecondName(block, s, text);
    }
    // Only the low byte of the word is used: 0x1ff is stored as 0xff.
    SetSubRecordFlagByte(block, 1, screen->params.flagByteWord() & 0xff);
    SetRecordWordA(block, screen->params.recordWordA());
    SetRecordWordB(block, screen->params.recordWordB());
  }
  for (int32_t j = 0; j < 2; ++j) {
    const PersistentSubRecord* sub = GetCurrentSubRecord(block, j);
    // A controller of -1 means that the side has none, so there is no profile to ask about.
    if (sub != nullptr && sub->controller != -1) ProfileHandlerQuery(gProfileManager, sub->controller, 1);
  }
  if (const GameStatics* statics = GetGameStatics())
    block->slotModeWord = int32_t(statics->U32(GameStaticsLayout::kNextSequenceCode));
  // Must stay last: the slots are filled from the block, so a value written after this call would
  // not reach them.
  ApplyRecordToSlots(block);
}

// Has to run before any other join. The participant lands in the entry joinedCount points at, and
// the guest checks and RecordScreenRemoveGuest rely on the first participant being in entry 0.
void RecordScreenAddFirstParticipant(RecordScreen* screen) {
  if (screen != nullptr)
    RecordScreenAddParticipant(screen, screen->params.firstUser(), screen->params.firstSide(), 0, 0);
}

void RecordScreenHideOptions(RecordScreen* screen) {
  if (screen != nullptr && screen->optionList != nullptr) HideRecordOptionList(screen->optionList);
}

int32_t RecordScreenOptionChoice(RecordScreen* screen) {
  return screen != nullptr ? GetCurrentOptionId(screen->optionList) : 0;
}

void RecordScreenUnmarkSide(RecordScreen* screen, int32_t side) {
  if (screen != nullptr && screen->marker != nullptr) SetSideMarkerState(screen->marker, side, 0, 0);
}

void RecordScreenMarkSide(RecordScreen* screen, int32_t side) {
  if (screen != nullptr && screen->marker != nullptr) SetSideMarkerState(screen->marker, side, 1, 0);
}

int32_t RecordScreenIsSideConfirmed(RecordScreen* screen, int32_t side) {
  const RecordEntry* entry = RecordScreenSideEntry(screen, side);
  return entry != nullptr && IsRecordEntryConfirmed(entry) != 0 ? 1 : 0;
}

void RecordScreenStopSideListening(RecordScreen* screen, int32_t side) {
  if (RecordEntry* entry = RecordScreenSideEntry(screen, side)) entry->StopListening();
}

void RecordScreenStartSideListening(RecordScreen* screen, int32_t side) {
  if (RecordEntry* entry = RecordScreenSideEntry(screen, side)) entry->StartListening();
}

// Returns to choosing from whatever phase the screen is in, even if the side has no entry. The
// side's own input stays off until it is started again.
void RecordScreenSideOp4Resume(RecordScreen* screen, int32_t side) {
  if (screen == nullptr) return;
  RecordScreenStopSideListening(screen, side);
  screen->phase = kRecordScreenChoosing;
}

// confirmFlags are not reset here; the next RecordScreenSelectStep compares them with the entries
// and clears those that no longer hold.
void RecordScreenTakeBackOut(RecordScreen* screen) {
  if (screen == nullptr || screen->phase != kRecordScreenReturnEnding) return;
  for (int32_t j = 0; j < RecordScreenEntryCount(screen); ++j)
    if (screen->entries[j].IsLeaving() != 0) screen->entries[j].JoinEntry();
  // A local one-participant screen does not get its option list shown again.
  if (!RecordScreenLocalSingle(screen)) ShowRecordOptionList(screen->optionList);
  screen->phase = kRecordScreenChoosing;
}

int32_t RecordScreenRequestMotion(RecordScreen* /*screen*/, int32_t side, int32_t motion, int32_t a,
                                  int32_t b) {
  // The screen plays no part in this; the request goes to the shared fighter slot controller, and
  // 0 is returned when there is none.
  FighterSlotController* controller = GetFighterSlotController();
  return controller != nullptr ? RequestSideMotion(controller, side, motion, a, b, 0) : 0;
}

void SetActorSubBlockWords(RecordScreen* /*screen*/, int32_t actorIndex, int32_t hidden) {
  Actor* actor = GetActorTableEntry(actorIndex);
  if (actor == nullptr) return;
  // The stored words say present, the argument says hidden, so the sense is turned round: hidden 0
  // stores 1, any other value stores 0.
  const uint32_t v = hidden == 0 ? 1 : 0;
  // The saved copy is written along with the current record, so the two agree and a later restore
  // from the copy does not bring back the old state.
  for (ActorStatusRecord* record : {&actor->statusRecord, &actor->savedStatusRecord}) {
    StoreWordAt(record, v);
    SetBodyPresent(record, v);
    StoreWordAtG(record, v);
  }
}
