#include "turn/title_screen.hpp"

#include "core/covers.hpp"
#include "turn/background_controller.hpp"
#include "turn/score_controller.hpp"
#include "turn/start_button.hpp"
#include "turn/titles_painter.hpp"

namespace vel {

void create_title_elements(Game& g) {
    g.create<score_controller>(0, 0);
    g.create<titles_painter>(0, 0);
    g.create<start_button>(0, 0);
    g.create<smoothest_beginner>(0, 0);
    g.create<background_controller>(0, 0);
}

} // namespace vel
