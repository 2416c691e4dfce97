// The sample front end's looks, shared by the scenes of the display slots:
// the panels' and rows' colours and the height of a line of text.
#pragma once

#include <cstdint>

#include "tools/fixtures/scene_composer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data::looks {

// The composer's items the looks' scenes are built of, by their short names.
using fixtures::ClipEndItem;
using fixtures::ClipItem;
using fixtures::FrameItem;
using fixtures::LabelItem;
using fixtures::PictureItem;
using fixtures::PlaceItem;
using fixtures::QuadItem;
using fixtures::SceneAnchor;
using fixtures::SceneColour;
using fixtures::SceneComposer;
using fixtures::SceneRange;
using fixtures::TextItem;

inline constexpr float kLine = kSampleFontLineHeight;
inline constexpr fixtures::SceneColour kDimmer{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr fixtures::SceneColour kPanel{0.10f, 0.13f, 0.28f, 0.96f};
// A page read over a menu: the panel's colour, opaque, so the menu under
// it does not show through its text.
inline constexpr fixtures::SceneColour kPage{0.10f, 0.13f, 0.28f, 1.0f};
inline constexpr fixtures::SceneColour kBand{0.55f, 0.12f, 0.10f, 1.0f};
inline constexpr fixtures::SceneColour kStrip{0.0f, 0.0f, 0.0f, 0.5f};
inline constexpr fixtures::SceneColour kRow{0.16f, 0.20f, 0.36f, 1.0f};
inline constexpr fixtures::SceneColour kRowSelected{0.95f, 0.75f, 0.20f, 1.0f};
inline constexpr fixtures::SceneColour kHighlight{0.95f, 0.75f, 0.20f, 0.55f};
inline constexpr fixtures::SceneColour kInk{1.0f, 1.0f, 1.0f, 1.0f};

// An element or node number of the game's data as the composer takes it.
constexpr uint32_t U(int32_t n) { return uint32_t(n); }

// A screen set's frame: the backdrop over the whole frame, the band across
// its top with the heading's text, in the layer the set fades in, and the
// statistics strip along the bottom.
struct ScreenFrameElements {
  uint32_t backdrop, band, heading, strip;
  int32_t fadeLayer;
};
inline void ComposeScreenFrame(fixtures::SceneComposer& scene, const ScreenFrameElements& e,
                               fixtures::SceneColour backdrop, uint32_t headingText) {
  scene.Set(e.backdrop, fixtures::QuadItem(0, 0, 1280, 720, backdrop));
  scene.Set(e.band, fixtures::QuadItem(0, 40, 1280, 64, kBand));
  scene.Set(e.heading,
            fixtures::LabelItem(headingText, 640, 72, 0, 2 * kLine, fixtures::SceneAnchor::kCentre));
  scene.Layer(U(e.fadeLayer), {{e.backdrop, e.heading}});
  scene.Set(e.strip, fixtures::QuadItem(0, 560, 1280, 96, kStrip));
}

}  // namespace sample_data::looks
