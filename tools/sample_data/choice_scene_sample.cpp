// Sample game data of the round break's fighter choice screen: the 2D scene
// of display slot 10, laid out for the 1280 x 720 frame. Its elements keep
// the numbers the screen addresses them by (the screen's element table),
// all drawn by layer 29: a panel, per fighter a column (its names, its three
// numbers with their captions, the five option plates with their grade
// icons and cursor frames, its chosen marks and its status message), and
// between the columns the countdown (its waiting and time-up marks, the
// seconds on their plate) and each fighter's "ready" plate. The option
// captions are drawn into the plates' pictures (the game's texts are not
// part of the sample).
#include <cstdint>
#include <string>
#include <vector>

#include "screens/ingame_screens/screens_data.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/scene2d_writer.h"
#include "tools/sample_data/sample_canvas.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/screen_scene.h"

namespace sample_data {

// Named rather than anonymous: the unity build puts the sample's files in
// one unit.
namespace choice_scene {

namespace sd = screens_data;
using namespace screen_scene;

constexpr int32_t kNodeCount = 30;
constexpr int32_t kElementCount = 120;

// The panel: 1040 x 600 from (120, 60); the fighters' columns.
constexpr int32_t kPanelX = 120, kPanelY = 60, kPanelW = 1040, kPanelH = 600;
constexpr float kColumnX[2] = {370.0f, 910.0f};
constexpr float kNameY = 130.0f, kPlayerY = 168.0f, kNumberCaptionY = 206.0f, kNumberY = 236.0f;
constexpr float kNumberStep = 130.0f;
constexpr float kFirstOptionY = 290.0f, kOptionStep = 52.0f;
constexpr float kOptionW = 220.0f, kOptionH = 40.0f, kIconSize = 24.0f;
constexpr float kChosenY = 560.0f, kStatusY = 612.0f, kStatusLineStep = 24.0f;
constexpr float kCentreX = 640.0f, kSecondsY = 170.0f, kMarkY = 380.0f, kReadyY = 520.0f;
constexpr const char* kOptionCaptions[sd::kChoiceOptions] = {"REST HEAD", "REST BODY", "REST ARMS",
                                                             "REST LEGS", "SECOND WIND"};

float OptionY(int32_t o) { return kFirstOptionY + kOptionStep * float(o); }

std::vector<fixtures::Scene2DElementSpec> Elements() {
  std::vector<fixtures::Scene2DElementSpec> g(kElementCount, Blank());
  auto at = [&g](int32_t element) -> fixtures::Scene2DElementSpec& { return g[size_t(element)]; };
  at(0) =
      CentredPicture("choicepanel", kCentreX, float(kPanelY + kPanelH / 2), float(kPanelW), float(kPanelH));
  // The countdown between the columns.
  at(sd::kChoiceWaitElement) = Animation("getready", kCentreX, kMarkY);
  at(sd::kChoiceTimeUpElement) = Animation("timeup", kCentreX, kMarkY);
  at(sd::kChoiceSecondsFrame) = CentredPicture("secondsplate", kCentreX, kSecondsY, 120.0f, 72.0f);
  at(sd::kChoiceSecondsText) = Text(kCentreX, kSecondsY, 7.0f);
  for (int32_t f = 0; f < 2; ++f) {
    const int32_t* row = sd::kChoiceElementTable[f];
    const float x = kColumnX[f];
    at(sd::kChoiceChosenElement[f]) =
        CentredPicture("ready", kCentreX, kReadyY + 44.0f * float(f), 160.0f, 36.0f);
    at(row[sd::kColFighterName]) = Text(x, kNameY, 5.0f);
    at(row[sd::kColPlayerName]) = Text(x, kPlayerY, 3.0f);
    for (int32_t i = 0; i < 3; ++i) {
      const float nx = x + kNumberStep * float(i - 1);
      at(row[sd::kColNumber + i]) = Text(nx, kNumberY, 4.0f);
      static const char* const kNumberCaptions[3] = {"condA", "condB", "condC"};
      if (i < 2)
        at(row[i == 0 ? sd::kColCompanionA : sd::kColCompanionB]) =
            CentredPicture(kNumberCaptions[i], nx, kNumberCaptionY, 112.0f, 24.0f);
    }
    for (int32_t o = 0; o < sd::kChoiceOptions; ++o) {
      const float y = OptionY(o);
      at(row[sd::kColCursor] + o) = CentredPicture("cursorframe", x, y, kOptionW + 16.0f, kOptionH + 12.0f);
      at(row[sd::kColLabel + o]) = CentredPicture("option" + std::to_string(o), x, y, kOptionW, kOptionH);
      if (o < 4)
        at(row[sd::kColGradeIcon + o]) =
            CentredPicture("grade", x - kOptionW / 2.0f - kIconSize, y, kIconSize, kIconSize);
    }
    at(row[sd::kColChosen]) = CentredPicture("chosen", x - 60.0f, kChosenY, 112.0f, 32.0f);
    at(row[sd::kColChosenFifth]) = CentredPicture("chosenbonus", x + 60.0f, kChosenY, 112.0f, 32.0f);
    // The status message: its plate, and its one line or its two.
    at(row[sd::kColStatusHidden]) = CentredPicture("statusplate", x, kStatusY, 400.0f, 64.0f);
    at(row[sd::kColStatusOneLine]) = Text(x, kStatusY, 3.0f);
    at(row[sd::kColStatusLineA]) = Text(x, kStatusY - kStatusLineStep / 2.0f, 3.0f);
    at(row[sd::kColStatusLineB]) = Text(x, kStatusY + kStatusLineStep / 2.0f, 3.0f);
  }
  return g;
}

fixtures::Scene2DSpec Scene() {
  fixtures::Scene2DSpec scene;
  scene.nodes = SceneNodes(kNodeCount);
  scene.nodes[size_t(sd::kChoiceDrawRecord)] = {uint32_t(sd::kChoiceDrawRecord), kLayerKind, 0, "choice"};
  scene.groups = {Elements()};
  return scene;
}

std::vector<uint8_t> Panel() {
  SampleCanvas c(kPanelW, kPanelH, kPanel);
  c.Frame(0, 0, kPanelW, kPanelH, 3, kEdge);
  c.CentredText(kPanelW / 2, 34, 5, kCaption, "ROUND BREAK");
  c.Fill(kPanelW / 2 - 1, 70, 2, kPanelH - 140, kDim);
  return c.Png();
}

std::vector<uint8_t> ScenePack(int32_t markFrames) {
  std::vector<fixtures::ResourceSetEntrySpec> pictures = {
      {"choicepanel", Panel()},
      {"getready", Plate(320, 56, 0xFF202838u, kCaption, 5, kCaption, "CHOOSE")},
      {"timeup", Plate(320, 56, 0xFFB02828u, kWhite, 5, kWhite, "TIME UP")},
      {"secondsplate", Plate(120, 72, 0xFF202838u, kEdge, 3, kWhite, nullptr)},
      {"ready", Plate(160, 36, 0xFF287838u, kWhite, 3, kWhite, "READY")},
      {"condA", Plate(112, 24, kPanel, kPanel, 2, kDim, "CONDITION")},
      {"condB", Plate(112, 24, kPanel, kPanel, 2, kDim, "POWER")},
      {"cursorframe", Plate(236, 52, 0x00000000u, kCaption, 3, kCaption, nullptr)},
      {"grade", Plate(24, 24, kWhite, kWhite, 1, kWhite, nullptr)},
      {"chosen", Plate(112, 32, 0xFFC89828u, kWhite, 3, kWhite, "CHOSEN")},
      {"chosenbonus", Plate(112, 32, 0xFF2848B0u, kWhite, 3, kWhite, "BONUS")},
      {"statusplate", Plate(400, 64, 0xFF202838u, kDim, 3, kWhite, nullptr)},
  };
  for (int32_t o = 0; o < sd::kChoiceOptions; ++o)
    pictures.push_back({"option" + std::to_string(o), Plate(int32_t(kOptionW), int32_t(kOptionH), 0xFF202838u,
                                                            kEdge, 3, kWhite, kOptionCaptions[o])});
  const std::vector<fixtures::ResourceSetEntrySpec> animations = {
      {"getready", ZoomAnimation("getready", markFrames)},
      {"timeup", ZoomAnimation("timeup", markFrames)},
  };
  return screen_scene::ScenePack(Scene(), pictures, animations);
}

}  // namespace choice_scene

std::vector<uint8_t> SampleChoiceScenePack(int32_t markFrames) { return choice_scene::ScenePack(markFrames); }

}  // namespace sample_data
