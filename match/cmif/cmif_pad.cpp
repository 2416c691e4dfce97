/*
 * Turns move codes into the controller word that a computer-driven actor plays. IssueMoveCode puts
 * a command index and pad bits into the input record; UpdateCmifPadDriver keeps one node for that
 * index and steps it, and the node writes the pending pad word, which ApplyCmifPadWord hands to
 * the actor's pad task and zeroes. A node finishes by setting its code to 0; the driver then
 * copies that to the record and makes the neutral node. Nodes copy the profile's pointers when
 * built, so the record and pad word must exist first.
 */
#include "match/cmif/cmif_pad.h"

#include <array>
#include <cmath>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/math/saturating_truncate.h"
#include "engine/random.h"
#include "match/actors/actor.h"
#include "match/cmif/cmif_action_set.h"
#include "match/cmif/cmif_brain.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_geometry.h"
#include "match/cmif/cmif_predicates.h"
#include "match/cmif/cmif_random.h"
#include "match/cmif/cmif_service.h"
#include "match/cmif/cmif_situation.h"
#include "match/cmif/cmif_snapshot.h"
#include "match/cmif/task_cmif.h"
#include "match/pad/direction_bytes.h"
#include "match/pad/task_gpad.h"
#include "render/display_timing.h"

namespace {

// The directions of the direction codes 2..9 (the octant codes).
int32_t FixedDirection(int32_t code) {
  if (code < kFirstOctantCode || code > kLastOctantCode) return 0;
  return kFixedDirections[size_t(code)];
}

CmifActorSnapshot* ActorOf(const CmifPadNode* node) {
  return node->situation != nullptr ? CmifSituationSnap(node->situation) : nullptr;
}

// The move-code table: command index, button-set code and direction of
// codes 10..150.
enum class MoveDirection : uint8_t {
  kNone,
  kForward,
  kBackward,
  kMinusQuarter,
  kPlusQuarter,
  // kFixed ignores the facing; kPairTest uses the same fixed code, but only while the opponent's
  // action class is 2 or 3.
  kFixed,
  kPairTest
};
struct MoveRow {
  int16_t commandIndex;  // -1: no row
  int16_t buttonSet;     // -1: command index only
  MoveDirection direction;
};

struct MoveCodeRow {
  int16_t code;
  MoveRow row;
};
// Codes 50..68 press the hold's button sets 30..33; 100..107 and 150 the
// other commands.
constexpr MoveDirection kN = MoveDirection::kNone, kF = MoveDirection::kForward,
                        kB = MoveDirection::kBackward, kM = MoveDirection::kMinusQuarter,
                        kP = MoveDirection::kPlusQuarter, kX = MoveDirection::kFixed,
                        kT = MoveDirection::kPairTest;
// The first row with the code wins, so codes must stay unique. The size must match too: a missing
// row would be zeros and make move code 0 select command 0.
constexpr std::array<MoveCodeRow, 28> kMoveCodeRows = {{
    {50, {30, 30, kN}},  {51, {31, 30, kF}},  {52, {32, 30, kB}},  {53, {33, 30, kM}},  {54, {34, 30, kP}},
    {55, {35, 31, kN}},  {56, {36, 32, kF}},  {57, {37, 32, kB}},  {58, {38, 32, kM}},  {59, {39, 32, kP}},
    {60, {40, 33, kN}},  {61, {41, 33, kF}},  {62, {42, 33, kB}},  {63, {41, 33, kF}},  {64, {42, 33, kB}},
    {65, {43, 33, kM}},  {66, {43, 33, kP}},  {67, {44, 33, kX}},  {68, {45, 33, kT}},  {100, {46, -1, kN}},
    {101, {46, -1, kN}}, {102, {47, -1, kN}}, {103, {47, -1, kN}}, {104, {47, -1, kN}}, {105, {47, -1, kN}},
    {106, {48, 0, kM}},  {107, {48, 0, kP}},  {150, {49, -1, kN}},
}};

MoveRow MoveRowOf(int32_t code) {
  using D = MoveDirection;
  if (code >= 10 && code <= 33) {
    // Pairs of codes: none, forward, fixed, repeated; 30/31 fixed and 32/33 forward.
    static constexpr D kPairs[12] = {D::kNone, D::kForward, D::kFixed, D::kNone, D::kForward, D::kFixed,
                                     D::kNone, D::kForward, D::kFixed, D::kNone, D::kFixed,   D::kForward};
    // Code 20 gives command 11 and button set 11 (code - 9), and slot (20 - 10) / 2 = 5 gives the
    // fixed direction.
    return {int16_t(code - 9), int16_t(code - 9), kPairs[(code - 10) / 2]};
  }
  if (code >= 34 && code <= 38) return {int16_t(code - 9), int16_t(code - 9), D::kNone};
  for (const MoveCodeRow& r : kMoveCodeRows)
    if (r.code == code) return r.row;
  return {-1, -1, D::kNone};
}

}  // namespace

