// VELMORA: stop the bar at the target.
#include <fstream>
#include <iostream>
#include "app/run.hpp"
#include "engine/printable.hpp"
#include "version.hpp"

int main(int argc, char** argv) {
    vel::Options o;
    std::string err;
    if (!vel::parse_options(argc, argv, o, err)) {
        static const char* const usage =
            "usage: velmora [--headless] [--script FILE] [--save-dir DIR] [--device desktop|android|ios]\n"
            "               [--display WxH] [--dump FILE] [--record FILE] [--export-assets DIR]\n"
            "               [--no-vsync] [--frames N] [--input-log FILE] [--pacing-log FILE]\n"
            "       velmora --version\n"
            "       velmora --help\n";
        if (err.empty()) {   // --help
            std::cout << usage;
            return std::cout.flush() ? 0 : 1;
        }
        // The error on one line first, whatever bytes the option held; then how to ask.
        std::cerr << vel::printable("velmora: " + err) << "\n" << usage;
        return 2;
    }
    if (o.version) {
        std::cout << "velmora " << vel::version << "\n";
        return std::cout.flush() ? 0 : 1;
    }
    // The recording is written as the game is played: a path it cannot be written to stops the
    // program now, as a dump's does, rather than leaving no recording and no word of it.
    if (!o.record.empty() && !std::ofstream(o.record, std::ios::trunc)) {
        std::cerr << vel::printable("velmora: --record: could not write " + o.record) << "\n";
        return 1;
    }
    return vel::run(o);
}
