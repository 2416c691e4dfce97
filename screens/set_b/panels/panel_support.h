// The routines every set-B panel calls: a number into one of its layout
// items, the release of its slot table's images, the per-frame input gate
// and the armed step, the press counter, one service request at a time,
// the record-table column the list panels show, and the small shared
// operations.
#pragma once

#include <cstdint>

class Object2D;
class ScreenSetBPanel;
struct ServiceRequest;

// Item i: its number = value, number mode 1 (`SetElementValue` of set A).
void SetDisplayRecordNumber(ScreenSetBPanel* panel, int32_t item, int32_t value);
// Each slot-table entry's image cleared, up to the first -1.
void ReleaseSlotTableImages(ScreenSetBPanel* panel);
// The panel's ArmedStep once its fade has run out (`PanelDrawStepB`).
void RunInputIfArmed(ScreenSetBPanel* panel);
// The fade not run out: the input's idle step; else, unless the input is
// suspended (inputMode 2) or a system flow holds the pads, its input step
// (`PanelDrawStepA`, `CoreParamBlockNotify`).
void PanelInputGate(ScreenSetBPanel* panel);
// Once the fade has run out: CountedPress, the hold word cleared, the count
// up; from the third count on PressLimitReached.
void StepPressCounter(ScreenSetBPanel* panel);
// One request at a time through the request hub (the shared layer's).
uint32_t SubmitPanelRequest(ScreenSetBPanel* panel, const ServiceRequest* request, uint32_t tag);
// The state module told of the column (flag 1 for columns 1..7), the state
// text rebuilt, the controller's shared row words 0 and 1 = the column and
// the state's item id for it. Answers 1.
int32_t SelectListColumn(ScreenSetBPanel* panel, int32_t stateKey, int32_t column);
// The second 16-bit word of the id entry the panel's SelectedIdIndex names
// (0 for an index without an entry).
uint16_t GetSelectedIdPartner(ScreenSetBPanel* panel, int32_t column);
// `GiveButtonFeedback`: the pad feedback of the mask's buttons as if
// pressed this frame (the refusal's when refused is non-zero).
void GiveButtonFeedback(ScreenSetBPanel* panel, uint32_t mask, int32_t refused);
inline void IgnoreEvent(ScreenSetBPanel*) {}
// Word `index` of the controller's shared row set (the rows the panels
// hand on to each other); nothing without the controller or outside the row.
void SetSharedRowWord(int32_t index, int32_t value);
// A menu leaf taken: the panel of `kind` comes next, handed the leaf's
// selection and variant in shared row words 0 and 3, and the panel leaves
// forward with its result.
void HandOverToMenuLeaf(ScreenSetBPanel* panel, int32_t kind, int32_t selection, int32_t variant);
inline int32_t AnswerTrue(ScreenSetBPanel*) { return 1; }
// The record a word of a menu row names: words 0 to 2 the row's three
// records from firstRecord, word 3 its text and any other word its second
// text, ten rows a page from textBase (the second texts 50 further on).
int32_t MenuRowRecord(int32_t firstRecord, int32_t textBase, int32_t page, int32_t row, int32_t word);
// The record a word of a paged menu's main row names: six records a row
// from firstRecord (frame, selected frame, two names, and on even rows the
// second looks; -1 on odd rows), word 6 its text and any other word its
// second text, from textBase (the second texts 50 further on).
int32_t MenuMainRowRecord(int32_t firstRecord, int32_t textBase, int32_t item, int32_t word);
// A paged menu's main row drawn: the frame or the selected one (tinted
// grey, already scaled), the second looks alike, both names shown with the
// row's text and the tint of an enabled or a disabled row.
void DrawMenuMainRow(Object2D* d, int32_t firstRecord, int32_t textBase, int32_t item, int32_t selected,
                     int32_t enabled, float grey);
// A sub-page row drawn: the frame or the selected one (tinted grey, already
// scaled) and its name shown with the row's text.
void DrawMenuSubRow(Object2D* d, int32_t firstRecord, int32_t textBase, int32_t page, int32_t row,
                    int32_t selected, float grey);