// --- the input record and the profile ---------------------------------------------

void InitCmifInputRecord(CmifInputRecord* record) {
  record->enableWord = 1;
  ResetCmifInputRecord(record);
}

void ResetCmifInputRecord(CmifInputRecord* record) {
  record->commandIndex = 0;
  record->padBits = 0;
  record->moveCode = 0;
  record->idleCount = 0;
  // The rate of the display (frames a second); 60 before it is set.
  const float rate = gDisplayTiming.frameRate != 0 ? float(gDisplayTiming.frameRate) : 60.0f;
  record->step = kCmifInputStepUnit / rate;
}

void ResetCmifProfileBlock(CmifInputRecord* block) {
  if (block != nullptr) ResetCmifInputRecord(block);
}

uint32_t CmifStaticsLevel() {
  GameStatics* statics = GetGameStatics();
  return statics != nullptr ? statics->U8(GameStaticsLayout::kControlLevelByte) : 0;
}

CmifProfile::CmifProfile() {
  level = defaultLevel = CmifStaticsLevel();
  if (void* m = AllocHeapBlock(sizeof(CmifInputRecord), kAllocObject)) {
    profileBlock = static_cast<CmifInputRecord*>(m);
    InitCmifInputRecord(profileBlock);
  }
  profileCell = NewHeapObject<CmifPadWord>();
  // The node comes last because its constructor copies the record and pad word pointers. The
  // situation is still null here, so this first node has none; nodes made once it is set pick it
  // up.
  command = CreateCmifPadCommand(this, profileBlock != nullptr ? profileBlock->commandIndex : 0);
}

CmifProfile::~CmifProfile() {
  if (profileBlock != nullptr) HeapFree(profileBlock, kAllocObject);
  profileBlock = nullptr;
  DeleteHeapObjectAndClear(profileCell);
  DeleteHeapObjectAndClear(command);
}

CmifPadNode* CmifProfile::CreateCmifPadNode(int32_t kind) {
  if (kind < 0 || kind >= kCmifPadNodeKinds) return nullptr;
  if (kind == kPadNodeKindClear) return NewHeapObject<PadNodeClear>(this);
  if (kind >= kPadNodeKindFirstAlternate && kind <= kPadNodeKindLastAlternate)
    return NewHeapObject<CmifPadCommandAlternate>(this, kind);
  if ((kind >= kPadNodeKindFirstHold && kind <= kPadNodeKindLastHold) ||
      (kind >= kPadNodeKindFirstLateHold && kind <= kPadNodeKindLastLateHold) || kind == kPadNodeKindLoneHold)
    return NewHeapObject<PadNodeValueHold>(this, kind);
  if (kind == kPadNodeKindWaitThenHold) return NewHeapObject<CmifPadCommandWaitThenHold>(this, kind);
  if (kind == kPadNodeKindFacing) return NewHeapObject<PadNodeFacing>(this, kind);
  if (kind == kPadNodeKindFacingAway) return NewHeapObject<PadNodeFacingAway>(this, kind);
  if (kind == kPadNodeKindTimedHold) return NewHeapObject<CmifPadCommandTimedHold>(this, kind);
  // 1..12, 25..29 and 35..39.
  return NewHeapObject<PadNodeValueOnce>(this, kind);
}

