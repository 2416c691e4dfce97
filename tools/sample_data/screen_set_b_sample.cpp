// Sample game data of screen set B: its scene file (display slot 9, the new
// player's screens: the backdrop layer, the statistics strip, the item-set
// shop, the shop's and the owned items' category menus and the entry menu, laid out for the
// 1280 x 720 frame at the element, group and layer numbers the set's
// panels address), in the disc index under both names display slot 9's
// loader opens it by, and the item registry's two packs, the item record
// table (a few records) and the item graphics set, under the registry's
// names.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "screens/set_b/set_b_data.h"
#include "screens/set_common/screen_set_common_data.h"
#include "tools/fixtures/ag2d_writer.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "tools/fixtures/item_registry_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/scene_composer.h"
#include "tools/sample_data/front_end_looks.h"
#include "tools/sample_data/sample_canvas.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

using namespace looks;

namespace sbd = set_b_data;

// A menu row: its unselected and selected looks (the panels show one of
// them) and its label.
void SetBRow(SceneComposer& scene, int32_t unselected, int32_t selected, int32_t label, float x, float y,
             float w) {
  scene.Set(U(unselected), QuadItem(x, y, w, kSampleSetBRowHeight - 6, kRow));
  scene.Set(U(selected), QuadItem(x, y, w, kSampleSetBRowHeight - 6, kRowSelected));
  scene.Set(U(label), TextItem(x + 20, y + (kSampleSetBRowHeight - 6 - kLine) / 2, 0, kLine));
}

float SetBRowY(int32_t row) { return kSampleSetBTop + kSampleSetBRowHeight * float(row); }

// A panel box with its title, behind a panel's rows.
void SetBBox(SceneComposer& scene, uint32_t box, uint32_t title, uint32_t titleText, float x, float w,
             int32_t rows) {
  scene.Set(box,
            QuadItem(x - 16, kSampleSetBTop - 72, w + 32, kSampleSetBRowHeight * float(rows) + 96, kPanel));
  scene.Set(title, LabelItem(titleText, x, kSampleSetBTop - 60, 0, 2 * kLine));
}

// The shop's category menu (and any menu of its kind): main rows of six
// records from the menu's first record, its sub-pages' rows of three after
// them, each sub-page the group of its page layer.
void SetBPagedMenu(SceneComposer& scene, const sbd::MenuConfig& c, uint32_t box, uint32_t title,
                   uint32_t titleText) {
  SetBBox(scene, box, title, titleText, kSampleSetBMainLeft, kSampleSetBColumnWidth, c.mainCount);
  for (int32_t i = 0; i < c.mainCount; ++i) {
    const int32_t base = c.firstRecord + 6 * i;
    SetBRow(scene, base, base + 1, base + 2, kSampleSetBMainLeft, SetBRowY(i), kSampleSetBColumnWidth);
  }
  int32_t start = c.firstRecord + 6 * c.mainCount;
  std::vector<SceneRange> ranges = {{box, title}, {U(c.firstRecord), U(start - 1)}};
  for (int32_t k = 0; k < c.pages; ++k) {
    const int32_t rows = c.subCounts[k];
    for (int32_t j = 0; j < rows; ++j) {
      const int32_t base = start + 3 * j;
      SetBRow(scene, base, base + 1, base + 2, kSampleSetBSubLeft, SetBRowY(c.openers[k] + j),
              kSampleSetBColumnWidth);
    }
    scene.Group(U(c.pageLayers[k]), U(start), U(start + 3 * rows - 1));
    ranges.push_back({U(start), U(start + 3 * rows - 1)});
    start += 3 * rows;
  }
  scene.Layer(U(c.elementIndex), ranges);
}

