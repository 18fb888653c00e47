#pragma once
// `--export-assets DIR`: every sprite frame the game draws and every sound it plays, as
// files for artists and for review.
#include <string>

namespace vel {

// Writes each sprite frame as SHEETNAME_FRAME.png, rasterised at the size it is drawn on a
// 720 x 1280 display, and each sound and music track as NAME.wav (44100 Hz, mono, 16-bit
// PCM). Creates DIR if needed. Returns 0 when every file was written, 1 otherwise (and
// names the first file that failed on standard error).
int export_assets(const std::string& dir);

} // namespace vel
