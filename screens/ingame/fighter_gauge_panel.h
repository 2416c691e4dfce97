// The gauge panel of one fighter in the fight HUD: a display node bound to
// its fighter and side that lays out and draws the fighter's gauges with
// their damage trail, the name and number texts, the banner, the pop-up,
// the intro slide and fade, the badge and the notice lines fed from its
// notice queue.
#pragma once

#include <cstdint>

#include "engine/containers/ring_queue.h"
#include "engine/game_root.h"
#include "screens/float_param.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame_screens/elements/anchored_quad.h"
#include "screens/ingame_screens/elements/display_node.h"
#include "screens/ingame_screens/elements/layout_points.h"
#include "screens/ingame_screens/elements/screen_text_item.h"
#include "screens/ingame_screens/elements/templates.h"

class Actor;
class FontAsset;
class Ag2dScreenLayout;

inline constexpr uint32_t kGaugeNoticeCapacity = 128;

// One queued fighter event.
struct GaugeNotice {
  uint32_t key;
  int32_t amount;
};

// The panel's notice queue: a ring queue over its own storage.
struct GaugeNoticeQueue {
  GaugeNoticeQueue() { RingQueueInit(&queue, storage, kGaugeNoticeCapacity, sizeof(GaugeNotice)); }
  GaugeNoticeQueue(const GaugeNoticeQueue&) = delete;
  GaugeNoticeQueue& operator=(const GaugeNoticeQueue&) = delete;
  void Empty() {
    queue.count = 0;
    queue.writeIndex = 0;
    queue.readIndex = 0;
  }

  RingQueue queue;
  GaugeNotice storage[kGaugeNoticeCapacity] = {};
};
// The queue's deleting destructor: bit 0 of flags frees a queue made on its
// own (a panel's queue goes with its panel). Answers the queue.
GaugeNoticeQueue* DeleteGaugeNoticeQueue(GaugeNoticeQueue* queue, uint32_t flags);

// Notice display states.
enum GaugeNoticeState : uint32_t {
  kNoticeIdle = 0,
  kNoticeFadingIn = 1,
  kNoticeFadingOut = 2,
  kNoticeShown = 3,
};
// Banner and pop-up display states: the banner rises, is shown for its
// frames and falls; the pop-up zooms in, holds and zooms out.
enum GaugeBannerState : uint32_t {
  kBannerHidden = 0,
  kBannerRising = 1,
  kBannerFalling = 2,
  kBannerShown = 3,
};
enum GaugePopupState : uint32_t {
  kPopupHidden = 0,
  kPopupZoomingIn = 1,
  kPopupHeld = 2,
  kPopupZoomingOut = 3,
};

// The gauge panel of one fighter. Its pictures, texts and gauges are drawn
// from the flow's resource holder; it keeps the binding to its fighter and
// the fighter's tasks, its side, and the notice queue with its display
// state.
class FighterGaugePanel : public DisplayNode {
 public:
  // InitFighterGaugePanel: built for the game statics block.
  explicit FighterGaugePanel(GameStatics* statics);
  ~FighterGaugePanel() override;
  // UpdateGaugePanel and DrawGaugePanel.
  void Update() override;
  void Draw() override;
  // The step's first call; resets the pop-up.
  void Prepare() override { ResetGaugePopup(); }
  virtual void ResetGaugePopup();

  Actor* fighter = nullptr;
  void* chp = nullptr;   // payload of the fighter's 'CHP ' task
  void* cpro = nullptr;  // payload of its 'CPRO' task
  void* pad = nullptr;   // payload of its 'gPAD' task
  GameStatics* statics;
  uint32_t sideBit = 0;
  int32_t displayIndex = 0;
  int32_t side = 0;
  uint32_t badgeShown = 0;
  AnchoredQuad blockA[6];
  AnchoredQuad blockB[5];
  ScreenTextItem* textObjects[12] = {};
  ScreenTextItem* extraText = nullptr;
  ParamTable keys;
  FloatParam params[2];
  // The damage trail.
  uint32_t trailState = 0;
  float trailLastA;
  float trailLastB;
  uint8_t trailFlags = 0;
  char numberText[32] = {};
  char nameText[98] = {};
  char noticeLines[4][kGaugeLineBufferBytes] =
      {};  // notice lines 2 to 5  // the name text objects 0 and 1 show (a root slot text at most)
  FloatParam fade;
  FloatParam slide;
  uint32_t startGuard = 0;
  Ag2dScreenLayout* badge = nullptr;
  Ag2dScreenLayout* banner = nullptr;
  float bannerLevel;
  uint32_t bannerTimer = 0;
  uint32_t bannerCode = 0;
  uint32_t bannerState = kBannerHidden;
  float noticeFade;
  int32_t noticeTimer = 0;
  uint32_t noticeState = kNoticeIdle;
  GaugeNoticeQueue notices;
  uint32_t noticeKey = 0;
  int32_t noticeAmount = 0;
  AnchoredQuad blockC[2];
  LayoutPoint popupOrigin = {};
  uint32_t popupState = kPopupHidden;
  uint32_t popupCode = 0;
  float popupScale;
  float popupVisibility;
  int32_t popupTimer = 0;
  // While active, text objects 0 and 1 show the root slot's text instead of
  // the fighter's (update calls left).
  uint32_t textCountdownActive = 0;
  int32_t textCountdown = 0;