void ResetCmifProfile(CmifProfile* profile) {
  profile->level = profile->defaultLevel = CmifStaticsLevel();
  // The running node stays; as the index is now 0, the next UpdateCmifPadDriver finds a different
  // code and replaces it with the neutral node.
  ResetCmifProfileBlock(profile->profileBlock);
  if (profile->profileCell != nullptr) profile->profileCell->word = 0;
}

CmifPadNode* CreateCmifPadCommand(CmifProfile* profile, int32_t id) {
  // The first of the four factories is the profile's; the others create nothing.
  if (profile == nullptr) return nullptr;
  return profile->CreateCmifPadNode(id);
}

// With index 5, pass one builds the node, which writes the bits; in pass two it leaves the word
// clear and sets its code to 0, so the index becomes 0 and the neutral node follows; pass three
// counts idle 1. Issuing the same index again while its node runs does not restart that node.
void UpdateCmifPadDriver(CmifProfile* profile) {
  CmifInputRecord* record = profile->profileBlock;
  if (record == nullptr) return;
  record->idleCount = record->commandIndex == 0 ? record->idleCount + 1 : 0;
  if (profile->command == nullptr || profile->command->code != record->commandIndex) {
    if (profile->command != nullptr) DeleteHeapObject(profile->command, 1);
    profile->command = CreateCmifPadCommand(profile, record->commandIndex);
  }
  if (profile->command == nullptr) return;
  profile->command->Step();
  if (profile->command->code != record->commandIndex) {
    record->commandIndex = profile->command->code;
    DeleteHeapObject(profile->command, 1);
    profile->command = CreateCmifPadCommand(profile, record->commandIndex);
  }
}

// --- pad nodes ------------------------------------------------------------------------

CmifPadNode::CmifPadNode(CmifProfile* o, int32_t c)
    : nodeWord(kCmifPadNodeWord),
      owner(o),
      situation(o != nullptr ? o->situation : nullptr),
      padRecord(o != nullptr ? o->profileCell : nullptr),
      valueSource(o != nullptr ? o->profileBlock : nullptr),
      code(c) {}

CmifPadNode::~CmifPadNode() {
  DeleteHeapObjectAndClear(childA);
  DeleteHeapObjectAndClear(childB);
}

void CmifPadNode::Step() { BeginStep(); }

// Each class's Step calls this first. Later writers add button bits or replace one byte, so
// without the clear the last pass's bits would stay pressed.
void CmifPadNode::BeginStep() {
  if (padRecord != nullptr) padRecord->word = 0;
  ++passCount;
}

uint32_t CmifPadNode::Value() const { return valueSource != nullptr ? valueSource->padBits : 0; }

// Building the node, not stepping it, wipes the index and bits, so a finished command's bits are
// gone before a later code that sets only the index.
PadNodeClear::PadNodeClear(CmifProfile* o) : CmifPadNode(o, 0) {
  if (valueSource != nullptr) {
    valueSource->commandIndex = 0;
    valueSource->padBits = 0;
  }
}

void PadNodeClear::Step() { BeginStep(); }

// From delay 0, the first step writes the bits and the second sets code to 0: one pass pressed,
// one released. From delay 2 the press comes on the third step.
void PadNodeValueOnce::Step() {
  BeginStep();
  const int32_t d = delay;
  const uint32_t v = Value();
  if (d == 0 && padRecord != nullptr) padRecord->word = v;
  if (d < 0) code = 0;
  delay = d - 1;
}

