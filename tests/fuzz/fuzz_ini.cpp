// The INI document: whatever the text, writing it and reading it back gives the same
// entries (and the same text again), and a key that set() takes is found by get(), before
// and after a write and a read, with every other entry where it was.
//
// Input: the file's text, optionally followed by NUL, a section, NUL, a key, NUL, a value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ini.hpp"
#include "tests/fuzz/fuzz_checks.hpp"

namespace {

using vel::fuzz::check;
using vel::fuzz::Entries;
using vel::fuzz::without_first;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        size_t nul = input.find('\0', from);
        parts.push_back(input.substr(from, nul == std::string::npos ? std::string::npos : nul - from));
        if (nul == std::string::npos || parts.size() == 4) break;
        from = nul + 1;
    }
    const std::string& text = parts[0];

    vel::IniDoc doc(text);
    const Entries entries = doc.entries();
    const std::string written = doc.serialize();
    vel::IniDoc again(written);
    check(again.entries() == entries);
    check(again.serialize() == written);

    // get() finds the first occurrence that entries() lists.
    for (size_t i = 0; i < entries.size() && i < 64; ++i) {
        const auto& [section, key, value] = entries[i];
        bool first = true;
        for (size_t j = 0; j < i; ++j)
            if (std::get<0>(entries[j]) == section && std::get<1>(entries[j]) == key) first = false;
        if (first) check(doc.get(section, key) == value);
    }

    if (parts.size() == 4) {
        const std::string& section = parts[1];
        const std::string& key = parts[2];
        const std::string& value = parts[3];
        const bool taken = doc.set(section, key, value);
        check(taken == vel::IniDoc::writable(section, key, value));
        if (!taken) {
            check(doc.serialize() == written);
        } else {
            check(doc.get(section, key) == value);
            vel::IniDoc reread(doc.serialize());
            check(reread.get(section, key) == value);
            check(reread.entries() == doc.entries());
            check(without_first(doc.entries(), section, key) == without_first(entries, section, key));
        }
    }
    return 0;
}
