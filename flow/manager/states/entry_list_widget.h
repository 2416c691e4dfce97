// Least form of the entry list the category menus show: a state object
// with a list cursor over the rows of an entry block (one value word and
// one entry record per row), two help lines and a parameter table. It
// answers its cursor, the value of its current row, whether its interaction
// has ended and whether an entry was taken. The drawing of its rows is not
// built: Draw keeps the opacity it was given.
#pragma once

#include <cstdint>

#include "ui/float_param.h"
#include "ui/named_param_block.h"

class Object2D;

inline constexpr int32_t kEntryListRows = 64;

// A header word (the row count), a value word per row and the address of
// each row's entry record.
struct EntryListBlock {
  int32_t header;
  int32_t values[kEntryListRows];
  const uint8_t* entries[kEntryListRows];
};

class EntryListWidget : public StateObject, public NamedParamBlock {
 public:
  // The constructor (this, entry block or null).
  explicit EntryListWidget(const EntryListBlock* block);
  ~EntryListWidget() override;

  // Set-entries: the block (null: none) and a row count bounded by the
  // block's rows; the cursor is kept inside.
  void SetEntries(const EntryListBlock* entryBlock);
  // Both help lines show the text of the id; 99999: no text.
  void SetHelpText(int32_t textId);
  // Draw (widget, opacity), on a job worker.
  void Draw(float opacity);
  // The value word of the current row; 0 without a block or a row.
  int32_t CurrentValue();

  virtual void Activate();        // takes input
  virtual void Deactivate();      // input off
  virtual void Confirm();         // an entry taken: closing, result 1
  virtual void Cancel();          // left: closing, result 0
  virtual uint32_t Finished();    // 9: the interaction has ended
  virtual int32_t CurrentItem();  // 11: the cursor
  virtual uint32_t Accepted();    // 12: an entry was taken

  Object2D* displayObject = nullptr;
  ParamTable keys;
  const EntryListBlock* block = nullptr;
  int32_t rowCount = 0;
  int32_t statusWord = 0;
  int32_t optionWordA = 0;
  int32_t optionWordB = 1;
  const char* helpText = "";
  float lastOpacity = 0.0f;
};
