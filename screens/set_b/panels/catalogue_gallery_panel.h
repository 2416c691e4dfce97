// The catalogue gallery of set B (`CatalogueGalleryPanel`, kind 40): the
// catalogue's entries of the ten gallery categories, 14 rows at a time,
// with a position counter and the picture of the entry under the cursor.
// Its start waits for the game state and the catalogue; an empty catalogue
// shows a notice and closes the panel once the notice is gone. The panel
// keeps its position in its row of the kind table.
#pragma once

#include <cstdint>

#include "screens/set_b/catalogue/catalogue_list_base.h"
#include "screens/set_b/set_b_data.h"

class SpriteView;

struct GalleryRowState {
  int32_t enabled = 1;
  int32_t selected = 0;
};

class CatalogueGalleryPanel : public CatalogueListBase {
 public:
  // ConstructCatalogueGalleryPanel.
  explicit CatalogueGalleryPanel(const PanelDesc* desc);
  // DestroyCatalogueGalleryPanel.
  ~CatalogueGalleryPanel() override;

  void LiveStep() override;  // UpdateGalleryList, then StepGalleryPanel
  void ArmedStep() override { PanelEnterLive(this); }
  void CursorMoved(int32_t) override { AfterGalleryCursorMove(); }
  void Back() override { ReturnToMenuPanel(this); }
  void InputUpdate() override;
  void JobRun() override;  // DrawGalleryPanel
  // The catalogue has settled with entries: the list is loaded.
  void ContentReady() override { EnterGalleryList(); }

  void StepGalleryPanel();
  void UpdateGalleryList();
  void LayoutGalleryRows();
  void EnterGalleryList();
  void ShowGalleryEntry();
  void AfterGalleryCursorMove();

  SpriteView* pictureMaterial = nullptr;
  GalleryRowState rowFlags[set_b_data::kGalleryRows];
  int32_t subState = 0;
  int32_t itemCount = 0;
};

// `DrawGalleryPanel`: the gallery's picture at its fade's level once the
// list is loaded (sub-state 7 on) and the fade is above zero; nothing while
// the panel is finished or the motion cue suppresses drawing.
void DrawGalleryPanel(CatalogueGalleryPanel* panel);

ScreenSetBPanel* MakeCatalogueGallery(const PanelDesc* desc);
