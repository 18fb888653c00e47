#pragma once
#include "core/layout.hpp"
#include "engine/element.hpp"

namespace vel {

// The label strip of a watermarked build.
class watermar : public Element {
public:
    const char* kind() const override { return "watermar"; }
    int depth() const override { return kDepthOverlay; }
    void on_draw() override;
};

} // namespace vel
