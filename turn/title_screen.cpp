#include "turn/title_screen.hpp"

#include "core/covers.hpp"
#include "turn/controllior.hpp"

namespace vel {

void create_title_elements(Game& g) {
    g.create<smoothest_beginner>(0, 0);
    g.create<background_controller>(0, 0);
}

} // namespace vel
