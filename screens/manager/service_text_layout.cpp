// The request hub's text layout: the message text with its argument
// references expanded, broken at spaces into lines that fit the panel's
// text box, copied into the hub's work area with a start per line, and the
// option texts of the choice kinds appended as further lines. Lines are
// measured with the font of the text box on display slot 0's 2D object.
#include <cstring>

#include "render/views/view_object.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "ui/draw2d/draw2d.h"
#include "ui/object2d/object2d_services.h"
#include "ui/text/text_drawer.h"

namespace md = manager_data;

namespace {

// The panel's text box: the text object that measures a line and the width
// a line must stay below.
struct ServiceTextBox {
  TextDrawer* text = nullptr;
  float width = 0.0f;
};

// Step 2: the variant's text box part of slot 0's 2D object. Its layout
// record gives the box width and the text scale; the part's text state
// holds the text object. Null text without the object, the part, a text
// element in that state or a font for it.
ServiceTextBox PrepareServiceTextBox(int32_t variant) {
  ServiceTextBox box;
  Object2D* scene = GetDisplaySlotObject(gDisplaySlotHub, 0);
  const int32_t part = md::kServiceTextBoxPart[variant];
  const Scene2DElement* record = Object2DElement(scene, part);
  const Scene2DElement* state = Object2DPartState(scene, part, md::kServiceTextBoxState);
  if (record == nullptr || state == nullptr || state->node == nullptr ||
      state->node->kind != md::kServiceTextNodeKind)
    return box;
  TextDrawer* text = Object2DTextObject(scene, state->slotIndex);
  if (text == nullptr) return box;
  // A fixed pitch left by the last drawing would measure every character
  // alike; the panel's lines are measured as proportional text.
  text->fixedAdvance = 0;
  SetViewScaleXyz(text, record->scaleX, record->scaleY, md::kServiceTextBoxScaleZ);
  box.text = text;
  box.width = record->width;
  return box;
}

// The width of a line in the box's font (the measuring set-up, then the
// measure truncated as the 2D layer gives it).
float MeasureInBox(const ServiceTextBox& box, const char* line) {
  SetUpTextObject(box.text, line);
  return float(TextObjectWidth(box.text));
}

// The argument text a reference selects: the list ends at its first null
// entry, and a reference past it (or a request without a list) shows nothing.
const char* ArgumentText(const ServiceRequest* request, int32_t index) {
  if (request->argTexts == nullptr || index < 0) return "";
  for (int32_t i = 0; i <= index; ++i) {
    if (request->argTexts[i] == nullptr) return "";
  }
  return request->argTexts[index];
}

// Writes through the hub's bound; the position advances in any case.
void PutByte(const RequestHub* hub, char*& dst, char c) {
  if (reinterpret_cast<uintptr_t>(dst) < reinterpret_cast<uintptr_t>(hub->textEnd)) *dst = c;
  dst = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(dst) + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A line that starts past the work area (its text was cut) starts at an
// empty text instead.
const char* LineStartAt(const RequestHub* hub, const char* position) {
  return reinterpret_cast<uintptr_t>(position) < reinterpret_cast<uintptr_t>(hub->textEnd) ? position : "";
}

// Step 3: the message into the scratch text, references expanded.
void ExpandMessage(RequestHub* hub, const ServiceRequest* request, const char* message, char*& dst) {
  const char* p = message;
  while (*p != 0) {
    const char c = *p;
    if (c == '\n') {
      PutByte(hub, dst, 0);
      ++p;
      continue;
    }
    if (c == '<' && p[1] == '$') {
      p += 2;
      if (std::strncmp(p, md::kServiceReferenceCode, 3) == 0) {
        p += 3;
        int32_t argument = 0;
        if (*p == '>') {
          ++p;
        } else if (IsDigit(*p)) {
          const int32_t n = *p - '0';
          argument = n > 0 ? n - 1 : 0;
          p += (p[1] != 0) ? 2 : 1;  // the digit and the character after it
        }
        // Any other character selects argument 0 and is read again.
        dst = CopyServiceText(hub, dst, ArgumentText(request, argument));
      } else {
        PutByte(hub, dst, '<');
        PutByte(hub, dst, '$');
      }
      continue;
    }
    PutByte(hub, dst, c);
    ++p;
  }
}

// Step 4: each line that is wider than the box is broken at the last space
// that leaves a part narrower than the box. Without a text box nothing can
// be measured, and the lines stay as the message gives them.
void BreakLines(char* text, size_t length, const ServiceTextBox& box) {
  if (box.text == nullptr) return;
  size_t start = 0;
  while (start < length) {
    size_t end = start;
    while (end < length && text[end] != 0) ++end;
    if (MeasureInBox(box, text + start) > box.width) {
      for (size_t i = end; i > start; --i) {
        if (text[i - 1] != ' ') continue;
        text[i - 1] = 0;
        if (MeasureInBox(box, text + start) < box.width) {
          end = i - 1;
          break;
        }
        text[i - 1] = ' ';
      }
    }
    start = end + 1;
  }
}

}  // namespace

char* CopyServiceText(RequestHub* hub, char* dst, const char* src) {
  if (hub == nullptr || src == nullptr) return dst;
  for (const char* p = src; *p != 0; ++p) PutByte(hub, dst, *p == '\n' ? 0 : *p);
  return dst;
}

void LayOutServiceText(RequestHub* hub, const ServiceRequest* request) {
  if (hub == nullptr || request == nullptr) return;
  hub->lineCount = 0;
  const char* message = LookupText(request->textId);
  if (message == nullptr) message = "";
  const int32_t variant = GetServiceOpClass(hub);
  const ServiceTextBox box = PrepareServiceTextBox(variant);

  // The scratch keeps one byte more than the work area, always zero, so
  // that the last line of a cut text still ends.
  char scratch[kServiceWorkAreaBytes + 1] = {};
  hub->textEnd = scratch + kServiceWorkAreaBytes;
  char* dst = scratch;
  ExpandMessage(hub, request, message, dst);
  PutByte(hub, dst, 0);
  const size_t written = size_t(reinterpret_cast<uintptr_t>(dst) - reinterpret_cast<uintptr_t>(scratch));
  // The text up to its final zero (the scratch's own last zero when cut).
  const size_t length = written < kServiceWorkAreaBytes + 1 ? written : kServiceWorkAreaBytes + 1;

  BreakLines(scratch, length, box);
  // The text object must not keep pointing into the scratch text.
  if (box.text != nullptr) SetUpTextObject(box.text, "");

  // Step 5: the lines into the work area; at most 14 line starts.
  hub->textEnd = hub->workArea + kServiceWorkAreaBytes;
  char* out = hub->workArea;
  hub->lineStart[0] = hub->workArea;
  for (size_t i = 0; i < length && hub->lineCount < kServiceMaxLines; ++i) {
    PutByte(hub, out, scratch[i]);
    if (scratch[i] != 0) continue;
    ++hub->lineCount;
    if (i + 1 < length && hub->lineCount < kServiceMaxLines)
      hub->lineStart[hub->lineCount] = LineStartAt(hub, out);
  }
  hub->messageLineCount = hub->lineCount;

  // Step 6: the options of the choice kinds, when they fit.
  const int32_t count = request->optionCount;
  if ((hub->opKind == 4 || hub->opKind == 5) && count >= 1 && count <= kServiceMaxOptions &&
      hub->lineCount + count <= kServiceMaxLines) {
    for (int32_t i = 0; i < count; ++i) {
      hub->lineStart[hub->lineCount] = LineStartAt(hub, out);
      hub->optionLine[i] = hub->lineCount;
      const char* option = request->optionTexts != nullptr ? request->optionTexts[i] : nullptr;
      out = CopyServiceText(hub, out, option != nullptr ? option : "");
      PutByte(hub, out, 0);
      ++hub->lineCount;
    }
  }
  // Every line inside the work area ends, even where the copy was cut.
  hub->workArea[kServiceWorkAreaBytes - 1] = 0;
}
