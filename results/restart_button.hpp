#pragma once
#include <string>
#include "core/buttons.hpp"

namespace vel {

// RESTART, FORWARD or RECHARGE: its caption follows the run it ends, from its creation on.
class restart_button : public button_parent {
public:
    const char* kind() const override { return "restart_button"; }
    int focus_rank() const override { return 1; }   // the screen's first focus
    void on_create() override;
    void on_update() override;
    void on_back_key() override;
    void action() override;
    std::string current_caption() const;
};

} // namespace vel
