#pragma once
// The game in a web page (the web build only): sets up the page and hands the loop to the
// browser's frames. Returns at once; the game runs on after main() has returned.
namespace vel {
int run_web();
}
