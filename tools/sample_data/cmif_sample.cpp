// Sample game data of the computer control: its data pack, its content
// table and the behaviour files the table names, all in the disc's
// computer-control directory, where the game's names point.
#include <iterator>
#include <string>
#include <vector>

#include "match/cmif/cmif_data.h"
#include "tools/fixtures/cmif_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

// The disc file of a behaviour record: its first four characters name the
// directory, the next four the file (the content processor's name).
std::string RecordFileName(const char* chars) { return std::string(chars).substr(4, 4); }

// The steps of a sequence node: step k's move code (its gate record) and
// break record; a step of a move the data already has keeps its record.
fixtures::CmifNodeSpec AnswerSequenceNode(fixtures::CmifDataPackSpec& data, const SampleCmifAnswerStep* steps,
                                          size_t count) {
  fixtures::CmifNodeSpec node;
  for (size_t k = 0; k < count; ++k) {
    const SampleCmifAnswerStep& step = steps[k];
    node.values[3 * k] = step.moveCode;
    node.values[3 * k + 1] = step.breakCode;
    if (data.gates.count(step.moveCode) != 0) continue;
    fixtures::CmifElementRecordSpec& gate = data.gates[step.moveCode];
    gate.pairs[0] = {1, step.passes};
    for (size_t w = 0; w < std::size(step.waits); ++w) gate.codes[w] = step.waits[w];
  }
  return node;
}

// The second and third routines (sample_data.h): their trigger, slots,
// commands, script nodes and element records.
void AddSampleCmifAnswer(fixtures::CmifSampleSet& set) {
  fixtures::CmifRoutineSpec& routine = set.routine;
  fixtures::CmifDataPackSpec& data = set.dataSpec;
  routine.triggers[kSampleCmifAnswerTrigger].ids = {kSampleCmifAlways};
  // Response records after the first routine's.
  uint32_t record = 0;
  while (routine.responses.count(record) != 0) ++record;
  const uint16_t slots[][2] = {{kSampleCmifAnswerCondition, kSampleCmifAnswerTallyCondition},
                               {kSampleCmifAnswerCondition, kSampleCmifAnswerGaugeCondition},
                               {kSampleCmifAnswerCondition, kSampleCmifAnswerHealthyCondition},
                               {kSampleCmifAnswerCondition, 0}};
  for (uint32_t slot = 0; slot < std::size(slots); ++slot, ++record) {
    routine.responses[record].conditions = {slots[slot][0], slots[slot][1]};
    const uint32_t position = kSampleCmifAnswerTrigger * kCmifResponseSlots + slot;
    routine.index[position] = uint16_t(record);
    set.script.lists[position] = {kSampleCmifAnswerNode};
  }
  // The wait node: near (successor 1) or far (successor 2).
  fixtures::CmifNodeSpec choice;
  choice.values[0] = kSampleCmifWaitNodeKind;
  choice.values[1] = kSampleCmifAnswerNearBreak;
  choice.values[4] = kSampleCmifAnswerFarBreak;
  choice.successors = {1, 2, 0, 0};
  data.breaks[kSampleCmifAnswerNearBreak].pairs[0] = {kSampleCmifNearerTest, kSampleCmifAnswerReach};
  data.breaks[kSampleCmifAnswerFarBreak].pairs[0] = {kSampleCmifFartherTest, kSampleCmifAnswerReach};
  set.script.nodes.resize(kSampleCmifAnswerNode);
  set.script.nodes.push_back(choice);
  set.script.nodes.push_back(
      AnswerSequenceNode(data, kSampleCmifAnswerNear, std::size(kSampleCmifAnswerNear)));
  set.script.nodes.push_back(AnswerSequenceNode(data, kSampleCmifAnswerFar, std::size(kSampleCmifAnswerFar)));
  // The third routine: the hold, on the answer's trigger.
  routine.responses[record].conditions = {kSampleCmifHoldCondition};
  const uint32_t position = kSampleCmifAnswerTrigger * kCmifResponseSlots + kSampleCmifHoldSlot;
  routine.index[position] = uint16_t(record);
  set.script.lists[position] = {kSampleCmifHoldNode};
  set.script.nodes.resize(kSampleCmifHoldNode);
  set.script.nodes.push_back(AnswerSequenceNode(data, kSampleCmifHold, std::size(kSampleCmifHold)));
}

// The fight's scripts (sample_data.h), from node `first` on: each script
// a chain of sequence nodes of four steps, the next node its first node's
// successor.
void AddSampleCmifFightScripts(fixtures::CmifScriptSpec& script, uint16_t first,
                               std::vector<uint16_t>& starts) {
  script.nodes.resize(first);
  for (const SampleCmifScript& s : kSampleCmifScripts) {
    const auto start = uint16_t(script.nodes.size());
    starts.push_back(start);
    for (size_t k = 0; k < std::size(s.steps) && s.steps[k].code != 0; ++k) {
      if (k % 4 == 0) {
        if (k != 0) script.nodes.back().successors[0] = uint8_t(script.nodes.size() - start);
        script.nodes.emplace_back();
      }
      fixtures::CmifNodeSpec& node = script.nodes.back();
      node.values[3 * (k % 4)] = s.steps[k].code;
      node.values[3 * (k % 4) + 1] = kSampleCmifStartAtOnce;
      node.values[3 * (k % 4) + 2] = s.steps[k].argument;
    }
  }
}

}  // namespace

