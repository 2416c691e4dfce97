// The display slot hub: the front end's thirteen display slots, each a 2D
// object that draws a screen layout and the object table it takes its
// images from. Slot 0 is built from the hub's own pack (entries 7000 to
// 7002) when the hub's resource arrives; slots 1, 3 and 8..12 are loaded by
// name by the scene loaders; slot 3 is the overlay's, slot 0 the request
// hub's panel. Screens ask whether a slot is ready, build it once it is and
// draw its 2D object.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/files/resource_handle.h"

class Object2D;
class Scene2DResource;
struct Scene2DElement;

inline constexpr int32_t kDisplaySlotCount = 13;

struct DisplaySlotMark {
  uint16_t a;
  uint16_t b;
  int32_t word;
};

class DisplaySlotHub final : public ResourceHandle {
 public:
  // ConstructDisplaySlotHub (hub, heap): every slot empty, then on the heap
  // slot 0's 2D object and object table, the hub's resource loaded by name
  // and the root's text resource bound to slot 0's six slot pairs.
  explicit DisplaySlotHub(int32_t heapIndex);
  // DisplaySlotHubDestroy: slots 1..12, then slot 0's table and 2D object.
  ~DisplaySlotHub() override;
  // LoadBaseSlot: slot 0 from the hub's pack.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  int32_t heapIndex;
  Object2D* slotObject[kDisplaySlotCount] = {};
  Scene2DResource* slotTable[kDisplaySlotCount] = {};
  DisplaySlotMark marks[5] = {};
  // What the title screen feeds its display: the state flag, the scale and
  // the alpha. Written by the title's draw job, read by the display.
  std::atomic<uint32_t> displayStateFlag{0};
  std::atomic<float> displayScale{1.0f};
  std::atomic<float> displayAlpha{1.0f};
  // The current display object: its elements are the display records whose
  // layout fields a slot rebuild keeps. Null until its owner makes one.
  Object2D* currentDisplay = nullptr;
};

// The singleton; null while absent.
extern DisplaySlotHub* gDisplaySlotHub;

// Creates the hub on the heap unless it exists (the global stays null when
// the allocation fails).
void CreateDisplaySlotHub(int32_t heap);
// Deletes the hub and clears the global (a null global: only cleared).
void DestroyDisplaySlotHub();
void DisplaySlotHubDestroy(DisplaySlotHub* hub);
DisplaySlotHub* DisplaySlotHubDtor(DisplaySlotHub* hub, uint32_t flags);
uint32_t LoadBaseSlot(DisplaySlotHub* hub, uint8_t* data, uint32_t size);

// 1 when slot i (0..12) holds both its 2D object and its table.
int32_t DisplaySlotIsOpen(const DisplaySlotHub* hub, int32_t slot);
// Deletes slot i's table and 2D object and clears both; nothing outside 0..12.
void DisplaySlotClose(DisplaySlotHub* hub, int32_t slot);
// Slots 1..12 released (each 2D object, then its table).
void ReleaseDisplaySlots(DisplaySlotHub* hub);
// Slot i's 2D object; null outside 0..12 or without a hub.
Object2D* GetDisplaySlotObject(const DisplaySlotHub* hub, int32_t slot);
Object2D* GetHubSlot3Entry();
// Non-zero when display slot 3 and its objects are present.
uint32_t IsDisplayEntry3Ready();
// Non-zero when the hub exists and its base slot is built, so the title's
// display can be fed.
uint32_t IsDisplaySlotHubReady();
// The title display's state flag, scale and alpha; nothing without the hub.
void SetDisplayStateFlag(uint32_t value);
void SetDisplayScale(float scale);
void SetDisplayAlpha(float alpha);
// Rebuilds the 2D object of every filled slot (0..12, ascending) from its
// resource; nothing without the hub. Records 4, 5 and 6 of the current
// display object keep their hidden word, alpha and content across it, and
// their number-shown word is cleared.
void RebuildDisplaySlots();
// A display record (an element of a 2D object's scene) copied whole from
// source to destination.
void CopyDisplayRecord(Scene2DElement* destination, const Scene2DElement* source);
// 1 when slot i has both parts, its table has loaded and its 2D object has
// its scene data; 0 for i outside 0..12.
int32_t IsDisplaySlotReady(const DisplaySlotHub* hub, int32_t slot);
int32_t IsOverlaySlotReady();
// Builds slot 0's 2D object once the slot is ready and (with a root) the text
// manager's list is not empty.
void BuildBaseSlotWhenReady(DisplaySlotHub* hub);
// Slot 0's built word; 0 without its 2D object.
uint32_t GetBaseSlotBuilt(const DisplaySlotHub* hub);

// The scene loaders: each deletes what its slot holds, makes a new 2D object
// and table on the hub's heap, loads the table by the language-dependent name
// and the 2D object's graphics resource by name, and binds the root's text
// resource to three slot pairs.
void LoadFrontEndSlotScene(DisplaySlotHub* hub);    // slot 1
void LoadOverlaySlotScene(DisplaySlotHub* hub);     // slot 3, the overlay's
void LoadSetASlotScene(DisplaySlotHub* hub);        // slot 8
void LoadSetBSlotScene(DisplaySlotHub* hub);        // slot 9
void LoadChoiceSlotScene(DisplaySlotHub* hub);      // slot 10
void LoadResultsSlotScene(DisplaySlotHub* hub);     // slot 11
void LoadOnlineMenuSlotScene(DisplaySlotHub* hub);  // slot 12
// The file name (at most 11 characters) of a base name in the current
// language into the 12-byte dst; the plain name when no such file exists.
void ResolveSceneName(const char* baseName, char* dst);
