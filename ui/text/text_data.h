// Values of the text layout that the game data holds, chosen once here with
// the reason for each; tests read them from here. The anchor fraction is one
// value wherever the text code uses it: the share of a size by which a text
// is centred, the factor of text metrics in the reduced display mode
// (measurement, sprite layout, glyph placement) and the icon factor of the
// drawer.
#pragma once

#include <cstdint>

namespace text_data {

// A half: a text is centred by half its size, and the reduced display mode
// halves 2D coordinates, so text metrics shrink by the same half.
inline constexpr float kAnchorFraction = 0.5f;
// The vertical centring factor of the sprite layout in the reduced display
// mode: the glyph height is already scaled by the anchor fraction there, so
// centring it takes the fraction once more.
inline constexpr float kTextModeCentring = kAnchorFraction * kAnchorFraction;
// The corner factor of TextLabelSetCorner: the half extent times two spans
// the whole text from its minimum corner.
inline constexpr float kCornerFactor = 2.0f;
// The zero offset and the neutral factor (the w of points).
inline constexpr float kOriginConstant = 0.0f;
inline constexpr float kUnitConstant = 1.0f;

// Glyph quads snap to whole units: a half moves every value away from zero
// before the truncation, so each coordinate rounds to the nearest unit.
inline constexpr float kGlyphSnapOffset = 0.5f;
// Local drawing of a right-anchored label (anchor 2) moves the text left by
// its whole width: twice its half extent.
inline constexpr float kRightAnchorFactor = 2.0f;

// The update flags of a label, by value.
inline constexpr uint32_t kDirtyPosition = 0x01;
inline constexpr uint32_t kDirtyLayoutA = 0x02;
inline constexpr uint32_t kDirtyLayoutB = 0x04;
inline constexpr uint32_t kDirtyColours = 0x08;
inline constexpr uint32_t kDirtyAlpha = 0x10;
// Set by the label's users whenever they replace the text: rebuild all.
inline constexpr uint32_t kDirtyRebuild = 0x20;

// The limits a new label gives its texts: bytes of UTF-8, units of UTF-16.
inline constexpr int32_t kDefaultUtf8ByteLimit = 1024;
inline constexpr int32_t kDefaultUtf16UnitLimit = 1024;
// The measurement cache keeps texts of at most this many bytes (UTF-8) or
// units (UTF-16).
inline constexpr uint32_t kExtentCacheKeyLength = 64;
// The UTF-8 conversion buffer of the glyph quad list, in 16-bit units.
inline constexpr uint32_t kQuadListUtf8Units = 1024;

// Icons (codes from 0xE000) are drawn white with the label's opacity while
// the label's icon tint flag is 0.
inline constexpr uint32_t kFirstIconCode = 0xE000;
inline constexpr int32_t kIconColourComponent = 255;
// Characters below this and kDeleteCode are never drawn or measured.
inline constexpr uint32_t kFirstPrintableCode = 32;
inline constexpr uint32_t kDeleteCode = 127;
inline constexpr bool IsPrintableCode(uint32_t c) { return c >= kFirstPrintableCode && c != kDeleteCode; }
// The stand-in of a character the font lacks, in drawing and quad lists.
inline constexpr uint32_t kMissingCharacterCode = '*';
// The characters after which the drawer's icon scaling restores the pen.
inline constexpr char kIconSeparators[] = {' ', '-', '/', '.', '(', '&'};

// The nine-part frame's constants of the game data.
namespace frame_data {
// The default: the initial position, rotation and size, and the smallest
// centre width and height (a frame smaller than its borders keeps none).
inline constexpr float kDefault = 0.0f;
// The neutral factor: default scales, the stretch of a part that does not
// stretch and the w of the parts' rotation.
inline constexpr float kUnit = 1.0f;
// The rotation about y of a mirrored frame's parts: half a turn.
inline constexpr float kMirrorRotation = 3.14159265f;
// The borders lie on both sides of the centre.
inline constexpr float kBorderFactor = 2.0f;
// Cells and anchors move by half of a size.
inline constexpr float kHalf = 0.5f;
// A frame opacity of 256 leaves the colour's opacity as it is.
inline constexpr float kOpacityFactor = 1.0f / 256.0f;
inline constexpr int32_t kDefaultFrameOpacity = 256;
}  // namespace frame_data

}  // namespace text_data
