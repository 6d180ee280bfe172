#pragma once

#include <cstddef>
#include <vector>

// A binary max-heap of pointers by a key of each. Equal keys come out in an order that
// depends only on the order of the pushes, so a frame draws the same way every time.
// The storage is kept between frames.
template <typename T, typename Key> class OrderHeap {
public:
    explicit OrderHeap(Key key) : key_(key) {}

    bool empty() const { return items_.empty(); }
    T* top() const { return items_.front(); }

    // Moves up while strictly greater than its parent.
    void push(T* item) {
        std::size_t hole = items_.size();
        items_.push_back(item);
        while (hole > 0) {
            const std::size_t parent = (hole - 1) / 2;
            if (!(key_(item) > key_(items_[parent]))) break;
            items_[hole] = items_[parent];
            hole = parent;
        }
        items_[hole] = item;
    }

    // The last item refills the hole along the path of the larger children.
    void pop() {
        T* last = items_.back();
        items_.pop_back();
        if (items_.empty()) return;
        std::size_t hole = 0;
        for (;;) {
            std::size_t child = hole * 2 + 1;
            if (child >= items_.size()) break;
            if (child + 1 < items_.size() && key_(items_[child + 1]) > key_(items_[child])) ++child;
            if (!(key_(items_[child]) > key_(last))) break;
            items_[hole] = items_[child];
            hole = child;
        }
        items_[hole] = last;
    }

private:
    Key key_;
    std::vector<T*> items_;
};
