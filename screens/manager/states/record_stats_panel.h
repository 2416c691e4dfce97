// The statistics panel of one player record, shown beside the record
// chooser and in the first screen set: the record's portrait and name, its
// rating and counters, seven graded statistics and five pages of figures,
// written into the current front-end scene each frame while it opens or is
// shown. Its input block comes first in the object; its state operations
// sit on its state part.
#pragma once

#include <cstdint>

#include "engine/slots/slot_types.h"
#include "render/views/sprite_view.h"
#include "screens/manager/handler_parts.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/state_class_frame.h"

class RecordStatsPanel final : public NamedParamBlock, public HmclStateClass, public ManagerJobPart {
 public:
  // RecordStatsPanelInit (object, job group): built active, drawn, input on,
  // its images bound and the scene filled once.
  explicit RecordStatsPanel(HandlerGroup jobGroup);
  ~RecordStatsPanel() override;

  void EnterOpening() override;
  void EnterActive() override;
  void EnterClosingConfirmed() override;
  void EnterClosingDismissed() override;
  void EnterClosed() override;
  void OnOpening() override;
  void OnActive() override;
  // DrawRecordStatsPanel.
  void JobRun() override;
  void DrawState() override;
  // The block's pads each frame; its page buttons are the shoulder buttons'
  // handlers (previous, next), taken while the panel is shown.
  void ListenerFrame() override;
  int32_t AcceptsLeftShoulder() override { return int32_t(IsPanelShown()); }
  void OnLeftShoulderPressed() override { PanelPreviousPage(); }
  int32_t AcceptsRightShoulder() override { return int32_t(IsPanelShown()); }
  void OnRightShoulderPressed() override { PanelNextPage(); }
  // The page buttons and the shown query of the input block.
  virtual void PanelPreviousPage();
  virtual void PanelNextPage();
  virtual uint32_t IsPanelShown();

  FloatParam fade;
  int32_t page = 0;
  int32_t pageShown = 0;
  int32_t recordIndex = 0;
  char nameOverride[hmcl_data::kStatsPanelNameBytes] = {};
  int32_t slotSource = 0;
  char textBuffers[hmcl_data::kStatsPanelTextBuffers][hmcl_data::kStatsPanelTextBytes] = {};
  SpriteView images[hmcl_data::kStatsPanelImages];
};

RecordStatsPanel* RecordStatsPanelInit(void* memory, HandlerGroup jobGroup);
// Restart the fade toward shown / hidden from where it is; nothing when it
// is already there or going there.
void StartPanelFadeIn(RecordStatsPanel* panel);
void StartPanelFadeOut(RecordStatsPanel* panel);
void PanelPreviousPage(RecordStatsPanel* panel);
void PanelNextPage(RecordStatsPanel* panel);
uint32_t IsPanelShown(RecordStatsPanel* panel);
// Image 5 x (statistic - 1) + grade; null outside statistics 1..7, grades 0..4.
SpriteView* PickGradeImage(RecordStatsPanel* panel, int32_t statistic, int32_t grade);
void DrawRecordStatsPanel(RecordStatsPanel* panel);
// Binds the 42 images by name and fills the panel once.
void BindRecordStatsImages(RecordStatsPanel* panel);
// Writes the record's figures into the scene (nothing for a record not in use).
void FillRecordStatsPanel(RecordStatsPanel* panel);
// The page of figures (step 8 of the fill): page `panel->page` of the
// summary and entry fields of the full evaluation, on page 4 their
// differences to the partial one. The summary of an evaluation is its
// totals entry: four floats, two words, two spare words, three words, then
// the summary text index and two more words as its last three words; an
// entry's measures are its first, third and fourth words.
void WriteRecordStatsPage(RecordStatsPanel* panel, Object2D* scene, const SlotStatsRecord& full,
                          const SlotStatsRecord& partial);
// A float as the panel shows it: truncated toward zero, saturated, NaN the
// lowest integer.
int32_t PanelFloatToInt(float value);
// The text id of summary entry n: the game data's summary texts are
// numbered on from their base, so entry n is the base plus n.
uint16_t GetSummaryTextId(int32_t n);
