/*
 * Builds, updates and draws a fighter's two-page plate: a banner animation with text items laid
 * over it. The constructor makes the items of both pages and looks up the profile;
 * ShowNextPlatePage then picks the page, switches both handlers on and starts the fade in. Each
 * update places the banner, copies the current texts into the plate and applies layout and fade to
 * the current page's items, which Draw then shows. Update and Draw each save the shared 2D state
 * first and restore it last.
 */
#include "screens/ingame/actor_info_plate.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "engine/core/heap_object.h"
#include "engine/core/task_list.h"
#include "engine/game_root.h"
#include "engine/records/record_layouts.h"
#include "engine/records/slot_data.h"
#include "match/actors/actor.h"
#include "match/condition/task_cpro.h"
#include "match/task_tags.h"
#include "render/context/render_interface.h"
#include "screens/ingame/winner_screen.h"
#include "screens/ingame_screens/elements/ag2d_screen_layout.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/ingame_screens/elements/templates.h"
#include "screens/ingame_screens/elements/two_d_state.h"
#include "ui/text/font_asset.h"

namespace {

// The layout records of the title data: page 0 of indexes 0 and 1 in
// records 0 to 7, then page 1 of each index in nine records; a record of
// index 1 reaches leftwards from its origin (the far corner), the others
// rightwards (the near corner).
TextTemplate LayoutRecord(int32_t record) {
  // Splits a record number back into index and object, the reverse of PlateLayoutRecord, and the
  // two must stay in step. Record 6 is index 1, object 2 of the first page; record 19 is (19 - 8)
  // / 9 = index 1 with remainder 2, object 2 of the second page.
  const bool onFirstPage = record < 2 * kPlateFirstPageCount;
  const int32_t index = onFirstPage ? record / kPlateFirstPageCount
                                    : (record - 2 * kPlateFirstPageCount) / kPlateSecondPageCount;
  const int32_t object = onFirstPage ? record % kPlateFirstPageCount
                                     : (record - 2 * kPlateFirstPageCount) % kPlateSecondPageCount;
  const PlateLine& line = onFirstPage ? kPlateFirstPageLines[object] : kPlateSecondPageLines[object];
  const bool mirrored = index == 1;
  TextTemplate r{};
  // Both sides share one table of lines: an x of 40 becomes -40 for index 1, and the anchor mode
  // changes with it so the text is aligned from the other side.
  r.offsetX = mirrored ? -line.x : line.x;
  r.offsetY = line.y;
  r.scaleX = line.scale;
  r.scaleY = line.scale;
  r.anchorMode = mirrored ? 2 : 1;
  r.colour[0] = kPlateTextColour[0];
  r.colour[1] = kPlateTextColour[1];
  r.colour[2] = kPlateTextColour[2];
  r.textId = -1;
  return r;
}

// Filled once at start-up, so Update only has to look a record up by number.
const std::array<TextTemplate, kPlateLayoutRecordCount> kLayoutRecords = [] {
  std::array<TextTemplate, kPlateLayoutRecordCount> records{};
  for (int32_t i = 0; i < kPlateLayoutRecordCount; ++i) records[size_t(i)] = LayoutRecord(i);
  return records;
}();

// Null when the actor, its auxiliary task list or a task of the right class is absent; callers
// must then do without profile texts.
TaskCPRO* ProfileOf(Actor* actor) {
  if (actor == nullptr || actor->auxTaskList == nullptr) return nullptr;
  // Only a condition profile task carries the record.
  return dynamic_cast<TaskCPRO*>(FindTaskByTag(actor->auxTaskList, kTagCPRO));
}

// The plate's index is not itself a slot number; it goes through ResolveRecordSlot first.
const SlotData* PlayerSlot(int32_t index) {
  return GetGameRoot() != nullptr ? GetRootSlot(ResolveRecordSlot(index)) : nullptr;
}

// A text field of size bytes as a terminated text; null when it holds none.
const char* FieldText(const uint8_t* field, size_t size, char* buffer) {
  if (field == nullptr) return nullptr;
  // A full field has no terminator of its own, so n can equal size and the zero then lands at
  // buffer[size]; each buffer must therefore hold size + 1 bytes. A null field gives null, while a
  // field that starts with a zero byte gives an empty text.
  const size_t n = strnlen(reinterpret_cast<const char*>(field), size);
  std::memcpy(buffer, field, n);
  buffer[n] = '\0';
  return buffer;
}

LayoutPoint PlateOrigin(int32_t index, int32_t page) {
  // Any index other than 1 uses side 0.
  const int32_t side = index == 1 ? 1 : 0;
  return page == 0 ? GetPlateOriginA(side) : GetPlateOriginB(side);
}

// The state is the index's base plus the page, so page must already hold its new value when this
// is called. The number is kept in bannerState for PlateBannerState to compare with what the
// banner has loaded.
void SetBannerState(ActorInfoPlate* plate, const int32_t* bases) {
  if (plate->banner == nullptr) return;
  const int32_t base = plate->index == 0 || plate->index == 1 ? bases[plate->index] : 0;
  plate->bannerState = static_cast<uint16_t>(base + plate->page);
  plate->banner->SetSceneState(plate->bannerState);
  plate->banner->Update();
}

}  // namespace

