#pragma once
#include "engine/element.hpp"

namespace vel {

// Set while the first entry's box stands right of the middle: the chain goes no further right.
class left_boarder : public Element {
public:
    const char* kind() const override { return "left_boarder"; }
};

} // namespace vel
