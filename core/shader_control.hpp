#pragma once
#include "core/layout.hpp"
#include "engine/element.hpp"

namespace vel {

// A full-screen tint in the scheme colour at 20 % opacity. It leaves the drawing opacity at
// 20 % for whatever is drawn after it.
class shader_control : public Element {
public:
    const char* kind() const override { return "shader_control"; }
    int depth() const override { return kDepthOverlay; }
    void on_draw() override;
};

} // namespace vel
