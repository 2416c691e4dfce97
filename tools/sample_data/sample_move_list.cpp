#include "tools/sample_data/sample_move_list.h"

#include <fmt/format.h>

#include <cstddef>

#include "screens/manager/states/hmcl_data.h"
#include "screens/set_b/set_b_data.h"
#include "tools/sample_data/sample_texts.h"

namespace sample_data {

namespace {

namespace hd = hmcl_data;

// A move of the pad: its heading, what the player presses, the action it
// throws whose move-table entry gives its power and frames (0: none), and
// what it does.
struct PadMove {
  const char* name;
  const char* press;
  uint16_t action;
  bool followUp;  // the entry's follow-up window is named instead of its power
  std::string does;
};

// What each press of the fight asks for (the navigator's pad rows and the
// stick's commands), in the order the list shows them.
std::vector<PadMove> PadMoves() {
  return {
      {"JAB", "Y", kSamplePunchAction, false, ""},
      {"JAB AND FOLLOW-UP", "RIGHT STICK CLICK", kSamplePunchAction, true,
       "D-PAD UP IN ITS WINDOW THROWS THE FOLLOW-UP."},
      {"FOLLOW-UP", "D-PAD UP IN THE JAB'S WINDOW", kSampleCrossAction, false, ""},
      {"HOOK", "D-PAD UP OR DOWN", kSampleHookAction, false, ""},
      {"KICK", "A, OR D-PAD LEFT OR RIGHT", kSampleKickAction, false, ""},
      {"KICK, SECOND FORM", "LEFT STICK CLICK", 0, false, "HOLDS THE TOP ROPE, TURNS AND FOLLOWS THROUGH."},
      {"KICK, THIRD FORM", "RIGHT TRIGGER", 0, false, "TURNS, STEPS IN, STEPS BACK AND SETTLES."},
      {"GRAB", "LB", kSampleGrabAction, false, ""},
      {"THE PAIR'S THROW", "LB ON A FIGHTER IN FRONT, GUARD OR NONE", 0, false,
       "LIFTS IT AND TURNS IT OVER ONTO THE MAT."},
      {"GUARD", "LT, HELD", 0, false, "IT SOFTENS JABS AND FOLLOW-UPS."},
      {"CLOSE GUARD", "LT AND THE STICK DOWN", 0, false, "IT SOFTENS HOOKS AND KICKS."},
      {"FROM THE OTHER SIDE", "X HELD AS A BLOW STARTS", 0, false, "THE BLOW MEETS THE OTHER GUARD."},
      {"THE STANCE COMMAND", "A WITH THE STICK TILTED", 0, false,
       fmt::format("A MOVE FOR EACH OF THE STICK'S {} QUARTERS.", kSampleCommandBanks)},
      {"TO THE MAT", "A WITH THE STICK HELD BACK", 0, false, "YOU HOLD THE OTHER FIGHTER, THEN GET UP."},
      {"WALK", "THE LEFT STICK", 0, false, ""},
      {"SETTLE", "X AS YOU LET THE STICK GO", 0, false,
       fmt::format("OUT OF A WALK IT SCORES {}.", kSampleSettlePoints)},
  };
}

// The lists of the profile's moves, by the move table's category.
struct MoveCategory {
  uint16_t category;
  const char* says;
};
constexpr MoveCategory kMoveCategories[] = {
    {kSampleStanceCategory, "A STANCE OF THE PROFILE'S STANCE LIST."},
    {kSampleWalkInCategory, "A WALK-IN OF THE PROFILE'S WALK-IN LIST."},
    {kSampleBowCategory, "A BOW OF THE PROFILE'S WALK-INS."},
    {kSampleCatalogueMoveCategory, "A MOVE OF THE CATALOGUE SHOP."},
};

std::string NameOf(const fixtures::TableAEntrySpec& e) {
  const std::string name = e.nameTextId != 0 ? SampleFixedTextOf(e.nameTextId) : std::string();
  return name.empty() ? fmt::format("MOVE {}", e.id) : name;
}

const fixtures::TableAEntrySpec* EntryOf(const std::vector<fixtures::TableAEntrySpec>& table, uint16_t id) {
  for (const fixtures::TableAEntrySpec& e : table)
    if (e.id == id) return &e;
  return nullptr;
}

bool IsAttack(const fixtures::TableAEntrySpec& e) { return e.totalDamage != 0; }

// An attack's power (its action record's), its damage, its frames and what it costs the one who throws it.
void AddAttackLines(const fixtures::TableAEntrySpec& e, std::vector<std::string>* lines) {
  const bool leg = e.limbFlags[2] != 0 || e.limbFlags[3] != 0;
  uint16_t power = 0;
  for (const SampleBlowWords& b : kSampleBlowWords)
    if (b.action == e.id) power = b.power;
  lines->push_back(fmt::format("POWER {}, DAMAGE {}: {}, FRAMES {} TO {}.", power, e.totalDamage,
                               leg ? "A LEG" : "AN ARM", e.flagFrame, e.clearFrame));
  if (e.part3Damage != 0 || e.part4Damage != 0)
    lines->push_back(fmt::format("IT COSTS YOU {} AND {}.", e.part3Damage, e.part4Damage));
}

// A profile move's list, the walk-in a bow comes with (the one of its
// lookup key), its price and what it needs.
void AddListedLines(const std::vector<fixtures::TableAEntrySpec>& table, const fixtures::TableAEntrySpec& e,
                    std::vector<std::string>* lines) {
  std::string says = fmt::format("A MOVE OF LIST {}.", e.category);
  for (const MoveCategory& c : kMoveCategories)
    if (c.category == e.category) says = c.says;
  lines->push_back(says);
  if (e.category == kSampleBowCategory)
    for (const fixtures::TableAEntrySpec& walkIn : table)
      if (walkIn.category == kSampleWalkInCategory && walkIn.lookupKey == e.lookupKey)
        lines->push_back("IT COMES WITH THE " + NameOf(walkIn) + ".");
  if (e.category == kSampleCatalogueMoveCategory)
    lines->push_back(e.price == 0 ? std::string("FREE.") : fmt::format("PRICE {}.", e.price));
  // Requirement 0 is a ladder's place, the others a level of the level row
  // the shop names it by.
  for (size_t j = 0; j < e.requirements.size(); ++j) {
    if (e.requirements[j] == 0) continue;
    const std::string row =
        j == 0 ? std::string("LADDER PLACE")
               : SampleFixedTextOf(uint32_t(set_b_data::kRequirementLineText) + uint32_t(j)) + " LEVEL";
    lines->push_back(fmt::format("NEEDS {} {}.", row, e.requirements[j]));
  }
}

}  // namespace

std::vector<SampleMoveListEntry> SampleMoveListEntries() {
  const std::vector<fixtures::TableAEntrySpec> table = SampleMoveTableEntries();
  std::vector<SampleMoveListEntry> entries;
  std::vector<uint16_t> padActions;
  for (const PadMove& m : PadMoves()) {
    SampleMoveListEntry entry{m.name, {m.press}};
    if (const fixtures::TableAEntrySpec* e = m.action != 0 ? EntryOf(table, m.action) : nullptr) {
      padActions.push_back(m.action);
      if (m.followUp && e->endFrame > e->startFrame) {
        entry.lines.push_back(fmt::format("ITS WINDOW: FRAMES {} TO {}.", e->startFrame, e->endFrame));
      } else if (IsAttack(*e)) {
        AddAttackLines(*e, &entry.lines);
      }
    }
    if (!m.does.empty()) entry.lines.push_back(m.does);
    entries.push_back(std::move(entry));
  }
  // The move table's other attacks, then the moves the profile offers (an
  // entry of neither, as the motion preview's, is no move of a fighter).
  for (const fixtures::TableAEntrySpec& e : table) {
    bool listed = false;
    for (uint16_t action : padActions) listed = listed || action == e.id;
    if (listed || !IsAttack(e)) continue;
    SampleMoveListEntry entry{NameOf(e), {}};
    AddAttackLines(e, &entry.lines);
    entries.push_back(std::move(entry));
  }
  for (const fixtures::TableAEntrySpec& e : table) {
    if (IsAttack(e) || e.listKind == 1 || e.nameTextId == 0) continue;
    SampleMoveListEntry entry{NameOf(e), {}};
    AddListedLines(table, e, &entry.lines);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<std::vector<std::string>> MoveListPagesOf(const std::vector<SampleMoveListEntry>& entries,
                                                      size_t pages) {
  std::vector<std::vector<std::string>> shown(pages);
  for (size_t page = 0; page < pages; ++page) {
    // Page p takes the entries from p x n / pages on: every page one at
    // least while there are as many entries as pages, and none more than
    // one more than another.
    const size_t first = page * entries.size() / pages, end = (page + 1) * entries.size() / pages;
    for (size_t k = first; k < end; ++k) {
      if (k != first) shown[page].push_back("");
      shown[page].push_back(std::string("(y)") + entries[k].heading);
      for (const std::string& line : entries[k].lines) shown[page].push_back(line);
    }
  }
  return shown;
}

std::vector<std::vector<std::string>> SampleMoveListPages() {
  return MoveListPagesOf(SampleMoveListEntries(), size_t(hd::kPanelBPages));
}

std::vector<SampleMoveListText> SampleMoveListTexts() {
  const std::vector<std::vector<std::string>> pages = SampleMoveListPages();
  std::vector<SampleMoveListText> texts;
  for (size_t page = 0; page < pages.size(); ++page) {
    texts.push_back({uint32_t(hd::kPanelBTitleBase) + uint32_t(page),
                     fmt::format("MOVES {} OF {}", page + 1, pages.size())});
    // A page's lines past the panel's are not drawn (the list's test keeps
    // every page within them).
    const uint32_t base = uint32_t(hd::kPanelBLineBase) + uint32_t(hd::kPanelLines) * uint32_t(page);
    for (size_t i = 0; i < pages[page].size() && i < size_t(hd::kPanelLines); ++i)
      if (!pages[page][i].empty()) texts.push_back({base + uint32_t(i), pages[page][i]});
  }
  return texts;
}

}  // namespace sample_data