void CmifPadCommandAlternate::Step() {
  BeginStep();
  const CmifActorSnapshot* actor = ActorOf(this);
  // delay advances only in the press state, so press and finish wait for it. In other states, or
  // without a snapshot, the kButtonSetHold buttons are held, even between the press and the
  // finish.
  if (actor != nullptr && actor->testWordB == kAlternatePressState) {
    const int32_t d = delay;
    if (d == 0 && padRecord != nullptr) padRecord->word = Value();
    if (d < 0) code = 0;
    delay = d - 1;
  } else if (padRecord != nullptr) {
    AddPadCommandBits(padRecord, valueSource, kButtonSetHold);
  }
}

// The code never changes here, so the node plays until the record's index does.
void PadNodeValueHold::Step() {
  BeginStep();
  const int32_t d = delay;
  if (d <= 0 && padRecord != nullptr) padRecord->word = Value();
  delay = d - 1;
}

void CmifPadCommandWaitThenHold::Step() {
  BeginStep();
  // Stage 1 latches: once the actor has come within range, the value is held even if the distance
  // grows again.
  if (delay == 0) {
    const CmifActorSnapshot* actor = ActorOf(this);
    if (actor != nullptr && CmifPositionTest(situation, actor) != 0) delay = 1;
  }
  if (delay != 0 && padRecord != nullptr) padRecord->word = Value();
}

void PadNodeFacing::Step() {
  BeginStep();
  // The facing has 4096 steps a turn, 512 to an octant, and 256 rounds to the nearest: 300 gives
  // 556 >> 9 = 1, and 4000 gives 8, which the mask wraps to 0.
  const uint32_t steps = situation != nullptr ? situation->facingSteps : 0;
  SteerPadNode(this, int32_t(((steps + 256) >> 9) & 7));
}

void PadNodeFacingAway::Step() {
  BeginStep();
  const uint32_t steps = situation != nullptr ? situation->facingSteps : 0;
  // The subtraction may wrap below 0; the octant stays right because 65536 is a whole number of
  // turns. Facing 0 gives 63488, then 63744 >> 9 = 124, and 124 & 7 = 4.
  const uint32_t away = (steps - 2048) & 0xFFFFu;
  SteerPadNode(this, int32_t(((away + 256) >> 9) & 7));
}

CmifPadCommandTimedHold::CmifPadCommandTimedHold(CmifProfile* o, int32_t c)
    : CmifPadNode(o, c), elapsed(kCmifDefaultFloat) {
  const CmifDelayHolder* holder = o != nullptr ? o->delayHolder : nullptr;
  const auto column = int32_t(o != nullptr ? o->level : 0);
  const uint32_t base = CompanionTableByte(holder, column);
  const uint32_t range = CompanionTableRangeByte(holder, column);
  // A range of 0 skips the draw and the modulo by zero. The drawn part lengthens the hold once,
  // here; afterwards it only tells which button set is next.
  randomPart = range >= 1 ? NextRandom() % range : 0;
  holdTime = float(base) + float(randomPart);
}

void CmifPadCommandTimedHold::Step() {
  BeginStep();
  if (elapsed < holdTime) {
    elapsed = elapsed + gCmifSnapshot.frameStep;
    return;
  }
  // Each press lasts one pass, as the next BeginStep clears it, and the same hold time then runs
  // again.
  elapsed = kCmifDefaultFloat;
  if (padRecord != nullptr)
    AddPadCommandBits(padRecord, valueSource, randomPart == 0 ? kButtonSetTimedFirst : kButtonSetTimedSecond);
  randomPart = randomPart == 0 ? 1u : 0u;
}

void SteerPadNode(CmifPadNode* node, int32_t octant) {
  int32_t out = octant;
  // Only a change to an adjacent octant is damped; a larger turn, or the first with heldOctant at
  // -1, is taken at once. From held 2, octant 3 is accepted and sets the count to n; if 2 comes
  // back, 3 is kept for n passes first.
  const bool neighbour = node->heldOctant == ((octant - 1) & 7) || node->heldOctant == ((octant + 1) & 7);
  bool hold = false;
  if (neighbour) {
    if (node->holdCount != 0) {
      --node->holdCount;
      out = node->heldOctant;
      hold = true;
    } else {
      const int32_t frames = TruncateSaturating(kOctantHoldFrames / gCmifSnapshot.frameStep);
      // At least one pass, or a long frame step would switch the damping off.
      node->holdCount = frames == 0 ? 1 : frames;
    }
  }
  if (!hold) {
    node->heldOctant = octant;
    out = octant;
  }
  SetPadDirectionFromCode(node->padRecord, OctantToPadCode(out & 7));
}

