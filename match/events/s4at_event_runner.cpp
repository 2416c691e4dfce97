#include "match/events/s4at_event_runner.h"

#include <array>

#include "match/actors/actor.h"
#include "match/events/events_data.h"
#include "match/events/s4at_event_operations.h"
#include "match/events/task_s4at.h"
#include "match/motion/motion_data.h"

float phaseRate = kPhaseRateUnit;
int32_t phaseRateFrames = 0;

// The walk's pieces live in a namespace of their own so that a unity build's
// neighbours never meet their short names.
namespace s4at_walk {
namespace {

// How an opcode's own operation is called. The operations of one family
// share a signature; the family says which of the task's actors goes in.
enum class OperationForm : uint8_t {
  kNone,       // no operation
  kPlain,      // op(record)
  kCharacter,  // op(character, record)
  kActor,      // op(actor, record)
  kNoActor,    // op(nullptr, record)
  kSpecial,    // a form of its own (RunSpecialOperation)
};

using PlainOperation = int32_t (TaskS4AT::*)(EventRecord);
using ActorOperation = int32_t (TaskS4AT::*)(Actor*, EventRecord);

struct PlainEntry {
  uint8_t opcode;
  PlainOperation operation;
};
struct ActorEntry {
  uint8_t opcode;
  ActorOperation operation;
};

// The plain form whose walk ends with 0 after the operation.
constexpr PlainEntry kTerminalOperations[] = {
    {1, &TaskS4AT::OnRequestAction},          {2, &TaskS4AT::OnRequestActionTimed},
    {3, &TaskS4AT::OnRequestActionWord},      {4, &TaskS4AT::OnRequestMotion},
    {5, &TaskS4AT::OnRestartMotion},          {10, &TaskS4AT::OnRequestMotionB},
    {48, &TaskS4AT::OnSubStateReset},         {50, &TaskS4AT::OnPairedActionStart},
    {51, &TaskS4AT::OnPairedActionStartFull}, {52, &TaskS4AT::OnGroupActionStart},
    {55, &TaskS4AT::OnActionWithAlternate},   {88, &TaskS4AT::OnOpenOperation},
    {89, &TaskS4AT::OnOpenOperation},         {90, &TaskS4AT::OnOpenOperation},
    {110, &TaskS4AT::OnOpenOperation},
};

// The plain form after which the walk goes on.
constexpr PlainEntry kPlainOperations[] = {
    {0, &TaskS4AT::OnNoOperation},
    {7, &TaskS4AT::OnRaiseControlFlag},
    {8, &TaskS4AT::OnClearControlBits},
    {13, &TaskS4AT::OnControlEntry},
    {15, &TaskS4AT::OnSetControlBits},
    {16, &TaskS4AT::OnActorPreset},
    {18, &TaskS4AT::OnSetGratEntry},
    {21, &TaskS4AT::OnClearGratEntry},
    {23, &TaskS4AT::OnManageYNav},
    {26, &TaskS4AT::OnApplyToSelf},
    {27, &TaskS4AT::OnApplyToTarget},
    {32, &TaskS4AT::OnSetPartnerSlot},
    {33, &TaskS4AT::OnCountRequest},
    {34, &TaskS4AT::OnFacadeAction},
    {35, &TaskS4AT::OnFacadeActionWord},
    {36, &TaskS4AT::OnPostCue},
    {40, &TaskS4AT::OnPostCueAt},
    {41, &TaskS4AT::OnSetValue},
    {53, &TaskS4AT::OnSetRequestState},
    {56, &TaskS4AT::OnSetSwitch},
    {57, &TaskS4AT::OnClearSwitch},
    {58, &TaskS4AT::OnSetPendingTurn},
    {65, &TaskS4AT::OnCmopParam},
    {69, &TaskS4AT::OnIkTargetFromData},
    {70, &TaskS4AT::OnIkOpponentChain},
    {71, &TaskS4AT::OnSetActionFrames},
    {76, &TaskS4AT::OnIkTableChain},
    {78, &TaskS4AT::OnClearWordA},
    {79, &TaskS4AT::OnClearGate},
    {80, &TaskS4AT::OnPostActorEvent},
    {81, &TaskS4AT::OnAddActorFloat},
    {82, &TaskS4AT::OnSetOwnerWord},
    {84, &TaskS4AT::OnRequestVibration},
    {86, &TaskS4AT::OnSetActorFlags},
    {87, &TaskS4AT::OnSaraStep},
    {92, &TaskS4AT::OnScriptCmopParam},
    {94, &TaskS4AT::OnScriptCmopParams},
    {95, &TaskS4AT::OnCmopSelect},
    {107, &TaskS4AT::OnSubModelFollow},
    {108, &TaskS4AT::OnSubModelVisible},
    {109, &TaskS4AT::OnIkteStep},
    {111, &TaskS4AT::OnSpawnCobl},
    {114, &TaskS4AT::OnSetLmogBlendFrames},
    {117, &TaskS4AT::OnSetTurn},
    {118, &TaskS4AT::OnMoveByOffset},
    {122, &TaskS4AT::OnSnapToLmogPose},
    {124, &TaskS4AT::OnReleaseSyncGroup},
    {141, &TaskS4AT::OnOpenOperation},
    {142, &TaskS4AT::OnOpenOperation},
    {143, &TaskS4AT::OnOpenOperation},
    {148, &TaskS4AT::OnOpenOperation},
    {149, &TaskS4AT::OnOpenOperation},
    {150, &TaskS4AT::OnOpenOperation},
    {151, &TaskS4AT::OnOpenOperation},
    {153, &TaskS4AT::OnOpenOperation},
    {154, &TaskS4AT::OnOpenOperation},
    {155, &TaskS4AT::OnOpenOperation},
    {162, &TaskS4AT::OnOpenOperation},
    {166, &TaskS4AT::OnOpenOperation},
    {167, &TaskS4AT::OnOpenOperation},
    {171, &TaskS4AT::OnOpenOperation},
    {180, &TaskS4AT::OnOpenOperation},
    {181, &TaskS4AT::OnOpenOperation},
    {182, &TaskS4AT::OnOpenOperation},
    {183, &TaskS4AT::OnOpenOperation},
    {184, &TaskS4AT::OnOpenOperation},
    {185, &TaskS4AT::OnOpenOperation},
    {186, &TaskS4AT::OnOpenOperation},
    {187, &TaskS4AT::OnOpenOperation},
    {188, &TaskS4AT::OnOpenOperation},
    {189, &TaskS4AT::OnOpenOperation},
    {190, &TaskS4AT::OnOpenOperation},
    {191, &TaskS4AT::OnOpenOperation},
    {192, &TaskS4AT::OnSetMotionTime},
    {193, &TaskS4AT::OnSetThirdActionWord},
    {224, &TaskS4AT::OnOpenOperation},
    {225, &TaskS4AT::OnOpenOperation},
    {227, &TaskS4AT::OnOpenOperation},
    {228, &TaskS4AT::OnOpenOperation},
};

// The character form (OnContact also serves 74 and 229).
constexpr ActorEntry kCharacterOperations[] = {
    {42, &TaskS4AT::OnOpenActorOperation},
    {43, &TaskS4AT::OnOpenActorOperation},
    {44, &TaskS4AT::OnOpenActorOperation},
    {45, &TaskS4AT::OnOpenActorOperation},
    {46, &TaskS4AT::OnOpenActorOperation},
    {62, &TaskS4AT::OnOpenActorOperation},
    {63, &TaskS4AT::OnOpenActorOperation},
    {66, &TaskS4AT::OnOpenActorOperation},
    {67, &TaskS4AT::OnContact},
    {68, &TaskS4AT::OnEndContact},
    {74, &TaskS4AT::OnContact},
    {75, &TaskS4AT::OnOpenActorOperation},
    {105, &TaskS4AT::OnOpenActorOperation},
    {120, &TaskS4AT::OnOpenActorOperation},
    {121, &TaskS4AT::OnOpenActorOperation},
    {125, &TaskS4AT::OnOpenActorOperation},
    {126, &TaskS4AT::OnOpenActorOperation},
    {137, &TaskS4AT::OnOpenActorOperation},
    {179, &TaskS4AT::OnOpenActorOperation},
    {229, &TaskS4AT::OnContact},
};

// The actor form: the motion owner goes in.
constexpr ActorEntry kActorOperations[] = {
    {96, &TaskS4AT::OnOpenActorOperation},  {97, &TaskS4AT::OnOpenActorOperation},
    {98, &TaskS4AT::OnOpenActorOperation},  {99, &TaskS4AT::OnOpenActorOperation},
    {100, &TaskS4AT::OnOpenActorOperation}, {101, &TaskS4AT::OnOpenActorOperation},
    {102, &TaskS4AT::OnOpenActorOperation}, {103, &TaskS4AT::OnOpenActorOperation},
    {134, &TaskS4AT::OnOpenActorOperation}, {138, &TaskS4AT::OnOpenActorOperation},
    {173, &TaskS4AT::OnOpenActorOperation},
};

// The operations that are given no actor.
constexpr ActorEntry kNoActorOperations[] = {
    {156, &TaskS4AT::OnOpenActorOperation},
    {157, &TaskS4AT::OnOpenActorOperation},
};

// Forms of their own: the walk's end by action id, the answered end (the
// partner's pass), the motion pace and the byte forms (the two looks).
enum SpecialOpcode : uint8_t {
  kOpcodeMotionPace = 14,
  kOpcodeActionById = 49,
  kOpcodePassPartner = 54,
  kOpcodeLook = 139,
  kOpcodeLookAlt = 140,
};
constexpr uint8_t kSpecialOpcodes[] = {kOpcodeMotionPace, kOpcodeActionById, kOpcodePassPartner, kOpcodeLook,
                                       kOpcodeLookAlt};

// One opcode's row: its form, its operation, whether the walk ends after it.
struct OperationRow {
  OperationForm form = OperationForm::kNone;
  PlainOperation plain = nullptr;
  ActorOperation withActor = nullptr;
  bool terminal = false;
};

using OperationTable = std::array<OperationRow, kS4atHookCount>;

template <size_t N>
constexpr void AddPlain(OperationTable& table, const PlainEntry (&entries)[N], bool terminal) {
  for (const PlainEntry& e : entries)
    table[e.opcode] = {OperationForm::kPlain, e.operation, nullptr, terminal};
}

template <size_t N>
constexpr void AddWithActor(OperationTable& table, const ActorEntry (&entries)[N], OperationForm form) {
  for (const ActorEntry& e : entries) table[e.opcode] = {form, nullptr, e.operation, false};
}

constexpr OperationTable BuildOperationTable() {
  OperationTable table{};
  AddPlain(table, kTerminalOperations, true);
  AddPlain(table, kPlainOperations, false);
  AddWithActor(table, kCharacterOperations, OperationForm::kCharacter);
  AddWithActor(table, kActorOperations, OperationForm::kActor);
  AddWithActor(table, kNoActorOperations, OperationForm::kNoActor);
  for (uint8_t opcode : kSpecialOpcodes) table[opcode].form = OperationForm::kSpecial;
  return table;
}

// Every opcode below 230 has a row; the unlisted ones have no operation.
constexpr OperationTable kOperationTable = BuildOperationTable();

// What a record's handling tells the walk.
struct WalkStep {
  bool ends;
  int32_t answer;  // the walk's answer when it ends
};
constexpr WalkStep kGoOn = {false, 0};
constexpr WalkStep EndWith(int32_t answer) { return {true, answer}; }

// The game-wide hook of the opcode, when its entry is in use (both its
// words set, and a function); else null.
const S4atEventHook* HookInUse(uint8_t opcode) {
  if (opcode >= kS4atHookCount) return nullptr;
  const S4atEventHook* hook = &S4atEventHookTable[opcode];
  if (hook->hookWordA == 0 || hook->hookWordB == 0 || hook->hookFunction == nullptr) return nullptr;
  return hook;
}

// The hook is handed a context with the actor's position while the task has
// an actor; an answer of 0 ends the walk with 0.
WalkStep RunHook(TaskS4AT* task, const S4atEventHook& hook, const EventRecord& record) {
  S4atHookContext context;
  S4atHookContext* contextArgument = nullptr;
  if (task->actor != nullptr) {
    InitS4atHookContext(&context);
    if (const Vector4* position = task->actor->positionSource) {
      for (int i = 0; i < 4; ++i) context.contextPosition[i] = (*position)[i];
    }
    contextArgument = &context;
  }
  if (hook.hookFunction(task, record, contextArgument) == 0) return EndWith(0);
  return kGoOn;
}

WalkStep RunSpecialOperation(TaskS4AT* task, uint8_t opcode, const EventRecord& record) {
  switch (opcode) {
    case kOpcodeMotionPace:
      phaseRate = float(record[1]) * kFixedStep;
      phaseRateFrames = record[2];
      return kGoOn;
    case kOpcodeActionById:
      task->OnActionById(task->character, record.w(1));
      return EndWith(0);
    case kOpcodePassPartner:
      return EndWith(task->OnPassPartner(record));
    case kOpcodeLook:
      task->OnLook(task->character, record[1], record[2], record[3]);
      return kGoOn;
    case kOpcodeLookAlt:
      task->OnLookAlt(task->character, record[1]);
      return kGoOn;
    default:
      return kGoOn;
  }
}

// The task's own operation for an opcode below 230 that the gate allows.
WalkStep RunOwnOperation(TaskS4AT* task, uint8_t opcode, const EventRecord& record) {
  const OperationRow& row = kOperationTable[opcode];
  switch (row.form) {
    case OperationForm::kNone:
      return kGoOn;
    case OperationForm::kPlain:
      (task->*row.plain)(record);
      return row.terminal ? EndWith(0) : kGoOn;
    case OperationForm::kCharacter:
      (task->*row.withActor)(task->character, record);
      return kGoOn;
    case OperationForm::kActor:
      (task->*row.withActor)(task->actor, record);
      return kGoOn;
    case OperationForm::kNoActor:
      (task->*row.withActor)(nullptr, record);
      return kGoOn;
    case OperationForm::kSpecial:
      return RunSpecialOperation(task, opcode, record);
  }
  return kGoOn;
}

// One record that passed the filter: the record's notice, then its hook or
// (when the gate allows it) the task's own operation.
WalkStep RunRecord(TaskS4AT* task, uint8_t opcode, const EventRecord& record) {
  task->OnEventRecord(record);
  if (const S4atEventHook* hook = HookInUse(opcode)) return RunHook(task, *hook, record);
  if (task->IsS4atEventAllowed(opcode) != 0 && opcode < kS4atHookCount) {
    return RunOwnOperation(task, opcode, record);
  }
  return kGoOn;
}

}  // namespace
}  // namespace s4at_walk

int32_t TaskS4AT::RunS4atEvents(int32_t length, const uint8_t* stream, const uint8_t* lengthTable,
                                int32_t filterOpcode, int32_t allRecords) {
  eventTarget = nullptr;
  if (stream == nullptr || lengthTable == nullptr) return 1;
  const uint8_t* p = stream;
  int32_t left = length;
  // The walk reads no byte it has not been given: nothing of an empty stream,
  // and no record that runs past the end.
  while (left > 0) {
    const uint8_t opcode = p[0];
    const uint32_t recordLength = lengthTable[opcode];
    if (recordLength == 0) return 1;
    if (recordLength > uint32_t(left)) return 1;
    if (filterOpcode == -1 || filterOpcode == opcode) {
      const s4at_walk::WalkStep step = s4at_walk::RunRecord(this, opcode, EventRecord(p, recordLength));
      if (step.ends) return step.answer;
    }
    p += recordLength;
    left -= int32_t(recordLength);
    if (allRecords == 0) return 1;
  }
  return 1;
}
