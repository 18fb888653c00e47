#pragma once
// Drawing as the game sees it: a current colour, opacity, font and alignment, and calls
// that append to the frame's display list in canvas units.
#include <string>
#include <vector>
#include "platform/display_list.hpp"

namespace vel {

class TextMetrics;

// A text as the game passed it to drawing in the last frame (for the dump and `text`).
struct DrawnText {
    std::string text;
    Font font;
    double x, y, alpha;
    Color color;
};

class Draw {
public:
    explicit Draw(TextMetrics* metrics = nullptr) : metrics_(metrics) {}
    void set_metrics(TextMetrics* m) { metrics_ = m; }
    TextMetrics* metrics() const { return metrics_; }

    void begin_frame();
    const DisplayList& list() const { return list_; }
    DisplayList& list() { return list_; }
    const std::vector<DrawnText>& texts() const { return texts_; }

    void set_color(Color c) { color_ = c; }
    Color color() const { return color_; }
    void set_alpha(double a) { alpha_ = a; }
    double alpha() const { return alpha_; }
    void set_font(Font f) { font_ = f; }
    Font font() const { return font_; }
    void set_halign(HAlign h) { halign_ = h; }
    void set_valign(VAlign v) { valign_ = v; }
    HAlign halign() const { return halign_; }
    VAlign valign() const { return valign_; }

    void rect(double x1, double y1, double x2, double y2);
    void text(double x, double y, const std::string& s);
    void text_ext(double x, double y, const std::string& s, double sep, double wrap);
    void text_transformed(double x, double y, const std::string& s, double xs, double ys, double angle);
    void text_ext_transformed(double x, double y, const std::string& s, double sep, double wrap,
                              double xs, double ys, double angle);
    // A sprite frame with its origin at (x, y); the colour blend is white (untinted).
    void sprite(int sheet, int frame, double x, double y, double xs = 1, double ys = 1,
                double angle = 0, double alpha = 1);
    void sprite_part(int sheet, int frame, double left, double top, double w, double h,
                     double x, double y, double xs = 1, double ys = 1, double alpha = 1);

    void set_additive(bool on) { additive_ = on; }

    double text_width(const std::string& s);
    double text_height(const std::string& s);
    // The width of `s` in font `f`, measured without touching the drawing's own font.
    double text_width(Font f, const std::string& s);

    void set_view(const View& v) { list_.view = v; }
    const View& view() const { return list_.view; }
    void set_app_surface(bool on) { list_.app_surface = on; }
    bool release_textures_requested = false;

private:
    TextMetrics* metrics_;
    DisplayList list_;
    std::vector<DrawnText> texts_;
    Color color_{255, 255, 255};
    double alpha_ = 1;
    Font font_ = Font::usual_font;
    bool additive_ = false;
    HAlign halign_ = HAlign::left;
    VAlign valign_ = VAlign::top;
};

} // namespace vel