int32_t OctantToPadCode(int32_t octant) {
  if (octant == -1) return 0;
  const float angle = (kOctantAngleBias + GetSceneReferenceAngle()) * kOctantStepScale;
  const auto r = int32_t(uint32_t(TruncateSaturating64(angle)) & 0xFFFFu);
  // Both angles use 4096 steps a turn, so octant 3 with r = 600 gives (1536 - 600 + 256) >> 9 = 2;
  // a negative difference wraps through the mask.
  const int32_t relative = ((octant * 512 - r + 256) >> 9) & 7;
  return kOctantPadCodeTable[size_t(relative)];
}

int32_t PadDirectionForHeading(uint32_t angle) { return OctantToPadCode(int32_t(((angle + 256) >> 9) & 7)); }

// --- codes --------------------------------------------------------------------------------

// The pad task's direction-byte writers: the direction goes to byte 1, the
// level to byte 0 as a quarter.
uint32_t EncodeDirectionByte(uint32_t word, int32_t direction) {
  EncodeEightWayByte(&word, uint32_t(direction));
  return word;
}

uint32_t EncodeLevelByte(uint32_t word, int32_t level) {
  EncodeQuarterByte(&word, uint32_t(level));
  return word;
}

uint32_t PadButtonsFromCode(int32_t code, uint32_t mask) {
  // The low two bits of a drawn byte pick one of four entries; the face draw adds 0x800 whichever
  // it picks.
  if (code == kButtonSetDrawnFace) return mask | 0x800 | kDrawnFaceBits[CmifDrawByte() & 3];
  if (code == kButtonSetDrawnDpad) return mask | kDrawnDpadBits[CmifDrawByte() & 3];
  if (code < 0 || size_t(code) >= kButtonSetBits.size()) return mask;
  return mask | kButtonSetBits[size_t(code)];
}

uint32_t PadDirectionFromCode(int32_t code, uint32_t word) {
  // The byte is always written, so an unknown code clears the direction, while PadLevelFromCode
  // leaves its byte alone.
  int32_t direction = 0;
  if (code >= 0 && size_t(code) < kFixedDirections.size()) {
    direction = kFixedDirections[size_t(code)];
  } else if (code == kDirectionDrawnSideways) {
    direction = kSidewaysDirections[CmifDrawByte() & 1];
  } else if (code == kDirectionDrawnStraight) {
    direction = int32_t(CmifDrawByte() & 3) * 2 + 1;
  } else if (code == kDirectionDrawnStraightOrNone) {
    direction = kStraightOrNoneDirections[CmifDrawByte() % kStraightOrNoneDirections.size()];
  } else if (code == kDirectionDrawnAny) {
    direction = int32_t(CmifDrawByte() & 7) + 1;
  } else if (code == kDirectionDrawnAnyOrNone) {
    direction = int32_t(CmifDrawByte() % 9);
  }
  return EncodeDirectionByte(word, direction);
}

uint32_t PadLevelFromCode(int32_t code, uint32_t word) {
  if (code >= 1 && size_t(code) < kFixedLevels.size())
    return EncodeLevelByte(word, kFixedLevels[size_t(code)]);
  if (code == kLevelDrawnAny) return EncodeLevelByte(word, int32_t(CmifDrawByte() & 3) + 1);
  if (code == kLevelDrawnAboveFirst) return EncodeLevelByte(word, int32_t(CmifDrawByte() % 3) + 2);
  if (code == kLevelDrawnNotThird) return EncodeLevelByte(word, kNotThirdLevels[CmifDrawByte() % 3]);
  return word;
}

