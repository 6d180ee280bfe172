#pragma once

#include <cstddef>
#include <vector>

// A binary max-heap of pointers by a key of each. Equal keys come out in an order that
// depends only on the order of the pushes, so a frame draws the same way every time.
// The storage is kept between frames.
template <typename T, typename Key> class OrderHeap {
public:
    explicit OrderHeap(Key key) : key(key) {}

    bool empty() const { return items.empty(); }
    T* top() const { return items.front(); }

    // Moves up while strictly greater than its parent.
    void push(T* item) {
        std::size_t hole = items.size();
        items.push_back(item);
        while (hole > 0) {
            const std::size_t parent = (hole - 1) / 2;
            if (!(key(item) > key(items[parent]))) break;
            items[hole] = items[parent];
            hole = parent;
        }
        items[hole] = item;
    }

    // The last item refills the hole along the path of the larger children.
    void pop() {
        T* last = items.back();
        items.pop_back();
        if (items.empty()) return;
        std::size_t hole = 0;
        for (;;) {
            std::size_t child = hole * 2 + 1;
            if (child >= items.size()) break;
            if (child + 1 < items.size() && key(items[child + 1]) > key(items[child])) ++child;
            if (!(key(items[child]) > key(last))) break;
            items[hole] = items[child];
            hole = child;
        }
        items[hole] = last;
    }

private:
    Key key;
    std::vector<T*> items;
};
