/*
 * Backs object handles with one process-wide table of slots. Constructing an Object takes a slot
 * and destroying it gives the slot back under a new generation, so handles made earlier stop
 * resolving. Freed slots are reused before the table grows.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

using Slot = HandleTable::Slot;

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null handle
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

HandleId HandleTable::Acquire(Object* object) {
    Table& t = GetTable();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = object;
    ++t.live;
    // Refreshed on each call because push_back may move the slots, and the inline Resolve reads
    // them through this raw pointer.
    slots_ = t.slots.data();
    slotCount_ = static_cast<std::uint32_t>(t.slots.size());
    return {index, t.slots[index].generation};
}

void HandleTable::Release(HandleId id) {
    Table& t = GetTable();
    if (id.index == 0 || id.index >= t.slots.size()) {
        return;
    }
    Slot& slot = t.slots[id.index];
    // A second release of the same id stops here, so an index cannot enter the free list twice.
    if (slot.generation != id.generation) {
        return;
    }
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) {
        slot.generation = 1;  // never hand out generation 0 after wrapping
    }
    t.free.push_back(id.index);
    --t.live;
}

std::size_t HandleTable::LiveCount() {
    return GetTable().live;
}

Object::Object() : handle_(HandleTable::Acquire(this)) {}
Object::~Object() {
    HandleTable::Release(handle_);
}

}  // namespace engine
