/*
 * Keeps a table of text boxes that it borrows but does not own, and stands in for font metrics
 * with fixed advances. Callers set a box's text, scale and position first, since Draw copies them
 * into the box's list as they are at that moment.
 */
#include "flow/manager/states/hmcl_text_box.h"

#include "flow/manager/states/hmcl_data.h"

namespace {

HmclTextBox* gTextBoxes[hmcl_data::kTextBoxCount] = {};

}  // namespace

void HmclTextBox::SetScale(float x, float y, float z) {
  scale[0] = x;
  scale[1] = y;
  scale[2] = z;
}

void HmclTextBox::SetPosition(float x, float y, float z) {
  position[0] = x;
  position[1] = y;
  position[2] = z;
}

void HmclTextBox::Draw() {
  drawn.push_back({text != nullptr ? std::string(text) : std::string(), position[0], position[1], position[2],
                   scale[0], scale[1], colour[3]});
}

HmclTextBox* GetHmclTextBox(int32_t index) {
  if (index < 0 || index >= hmcl_data::kTextBoxCount) return nullptr;
  return gTextBoxes[index];
}

void SetHmclTextBox(int32_t index, HmclTextBox* box) {
  if (index < 0 || index >= hmcl_data::kTextBoxCount) return;
  gTextBoxes[index] = box;
}

float MeasureTextWidth(const HmclTextBox* box) {
  if (box == nullptr || box->text == nullptr) return 0.0f;
  uint32_t characters = 0;
  for (const char* p = box->text; *p != 0; ++p) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the two bytes C3 A9 count once: 16
    // wide at advance 16 and scale 1.
    if ((uint8_t(*p) & 0xC0) != 0x80) ++characters;
  }
  return float(characters) * box->glyphWidth * box->scale[0];
}

float MeasureTextHeight(const HmclTextBox* box) {
  return box == nullptr ? 0.0f : box->glyphHeight * box->scale[1];
}

void ClearIndexA(HmclTextBox* box) {
  if (box != nullptr) ++box->indexCleared;
}
