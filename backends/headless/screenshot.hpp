#pragma once
#include <string>
#include "platform/display_list.hpp"
#include "platform/platform.hpp"

namespace vel {
class TtfMetrics;
// Rasterises a display list with SDL's software renderer and writes it as a PNG of
// w x h pixels. Returns false if the file could not be written.
bool write_screenshot(const DisplayList& list, TtfMetrics& metrics, int w, int h, const std::string& path);

// The headless display's capture: the frame rasterised as write_screenshot does, at the
// port's size (a headless display shows the port as it is).
class HeadlessCapture : public FrameCapture {
public:
    explicit HeadlessCapture(TtfMetrics& metrics) : metrics_(metrics) {}
    bool capture_png(const DisplayList& frame, const CanvasRect& r, std::vector<unsigned char>& png) override;

private:
    TtfMetrics& metrics_;
};

// Writes what drawing `list` on a w x h display gives the renderer, one call a line (see
// Rasterizer::set_trace), and beside it the SVG document of every sprite frame it draws as
// PATH.sprite-SHEET-FRAME.svg. For the benchmarks.
bool write_draw_trace(const DisplayList& list, TtfMetrics& metrics, int w, int h, const std::string& path);
}
