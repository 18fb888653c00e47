#include "campaign/upper_kinds.hpp"

#include "campaign/campaign_button.hpp"
#include "core/kind_names.hpp"
#include "engine/game.hpp"

namespace vel {

// One line a kind. Until the boss joins, a boss entry's briefing ends on the bare play
// screen, which the corner icon leaves.
void install_campaign_kinds(Game& g) {
    g.register_upper<campaign_button>(kinds::campaign_button);
}

} // namespace vel
