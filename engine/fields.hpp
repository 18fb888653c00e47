#pragma once
// Named fields of elements and of the game state, reachable by name.
// Scripted play, the dump and tests read and write them through this visitor,
// so every kind lists its fields once and never grows a second copy for tooling.
#include <string>
#include <vector>

namespace vel {

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void field(const char* name, double& v) = 0;
    virtual void field(const char* name, int& v) = 0;
    virtual void field(const char* name, std::string& v) = 0;
    // An array indexed from 0; entries listed in `holes` have no meaning (written as null).
    virtual void array(const char* name, double* v, int n, const std::vector<int>& holes = {}) = 0;
    virtual void array(const char* name, std::string* v, int n) = 0;
};

// A visitor that finds one field by name (with an optional index) and reads or writes it.
class FieldAccess : public FieldVisitor {
public:
    enum class Kind { None, Number, Text };
    FieldAccess(std::string name, int index = -1) : name_(std::move(name)), index_(index) {}

    void field(const char* name, double& v) override { if (match(name, false)) { num_ = &v; kind = Kind::Number; } }
    void field(const char* name, int& v) override { if (match(name, false)) { int_ = &v; kind = Kind::Number; } }
    void field(const char* name, std::string& v) override { if (match(name, false)) { str_ = &v; kind = Kind::Text; } }
    void array(const char* name, double* v, int n, const std::vector<int>& holes) override {
        if (!match(name, true) || index_ < 0 || index_ >= n) return;
        for (int h : holes) if (h == index_) { hole = true; }
        num_ = &v[index_]; kind = Kind::Number;
    }
    void array(const char* name, std::string* v, int n) override {
        if (!match(name, true) || index_ < 0 || index_ >= n) return;
        str_ = &v[index_]; kind = Kind::Text;
    }

    Kind kind = Kind::None;
    bool hole = false;   // an index with no meaning (scheme 6): reads as none
    double number() const { return num_ ? *num_ : int_ ? *int_ : 0.0; }
    bool whole() const { return int_ != nullptr; }   // an int: set_number takes only what an int holds
    std::string text() const { return str_ ? *str_ : std::string(); }
    void set_number(double v) { if (num_) *num_ = v; if (int_) *int_ = static_cast<int>(v); }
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
};

} // namespace vel