// An item list (the shops' and the owned lists' layout): its box, the
// category's picture and title, the order's label, the position and count
// in the header, and eight rows of {normal, highlight, picture, name,
// value, badge} from the first row record; the layer of the panel's
// element holds them all.
struct SetBItemListLayout {
  int32_t elementIndex;
  int32_t headerPicture;
  int32_t titleRecords[2];
  int32_t labelRecord, positionRecord, countRecord;
  int32_t firstRowRecord;
};
void SetBItemList(SceneComposer& scene, const SetBItemListLayout& c, uint32_t box) {
  const float x = kSampleSetBMainLeft, w = kSampleSetBColumnWidth + 200;
  const float right = x + w - 20, headY = kSampleSetBTop - 60;
  scene.Set(box, QuadItem(x - 16, kSampleSetBTop - 72, w + 32,
                          kSampleSetBRowHeight * float(sbd::kListRows) + 76, kPanel));
  scene.Set(U(c.headerPicture), QuadItem(x, headY, 2 * kLine, 2 * kLine, kRowSelected));
  scene.Set(U(c.titleRecords[0]), TextItem(x + 3 * kLine, headY, 0, 2 * kLine));
  scene.Set(U(c.titleRecords[1]), TextItem(x + 3 * kLine, headY, 0, 2 * kLine));
  scene.Set(U(c.labelRecord), TextItem(right - 200, headY, 0, kLine, SceneAnchor::kTopRight));
  scene.Set(U(c.positionRecord), TextItem(right - 80, headY, 0, kLine, SceneAnchor::kTopRight));
  scene.Set(U(c.countRecord), TextItem(right, headY, 0, kLine, SceneAnchor::kTopRight));
  for (int32_t k = 0; k < sbd::kListRows; ++k) {
    const sbd::ShopRowRecords r = sbd::ListRowRecords(c.firstRowRecord, k);
    const float y = SetBRowY(k), textY = y + (kSampleSetBRowHeight - 6 - kLine) / 2;
    scene.Set(U(r.normal), QuadItem(x, y, w, kSampleSetBRowHeight - 6, kRow));
    scene.Set(U(r.highlight), QuadItem(x, y, w, kSampleSetBRowHeight - 6, kRowSelected));
    scene.Set(U(r.picture),
              QuadItem(x + 8, y + 8, kSampleSetBRowHeight - 22, kSampleSetBRowHeight - 22, kPanel));
    scene.Set(U(r.name), TextItem(x + kSampleSetBRowHeight + 8, textY, 0, kLine));
    scene.Set(U(r.value), TextItem(right, textY, 0, kLine, SceneAnchor::kTopRight));
    scene.Set(U(r.badge), TextItem(right - 160, textY, 0, kLine, SceneAnchor::kTopRight));
  }
  const sbd::ShopRowRecords last = sbd::ListRowRecords(c.firstRowRecord, sbd::kListRows - 1);
  scene.Layer(U(c.elementIndex), {{box, box},
                                  {U(c.headerPicture), U(c.headerPicture)},
                                  {U(std::min(c.titleRecords[0], c.titleRecords[1])),
                                   U(std::max(c.titleRecords[0], c.titleRecords[1]))},
                                  {U(c.positionRecord), U(c.positionRecord)},
                                  {U(c.countRecord), U(c.countRecord)},
                                  {U(c.labelRecord), U(c.labelRecord)},
                                  {U(c.firstRowRecord), U(last.badge)}});
}

