// The online entry search (screen kind 3): a four-item menu. Items 0 and 1
// search the online layer for entries (the user-entries command), gather
// at most 20, keep the available ones and rank them; item 0 takes the best
// at once, item 1 lets the player pick in a list screen; a detail screen
// must accept the entry, which is then joined and written into the mode
// set-up's selection block. Items 2 and 3 store a game mode and finish. In
// variant 1 two required checks must pass before the menu is used.
#pragma once

#include <cstdint>

#include "screens/frontend/frontend_data.h"
#include "screens/frontend/frontend_screen.h"
#include "screens/frontend/session_settings_holder.h"

class ModeSetupContext;
class Object2D;
class OnlineEntryListScreen;
class SummaryCardDialog;
struct SelectionBlock;

// The search machine (`searchStep`), run each frame of the idle step code.
enum class EntrySearchStep : int32_t {
  kRequiredChecks = 0,    // the check flow of the next required check
  kShowMenu = 1,          // the menu shown again
  kMenu = 2,              // the menu waits for a choice or the back button
  kPrepareSearch = 3,     // the search's selection and its panel
  kAwaitSearch = 4,       // the search's outcome
  kOpenList = 5,          // the list screen of the entries found
  kAwaitList = 6,         // until the list screen is done
  kAwaitRetryAnswer = 7,  // nothing found: the retry question's answer
  kOpenDetail = 8,        // the detail card of the chosen entry
  kAwaitDetail = 9,       // until the card is done
  kCommit = 10,           // the entry flow joins the chosen entry
};

class EntrySearchScreen final : public FrontEndScreen {
 public:
  EntrySearchScreen(Object2D* display, ListStatePanel* statusPanel, ModeSetupContext* context, int32_t mode,
                    int32_t screenParam);
  ~EntrySearchScreen() override;

  void FinishScreen() override;
  void LeaveScreen() override;
  void PrepareOpen() override { OpenSearchMenu(); }
  void SelectionChanged(int32_t value) override { SearchSelectionChanged(value); }
  int32_t GetSelection() override { return screenParam; }
  int32_t IsInterruptible() override { return ScreenCanAcceptInput(); }
  int32_t IsReadyToLeave() override;
  void ReenterIdle() override;
  void ResumeStep() override;
  void StartLeaving() override { RestartParamB(); }
  void OnFirstStep() override;
  void OnIdleStep() override;
  void OnCheckFlowDone() override { CheckFlowEnded(); }
  void OnSessionEntryReady() override { CommitChosenEntry(); }
  // The notice of a join that failed (or the full session's) has gone.
  void QuestionAnswered() override;
  // Button 0x10: ConfirmSearchItem.
  void OnConfirmPressed() override;
  // Button 0x20 on the menu: the screen leaves without a choice.
  void OnCancelPressed() override;
  void DrawScreen() override { DrawSearchMenu(); }

  void RunSearchStep();
  void CheckFlowEnded();
  void ConfirmSearchItem();
  void PrepareSearch();
  void CommitChosenEntry();
  int32_t ReleaseListScreen();
  int32_t ReleaseDetailScreen();
  void OpenListScreen();
  void OpenDetailScreen();
  // The menu display.
  void OpenSearchMenu();
  void BuildSearchItemList();
  void RestoreSearchButtons();
  void DimOtherSearchItems();
  void FitSearchLabels();
  int32_t IsLabelMarked(int32_t group, int32_t node) const;
  void RetargetSearchItem(int32_t flag);
  void SearchSelectionChanged(int32_t value);
  void DrawSearchMenu();
  // The results.
  int32_t PollSearch();
  int32_t GatherResults();
  void RankAndFillChoices();
  int32_t AwaitRetryAnswer();

  static constexpr int32_t kRoom = frontend_data::kSearchResultRoom;

  SelectionBlock* selectionBlock = nullptr;
  ModeSetupContext* setupContext;
  OnlineEntry choices[kRoom];
  uint64_t choiceIds[kRoom] = {};
  OnlineEntryListScreen* listScreen = nullptr;
  SummaryCardDialog* detailScreen = nullptr;
  EntrySearchStep searchStep = EntrySearchStep::kShowMenu;
  int32_t frameElement = frontend_data::kSearchFrameParts[0];
  int32_t chosenIndex = 0;
  int32_t availableCount = 0;
  // The gathering of the search's results (`gatherPhase`): the results
  // listed, then the hosts' replies awaited, then gathered.
  enum class GatherPhase : int32_t { kList = 0, kAwaitReplies = 1, kGathered = 2 };
  GatherPhase gatherPhase = GatherPhase::kList;
  // Frames the gathering has waited for the replies.
  int32_t gatherWaits = 0;
  int32_t resultCount = 0;
  OnlineEntry results[kRoom];
  int32_t choiceSource[kRoom];
  int32_t passedChecks = 0;
  // The display argument (the base's auxiliary word), handed to the list
  // and the detail screen as their 2D object; not owned.
  Object2D* auxDisplay = nullptr;
};
