#pragma once

#include "core/values/value_layouts.h"

// The doubly linked rings of Type objects: each closed through a sentinel cell whose
// type is null. "Live" cells have fields; deleted cells stay linked while something
// still references them, and walks skip them.

inline void unlinkCell(ObjectCell* cell) {
    cell->prev->next = cell->next;
    cell->next->prev = cell->prev;
}

inline void linkCellBefore(ObjectCell* cell, ObjectCell* target) {
    cell->next = target;
    cell->prev = target->prev;
    target->prev->next = cell;
    target->prev = cell;
}

inline void linkCellAfter(ObjectCell* cell, ObjectCell* target) {
    cell->prev = target;
    cell->next = target->next;
    target->next->prev = cell;
    target->next = cell;
}

// Appending to a ring is linking in front of its sentinel.
inline void appendCell(ObjectCell& sentinel, ObjectCell* cell) { linkCellBefore(cell, &sentinel); }

inline bool isLive(const ObjectCell* cell) { return cell && cell->fields; }

// The first live cell from `from` on (inclusive), following next; null at a sentinel.
inline ObjectCell* liveFrom(ObjectCell* from) {
    for (ObjectCell* cell = from; cell->type; cell = cell->next)
        if (cell->fields) return cell;
    return nullptr;
}

inline ObjectCell* liveBackFrom(ObjectCell* from) {
    for (ObjectCell* cell = from; cell->type; cell = cell->prev)
        if (cell->fields) return cell;
    return nullptr;
}
