// Sample game data of screen set A: its scene file (display slot 8, the
// profile's screens: the backdrop layer, the statistics strip, the slot
// menu with its three sub-menus and the profile menu, laid out for the
// 1280 x 720 frame at the element, group and layer numbers the set's
// panels address) with the place list's glow in its pictures and image
// list, in the disc index under both names display slot 8's loader opens
// it by.
#include <cstdint>
#include <vector>

#include "screens/set_a/set_a_data.h"
#include "screens/set_common/screen_set_common_data.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/scene_composer.h"
#include "tools/sample_data/front_end_looks.h"
#include "tools/sample_data/sample_canvas.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

using namespace looks;

namespace sad = set_a_data;

float SetARowY(int32_t row) { return kSampleSetATop + kSampleSetARowHeight * float(row); }
float SetATextY(int32_t row) { return SetARowY(row) + (kSampleSetARowHeight - 6 - kLine) / 2; }

void SetARowLooks(SceneComposer& scene, int32_t normal, int32_t highlight, float x, int32_t row) {
  scene.Set(U(normal), QuadItem(x, SetARowY(row), kSampleSetAColumnWidth, kSampleSetARowHeight - 6, kRow));
  scene.Set(U(highlight),
            QuadItem(x, SetARowY(row), kSampleSetAColumnWidth, kSampleSetARowHeight - 6, kRowSelected));
}

void SetABox(SceneComposer& scene, uint32_t box, float x, int32_t rows) {
  scene.Set(box, QuadItem(x - 16, kSampleSetATop - 72, kSampleSetAColumnWidth + 32,
                          kSampleSetARowHeight * float(rows) + 96, kPanel));
}

}  // namespace

