/*
 * Builds the notice for the user that is active at construction, and counts its activations and
 * draws.
 */
#include "flow/manager/states/ready_notice_panel.h"

#include "engine/game_root.h"
#include "ui/services/root_parts.h"

ReadyNoticePanel::ReadyNoticePanel() : StateObject(0), NamedParamBlock(3, GetActiveUser(GetGameRoot())) {}
ReadyNoticePanel::~ReadyNoticePanel() = default;
void ReadyNoticePanel::Activate() { ++activations; }
void ReadyNoticePanel::Draw(float) { ++draws; }
