#pragma once
#include "core/buttons.hpp"

namespace vel {

// The title, until GO.
class titles_painter : public parent_painter {
public:
    const char* kind() const override { return "titles_painter"; }
    void on_draw() override;
    void on_destroy() override;
};

} // namespace vel
