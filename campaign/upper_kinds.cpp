#include "campaign/upper_kinds.hpp"

#include "campaign/boss.hpp"
#include "campaign/campaign_button.hpp"
#include "core/kind_names.hpp"
#include "engine/game.hpp"

namespace vel {

// One line a kind.
void install_campaign_kinds(Game& g) {
    g.register_upper<campaign_button>(kinds::campaign_button);
    g.register_upper<boss>(kinds::boss);   // a boss entry's briefing brings on the fight
}

} // namespace vel