// The gallery: its list's box a frame with the title and counters in its
// head, the rows (in the item lists' places, which the gallery's row
// records share) and the note clipped to the list's column, the note again
// whole under them, and the placeholder's cell in a second frame. The
// frames' pieces are elements 0 to 8, which no layer draws. The gallery's
// own picture record is left out: the sample's entries have no pictures.
void SetBGallery(SceneComposer& scene) {
  for (uint32_t p = 0; p < 9; ++p)
    scene.Set(p, PictureItem(kSampleFramePieceNames[p], 0, 0, float(kSampleFramePieceSize),
                             float(kSampleFramePieceSize)));
  const SampleRect& list = kSampleGalleryListFrameBox;
  scene.Set(kSampleSetBGalleryListFrame, FrameItem(list.x, list.y, list.w, list.h));
  const float headY = list.y + 16, right = list.x + list.w - 24;
  for (const int32_t record : sbd::kGalleryTextRecords)
    scene.Set(U(record), TextItem(list.x + 24, headY, 0, kLine));
  scene.Set(U(sbd::kGalleryPositionRecord), TextItem(right - 64, headY, 0, kLine, SceneAnchor::kTopRight));
  scene.Set(U(sbd::kGalleryCountRecord), TextItem(right, headY, 0, kLine, SceneAnchor::kTopRight));
  const SampleRect& clip = kSampleGalleryClipBox;
  scene.Set(kSampleSetBGalleryClip, ClipItem(clip.x, clip.y, clip.w, clip.h));
  for (uint32_t k = 0; k < 2; ++k)
    scene.Set(kSampleSetBGalleryNotes[k],
              LabelItem(kSampleGalleryNoteText, kSampleGalleryNoteX, kSampleGalleryNoteY[k], 0, kLine));
  scene.Set(kSampleSetBGalleryClipEnd, ClipEndItem());
  const SampleRect& frame = kSampleGalleryPictureFrameBox;
  scene.Set(kSampleSetBGalleryPictureFrame, FrameItem(frame.x, frame.y, frame.w, frame.h));
  fixtures::SceneItem glow = fixtures::AnimationItem(kSampleGlowAnimation);
  glow.x = kSampleGalleryGlowX;
  glow.y = kSampleGalleryGlowY;
  // A negative play count loops.
  scene.Set(kSampleSetBGalleryGlow, glow).spareValue = uint32_t(-1);
  const SampleRect& picture = kSampleGalleryPictureBox;
  fixtures::Scene2DElementSpec& placeholder =
      scene.Set(kSampleSetBGalleryPlaceholder,
                PictureItem(kSampleGallerySheetName, picture.x, picture.y, picture.w, picture.h));
  // The sheet's second cell: left, top, width and height in texels.
  const uint32_t cell = kSampleGallerySheetCell;
  const uint32_t cellRect[4] = {cell, 0, cell, cell};
  std::copy(std::begin(cellRect), std::end(cellRect), placeholder.clipRect);
  const uint32_t first = U(std::min(sbd::kGalleryTextRecords[0], sbd::kGalleryTextRecords[1]));
  const sbd::GalleryRowRecords last = sbd::GalleryRowRecordsOf(sbd::kGalleryRows - 1);
  scene.Layer(U(sbd::kGalleryElementIndex), {{kSampleSetBGalleryListFrame, kSampleSetBGalleryListFrame},
                                             {first, U(sbd::kGalleryCountRecord)},
                                             {kSampleSetBGalleryClip, kSampleSetBGalleryClip},
                                             {U(sbd::kGalleryFirstRowRecord), U(last.marker)},
                                             {kSampleSetBGalleryNotes[0], kSampleSetBGalleryNotes[0]},
                                             {kSampleSetBGalleryClipEnd, kSampleSetBGalleryClipEnd},
                                             {kSampleSetBGalleryNotes[1], kSampleSetBGalleryNotes[1]},
                                             {kSampleSetBGalleryPictureFrame, kSampleSetBGalleryPictureFrame},
                                             {kSampleSetBGalleryPlaceholder, kSampleSetBGalleryPlaceholder},
                                             {kSampleSetBGalleryGlow, kSampleSetBGalleryGlow}});
}

// The gallery's pictures: the frames' nine pieces, each its one colour,
// and the placeholder sheet's two cells.
std::vector<fixtures::ResourceSetEntrySpec> GalleryPictures() {
  std::vector<fixtures::ResourceSetEntrySpec> pictures;
  for (uint32_t p = 0; p < 9; ++p) {
    const SampleCanvas c{kSampleFramePieceSize, kSampleFramePieceSize, kSampleFramePieceColours[p]};
    pictures.push_back({kSampleFramePieceNames[p], c.Png()});
  }
  const int32_t cell = int32_t(kSampleGallerySheetCell);
  SampleCanvas sheet{2 * kSampleGallerySheetCell, kSampleGallerySheetCell};
  for (int32_t k = 0; k < 2; ++k) sheet.Fill(k * cell, 0, cell, cell, kSampleGallerySheetColours[k]);
  pictures.push_back({kSampleGallerySheetName, sheet.Png()});
  for (int32_t k = 0; k < 3; ++k) {
    const SampleCanvas glow{kSampleGlowWidth, kSampleGlowHeight, kSampleGalleryGlowColours[k]};
    pictures.push_back({screen_set_common_data::kGlowPictureNames[k], glow.Png()});
  }
  return pictures;
}

