#pragma once
#include <string>
#include "campaign/table/lives.hpp"
#include "core/campaign_parents.hpp"
#include "core/fade.hpp"

namespace vel {

// The wait for lives, over the campaign map after a refill the player could not pay for: how
// long until the lives come back, or how many gems to earn. A tap or the back key closes it;
// the lives coming back as it opens close it at once.
class help_cutscene : public campaign_overlay {
public:
    const char* kind() const override { return "help_cutscene"; }
    void on_create() override;
    void on_update() override { fade.frame(*this); }
    void on_draw() override;
    void on_press_anywhere() override { close(); }
    void on_back_key() override { close(); }
    void fields(FieldVisitor& v) override;

    std::string text() const;

    Fade fade{{1, 0.05, 0.05, true}};
    LivesClock clock;   // read when it opens

private:
    void close();
};

} // namespace vel
