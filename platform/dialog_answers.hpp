#pragma once
// The yes/no questions of a backend's Services: each question gets a handle of its own, and
// its answer waits here until the game polls for it on a later frame.
#include <deque>

namespace vel {

class DialogAnswers {
public:
    int new_handle() { return next_handle_++; }
    void answered(int handle, bool yes) { answers_.push_back({handle, yes}); }
    // The oldest answer not yet taken, in the order they came; false if there is none.
    bool poll(int& handle, bool& yes) {
        if (answers_.empty()) return false;
        handle = answers_.front().handle;
        yes = answers_.front().yes;
        answers_.pop_front();
        return true;
    }

private:
    struct Answer { int handle; bool yes; };
    std::deque<Answer> answers_;
    int next_handle_ = 1;
};

} // namespace vel
