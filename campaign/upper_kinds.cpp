#include "campaign/upper_kinds.hpp"

#include "engine/game.hpp"

namespace vel {

// Each kind joins here as it is built, e.g. g.register_upper<campaign_button>(kinds::campaign_button);
// until then the title screen has no STORY button and a boss entry's briefing ends on the
// bare play screen, which the corner icon leaves.
void install_campaign_kinds(Game&) {}

} // namespace vel
