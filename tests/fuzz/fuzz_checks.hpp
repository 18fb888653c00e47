#pragma once
// What the fuzz targets share: the check that stops the run on a property that does not hold
// (libFuzzer then keeps the input that broke it), and the INI document's entries without one
// key, for the targets that compare a file before and after a write.
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace vel::fuzz {

inline void check(bool ok) {
    if (!ok) std::abort();
}

// (section, key, value text), as IniDoc::entries() gives them.
using Entries = std::vector<std::tuple<std::string, std::string, std::string>>;

// The entries without the first one of (section, key): what a write of that key must leave alone.
inline Entries without_first(Entries e, const std::string& section, const std::string& key) {
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (std::get<0>(*it) == section && std::get<1>(*it) == key) {
            e.erase(it);
            break;
        }
    }
    return e;
}

} // namespace vel::fuzz