int32_t PlateBannerState(const ActorInfoPlate* plate) {
  const Ag2dScreenLayout* banner = plate->banner;
  if (banner == nullptr || banner->asset.prepared == 0 || banner->layoutId != plate->bannerState) return -1;
  return plate->bannerState;
}

// The object is checked against its own page's count before the sum, because object 4 of page 0
// would otherwise land on index 1's first record. The last record is index 1, page 1, object 8: 8
// + 9 + 8 = 25.
int32_t PlateLayoutRecord(int32_t index, int32_t page, int32_t object) {
  int32_t record = -1;
  if (page == 0 && object >= 0 && object < kPlateFirstPageCount) record = 4 * index + object;
  if (page == 1 && object >= 0 && object < kPlateSecondPageCount) record = 8 + 9 * index + object;
  return record >= 0 && record < kPlateLayoutRecordCount ? record : -1;
}

ActorInfoPlate::ActorInfoPlate(Actor* actor, int32_t index)
    : ServiceFramePart(kPlateFrameGroup, 1, 0),
      ServiceJobPart(kPlateJobGroup, 1, 0),
      actor(actor),
      index(index) {
  // Looked up once here and kept; the player slot, by contrast, is fetched again in each update.
  profile = ProfileOf(actor);
  // Each object draws in the font of its display-set entry; a missing entry
  // leaves it without one (it draws nothing).
  const FontAsset* entries[3] = {GetDisplaySetEntry(FlowResourceHolderGlobal, 0),
                                 GetDisplaySetEntry(FlowResourceHolderGlobal, 1),
                                 GetDisplaySetEntry(FlowResourceHolderGlobal, 2)};
  // Makes one text item in the font of its entry. A failed allocation gives null, which Update
  // skips.
  auto make = [&entries](int32_t entry, uint32_t style) {
    ScreenTextItem* item = ConstructScreenTextItem(AllocHeapBlock(sizeof(ScreenTextItem), kAllocObject));
    if (item == nullptr) return item;
    const FontAsset* font = entry >= 0 && entry < 3 ? entries[entry] : nullptr;
    if (font != nullptr) SetTextFont(item, &font->texture, &font->font);
    item->textLayoutModeWord = style;
    return item;
  };
  for (int32_t o = 0; o < kPlateFirstPageCount; ++o)
    firstPage[o] = make(kPlateFirstPageEntries[o], kPlateFirstPageStyles[o]);
  for (int32_t o = 0; o < kPlateSecondPageCount; ++o)
    secondPage[o] = make(kPlateSecondPageEntries[o], kPlateSecondPageStyles[o]);
  if (FlowResourceHolderGlobal != nullptr)
    banner = CreateSceneObjectFromHolder(FlowResourceHolderGlobal, kPlateBannerScene, kPlateBannerId);
  const float tint[4] = {kPlateBannerTint, kPlateBannerTint, kPlateBannerTint, kPlateBannerTint};
  SetLayoutTint(banner, tint);
  const SlotData* slot = PlayerSlot(index);
  if (slot != nullptr) {
    // Decides once which second line the plate shows: a slot name other than the default sets
    // namesDiffer and Update takes that name; with the default name, or no slot, it takes the
    // profile's second text.
    const char* name = reinterpret_cast<const char*>(slot->data() + SlotDataLayout::kName);
    namesDiffer = strncmp(name, kDefaultSlotName, SlotDataLayout::kTextSize) != 0 ? 1 : 0;
  }
}

// Deletes the items and the banner the plate created; the actor and the profile are not owned and
// are left alone.
ActorInfoPlate::~ActorInfoPlate() {
  for (ScreenTextItem*& item : secondPage) {
    if (item != nullptr) DeleteHeapObject(item, 1);
    item = nullptr;
  }
  for (ScreenTextItem*& item : firstPage) {
    if (item != nullptr) DeleteHeapObject(item, 1);
    item = nullptr;
  }
  if (banner != nullptr) DeleteHeapObject(banner, 1);
  banner = nullptr;
}

ActorInfoPlate* CreateActorInfoPlate(Actor* actor, int32_t index) {
  return NewHeapObject<ActorInfoPlate>(actor, index);
}

