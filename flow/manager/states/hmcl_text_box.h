// Least form of the front end's text boxes the game manager draws with: a
// text pointer with its layout words, a scale, a position and a colour;
// widths come from a fixed advance per character, and every draw is
// recorded. The boxes are handed in by their owner (SetHmclTextBox).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HmclTextBox {
  const char* text = nullptr;
  int32_t clearedWords[2] = {};
  int32_t limitWord = 0;
  uint32_t flags = 0;
  int32_t savedWords[2] = {};
  float scale[3] = {1.0f, 1.0f, 1.0f};
  float position[3] = {};
  uint8_t colour[4] = {255, 255, 255, 255};
  uint32_t indexCleared = 0;  // ClearIndexA calls
  // The advance of one character and the line height at scale 1.
  float glyphWidth = 16.0f;
  float glyphHeight = 24.0f;

  struct Drawn {
    std::string text;
    float x, y, z;
    float scaleX, scaleY;
    uint8_t alpha;
  };
  std::vector<Drawn> drawn;

  // Operation 37: the scale.
  void SetScale(float x, float y, float z);
  // Operation 11: the position.
  void SetPosition(float x, float y, float z);
  // Operation 3: draws the text.
  void Draw();
};

// The front end's text box number index (null when there is none).
HmclTextBox* GetHmclTextBox(int32_t index);
void SetHmclTextBox(int32_t index, HmclTextBox* box);
// The text's width (whole UTF-8 characters times the advance, times the x
// scale) and the line height (times the y scale).
float MeasureTextWidth(const HmclTextBox* box);
float MeasureTextHeight(const HmclTextBox* box);
void ClearIndexA(HmclTextBox* box);
