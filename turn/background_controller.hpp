#pragma once
#include "core/layout.hpp"
#include "engine/element.hpp"

namespace vel {

// Fills the whole canvas in the scheme colour, behind everything else.
class background_controller : public Element {
public:
    const char* kind() const override { return "background_controller"; }
    int depth() const override { return kDepthBackground; }
    void on_draw() override;
};

} // namespace vel
