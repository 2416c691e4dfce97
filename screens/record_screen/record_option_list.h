// The record screen's option list: the option ids the bout being prepared
// allows, one per row of at most five rows of three cell elements of the
// screen's 2D object. Every cell's attachment is bound with its option's
// value to a service slot of display slot 1's object table; one cell (the
// current row's selected column) is shown with its animation restarted, and
// the screen waits until that animation has finished.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/records/persistent_records.h"
#include "ui/draw2d/object2d.h"
#include "ui/input/named_param_block.h"

class HmclPairHolder;

inline constexpr HandlerGroup kOptionListFrameGroup = 3;
inline constexpr int32_t kOptionListRows = 5;
inline constexpr int32_t kOptionListColumns = 3;
inline constexpr int32_t kOptionListNoColumn = 3;
// The cell elements 22..36; the placement's reference element (37 online).
inline constexpr int32_t kOptionCellFirst = 22;
inline constexpr int32_t kOptionCellLast = 36;
inline constexpr int32_t kOptionReferenceElement = 22;
inline constexpr int32_t kOptionReferenceElementOnline = 37;
inline constexpr int32_t kOptionListNode = 67;
// The cursor's flags word at construction.
inline constexpr uint32_t kOptionListCursorFlags = 512;
extern const int32_t OptionCellTable[kOptionListRows * kOptionListColumns];

class RecordOptionList : public StateObject, public NamedParamBlock {
 public:
  // ConstructRecordOptionList (list, layer, source, choices, user): the
  // choices copied, row 0, no column, every cell bound and placed, the
  // cursor driven by the user with flags 512; state 0.
  RecordOptionList(Object2D* layer, HmclPairHolder* optionSource, const ChoiceIdList& choices, int32_t user);
  // DeleteRecordOptionList's destructor part.
  ~RecordOptionList() override = default;

  NamedParamBlock* cursorPart() { return this; }

  // The cursor reads its user's pad every frame while it takes input; the
  // fourth face button (handler 1, the one the screen's first entry gives
  // up while the list is shown) moves to the next row that may be chosen,
  // while more than one may.
  void ListenerFrame() override;
  int32_t AcceptsLeftFace() override;
  void OnLeftFacePressed() override;

  Object2D* layer;
  mutable int32_t missingNamed = 0;  // a missing cell animation was named in the log
  HmclPairHolder* optionSource;
  ChoiceIdList choices;
  int32_t currentColumn = kOptionListNoColumn;
  int32_t currentRow = 0;
};

RecordOptionList* ConstructRecordOptionList(void* memory, Object2D* layer, HmclPairHolder* optionSource,
                                            const ChoiceIdList* choices, int32_t user);
// Virtual slot 0: bit 0 of flags frees the block.
RecordOptionList* DeleteRecordOptionList(RecordOptionList* list, uint32_t flags);
// The second interface's slot 0: the same on the list that holds the cursor.
RecordOptionList* DeleteRecordOptionListFromPart(NamedParamBlock* cursor, uint32_t flags);

// The cursor takes input (1) or not (0).
void ShowRecordOptionList(RecordOptionList* list);
void HideRecordOptionList(RecordOptionList* list);
// One service slot per cell of every row (slots 0, 1, 2, ... in row order,
// then column order); rows past the table's five have no cells.
void BindOptionListCells(RecordOptionList* list);
// Every cell takes the reference element's y and its last float (also as
// the float before it).
void AlignOptionListCells(RecordOptionList* list);
void HideOptionCells(RecordOptionList* list);
// Shows the current row's cell of the column (none for a negative table
// entry or a row past the table) with its animation restarted; the column
// is recorded in every case.
void SelectOptionColumn(RecordOptionList* list, int32_t column);
// The next row that may be chosen (wrapping), its first cell shown.
void AdvanceOptionRow(RecordOptionList* list);
int32_t HasSeveralOptions(const RecordOptionList* list);
// ids[currentRow]; 0 for a row outside the list's 225 ids.
int32_t GetCurrentOptionId(const RecordOptionList* list);
// 1 when the selected cell's animation exists and has finished; 0 without
// a selected column or cell.
int32_t IsCurrentOptionReady(const RecordOptionList* list);
void DrawRecordOptionList(RecordOptionList* list);