// The set's image list: the gallery's glow.
std::vector<fixtures::ResourceSetEntrySpec> SetBAnimations() {
  return {{kSampleGlowAnimation, SampleGlowAnimation()}};
}

template <typename Config>
SetBItemListLayout ItemListLayoutOf(const Config& c) {
  return {c.elementIndex,  c.headerPicture,  {c.titleRecords[0], c.titleRecords[1]},
          c.labelRecord,   c.positionRecord, c.countRecord,
          c.firstRowRecord};
}

}  // namespace

std::vector<uint8_t> SampleScreenSetBScene() {
  SceneComposer scene(kSampleSetBElements, kSampleSetBNodes, kSampleFontLineHeight);
  ComposeScreenFrame(
      scene,
      {kSampleSetBBackdrop, kSampleSetBBand, kSampleSetBHeading, kSampleSetBStrip, sbd::kFadeLayerElement},
      {0.05f, 0.12f, 0.14f, 1.0f}, kSampleNewPlayerText);
  // The statistics strip's rows: the comparison's six.
  for (int32_t r = 0; r < 6; ++r) {
    const sbd::CompareRowSpec& row = sbd::kCompareRows[r];
    const float x = 80 + 400 * float(r % 3), y = 572 + 40 * float(r / 3);
    scene.Set(U(row.label), TextItem(x, y, 0, kLine));
    scene.Set(U(row.value), TextItem(x + 320, y, 0, kLine, SceneAnchor::kTopRight));
  }
  scene.Layer(U(sbd::kHolderElement), {{kSampleSetBStrip, kSampleSetBStrip},
                                       {U(sbd::kCompareRows[0].itemA), U(sbd::kCompareRows[5].value)}});
  // The item-set shop: the sets' rows (name and price) and the figures of
  // the highlighted set beside them.
  SetBBox(scene, kSampleSetBShopBox, kSampleSetBShopTitle, kSampleItemSetsText, kSampleSetBMainLeft,
          kSampleSetBColumnWidth, sbd::kSetShopEntries);
  for (int32_t k = 0; k < sbd::kSetShopEntries; ++k) {
    const sbd::SetShopEntryRecords r = sbd::SetShopRecordsOf(k);
    SetBRow(scene, r.unselected, r.selected, r.name, kSampleSetBMainLeft, SetBRowY(k),
            kSampleSetBColumnWidth);
    scene.Set(U(r.price), TextItem(kSampleSetBMainLeft + kSampleSetBColumnWidth - 20,
                                   SetBRowY(k) + (kSampleSetBRowHeight - 6 - kLine) / 2, 0, kLine,
                                   SceneAnchor::kTopRight));
  }
  const SampleRect& figures = kSampleSetBFiguresArea;
  scene.Set(kSampleSetBFiguresBox, QuadItem(figures.x, figures.y, figures.w, figures.h, kPanel));
  for (int32_t t = 0; t < 11; ++t) {
    const float x = kSampleSetBSubLeft + 230 * float(t / 6), y = kSampleSetBTop + 40 * float(t % 6);
    scene.Set(kSampleSetBFigureLabels + U(t), LabelItem(kSampleFigureTexts + U(t), x, y, 0, kLine));
    scene.Set(U(sbd::kSetShopDetailRecords[t]), TextItem(x + 200, y, 0, kLine, SceneAnchor::kTopRight));
  }
  const sbd::SetShopEntryRecords first = sbd::SetShopRecordsOf(0);
  const sbd::SetShopEntryRecords last = sbd::SetShopRecordsOf(sbd::kSetShopEntries - 1);
  scene.Layer(U(sbd::kItemSetShopElementIndex),
              {{kSampleSetBShopBox, kSampleSetBShopTitle},
               {U(first.unselected), U(last.further)},
               {kSampleSetBFiguresBox, kSampleSetBFigureLabels + 10},
               {U(sbd::kSetShopDetailRecords[0]), U(sbd::kSetShopDetailRecords[0])},
               {U(sbd::kSetShopDetailRecords[1]), U(sbd::kSetShopDetailRecords[10])}});
  // The shop's category menu.
  SetBPagedMenu(scene, sbd::kShopMenu, kSampleSetBMenuBox, kSampleSetBMenuTitle, kSampleShopMenuText);
  // The owned items' category menu, in the same place (the two are never
  // shown together).
  SetBPagedMenu(scene, sbd::kOwnedMenu, kSampleSetBOwnedBox, kSampleSetBOwnedTitle, kSampleOwnedMenuText);
  // The entry menu: two rows, and the sub-page of two the first opens.
  SetBBox(scene, kSampleSetBEntryBox, kSampleSetBEntryTitle, kSampleNewPlayerText, kSampleSetBMainLeft,
          kSampleSetBColumnWidth, 2);
  for (int32_t pg = 0; pg < 2; ++pg)
    for (int32_t row = 0; row < 2; ++row) {
      const int32_t base = sbd::kEntryFirstRecord + 3 * (2 * pg + row);
      SetBRow(scene, base, base + 1, base + 2, pg == 0 ? kSampleSetBMainLeft : kSampleSetBSubLeft,
              SetBRowY(row), kSampleSetBColumnWidth);
    }
  // The item lists: the paired shops' and the sell lists' (one layout), the
  // item shops' and the pick lists' (another).
  SetBItemList(scene, ItemListLayoutOf(sbd::kPairedShopConfig), kSampleSetBPairedListBox);
  SetBItemList(scene, ItemListLayoutOf(sbd::kItemShopConfig), kSampleSetBItemListBox);
  const int32_t entrySub = sbd::kEntryFirstRecord + 6;
  scene.Group(U(sbd::kEntrySubPageLayer), U(entrySub), U(entrySub + 5));
  scene.Layer(U(sbd::kEntryElementIndex), {{kSampleSetBEntryBox, kSampleSetBEntryTitle},
                                           {U(sbd::kEntryFirstRecord), U(entrySub - 1)},
                                           {U(entrySub), U(entrySub + 5)}});
  SetBGallery(scene);
  return scene.Write();
}