fixtures::CmifSampleSet SampleCmifBehaviour() {
  fixtures::CmifSampleSet set;
  fixtures::CmifDataPackSpec& data = set.dataSpec;
  for (const SampleCmifMove& move : kSampleCmifFightMoves)
    data.gates[move.moveCode].pairs[0] = {1, move.passes};
  for (const SampleCmifFollowUpMove& move : kSampleCmifFollowUpMoves) {
    fixtures::CmifElementRecordSpec& gate = data.gates[move.moveCode];
    gate = {};
    gate.pairs[0] = {kSampleCmifGiveUpCounter, move.giveUpFrames};
    gate.codes[0] = kSampleCmifExchangeWait;
  }
  data.breaks[kSampleCmifStartAtOnce].codes = {1};
  // The answers first (their nodes come right after node 0, which no
  // command names), then the fight's scripts after them.
  set.script.nodes.resize(1);
  AddSampleCmifAnswer(set);
  std::vector<uint16_t> starts;
  AddSampleCmifFightScripts(set.script, uint16_t(set.script.nodes.size()), starts);
  // The fight: trigger kSampleCmifTrigger always holds; its slots in order,
  // each its own response record after the answers' records.
  fixtures::CmifRoutineSpec& routine = set.routine;
  for (uint32_t t = 0; t * kCmifResponseSlots < std::size(kSampleCmifFightSlots); ++t)
    routine.triggers[kSampleCmifTrigger + t].ids = {kSampleCmifAlways};
  uint32_t record = 0;
  while (routine.responses.count(record) != 0) ++record;
  for (uint32_t slot = 0; slot < std::size(kSampleCmifFightSlots); ++slot, ++record) {
    const SampleCmifSlot& s = kSampleCmifFightSlots[slot];
    fixtures::CmifResponseSpec& response = routine.responses[record];
    for (size_t c = 0; c < std::size(s.conditions); ++c) response.conditions[c] = s.conditions[c];
    size_t test = 0;
    if (s.nearerThan != 0) response.tests[test++] = {kSampleCmifNearerThan, s.nearerThan};
    if (s.fartherThan != 0) response.tests[test++] = {kSampleCmifFartherThan, s.fartherThan};
    // The chance last: a slot whose situation does not hold draws nothing.
    if (s.chance != 0) response.tests[test++] = {kSampleCmifChance, s.chance};
    // Slot k of the table is slot k % 16 of trigger kSampleCmifTrigger + k / 16:
    // the positions run on from the trigger's.
    const uint32_t position = kSampleCmifTrigger * kCmifResponseSlots + slot;
    routine.index[position] = uint16_t(record);
    set.script.lists[position] = {starts[s.script]};
  }
  // The reaction delays: a few passes, longer on the lower levels, and no
  // random spread (its count bytes 0), so the sample's decisions draw no
  // random numbers.
  data.delayTable.resize(kCmifDelayTableBytes);
  for (uint32_t row = 0; row * kCmifDelayRowBytes < kCmifDelayTableBytes; ++row) {
    for (uint32_t level = 0; level < 5; ++level)
      data.delayTable[row * kCmifDelayRowBytes + level] = uint8_t(2 + (4 - level));
  }
  data.companionTable = {10, 12, 14, 16, 18, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0};
  data.withRoutine = true;
  data.routine = set.routine;
  data.withScript = true;
  data.script = set.script;
  return set;
}

std::vector<uint8_t> SampleCmifDataPack() {
  return fixtures::WriteCmifDataPack(SampleCmifBehaviour().dataSpec);
}

std::vector<uint8_t> SampleCmifContentTable() {
  // One row: the behaviour of every fighter slot. Item 0 loads its routine
  // and script from the behaviour files (the second side shares the first
  // side's copies), item 1 takes both from the data pack.
  fixtures::CmifContentTableSpec table;
  table.width = 2;
  table.height = 1;
  table.grid = {0, 1};
  table.pairs = {{0, 0}, {1, 1}};
  table.recordsA = {{kCmifRecordShareRoutine, kSampleCmifRoutineRecord},
                    {kCmifRecordStoreRoutine, kSampleCmifStoreRecord}};
  table.recordsB = {{kCmifRecordShareScript, kSampleCmifScriptRecord},
                    {kCmifRecordStoreScript, kSampleCmifStoreRecord}};
  return fixtures::WriteCmifContentTable(table);
}

fixtures::DiscDirectorySpec SampleCmifDirectory() {
  const fixtures::CmifSampleSet behaviour = SampleCmifBehaviour();
  fixtures::DiscDirectorySpec directory{std::string(kCmifDataFileName).substr(0, 4), 0, false, 1, {}};
  directory.files.push_back(
      {DiscFileName(kCmifDataFileName), 0, fixtures::WriteCmifDataPack(behaviour.dataSpec)});
  directory.files.push_back({DiscFileName(kCmifContentTableFileName), 0, SampleCmifContentTable()});
  directory.files.push_back(
      {RecordFileName(kSampleCmifRoutineRecord), 0, fixtures::WriteCmifRoutineFile(behaviour.routine)});
  directory.files.push_back(
      {RecordFileName(kSampleCmifScriptRecord), 0, fixtures::WriteCmifScriptFile(behaviour.script)});
  return directory;
}

}  // namespace sample_data
