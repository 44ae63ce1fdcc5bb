/*
 * Compares the loaded skin and attach-item lists with the fixed limits of the skin screen, the
 * runner's looks and the sale pack. Two loops report entries past a limit, and the checks after
 * them report a list that is too short or a skin 0 not owned by default. It appends text to the
 * caller's list and changes no content.
 */
#include "game/meta/skin_content_check.h"

#include <string>

#include "game/data/game_configs_so.h"
#include "game/meta/skin_select_panel.h"
#include "game/runner/runner_skin_look.h"
#include "game/runner/runner_templates.h"

namespace petloom {

int CheckSkinContent(const GameConfigsSO& cfg, std::vector<std::string>& out) {
  // out may already hold lines from earlier checks, so the result is the growth since this point,
  // not the size.
  const std::size_t before = out.size();
  const int skins = static_cast<int>(cfg.skinDatas.size());
  const int slots = SkinSelectPanel::kSlotCount;
  for (int i = 0; i < skins; ++i) {
    const std::string at = "config/skins.json /skins/" + std::to_string(i);
    // A skin past both limits gets one line, the one about slots, because the looks are tested in
    // the else branch.
    if (i >= slots)
      out.push_back(at + ": skin " + std::to_string(i) + " is past the skin screen's " + std::to_string(slots) +
                    " slots and can never be chosen");
    else if (i >= kRunnerSkinLookCount)
      out.push_back(at + ": skin " + std::to_string(i) + " has no runner look (there are " +
                    std::to_string(kRunnerSkinLookCount) + ")");
  }
  if (skins == 0)
    out.push_back("config/skins.json /skins: no character skin (the runner needs skin 0)");
  else if (cfg.skinDatas[0] && !cfg.skinDatas[0]->skinData.isDefaultUnlock)
    out.push_back("config/skins.json /skins/0/isDefaultUnlock: skin 0 must be owned from the start "
                  "(a bad stored choice falls back to it)");

  const int items = static_cast<int>(cfg.iconItems.size());
  const int reach = SkinSelectPanel::kLastPageStart + slots;  // ids shown on the last page end below this
  for (int i = 0; i < items; ++i) {
    const std::string at = "config/GameConfigsSO.json /iconItems/" + std::to_string(i);
    if (i >= reach)
      out.push_back(at + ": attach item " + std::to_string(i) + " is past the skin screen's last page (items 0 to " +
                    std::to_string(reach - 1) + ")");
    else if (i >= kAttachLookCount)
      out.push_back(at + ": attach item " + std::to_string(i) + " has no look on the runner (there are " +
                    std::to_string(kAttachLookCount) + ")");
  }
  // Ids count from 0, so granting item 12 needs at least 13 entries; a list of 12 is reported.
  if (items <= kHighestGrantedAttachItem)
    out.push_back("config/GameConfigsSO.json /iconItems: " + std::to_string(items) +
                  " attach items, but the sale pack grants item " + std::to_string(kHighestGrantedAttachItem));
  return static_cast<int>(out.size() - before);
}

}  // namespace petloom
