#pragma once
// The window's icon: assets/icon/velmora.svg rasterised at build time, as rows of RGBA
// bytes (red first), window_icon_size pixels square. A size of 0 means the build made no
// icon pixels (a cross build), and the window keeps the system's default icon.

namespace vel::assets {

extern const int window_icon_size;
extern const unsigned char window_icon_rgba[];

} // namespace vel::assets