  uint32_t updates = 0;
  uint32_t draws = 0;
};

// Binds the panel to a fighter (or none). A fighter without its 'CHP ' or
// 'CPRO' task counts as none; binding a present fighter empties the notice
// queue and idles the banner and the notice display.
void BindGaugePanel(FighterGaugePanel* panel, Actor* fighter);
// Takes the side (0 or 1), runs the prepare operation, lays blocks A and B
// out at the side's origins and starts the intro.
void StepGaugePanel(FighterGaugePanel* panel, int32_t side);
// A panel text's font (the text style's, when there is one) and its layout
// word.
void StyleGaugeText(ScreenTextItem* text, const FontAsset* style, uint32_t word);
// The pictures of count elements: element i shows image images[i] of the
// flow's scene 0 (its view key; an empty key when the scene or the image is
// missing).
void SetUpGaugePictures(AnchoredQuad* elements, const int32_t* images, int32_t count);
// The banner: started with a text id, appears, stays 90 frames, leaves.
void StartGaugeBanner(FighterGaugePanel* panel, int32_t textId);
void StepGaugeBanner(FighterGaugePanel* panel);
void DrawGaugeBanner(FighterGaugePanel* panel);
// The pop-up pictures (codes 0 and 1; others are ignored).
void StartGaugePopup(FighterGaugePanel* panel, int32_t code);
void StepGaugePopup(FighterGaugePanel* panel);
// Starts the slide and fade of the panel once.
void StartGaugePanelIntro(FighterGaugePanel* panel);
// Queues a fighter event; an event with the key of the next notice to show
// adds its amount to it, even when the queue is full.
void PostGaugeNotice(FighterGaugePanel* panel, uint32_t key, int32_t amount);
// One step of the notice display.
void StepGaugeNotice(FighterGaugePanel* panel);
// While non-zero the panels neither update nor draw (set by the match).
extern uint32_t PanelDisplaySuspendWord;

// Block A's pictures (and, for a bound fighter, block C's) from scene 0,
// then, only for a bound fighter, block A, the text objects and the extra
// text at the side's origin with the slide added. Block B likewise: its
// pictures always, its places for a bound fighter.
void LayoutGaugeBlockA(FighterGaugePanel* panel, const LayoutPoint& origin, int32_t side);
void LayoutGaugeBlockB(FighterGaugePanel* panel, const LayoutPoint& origin, int32_t side);
void ColourBodyParts(FighterGaugePanel* panel);
// Decides whether the badge shows (from the user's online value, while the
// game root part's first word is set) and, when it does, places, runs and
// draws it. Nothing without a badge, a renderer or the thread's render word.
void UpdateGaugeBadge(FighterGaugePanel* panel);
// The text-change countdown's step of the update (only while the game root
// part's second word is set): a text change of the local participant's
// controller starts it at four seconds of display frames; every call lowers
// it by one.
void StepGaugeTextCountdown(FighterGaugePanel* panel);
void DrawGaugeElements(FighterGaugePanel* panel);
// The current notice as six lines sliding in and out; nothing for a
// computer-controlled fighter.
void DrawGaugeNotices(FighterGaugePanel* panel);
// The origin records of a side are the screens' layout points
// (GetGaugeOriginA for block A, the texts and the badge, GetGaugeOriginB
// for block B, screens/ingame_screens/elements/layout_points.h).

// The primary gauge (two bars and the number, with the damage trail) and
// the secondary gauge, placed at the origin.
void UpdatePrimaryGauge(FighterGaugePanel* panel, const LayoutPoint& origin);
void UpdateSecondaryGauge(FighterGaugePanel* panel, const LayoutPoint& origin);
// The fighter's control code (GetActorControlCode): 6 for a
// computer-controlled actor, else its player word.
int32_t GetFighterDisplayIndex(Actor* actor);
