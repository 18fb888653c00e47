#pragma once
#include <string>
#include "platform/display_list.hpp"

namespace vel {
class TtfMetrics;
// Rasterises a display list with SDL's software renderer and writes it as a PNG of
// w x h pixels. Returns false if the file could not be written.
bool write_screenshot(const DisplayList& list, TtfMetrics& metrics, int w, int h, const std::string& path);
}
