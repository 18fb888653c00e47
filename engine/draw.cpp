/*
 * Records drawing calls as commands in list_, in call order. Colour, opacity, font and alignment
 * are copied into a command when it is recorded, so changing them later affects only what follows.
 * The text calls all end in text_ext_transformed, which also logs them in texts_.
 */
#include "engine/draw.hpp"
#include "platform/platform.hpp"

namespace vel {

// Empties the two lists only: colour, opacity and font carry over from the previous frame until
// they are set again.
void Draw::begin_frame() {
    list_.clear();
    texts_.clear();
}

void Draw::rect(double x1, double y1, double x2, double y2) {
    DrawCmd c;
    c.type = DrawCmd::Type::Rect;
    c.color = color_;
    c.alpha = alpha_;
    c.x1 = x1; c.y1 = y1; c.x2 = x2; c.y2 = y2;
    list_.cmds.push_back(std::move(c));
}

void Draw::text(double x, double y, const std::string& s) { text_ext_transformed(x, y, s, -1, -1, 1, 1, 0); }
void Draw::text_ext(double x, double y, const std::string& s, double sep, double wrap) {
    text_ext_transformed(x, y, s, sep, wrap, 1, 1, 0);
}
void Draw::text_transformed(double x, double y, const std::string& s, double xs, double ys, double angle) {
    text_ext_transformed(x, y, s, -1, -1, xs, ys, angle);
}

void Draw::text_ext_transformed(double x, double y, const std::string& s, double sep, double wrap,
                                double xs, double ys, double angle) {
    // Logged before the empty check, so an empty string appears in texts_ but adds no command to
    // list_.
    texts_.push_back({s, font_, x, y, alpha_, color_});
    if (s.empty()) return;
    DrawCmd c;
    c.type = DrawCmd::Type::Text;
    c.color = color_;
    c.alpha = alpha_;
    c.x1 = x; c.y1 = y;
    c.font = font_;
    c.text = s;
    c.halign = halign_;
    c.valign = valign_;
    c.sep = sep;
    c.wrap = wrap;
    c.xscale = xs; c.yscale = ys; c.angle = angle;
    list_.cmds.push_back(std::move(c));
}

// Opacity comes from the argument, not from set_alpha, and the current colour is not recorded;
// only the additive setting is taken from the drawing state.
void Draw::sprite(int sheet, int frame, double x, double y, double xs, double ys, double angle, double alpha) {
    DrawCmd c;
    c.type = DrawCmd::Type::Sprite;
    c.alpha = alpha;
    c.x1 = x; c.y1 = y;
    c.sheet = sheet; c.frame = frame;
    c.xscale = xs; c.yscale = ys; c.angle = angle;
    c.additive = additive_;
    list_.cmds.push_back(std::move(c));
}

void Draw::sprite_part(int sheet, int frame, double left, double top, double w, double h,
                       double x, double y, double xs, double ys, double alpha) {
    DrawCmd c;
    c.type = DrawCmd::Type::Sprite;
    c.alpha = alpha;
    c.x1 = x; c.y1 = y;
    c.sheet = sheet; c.frame = frame;
    c.xscale = xs; c.yscale = ys;
    // Tells this command apart from a whole-frame one, which sprite() records without setting the
    // flag.
    c.part = true;
    c.part_left = left; c.part_top = top; c.part_w = w; c.part_h = h;
    list_.cmds.push_back(std::move(c));
}

// Without metrics the measurements are 0, so a caller must not divide by one unchecked.
double Draw::text_width(const std::string& s) { return metrics_ ? metrics_->text_width(font_, s) : 0; }
double Draw::text_width(Font f, const std::string& s) { return metrics_ ? metrics_->text_width(f, s) : 0; }
double Draw::text_height(const std::string& s) { return metrics_ ? metrics_->text_height(font_, s) : 0; }

} // namespace vel
