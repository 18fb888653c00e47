#pragma once
// Named fields of elements and of the game state, reachable by name.
// Scripted play, the dump and tests read and write them through this visitor,
// so every kind lists its fields once and never grows a second copy for tooling.
//
// Every number a kind lists carries the range it can hold: what the kind's code is written
// for (an index within its table, a count of frames an int holds, a scale a picture can be
// drawn at). Scripted play refuses a value outside it, so that no `set` reaches a look-up or
// a conversion the kind was not written for.
#include <cfloat>
#include <climits>
#include <string>
#include <vector>

namespace vel {

struct NumberRange {
    double lo, hi;
    bool whole;   // a count, an index, a seed, a size: no fraction
};

// Any int.
inline constexpr NumberRange kAnyInt{INT_MIN, INT_MAX, true};
// Any finite number (a value for the save file).
inline constexpr NumberRange kAnyNumber{-DBL_MAX, DBL_MAX, false};

// The ranges of the kinds' numbers.
namespace field_range {
// A real a kind only adds, compares and draws with: a position, a size, a fade level, a
// speed, an angle, a date. Past the widest canvas (1280 units high on a display 8192 pixels
// wide and 1 high) and any date of the years 1 to 9999, and small enough that a position in
// display pixels stays within what an int holds.
inline constexpr NumberRange real{-1e7, 1e7, false};
// A real that scales a picture or a text as it is drawn: at 10 a picture stands ten times
// its size, past the edges of every screen.
inline constexpr NumberRange scale{-10, 10, false};
// A count of frames that a timer waits or a counter runs: some 19 days at 60 frames a second.
inline constexpr NumberRange frames{0, 1e8, true};
// A switch or a flag: 0 or 1.
inline constexpr NumberRange flag{0, 1, true};
// A count of what the game counts (points, gems, specials, turns): a whole number from 0 to
// what the save file holds of gems.
inline constexpr NumberRange count{0, 999999999, true};
// A whole number from lo to hi.
constexpr NumberRange whole(double lo, double hi) { return {lo, hi, true}; }
} // namespace field_range

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void field(const char* name, double& v, const NumberRange& range = field_range::real) = 0;
    virtual void field(const char* name, int& v, const NumberRange& range = kAnyInt) = 0;
    virtual void field(const char* name, std::string& v) = 0;
    // An array indexed from 0; entries listed in `holes` have no meaning (written as null).
    virtual void array(const char* name, double* v, int n, const std::vector<int>& holes = {},
                       const NumberRange& range = field_range::real) = 0;
    virtual void array(const char* name, std::string* v, int n) = 0;
};

// A visitor that finds one field by name (with an optional index) and reads or writes it.
class FieldAccess : public FieldVisitor {
public:
    enum class Kind { None, Number, Text };
    FieldAccess(std::string name, int index = -1) : name_(std::move(name)), index_(index) {}

    void field(const char* name, double& v, const NumberRange& r) override {
        if (match(name, false)) { num_ = &v; kind = Kind::Number; range_ = r; }
    }
    void field(const char* name, int& v, const NumberRange& r) override {
        if (match(name, false)) { int_ = &v; kind = Kind::Number; range_ = r; }
    }
    void field(const char* name, std::string& v) override { if (match(name, false)) { str_ = &v; kind = Kind::Text; } }
    void array(const char* name, double* v, int n, const std::vector<int>& holes, const NumberRange& r) override {
        if (!match(name, true) || index_ < 0 || index_ >= n) return;
        for (int h : holes) if (h == index_) { hole = true; }
        num_ = &v[index_]; kind = Kind::Number; range_ = r;
    }
    void array(const char* name, std::string* v, int n) override {
        if (!match(name, true) || index_ < 0 || index_ >= n) return;
        str_ = &v[index_]; kind = Kind::Text;
    }

    Kind kind = Kind::None;
    bool hole = false;   // an index with no meaning (scheme 6): reads as none
    double number() const { return num_ ? *num_ : int_ ? *int_ : 0.0; }
    // The numbers the field can hold (for an int, never more than an int holds).
    const NumberRange& range() const { return range_; }
    std::string text() const { return str_ ? *str_ : std::string(); }
    // A number within range(); one outside it is held to it, so that no caller can store
    // what the kind was not written for.
    void set_number(double v) {
        if (!(v >= range_.lo)) v = range_.lo;   // NaN too
        if (v > range_.hi) v = range_.hi;
        if (num_) *num_ = v;
        if (int_) *int_ = static_cast<int>(v);
    }
    void set_text(const std::string& v) { if (str_) *str_ = v; }

private:
    bool match(const char* name, bool is_array) const {
        return name_ == name && (is_array == (index_ >= 0));
    }
    std::string name_;
    int index_;
    double* num_ = nullptr;
    int* int_ = nullptr;
    std::string* str_ = nullptr;
    NumberRange range_ = field_range::real;
};

} // namespace vel
