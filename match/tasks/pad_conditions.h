// The pad condition forwarders: one routine per pad command id 14..41,
// each answering the pad command predicate of its command for the pad task
// (match/pad/pad_commands.h). The game data's routine tables (the 'CCBO'
// command table, match/task_data.h) name them.
#pragma once

#include <cstdint>

class TaskgPAD;

int32_t PadCondition14(const TaskgPAD* pad);
int32_t PadCondition15(const TaskgPAD* pad);
int32_t PadCondition16(const TaskgPAD* pad);
int32_t PadCondition17(const TaskgPAD* pad);
int32_t PadCondition18(const TaskgPAD* pad);
int32_t PadCondition19(const TaskgPAD* pad);
int32_t PadCondition20(const TaskgPAD* pad);
int32_t PadCondition21(const TaskgPAD* pad);
int32_t PadCondition22(const TaskgPAD* pad);
int32_t PadCondition23(const TaskgPAD* pad);
int32_t PadCondition24(const TaskgPAD* pad);
int32_t PadCondition25(const TaskgPAD* pad);
int32_t PadCondition26(const TaskgPAD* pad);
int32_t PadCondition27(const TaskgPAD* pad);
int32_t PadCondition28(const TaskgPAD* pad);
int32_t PadCondition29(const TaskgPAD* pad);
int32_t PadCondition30(const TaskgPAD* pad);
int32_t PadCondition31(const TaskgPAD* pad);
int32_t PadCondition32(const TaskgPAD* pad);
int32_t PadCondition33(const TaskgPAD* pad);
int32_t PadCondition34(const TaskgPAD* pad);
int32_t PadCondition35(const TaskgPAD* pad);
int32_t PadCondition36(const TaskgPAD* pad);
int32_t PadCondition37(const TaskgPAD* pad);
int32_t PadCondition38(const TaskgPAD* pad);
int32_t PadCondition39(const TaskgPAD* pad);
int32_t PadCondition40(const TaskgPAD* pad);
int32_t PadCondition41(const TaskgPAD* pad);
// The forwarders in command order (entry k is command 14 + k).
using PadConditionRoutine = int32_t (*)(const TaskgPAD* pad);
extern const PadConditionRoutine kPadConditions[28];