std::vector<uint8_t> SampleScreenSetAScene() {
  SceneComposer scene(kSampleSetAElements, kSampleSetANodes, kSampleFontLineHeight);
  ComposeScreenFrame(
      scene,
      {kSampleSetABackdrop, kSampleSetABand, kSampleSetAHeading, kSampleSetAStrip, sad::kFadeLayerEntry},
      {0.08f, 0.08f, 0.16f, 1.0f}, kSampleProfileText);
  // The statistics strip's rows: the info host's six.
  std::vector<SceneRange> strip = {{kSampleSetAStrip, kSampleSetAStrip}};
  for (int32_t r = 0; r < 6; ++r) {
    const sad::StatRowSpec& row = sad::kInfoStatRows[r];
    const float x = 80 + 400 * float(r % 3), y = 572 + 40 * float(r / 3);
    scene.Set(U(row.labelElement), TextItem(x, y, 0, kLine));
    scene.Set(U(row.valueElement), TextItem(x + 320, y, 0, kLine, SceneAnchor::kTopRight));
    strip.push_back({U(row.markerElement), U(row.valueElement)});
  }
  scene.Layer(U(sad::kInfoHostEntry), strip);
  // The slot menu: its headers, seven rows and three sub-menus beside them
  // (each sub-menu the group of its node), opened by rows 2, 3 and 5.
  SetABox(scene, kSampleSetASlotBox, kSampleSetAMainLeft, 7);
  scene.Set(U(sad::kSlotMenuHeaderA), TextItem(kSampleSetAMainLeft, kSampleSetATop - 60, 0, 2 * kLine));
  scene.Set(U(sad::kSlotMenuHeaderC), TextItem(kSampleSetASubLeft, kSampleSetATop - 60, 0, 2 * kLine));
  for (int32_t i = 0; i < 7; ++i) {
    const sad::SlotMenuRow& r = sad::kSlotMenuMain[i];
    SetARowLooks(scene, r.normalElement, r.highlightElement, kSampleSetAMainLeft, i);
    scene.Set(U(r.labelElement), TextItem(kSampleSetAMainLeft + 20, SetATextY(i), 0, kLine));
  }
  for (int32_t menu = 1; menu <= 3; ++menu) {
    int32_t first = -1, last = -1;
    for (int32_t j = 0; j < sad::kSlotMenuCounts[menu]; ++j) {
      const sad::SubMenuRow& r = sad::kSlotMenuSub[sad::kSubMenuFirstRow[menu] + j];
      const int32_t row = sad::kSlotMenuOpeners[menu] + j;
      SetARowLooks(scene, r.normalElement, r.highlightElement, kSampleSetASubLeft, row);
      scene.Set(U(r.labelElement), TextItem(kSampleSetASubLeft + 20, SetATextY(row), 0, kLine));
      if (first < 0) first = r.normalElement;
      last = r.labelElement;
    }
    scene.Group(U(sad::kSlotMenuGroups[menu - 1]), U(first), U(last));
  }
  const sad::SlotMenuRow& lastRow = sad::kSlotMenuMain[6];
  std::vector<SceneRange> slotMenu = {
      {kSampleSetASlotBox, kSampleSetASlotBox},
      {U(sad::kSlotMenuHeaderA), U(sad::kSlotMenuHeaderC)},
      {U(sad::kSlotMenuMain[0].normalElement), U(lastRow.secondLabelElement)}};
  for (int32_t menu = 1; menu <= 3; ++menu) {
    const sad::SubMenuRow& a = sad::kSlotMenuSub[sad::kSubMenuFirstRow[menu]];
    const sad::SubMenuRow& b =
        sad::kSlotMenuSub[sad::kSubMenuFirstRow[menu] + sad::kSlotMenuCounts[menu] - 1];
    slotMenu.push_back({U(a.normalElement), U(b.labelElement)});
  }
  scene.Layer(U(sad::kEntrySlotMenu), slotMenu);
  // The profile menu: seven items, the first showing the player's name
  // beside its label, two showing their entries' names.
  SetABox(scene, kSampleSetAProfileBox, kSampleSetAMainLeft, 7);
  scene.Set(kSampleSetAProfileTitle,
            LabelItem(kSampleProfileText, kSampleSetAMainLeft, kSampleSetATop - 60, 0, 2 * kLine));
  for (int32_t i = 0; i < 7; ++i) {
    const sad::ProfileItemRow& r = sad::kProfileMenuItems[i];
    SetARowLooks(scene, r.normalElement, r.highlightElement, kSampleSetAMainLeft, i);
    const float x = kSampleSetAMainLeft + 20;
    if (i == 0) {
      scene.Set(U(r.tintElement), LabelItem(kSampleProfileItemTexts, x, SetATextY(i), 0, kLine));
      scene.Set(U(r.textElement), TextItem(x + 180, SetATextY(i), 0, kLine));
    } else {
      scene.Set(U(r.textElement), LabelItem(kSampleProfileItemTexts + U(i), x, SetATextY(i), 0, kLine));
    }
  }
  const float valueX = kSampleSetAMainLeft + kSampleSetAColumnWidth - 20;
  scene.Set(U(sad::kProfileKind21Element), TextItem(valueX, SetATextY(1), 0, kLine, SceneAnchor::kTopRight));
  scene.Set(U(sad::kProfileMotionListElement),
            TextItem(valueX, SetATextY(2), 0, kLine, SceneAnchor::kTopRight));
  scene.Layer(U(sad::kEntryProfileMenu),
              {{kSampleSetAProfileBox, kSampleSetAProfileTitle},
               {U(sad::kProfileMenuItems[0].normalElement), U(sad::kProfileMenuItems[6].textElement)},
               {U(sad::kProfileMotionListElement), U(sad::kProfileKind21Element)}});
  // The slot item list: the slot's name, the position and eight rows
  // (name, owner, level); its rows are the group the owned item menu hides.
  // Its count and sort label lie among the slot menu's sub-menu rows (that
  // menu's group), so this layer leaves them out.
  const float listRight = kSampleSetAMainLeft + kSampleSetAColumnWidth - 20;
  SetABox(scene, kSampleSetAListBox, kSampleSetAMainLeft, 7);
  scene.Set(U(sad::kSlotListSlotNameA), TextItem(kSampleSetAMainLeft, kSampleSetATop - 60, 0, 2 * kLine));
  scene.Set(U(sad::kSlotListPosition),
            TextItem(listRight, kSampleSetATop - 60, 0, kLine, SceneAnchor::kTopRight));
  for (int32_t i = 0; i < 8; ++i) {
    const sad::SlotItemRow& r = sad::kSlotItemRows[i];
    SetARowLooks(scene, r.normalElement, r.highlightElement, kSampleSetAMainLeft, i);
    scene.Set(U(r.nameElement), TextItem(kSampleSetAMainLeft + 20, SetATextY(i), 0, kLine));
    scene.Set(U(r.ownerNumberElement),
              TextItem(listRight - 80, SetATextY(i), 0, kLine, SceneAnchor::kTopRight));
    scene.Set(U(r.levelTextElement), TextItem(listRight, SetATextY(i), 0, kLine, SceneAnchor::kTopRight));
  }
  scene.Group(U(sad::kSlotListShownGroups[0]), U(sad::kSlotItemRows[0].normalElement),
              U(sad::kSlotItemRows[6].levelColourElement));
  // The owned item menu beside it: its heading, position and count, four
  // options (the sale price on the last). The chosen item's block lies
  // among the third sub-menu's rows (that menu's group) and is left out.
  const float menuRight = kSampleSetASubLeft + kSampleSetAColumnWidth - 20;
  SetABox(scene, kSampleSetAItemMenuBox, kSampleSetASubLeft, 7);
  scene.Set(U(sad::kItemMenuSlotNameA), TextItem(kSampleSetASubLeft, kSampleSetATop - 60, 0, 2 * kLine));
  scene.Set(U(sad::kItemMenuPosition),
            TextItem(menuRight - 60, kSampleSetATop - 60, 0, kLine, SceneAnchor::kTopRight));
  scene.Set(U(sad::kItemMenuCount),
            TextItem(menuRight, kSampleSetATop - 60, 0, kLine, SceneAnchor::kTopRight));
  for (int32_t i = 0; i < 4; ++i) {
    const sad::OptionRow& r = sad::kItemMenuOptions[i];
    SetARowLooks(scene, r.normalElement, r.highlightElement, kSampleSetASubLeft, i);
    scene.Set(U(r.tintElement),
              LabelItem(kSampleItemMenuTexts + U(i), kSampleSetASubLeft + 20, SetATextY(i), 0, kLine));
  }
  scene.Set(U(sad::kItemMenuPrice), TextItem(menuRight, SetATextY(3), 0, kLine, SceneAnchor::kTopRight));
  scene.Group(U(sad::kItemMenuHiddenGroups[0]), U(sad::kItemMenuOptions[0].normalElement),
              U(sad::kItemMenuOptions[3].tintElement));
  // Under the item menu, the place list's glow.
  fixtures::SceneItem glow = fixtures::AnimationItem(kSampleGlowAnimation);
  glow.x = kSampleSetAGlowX;
  glow.y = kSampleSetAGlowY;
  // A negative play count loops.
  scene.Set(kSampleSetAPlaceGlow, glow).spareValue = uint32_t(-1);
  scene.Layer(U(sad::kEntrySlotItemList),
              {{kSampleSetAListBox, kSampleSetAItemMenuBox},
               {U(sad::kSlotListNameText), U(sad::kSlotListSlotNameA)},
               {U(sad::kSlotListPosition), U(sad::kSlotListPosition)},
               {U(sad::kSlotItemRows[0].normalElement), U(sad::kItemMenuOptions[3].tintElement)},
               {kSampleSetAPlaceGlow, kSampleSetAPlaceGlow}});
  return scene.Write();
}

namespace {

// The set's pictures: the glow's four.
std::vector<fixtures::ResourceSetEntrySpec> SetAPictures() {
  std::vector<fixtures::ResourceSetEntrySpec> pictures;
  for (int32_t k = 0; k < 4; ++k) {
    const SampleCanvas c{kSampleGlowWidth, kSampleGlowHeight, kSampleSetAGlowColours[k]};
    pictures.push_back({screen_set_common_data::kGlowPictureNames[k], c.Png()});
  }
  return pictures;
}

}  // namespace

std::vector<fixtures::DiscFileSpec> SampleScreenSetASceneFiles() {
  const std::vector<uint8_t> pack =
      fixtures::WritePack({{0, fixtures::PackEntryKind::Zlib, SampleScreenSetAScene()},
                           {fixtures::kHubTableEntryA, fixtures::PackEntryKind::Plain,
                            fixtures::WriteResourceSet(SetAPictures())},
                           {fixtures::kHubTableEntryB, fixtures::PackEntryKind::Plain,
                            fixtures::WriteResourceSet({{kSampleGlowAnimation, SampleGlowAnimation()}})}});
  return SampleSceneFiles(kScreenSetASceneLoader, pack);
}

}  // namespace sample_data
