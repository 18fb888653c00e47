#pragma once
// The latest items of a series that a long session keeps adding to (the sounds started, the
// events recorded): they are numbered from 0 in the order they came, and only the last
// `Kept` of them are kept whole.
#include <cstddef>
#include <deque>
#include <vector>

namespace vel {

template <class T, std::size_t Kept> class Recent {
public:
    void push(T item) {
        items_.push_back(std::move(item));
        if (items_.size() > Kept) items_.pop_front();
        ++total_;
    }
    // How many there have been, kept or not.
    long total() const { return total_; }
    // Number `first` onwards, as far as they are still kept.
    std::vector<T> since(long first) const {
        const long oldest_kept = total_ - static_cast<long>(items_.size());
        std::vector<T> out;
        for (long n = first > oldest_kept ? first : oldest_kept; n < total_; ++n)
            out.push_back(items_[static_cast<std::size_t>(n - oldest_kept)]);
        return out;
    }

private:
    std::deque<T> items_;
    long total_ = 0;
};

} // namespace vel
