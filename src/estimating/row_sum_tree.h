#pragma once
// Sums of three figures (works, labour, safety) over the rows of a grid, kept so that one
// row's change and a sum up to any row cost a logarithm of the rows, not a pass over them.
// Every inner node is the sum of its two children, written again from them on each change,
// so the sums never drift however many changes are made.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace quib {

struct RowSums {
    double works = 0;
    double labour = 0;
    double safety = 0;
    RowSums& operator+=(const RowSums& o) {
        works += o.works;
        labour += o.labour;
        safety += o.safety;
        return *this;
    }
};
inline RowSums operator+(RowSums a, const RowSums& b) { return a += b; }

class RowSumTree {
public:
    // Leaves 0 .. size - 1, all zero.
    void reset(int size) {
        size_ = std::size_t(size > 0 ? size : 0);
        nodes_.assign(2 * size_, RowSums());
    }
    int size() const { return int(size_); }
    // A leaf written without its inner nodes: build makes them all once the leaves are set.
    void setLeaf(int leaf, const RowSums& value) { nodes_[size_ + std::size_t(leaf)] = value; }
    void build() {
        for (std::size_t i = size_; i-- > 1;) nodes_[i] = nodes_[2 * i] + nodes_[2 * i + 1];
    }
    void set(int leaf, const RowSums& value) {
        std::size_t i = size_ + std::size_t(leaf);
        nodes_[i] = value;
        for (i /= 2; i >= 1; i /= 2) nodes_[i] = nodes_[2 * i] + nodes_[2 * i + 1];
    }
    const RowSums& leaf(int leaf) const { return nodes_[size_ + std::size_t(leaf)]; }
    // Leaves 0 .. last.
    RowSums prefix(int last) const {
        RowSums sum;
        if (last < 0 || size_ == 0) return sum;
        std::size_t lo = size_;
        std::size_t hi = size_ + std::min(std::size_t(last) + 1, size_);
        for (; lo < hi; lo /= 2, hi /= 2) {
            if (lo & 1) sum += nodes_[lo++];
            if (hi & 1) sum += nodes_[--hi];
        }
        return sum;
    }
    RowSums total() const { return prefix(int(size_) - 1); }

private:
    std::size_t size_ = 0;
    std::vector<RowSums> nodes_;
};

}  // namespace quib
