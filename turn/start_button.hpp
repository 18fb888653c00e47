/*
 * One button class serves several captions: current_caption returns the text as a string of its
 * own, and target_number is handed to the field visitor after the fields of the shared button
 * base.
 */
#pragma once
#include <string>
#include "core/buttons.hpp"

namespace vel {

// GO!, CLASSIC, NEXT, +2 or +3.
class start_button : public button_parent {
public:
    const char* kind() const override { return "start_button"; }
    int focus_rank() const override { return 1; }   // the screen's first focus
    void on_create() override;
    void on_release() override;
    void on_destroy() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        button_parent::fields(v);
        v.field("target_number", target_number);
    }
    std::string current_caption() const;
    double target_number = 0;
};

} // namespace vel
