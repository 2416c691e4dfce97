// Values of the text entry that live in the title's data: the on-screen
// keyboard's key tables and key grid, its 2D elements, the key scales of
// the flash, the texts it inserts and the caret's measures.
//
// The keyboard: 42 keys on a grid of 4 rows x 14 columns. Row 0: the
// digits and a dot (keys 1..11), then done (12) over three cells; row 1:
// Q..F (13..26); row 2: G..M (27..38), then backspace (41) over two cells;
// row 3: cursor left (39) over two cells, space (40) over ten, cursor right
// (42) over two. Every row and every column holds at least two different
// keys, as the grid walk needs.
#pragma once

#include <cstdint>

namespace text_entry_data {

inline constexpr int32_t kKeyCount = 42;
inline constexpr int32_t kGridRows = 4;
inline constexpr int32_t kGridColumns = 14;

inline constexpr int32_t kKeyDone = 12;
inline constexpr int32_t kKeyCursorLeft = 39;
inline constexpr int32_t kKeySpace = 40;
inline constexpr int32_t kKeyBackspace = 41;
inline constexpr int32_t kKeyCursorRight = 42;
// The key selected after construction.
inline constexpr int32_t kInitialKey = kKeySpace;

// The 2D elements of the keyboard scene: the text line and the caret; per
// key its highlighted, normal, label and flash elements (800 + id, 850 +
// id, 900 + id, 950 + id; the special keys have no flash element). The
// keys lie past the elements the front end's other screens address in the
// same scene (the record chooser's lists and the statistics panel from 560
// on, the slot and notice rows in the 700s).
inline constexpr int32_t kTextElement = 738;
inline constexpr int32_t kCaretElement = 739;
inline constexpr int32_t kHighlightedElementBase = 800;
inline constexpr int32_t kNormalElementBase = 850;
inline constexpr int32_t kLabelElementBase = 900;
inline constexpr int32_t kFlashElementBase = 950;
// The node of the scene the keyboard draws.
inline constexpr int32_t kKeyboardDrawNode = 396;
// The scene needs this many elements for every key and the two lines.
inline constexpr int32_t kSceneElementCount = kFlashElementBase + kKeyCount + 1;

struct KeyRecord {
  int32_t keyId;
  int32_t highlightedElement;
  int32_t normalElement;
  int32_t labelElement;
  int32_t flashElement;  // -1: none
};

constexpr bool IsSpecialKey(int32_t id) {
  return id == kKeyDone || id == kKeyCursorLeft || id == kKeySpace || id == kKeyBackspace ||
         id == kKeyCursorRight;
}

constexpr KeyRecord MakeKeyRecord(int32_t id) {
  return KeyRecord{id, kHighlightedElementBase + id, kNormalElementBase + id, kLabelElementBase + id,
                   IsSpecialKey(id) ? -1 : kFlashElementBase + id};
}

struct KeyTableArray {
  KeyRecord records[kKeyCount];
};
constexpr KeyTableArray MakeKeyTable() {
  KeyTableArray t{};
  for (int32_t i = 0; i < kKeyCount; ++i) t.records[i] = MakeKeyRecord(i + 1);
  return t;
}
inline constexpr KeyTableArray kKeyTable = MakeKeyTable();

// The characters of the keys by text index (index = key id - 1); the
// special keys carry none.
inline constexpr const char* kKeyStrings[kKeyCount] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ".", "",  "Q", "W", "E", "R", "T", "Y", "U", "I", "O",
    "P", "A", "S", "D", "F", "G", "H", "J", "K", "L", "Z", "X", "C", "V", "B", "N", "M", "",  "",  "",  ""};

struct KeyCharEntry {
  int32_t keyId;
  int32_t textIndex;  // -1: no text
};
struct KeyCharArray {
  KeyCharEntry entries[kKeyCount];
};
constexpr KeyCharArray MakeKeyChars() {
  KeyCharArray t{};
  for (int32_t i = 0; i < kKeyCount; ++i) t.entries[i] = KeyCharEntry{i + 1, IsSpecialKey(i + 1) ? -1 : i};
  return t;
}
inline constexpr KeyCharArray kKeyCharTable = MakeKeyChars();

// Cell (row, column) is word row x 14 + column.
inline constexpr int32_t kKeyGrid[kGridRows * kGridColumns] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 12, 12,  // digits, dot, done
    13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,  // Q..F
    27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 41, 41,  // G..M, backspace
    39, 39, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 42, 42,  // left, space, right
};

// The flash: the neutral and unit values, an ordinary key's label scale
// (also the enlargement factor), a wide key's and the precision the scales
// are compared at.
inline constexpr float kNeutral = 0.0f;
inline constexpr float kUnit = 1.0f;
inline constexpr float kOrdinaryKeyScale = 1.1f;
inline constexpr float kWideKeyScale = 1.0f;
inline constexpr float kScalePrecision = 100.0f;
// The panel's two swinging values: neutral to unit over 30 frames.
inline constexpr int32_t kPanelSwingFrames = 30;

// Texts: what an empty line compares with, the default initial text, the
// labels' format, the space key's text and what a typed tilde inserts.
inline constexpr const char* kNoEntryText = "";
inline constexpr const char* kEmptyText = "";
inline constexpr const char* kLabelFormat = "%s";
inline constexpr const char* kSpaceText = " ";
inline constexpr const char* kTildeText = "~";
// The special keys' label texts: space, backspace, cursor left, cursor
// right, done.
inline constexpr int32_t kSpecialLabelTextIds[5] = {25030, 25029, 25004, 25008, 25031};
inline constexpr int32_t kSpecialLabelKeys[5] = {kKeySpace, kKeyBackspace, kKeyCursorLeft, kKeyCursorRight,
                                                 kKeyDone};
inline constexpr int32_t kLabelBufferBytes = 32;

// The caret: the text is drawn centred on the text element's x (the
// alignment factor), the caret at the end stands a gap after the text with
// a width of its own; without a measured line the widths are these.
inline constexpr float kTextAlignment = 0.5f;
inline constexpr float kCaretEndGap = 2.0f;
inline constexpr float kCaretEndWidth = 2.0f;
inline constexpr float kUnmeasuredCharWidth = 16.0f;
inline constexpr float kUnmeasuredTextWidth = 0.0f;
inline constexpr float kCaretStartWidth = 0.0f;

// The front end's text entry: 128-byte buffers, 22 characters, the heap
// category of the entry's buffers and of the edit's temporary buffers.
inline constexpr int32_t kFrontEndBufferBytes = 128;
inline constexpr int32_t kFrontEndMaxChars = 22;
inline constexpr int32_t kTextEntryHeapCategory = 47;
inline constexpr int32_t kEditHeapCategory = 47;
// The field repeats backspace after this many frames of holding.
inline constexpr int32_t kBackspaceRepeatDelay = 100;

// Feedback cues of the text entry.
inline constexpr uint16_t kCueAccept = 10000;
inline constexpr uint16_t kCueBack = 10001;
inline constexpr uint16_t kCueFull = 10002;
inline constexpr uint16_t kCueMove = 10003;
inline constexpr uint16_t kCueKey = 10004;
// The text of the notice the edit requests (a system message).
inline constexpr int32_t kNoticeTextId = 24999;

// The game manager's state while the text entry is open.
inline constexpr int32_t kTextEntryHmclState = 4;

// The field's listener: its cursor set and the key grid's axes.
inline constexpr int32_t kFieldCursorSet = 6;

}  // namespace text_entry_data