std::vector<uint8_t> SampleGlowAnimation() {
  return SampleOneEntryAnimation(screen_set_common_data::kGlowEntryName, kSampleGlowFrames);
}

std::vector<fixtures::DiscFileSpec> SampleScreenSetBSceneFiles() {
  const std::vector<uint8_t> pack =
      fixtures::WritePack({{0, fixtures::PackEntryKind::Zlib, SampleScreenSetBScene()},
                           {fixtures::kHubTableEntryA, fixtures::PackEntryKind::Plain,
                            fixtures::WriteResourceSet(GalleryPictures())},
                           {fixtures::kHubTableEntryB, fixtures::PackEntryKind::Plain,
                            fixtures::WriteResourceSet(SetBAnimations())}});
  return SampleSceneFiles(kScreenSetBSceneLoader, pack);
}

fixtures::DiscDirectorySpec SampleItemRegistryDirectory() {
  std::vector<fixtures::ItemRecordSpec> records;
  for (uint32_t k = 0; k < kSampleItemRecords; ++k) {
    fixtures::ItemRecordSpec r;
    r.key = kSampleItemRecordFirstKey + k;
    r.head = uint16_t(k);
    r.values.fill(uint16_t(k));
    records.push_back(r);
  }
  fixtures::ItemRecordSpec registry;
  registry.key = kSampleRegistryRecordKey;
  for (int32_t slot = 1; slot <= set_b_data::kRegistryItemSlots; ++slot)
    registry.values[size_t(slot - 1)] = SampleRegistryItemId(slot);
  records.push_back(registry);
  return {set_b_data::kItemRegistryDirectory,
          0,
          false,
          1,
          {{DiscFileName(set_b_data::kItemRecordTableName), 0,
            fixtures::WriteItemRecordPack(fixtures::WriteItemRecordFile(records))},
           {DiscFileName(set_b_data::kItemGraphicsSetName), 0, fixtures::WriteItemGraphicsPack({1, 2, 3})}}};
}

}  // namespace sample_data
