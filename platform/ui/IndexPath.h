/*
 * A section and row pair, ordered section first by the defaulted comparison and hashed on both
 * fields, so it can key a QHash or sort.
 */
#pragma once

#include <QHashFunctions>
#include <compare>

// A row in a sectioned list (table or collection).
struct IndexPath {
    int section = 0;
    int row = 0;

    static IndexPath forRow(int row, int section = 0) { return IndexPath{section, row}; }
    int item() const { return row; }
    bool isValid() const { return section >= 0 && row >= 0; }

    auto operator<=>(const IndexPath&) const = default;
};

inline size_t qHash(const IndexPath& path, size_t seed = 0) {
    return qHashMulti(seed, path.section, path.row);
}
