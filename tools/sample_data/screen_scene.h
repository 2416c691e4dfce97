// What the sample's in-game screen scenes (the round break's fighter choice
// screen, the end-of-match screens) are built from: their first nodes, their
// palette, their element builders, their placeholder pictures and the pack
// that holds a scene with its pictures and animations. The front end's
// sample scene takes its named elements from here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/scene2d_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data::screen_scene {

// Nodes: 0 plain, 1 text (text slot 0), 2 animation, 3 image; the screens'
// layers are nodes of the layer kind further on.
inline constexpr uint32_t kPlainKind = 0, kTextKind = 1, kAnimationKind = 5, kImageKind = 3, kLayerKind = 11;
inline constexpr int32_t kTextNode = 1, kAnimationNode = 2, kImageNode = 3;
inline constexpr uint32_t kNoGroup = 0xFFFF;
// The element anchors of the 2D layer: 1 from the element's top-left
// corner, 4 centred on its position.
inline constexpr int32_t kCorner = 1, kCentred = 4;

// The palette (0xAARRGGBB): panels, their edges, captions, dim ink, white.
inline constexpr uint32_t kPanel = 0xD8101826u;
inline constexpr uint32_t kEdge = 0xFFD8E0F0u;
inline constexpr uint32_t kCaption = 0xFFF0C040u;
inline constexpr uint32_t kDim = 0xFF8890A8u;
inline constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A long element record's text style (its fourth extension byte): 0, the
// default, draws the text in upper case, 3 in title case.
inline constexpr size_t kTextStyleByte = 3;
inline constexpr uint8_t kTitleCaseStyle = 3;

// A text's scale is given for the font drawn at the in-game flow's size;
// the scenes' texts take the front end's font, drawn larger.
inline constexpr float kFontGrowth = float(kSampleFontScale) / float(kSampleHudFontScale);

// A text element of text slot 0 with no text of its own.
fixtures::Scene2DElementSpec Blank();
// An element of the node with its picture's or animation's name, at (x, y).
fixtures::Scene2DElementSpec NamedElement(uint32_t id, int32_t node, const std::string& name, float x,
                                          float y);
// A text element at (x, y) drawn at `scale`.
fixtures::Scene2DElementSpec Text(float x, float y, float scale, int32_t anchor = kCentred);
// A picture of the scene's page set, w x h at (x, y).
fixtures::Scene2DElementSpec Picture(const std::string& name, float x, float y, float w, float h,
                                     int32_t anchor = kCorner);
// The same picture placed by its top-left corner so that its centre lies
// at (x, y).
fixtures::Scene2DElementSpec CentredPicture(const std::string& name, float x, float y, float w, float h);
// An animation of the scene's image list centred on (x, y).
fixtures::Scene2DElementSpec Animation(const char* name, float x, float y);

// `count` nodes: the four first ones above, the rest plain nodes of no
// group (the screens make their layers of some of them).
std::vector<fixtures::Scene2DNodeSpec> SceneNodes(int32_t count);

// A plate: w x h of `fill` framed in `edge`, its text (none when null)
// centred in `ink` at `scale`.
std::vector<uint8_t> Plate(int32_t w, int32_t h, uint32_t fill, uint32_t edge, int32_t scale, uint32_t ink,
                           const char* text);
// A mark's or banner's animation: its picture grows from twice its size down to its
// own over the given frames, and stays.
// Its entry draws channel kZoomPictureChannel (a key track, kind 3), a child
// of channel 0 (kind 1), the still channel that places it.
inline constexpr int32_t kZoomPictureChannel = 1;
std::vector<uint8_t> ZoomAnimation(const char* picture, int32_t frames);

// The scene pack: the scene (entry 0), its pictures and its animations.
std::vector<uint8_t> ScenePack(const fixtures::Scene2DSpec& scene,
                               const std::vector<fixtures::ResourceSetEntrySpec>& pictures,
                               const std::vector<fixtures::ResourceSetEntrySpec>& animations);

}  // namespace sample_data::screen_scene