void SetPadDirectionFromCode(CmifPadWord* record, int32_t code) {
  if (record == nullptr) return;
  record->word = EncodeDirectionByte(record->word, FixedDirection(code));
}

void AddPadCommandBits(CmifPadWord* padWord, const CmifInputRecord*, int32_t buttonSetCode) {
  padWord->word = PadButtonsFromCode(buttonSetCode, padWord->word);
}

void ComposePadCommand(CmifInputRecord* record, uint32_t command) {
  record->padBits = 0;
  // The command 0x0305 means button set 5, direction code 3 and no level change.
  record->padBits = PadButtonsFromCode(int32_t(command & 0xFF), 0);
  record->padBits = PadDirectionFromCode(int32_t((command >> 8) & 0xFF), record->padBits);
  record->padBits = PadLevelFromCode(int32_t((command >> 16) & 0xFF), record->padBits);
}

void IssueMoveCode(CmifGateGroup* g) {
  const CmifSituation* s = g->situation;
  const uint32_t h = s != nullptr ? s->facingSteps : 0;
  // Directions are resolved against the view at the moment of issue and stored as finished bits; a
  // view that turns later does not bend the move, unlike the facing nodes, which resolve theirs on
  // each step.
  const int32_t forward = PadDirectionForHeading(h & 0xFFF);
  const int32_t backward = PadDirectionForHeading((h - 2048) & 0xFFF);
  const int32_t minusQuarter = PadDirectionForHeading((h - 1024) & 0xFFF);
  const int32_t plusQuarter = PadDirectionForHeading((h + 1024) & 0xFFF);
  g->issued = 1;
  CmifInputRecord* record = g->profile != nullptr ? g->profile->profileBlock : nullptr;
  if (record == nullptr) return;
  const auto code = int32_t(g->kind);
  const MoveRow row = MoveRowOf(code);
  // A code without a row leaves the running command as it is, yet still counts as issued and is
  // stored as the last move.
  if (row.commandIndex >= 0) {
    record->commandIndex = row.commandIndex;
    // With no button set the old pad bits stay; set 0 still composes, which is how codes 106 and
    // 107 get their quarter directions.
    if (row.buttonSet >= 0) {
      int32_t direction = 0;
      switch (row.direction) {
        case MoveDirection::kNone:
          direction = 0;
          break;
        case MoveDirection::kForward:
          direction = forward;
          break;
        case MoveDirection::kBackward:
          direction = backward;
          break;
        case MoveDirection::kMinusQuarter:
          direction = minusQuarter;
          break;
        case MoveDirection::kPlusQuarter:
          direction = plusQuarter;
          break;
        case MoveDirection::kFixed:
          direction = kCmifFixedDirectionCode;
          break;
        case MoveDirection::kPairTest: {
          const CmifActorSnapshot* opponent = s != nullptr ? CmifSnapshotOf(s->snapshotOpponent) : nullptr;
          direction = CmifPairTest(s, opponent) != 0 ? kCmifFixedDirectionCode : 0;
          break;
        }
      }
      ComposePadCommand(record, (uint32_t(direction) << 8) | uint32_t(row.buttonSet));
    }
  }
  record->moveCode = code;
  ++record->issueCount;
}

void ApplyCmifPadWord(TaskCMIF* task) {
  if (task == nullptr || task->brain == nullptr || task->brain->profile == nullptr) return;
  CmifPadWord* pad = task->brain->profile->profileCell;
  if (pad == nullptr) return;
  if (task->actor != nullptr) SetPadWord(ActorPadTask(task->actor), pad->word);
  // The word is zeroed even without an actor, so an old press cannot arrive after one is assigned.
  pad->word = 0;
}

void ControllerObjectStep(TaskCMIF* task) {
  if (task != nullptr && task->inlineHandler().enabled != 0) ApplyCmifPadWord(task);
}
