// The animated layout objects of the in-game screens. An `Ag2dLayout` turns
// one 'AG2D' layout of a layout pack into live screen elements: LoadLayout
// unpacks the layout by key into its asset buffer (which it replaces by a
// larger one on the screen heap when needed), binds it to its animation
// instance and gives every entry an element (layout_elements.h) that the
// instance's channels then drive; each frame UpdateAndDrawLayout advances
// the instance and hands the channels' state to the elements.
//
// An `Ag2dScreenLayout` is the form the screens use: a layout that is also a
// display node (its update is UpdateAndDrawLayout, its draw steps the
// elements, which draw themselves), whose quad elements take its attachment
// word and whose text elements take its text style and text word. The flow
// creates them from a slot's resource set (CreateAg2dScreenLayout): the
// layout pack of id is the set's data entry id + 10000 and the handle table
// the page handles of its texture set id, so that element record k draws
// texture page k.
#pragma once

#include <cstdint>

#include "engine/containers/owned_ptr_array.h"
#include "render/resources/handle_table.h"
#include "screens/ingame_screens/elements/display_node.h"
#include "ui/ag2d/ag2d_asset.h"
#include "ui/ag2d/ag2d_instance.h"

struct PachHandle;
class FontAsset;
class ResourceSetHolder;

class Ag2dLayout {
 public:
  // ConstructAg2dLayout: no pack, no elements, the instance empty with the
  // frame's duration as its step, no handle table, an empty growable asset
  // buffer, no skip mask, layout id 0xFFFF.
  Ag2dLayout();
  // DeleteAg2dLayout's body: the asset buffer freed, the instance released,
  // every element deleted.
  virtual ~Ag2dLayout();
  Ag2dLayout(const Ag2dLayout&) = delete;
  Ag2dLayout& operator=(const Ag2dLayout&) = delete;

  // 1 when the key is in the layout pack (the layout is loaded and its
  // elements made), else 0 and nothing changes.
  virtual uint32_t LoadLayout(uint32_t key);
  // The element factories: an element record's (k, its handle), the first
  // element name's and the second element name's.
  virtual Ag2dEntryObject* CreateRecordElement(int32_t k, HandleRef handle);
  virtual Ag2dEntryObject* CreateFirstNameElement(int32_t k);
  virtual Ag2dEntryObject* CreateSecondNameElement(int32_t k);

  const PachHandle* layoutPack = nullptr;
  OwnedPtrArray<Ag2dEntryObject> elements;
  Ag2dInstance instance;
  HandleRef* handleTable = nullptr;  // one handle per element record; not owned
  uint32_t handleCount = 0;
  Ag2dAssetHolder asset;  // `LayoutAssetBuffer`: growable (owned), loaded (prepared), buffer, capacity
  uint16_t layoutId = 0xFFFF;
  const uint8_t* skipMask = nullptr;  // one byte per entry; non-zero: no element
  uint32_t skipMaskSize = 0;
};

class Ag2dScreenLayout : public Ag2dLayout, public DisplayNode {
 public:
  // ConstructAg2dScreenLayout: the layout, the node, attachment word 0, no
  // text style, text word 0, the instance's step the time step factor x the
  // frame's duration.
  Ag2dScreenLayout();
  ~Ag2dScreenLayout() override;

  // CreateQuadElement and CreateTextElement.
  Ag2dEntryObject* CreateRecordElement(int32_t k, HandleRef handle) override;
  Ag2dEntryObject* CreateSecondNameElement(int32_t k) override;
  // The node position = point (x, y, z); the instance's four position words
  // = the node's position and first factor.
  virtual void SetLayoutPosition(const float* point);
  // NodeUpdateLayout and NodeDrawLayout.
  void Update() override;
  void Draw() override;

  uint32_t attachmentWord = 0;
  const FontAsset* textStyle = nullptr;
  uint32_t textWord = 0;

  // Names of older code: the state started is the layout loaded, the style
  // record the position.
  void SetSceneState(uint16_t state) { LoadLayout(state); }
  void ApplyStyleRecord(const uint32_t* style);
};

Ag2dLayout* DeleteAg2dLayout(Ag2dLayout* layout, uint32_t flags);
Ag2dScreenLayout* DeleteAg2dScreenLayout(Ag2dScreenLayout* layout, uint32_t flags);
Ag2dScreenLayout* DeleteAg2dScreenLayoutFromNode(DisplayNode* node, uint32_t flags);

// A new screen layout on the current heap with the holder's layout pack and
// handle table of id (the data entry id + 10000 taken as 16 bits, the page
// handles of texture set id); null when the allocation fails. Either source
// may be missing.
Ag2dScreenLayout* CreateAg2dScreenLayout(const ResourceSetHolder* holder, int32_t id);
void SetLayoutSources(Ag2dLayout* layout, const PachHandle* pack, HandleRef* table, uint32_t count);

// Handle k of the table (both words); {0, null} outside the table.
HandleRef GetLayoutHandle(const Ag2dLayout* layout, int32_t k);
// Stores the new handle k and answers the old one; outside the table
// nothing is stored and {0, null} is answered.
HandleRef ExchangeLayoutHandle(Ag2dLayout* layout, int32_t k, HandleRef handle);
// Ag2dUpdate, then Ag2dDraw, while the asset is loaded; a null layout:
// nothing.
void UpdateAndDrawLayout(Ag2dLayout* layout);
// The handles as one 64-bit value each (the handle word low, the resolved
// word high): the older code's image entries.
void GetSceneObjectImage(uint64_t* out, const Ag2dScreenLayout* layout, int32_t k);
void SetSceneObjectImage(uint64_t* out, Ag2dScreenLayout* layout, int32_t k, uint64_t value);

// The layout's unpacked asset: 1 when loaded, 0 when the key is missing, its
// entry has no data or the buffer cannot hold it (then the asset is kept as
// it was).
uint32_t LoadLayoutAsset(const PachHandle* pack, uint32_t key, Ag2dAssetHolder* asset);
// A new buffer of size bytes (the old one freed, the asset not loaded) when
// the buffer is growable and size is not 0; 1 when it was replaced.
uint32_t EnsureAssetCapacity(Ag2dAssetHolder* asset, uint32_t size);

// The instance's ended flag (a non-looping play has come to rest): 1 also
// for a null layout.
uint32_t LayoutEnded(const Ag2dLayout* layout);
// The instance's loop word.
void SetLayoutLoop(Ag2dLayout* layout, uint32_t loop);
// The instance's colour from four levels 0..1 (x 255, truncated).
void SetLayoutTint(Ag2dLayout* layout, const float* levels);
