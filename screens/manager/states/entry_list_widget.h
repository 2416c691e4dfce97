// The entry list widget a category menu shows its entries
// with: it keeps the block it was given, a cursor over its rows (the block's
// header, bounded by its rows), a status word, two option words, the help
// text (both help lines of the front-end scene take it) and the two answers
// its owner polls (the interaction ended, an entry was taken). While active
// it takes the pad as a list does: the d-pad moves its cursor, confirm takes
// the entry under it, back ends without one. A row that holds no entry
// record cannot be taken, and a list without any is skipped at once (each
// named in the log), so a list the game data leave empty never holds the
// menu. It draws its rows (at most kEntryListShownRows) on the front-end
// scene: each row's place number and its entry's name (a place without an
// entry by its text), the cursor's row highlighted while it takes input.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/manager/states/entry_list_filler.h"
#include "screens/manager/states/hmcl_data.h"
#include "ui/input/named_param_block.h"

class Object2D;

class EntryListWidget : public StateObject, public NamedParamBlock {
 public:
  // Constructor (this, entry block or null).
  explicit EntryListWidget(const EntryListBlock* block);
  ~EntryListWidget() override;

  // Operation 9: non-zero once its interaction has ended.
  virtual uint32_t Busy();
  // Operation 11: its cursor.
  virtual int32_t Cursor();
  // Operation 12: non-zero when an entry was taken.
  virtual uint32_t Result();
  // Takes input (the interaction starts again) and stops taking it.
  virtual void Activate();
  virtual void Deactivate();
  // The ticker's frame: the pads read while active, then its input step.
  void ListenerFrame() override;

  const EntryListBlock* block;
  int32_t statusWord = 0;
  // The menu's option words: 0 on the eight-row menu's rows 5..7, else 1;
  // 1 when the current category row is available.
  int32_t plainCategoryRow = 0;
  int32_t categoryRowAvailable = 1;
  int32_t helpTextIds[2] = {99999, 99999};
  uint32_t active = 0;
  uint32_t endedWord = 0;
  uint32_t takenWord = 0;
  uint32_t draws = 0;
  float lastOpacity = 0.0f;
  int32_t rowCount = 0;  // the block's header bounded by its rows (0 without a block)
  Object2D* displayObject = nullptr;
  char rowNames[hmcl_data::kEntryListShownRows][hmcl_data::kEntryListNameBytes] = {};
};

// One frame of the active widget's input from its pressed word: the cursor
// moves, confirm takes the row's entry (a row without an entry record is
// refused and named), back ends the interaction without an entry.
void StepEntryListInput(EntryListWidget* widget);
// The number of rows that hold an entry record.
int32_t CountEntryListEntries(const EntryListWidget* widget);

// Set-entries: the block (null: none); the cursor is kept inside its rows.
void SetEntryListEntries(EntryListWidget* widget, const EntryListBlock* block);
// Both help lines take the text of the id (99999: no text).
void SetEntryListHelpText(EntryListWidget* widget, int32_t textId);
// Counts the call and keeps the opacity; with rows and an opacity above
// the menus' threshold, writes the rows into the scene's row elements and
// draws the list's node at the opacity.
void DrawEntryList(EntryListWidget* widget, float opacity);
// The value word of its current row; 0 without a block or outside the rows.
int32_t GetEntryListWidgetValue(EntryListWidget* widget);
