#pragma once
// The help: a full-screen overlay over the scheme's colour that explains the game. It comes
// up over 20 frames, closes by a release anywhere or the back key once fully shown, and
// goes over 20 frames. Nothing beneath it takes a press while it exists. The first time it
// is closed the title screens switch from the help button to the extras button for good.
#include <string>
#include "core/fade.hpp"
#include "core/help_overlay.hpp"

namespace vel {

class realhelp_cutscene : public HelpOverlay {
public:
    // The help as the overlay shows it, one text with its line breaks.
    static const std::string kText;

    const char* kind() const override { return "realhelp_cutscene"; }
    void on_update() override;
    void on_release_anywhere() override { close(); }
    void on_back_key() override { close(); }
    void on_draw() override;
    void fields(FieldVisitor& v) override { fade.fields(v); }
    void close();

    Fade fade{{1, 0.05, 0.05, true}};
};

} // namespace vel
