#pragma once
#include "engine/element.hpp"

namespace vel {

// Set while the progress's box stands left of the middle: the chain goes no further left.
class right_boarder : public Element {
public:
    const char* kind() const override { return "right_boarder"; }
};

} // namespace vel
