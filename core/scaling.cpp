#include "core/scaling.hpp"

#include <algorithm>
#include <cmath>
#include "engine/game.hpp"

namespace vel {

void do_scaling(Game& g) {
    const double dw = std::max(1, g.display_w);
    const double dh = std::max(1, g.display_h);
    View v;
    v.port_w = static_cast<int>(dw);
    v.port_h = static_cast<int>(dh);
    v.region_h = 1280;
    if (device_is_mobile(g.device)) {
        // Same scale both ways: 1280 high and as wide as the display's aspect ratio allows.
        g.st.view_width = 1280 * (dw / dh);
        g.st.bar_max_width = g.st.view_width - 20;
        v.region_w = std::floor(g.st.view_width);
    } else {
        // Desktops (Linux follows the Windows and macOS rule): the canvas is as wide as the
        // display in pixels and stretched vertically onto it.
        g.st.view_width = dh * (dw / dh);
        g.st.bar_max_width = g.st.view_width - 30;
        v.region_w = dw;
    }
    g.draw.set_view(v);
}

} // namespace vel
