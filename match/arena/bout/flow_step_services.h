// What the match-flow steps call of the arena: the placements, the match
// introduction record and the booking of a finished fight. The calls are
// counted for the steps' tests; where a call's data does not exist in the
// game, the count is all it does (said at each). Game thread.
#pragma once

#include <cstdint>

struct MatchIntro;
class Actor;

struct FlowStepServiceCalls {
  uint32_t copyFightTicks = 0;
  uint32_t playerRecordTableRuns = 0;
  uint32_t userTableRuns = 0;
  uint32_t copyRootSlotBytes = 0;
  uint32_t defaultPlacements = 0;
  uint32_t fightStatistics = 0;
};
extern FlowStepServiceCalls gFlowStepServiceCalls;

// `CopyFightTicks`: copies the fight's ticks into the statics when the
// object of its global and its flag word are set in network play. Nothing
// in the game makes that object, so nothing is copied.
void CopyFightTicks();
// Book the finished match into the per-player records (the local fighter's
// parameter growth, ApplyParameterGrowth) and the user tables (the
// slot-record holder's summary of the players, StoreMatchSummary, and the
// online session's result list made from it). Both calls are counted for
// the flow's tests.
void PlayerRecordTableRun();
void UserTableRun();
// `CopyRootSlotBytes`: every present actor takes a byte of its root slot
// record; which byte and which actor word are not described, so the calls
// are only counted.
void CopyRootSlotBytes();

// `StageRenderFlags`: word 0 is scene rendering on (1) or off (0), word 1 is
// cleared when the stage is prepared.
struct StageRenderFlagsObject {
  uint32_t words[2] = {};
};
extern StageRenderFlagsObject StageRenderFlags;

// `ArenaManagerStep`: the placement run of the boot's placement set with
// the record (ApplyPlacementRecord); the fighters' heading and wanted
// facing then take the facing it gave them. The flag (1 from every caller)
// is not read.
void ArenaManagerStep(int32_t recordIndex, int32_t flag);
// `ApplyDefaultPlacement` (`CallWithGlobalA`): the placement step with
// record 0. The calls are counted for the flow's tests.
void ApplyDefaultPlacement();

// The statistics table of the fighters (a row per ActorTable slot, a
// 16-bit counter per column). Nothing in the game makes this table (null,
// so every counter reads 0); the match event statistics keep their own
// 16-bit counts (event_statistics.h).
inline constexpr int32_t kActorCounterCount = 8;
struct ActorStatisticsTable {
  uint16_t counters[9][kActorCounterCount];
};
extern ActorStatisticsTable* gActorStatisticsTable;
// `ReadActorCounter`: counter `number` of the actor's row (`tableIndex`);
// 0 without a table, an actor, or a row or counter outside the table.
uint16_t ReadActorCounter(int32_t number, const Actor* actor);

// `CurrentMatchIntro`: the match scene's introduction record, made by the
// scene builder on the last heap (null while there is none).
extern MatchIntro* CurrentMatchIntro;
// `CreateMatchIntro`: the scene builder's part: when no record is held, one
// is allocated on the last heap (object allocation), constructed and held.
// The held record (null when the allocation failed).
MatchIntro* CreateMatchIntro();
// When a record is held: its displays released, the record freed, the
// global cleared.
void DestroyMatchIntro();

// `RecordFightStatistics`: the finished fight written into the player
// records: the win or loss counted (RecordMatchOutcome), then the fighters'
// result blocks settled (SettleFighterResults). The calls are counted for the
// flow's tests.
void RecordFightStatistics();

// `ReadSceneAttribute`: the attribute byte of the table entry the statics'
// selection word names. The game has no such table: 0.
int32_t ReadSceneAttribute();
