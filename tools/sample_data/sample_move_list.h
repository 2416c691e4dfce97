// The pause's MOVE LIST (the settings page's second paged panel): its
// pages written from the sample's moves. Every move the sample gives a
// fighter has an entry of its own: first the pad's moves (what each press
// asks for, with the power and frames of the move table's entry of the
// action it throws), then every other attack of the move table, then the
// moves the profile's lists and the catalogue shop offer, under their name
// texts. The entries are laid out in that order over the panel's pages,
// as evenly as the pages take them, so a move added to the move table is
// listed with the others without a page of its own being written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixtures/table_a_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

// The move table's entries (SampleMoveTable writes them).
std::vector<fixtures::TableAEntrySpec> SampleMoveTableEntries();

// The attacks' names: the move table's name texts of the jab, the kick,
// the grab, the follow-up and the hook (list kind 1 keeps them out of the
// front end's lists).
struct SampleAttackName {
  uint16_t action;
  uint32_t nameText;
  const char* name;
};
inline constexpr uint32_t kSampleAttackNameTexts = 29860;
inline constexpr SampleAttackName kSampleAttackNames[] = {
    {kSamplePunchAction, kSampleAttackNameTexts + 0, "JAB"},
    {kSampleKickAction, kSampleAttackNameTexts + 1, "KICK"},
    {kSampleGrabAction, kSampleAttackNameTexts + 2, "GRAB"},
    {kSampleCrossAction, kSampleAttackNameTexts + 3, "FOLLOW-UP"},
    {kSampleHookAction, kSampleAttackNameTexts + 4, "HOOK"},
};
// The name text of `action`'s attack, 0 for none.
constexpr uint32_t SampleAttackNameText(uint16_t action) {
  for (const SampleAttackName& a : kSampleAttackNames)
    if (a.action == action) return a.nameText;
  return 0;
}

// One entry of the list: its heading (drawn in the marked colour), then
// its lines.
struct SampleMoveListEntry {
  std::string heading;
  std::vector<std::string> lines;
};
std::vector<SampleMoveListEntry> SampleMoveListEntries();

// The panel's pages (as many as it turns through), each its lines in
// order: an entry's heading marked "(y)" (the marked colour), its lines,
// an empty line before the next entry.
std::vector<std::vector<std::string>> SampleMoveListPages();
// The pages `pages` entries in order make, laid out as SampleMoveListPages
// lays out the sample's: page p holds the entries from p x n / pages on.
std::vector<std::vector<std::string>> MoveListPagesOf(const std::vector<SampleMoveListEntry>& entries,
                                                      size_t pages);

// The panel's texts by id: each page's title and its lines that hold text.
struct SampleMoveListText {
  uint32_t id;
  std::string text;
};
std::vector<SampleMoveListText> SampleMoveListTexts();

}  // namespace sample_data
