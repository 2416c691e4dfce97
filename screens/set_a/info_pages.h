// What the panels of screen set A tell the information host to show: a
// `PanelIdRecord` (the slot concerned and the ids of the before and after
// states) with a page number 0..3. Each page is an `InfoPage` (a record
// with a keyframe channel set behind it, channel 0 its blinking) of its own
// class, which decides which records fit it and evaluates the current
// player's slot set before and after the change.
#pragma once

#include <cstdint>

#include "screens/set_common/keyframe_channel_set.h"

struct SlotStatsRecord;

struct PanelIdRecord {
  PanelIdRecord() { Reset(); }
  void Reset() {
    slot = 0;
    valueBefore = valueAfter = itemBefore = itemAfter = idE = -1;
  }
  int32_t slot;         // 1..10; 0 = empty
  int32_t valueBefore;  // pair A: the slot value before / after (page 1)
  int32_t valueAfter;
  int32_t itemBefore;  // pair B: the item index (0..999) before / after (pages 2, 3)
  int32_t itemAfter;
  int32_t idE;  // the after state's value of page 3 (capped to 100)
};

// PanelIdRecordCtor / ResetPanelIdRecord / CopyPanelIdRecord.
inline void PanelIdRecordCtor(PanelIdRecord* r) { r->Reset(); }
inline void ResetPanelIdRecord(PanelIdRecord* r) { r->Reset(); }
void CopyPanelIdRecord(PanelIdRecord* record, const PanelIdRecord* source);
int32_t IsPanelIdRecordEmpty(const PanelIdRecord* r);
int32_t IsPanelIdRecordPairA(const PanelIdRecord* r);
int32_t IsPanelIdRecordPairB(const PanelIdRecord* r);
int32_t IsPanelIdRecordPairBWithE(const PanelIdRecord* r);

class InfoPage : public PanelIdRecord {
 public:
  // ConstructInfoPage: the empty record, the channels (group 3), then
  // ResetIdElement.
  InfoPage();
  virtual ~InfoPage();
  virtual void TakeRecord(const PanelIdRecord* record) { CopyPanelIdRecord(this, record); }  // 1
  virtual int32_t Fits() const = 0;                                                          // 3
  virtual int32_t IsOddStep();                                                               // 4
  virtual float ElementValue();                                                              // 5
  // 6: fills the targets that are not null: stepTarget with the first
  // evaluation steps, fullTarget with the full evaluation, of the before
  // (which 0) or the after (1) state.
  virtual void Evaluate(SlotStatsRecord* stepTarget, SlotStatsRecord* fullTarget, int32_t which) = 0;

  KeyframeChannelSet channels;
};

class InfoPageCurrent final : public InfoPage {  // page 0
 public:
  int32_t Fits() const override { return IsPanelIdRecordEmpty(this); }
  void Evaluate(SlotStatsRecord* step, SlotStatsRecord* full, int32_t which) override;  // EvaluateCurrentSet
};
class InfoPageIdPair final : public InfoPage {  // page 1
 public:
  int32_t Fits() const override { return IsPanelIdRecordPairA(this); }
  void Evaluate(SlotStatsRecord* step, SlotStatsRecord* full, int32_t which) override;  // EvaluateIdPair
};
class InfoPageItemPair final : public InfoPage {  // page 2
 public:
  int32_t Fits() const override { return IsPanelIdRecordPairB(this); }
  void Evaluate(SlotStatsRecord* step, SlotStatsRecord* full, int32_t which) override;  // EvaluateItemPair
};
class InfoPageItemPairWithValue final : public InfoPage {  // page 3
 public:
  int32_t Fits() const override { return IsPanelIdRecordPairBWithE(this); }
  void Evaluate(SlotStatsRecord* step, SlotStatsRecord* full,
                int32_t which) override;  // EvaluateItemPairWithValue
};

// The id element's operations: the record emptied and channel 0 loaded
// with the default keys (started); the channel's value (the idle value
// while the record does not fit); 1 while the record does not fit or the
// channel is in an odd pass.
void ResetIdElement(InfoPage* page);
float GetIdElementValue(InfoPage* page);
int32_t IsIdElementOddStep(InfoPage* page);
