#pragma once
// A few helpers to write JSON by hand.
#include <cmath>
#include <cstdio>
#include <string>
#include "engine/fields.hpp"
#include "engine/printable.hpp"

namespace vel::json {

// A JSON string. Text that is not UTF-8 (a hand-edited save, say) cannot stand in JSON as
// it is: each such byte is written as \u00XX, its value, so the dump stays valid and shows it.
inline std::string str(const std::string& s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = utf8_length_at(s, i);
        if (n > 1) {
            out.append(s, i, n);
            i += n;
            continue;
        }
        ++i;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || n == 0) { char b[8]; std::snprintf(b, sizeof b, "\\u%04x", c); out += b; }
            else out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

inline std::string num(double v) {
    if (!std::isfinite(v)) return "null";
    if (v == std::floor(v) && std::abs(v) < 1e15) {
        char b[32];
        std::snprintf(b, sizeof b, "%.0f", v);
        return b;
    }
    char b[40];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

// Writes every field a visitor meets as "name": value, comma-separated.
class FieldWriter : public FieldVisitor {
public:
    std::string out;
    void field(const char* name, double& v, const NumberRange&) override { add(name, num(v)); }
    void field(const char* name, int& v, const NumberRange&) override { add(name, num(v)); }
    void field(const char* name, std::string& v) override { add(name, str(v)); }
    void array(const char* name, double* v, int n, const std::vector<int>& holes, const NumberRange&) override {
        std::string a = "[";
        for (int i = 0; i < n; ++i) {
            bool hole = false;
            for (int h : holes) hole = hole || h == i;
            if (i) a += ", ";
            a += hole ? "null" : num(v[i]);
        }
        add(name, a + "]");
    }
    void array(const char* name, std::string* v, int n) override {
        std::string a = "[";
        for (int i = 0; i < n; ++i) { if (i) a += ", "; a += str(v[i]); }
        add(name, a + "]");
    }

private:
    void add(const char* name, const std::string& value) {
        if (!out.empty()) out += ", ";
        out += str(name) + ": " + value;
    }
};

} // namespace vel::json
