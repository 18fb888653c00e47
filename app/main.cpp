// VELMORA: stop the bar at the target.
#include <iostream>
#include "app/run.hpp"
#include "version.hpp"

int main(int argc, char** argv) {
    vel::Options o;
    std::string err;
    if (!vel::parse_options(argc, argv, o, err)) {
        if (!err.empty()) std::cerr << "velmora: " << err << "\n";
        std::cerr << "usage: velmora [--headless] [--script FILE] [--save-dir DIR] [--device desktop|android|ios]\n"
                     "               [--display WxH] [--dump FILE] [--record FILE] [--export-assets DIR]\n"
                     "       velmora --version\n";
        return err.empty() ? 0 : 2;
    }
    if (o.version) {
        std::cout << "velmora " << vel::version << "\n";
        return std::cout.flush() ? 0 : 1;
    }
    return vel::run(o);
}
