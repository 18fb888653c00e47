#pragma once
// The help overlay as every screen's buttons know it: while one exists, nothing beneath it
// takes a press or a release, so the tap that closes the help triggers nothing under it.
#include "core/overlay.hpp"

namespace vel {

class HelpOverlay : public Overlay {};

} // namespace vel