void ActorInfoPlate::Update() {
  // The page is -1 until the first show, and only pages 0 and 1 have items and layout records.
  if (UpdateEnabled() == 0 || (page != 0 && page != 1)) return;
  TwoDStateRecord saved;
  Save2DState(&saved);
  const LayoutPoint origin = PlateOrigin(index, page);
  if (banner != nullptr) {
    const float point[3] = {origin.x, origin.y, origin.z};
    banner->SetLayoutPosition(point);
    banner->Update();
  }
  const uint8_t* record = profile != nullptr ? profile->params : nullptr;
  const SlotData* slot = PlayerSlot(index);
  // These buffers last for this call only, so the chosen texts are copied into the plate further
  // down before an item points at them.
  char firstName[IdRecordLayout::kNameSize + 1];
  char secondText[IdRecordLayout::kSecondTextSize + 1];
  char slotName[SlotDataLayout::kTextSize + 1];
  char shortTexts[3][SlotDataLayout::kShortTextSize + 1];
  const char* first = FieldText(record != nullptr ? record + IdRecordLayout::kName : nullptr,
                                IdRecordLayout::kNameSize, firstName);
  const char* ownName = FieldText(slot != nullptr ? slot->data() + SlotDataLayout::kName : nullptr,
                                  SlotDataLayout::kTextSize, slotName);
  const char* second = namesDiffer != 0
                           ? ownName
                           : FieldText(record != nullptr ? record + IdRecordLayout::kSecondText : nullptr,
                                       IdRecordLayout::kSecondTextSize, secondText);
  // One level for the whole page, worked out from the fade as it stands this frame.
  const int32_t alpha = WinnerFadeLevel(fade.Current());
  const int32_t count = page == 0 ? kPlateFirstPageCount : kPlateSecondPageCount;
  ScreenTextItem* const* items = page == 0 ? firstPage : secondPage;
  for (int32_t o = 0; o < count; ++o) {
    ScreenTextItem* item = items[o];
    const int32_t r = PlateLayoutRecord(index, page, o);
    if (item == nullptr || r < 0) continue;
    const char* text = nullptr;
    // The same two texts sit one place earlier on the second page: objects 2 and 3 of page 0,
    // objects 1 and 2 of page 1.
    if ((page == 0 && o == 2) || (page == 1 && o == 1)) text = first;
    if ((page == 0 && o == 3) || (page == 1 && o == 2)) text = second;
    // Objects 6 to 8 of the second page show the slot's three short texts; object 7, for example,
    // reads the field one kShortTextSize past the first.
    if (page == 1 && o >= 6 && slot != nullptr) {
      text = FieldText(
          slot->data() + SlotDataLayout::kShortTexts + size_t(o - 6) * SlotDataLayout::kShortTextSize,
          SlotDataLayout::kShortTextSize, shortTexts[o - 6]);
    }
    // The item keeps pointing at its text: the text is kept in the plate.
    const char* kept = nullptr;
    if (text != nullptr) {
      // Copies at most 97 characters and a terminator. Both pages share these buffers by object
      // number, which works because one page at a time is filled and drawn.
      std::snprintf(texts[o], sizeof texts[o], "%s", text);
      kept = texts[o];
    }
    // Objects without a text here still get their position, scale and colour, with a null text.
    ApplyTextTemplate(item, origin, kPlateTextScale, kLayoutRecords[size_t(r)], kept);
    // The layout record sets only the first three colour parts; the fourth carries the fade.
    item->colour[3] = alpha;
  }
  Restore2DState(&saved);
}

void ActorInfoPlate::Draw() {
  if (DrawEnabled() == 0) return;
  TwoDStateRecord state;
  Save2DState(&state);
  // Without the render interface the depth test is left alone.
  std::optional<ScopedDepthEnable> noDepthTest;
  if (gRenderInterface != nullptr) noDepthTest.emplace(0);
  // The banner is drawn before the items so that the texts lie on top of it.
  if (banner != nullptr) banner->Draw();
  if (page == 0) {
    for (ScreenTextItem* item : firstPage) DrawIfVisible(item);
  } else if (page == 1) {
    for (ScreenTextItem* item : secondPage) DrawIfVisible(item);
  }
  // Ends the depth change before the saved 2D state goes back, undoing the two in reverse order.
  noDepthTest.reset();
  Restore2DState(&state);
}

void ShowNextPlatePage(ActorInfoPlate* plate) {
  // Starting from -1, the first call shows page 0 and the second page 1. The step comes before
  // SetBannerState, which adds the page to its base.
  ++plate->page;
  SetBannerState(plate, kPlateShowStateBase);
  // Both base classes have an enabled word, so the cast names which one is meant: the frame part
  // lets Update run, the job part lets Draw run.
  static_cast<FrameHandler*>(plate)->enabled.store(1);
  static_cast<JobHandler*>(plate)->enabled.store(1);
  FloatParamInitFrom(&plate->fade,
                     FloatParamDescriptor{kPlateHiddenLevel, kPlateHiddenLevel, kPlateShownLevel,
                                          kPlateFadeDuration, kPlateHiddenLevel, kPlateHiddenLevel});
}

// The same fade with its levels swapped. The handlers must stay on, since Update is what carries
// the falling level to the items.
void HidePlate(ActorInfoPlate* plate) {
  SetBannerState(plate, kPlateHideStateBase);
  FloatParamInitFrom(&plate->fade,
                     FloatParamDescriptor{kPlateShownLevel, kPlateShownLevel, kPlateHiddenLevel,
                                          kPlateFadeDuration, kPlateHiddenLevel, kPlateHiddenLevel});
}
