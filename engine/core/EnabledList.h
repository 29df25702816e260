#pragma once
// The components of one kind that are enabled right now, kept by the components themselves
// (Add in OnEnable, Remove in OnDisable), so that whoever needs them all never searches the
// scene. Entries are handles: one whose object went without a Remove reads as absent and is
// dropped at the next Remove.

#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class EnabledList {
public:
    void Add(T* component) { items_.push_back(Ref<T>(component)); }
    void Remove(const T* component) {
        for (std::size_t i = 0; i < items_.size();) {
            if (!items_[i] || items_[i].Id() == component->Handle()) {
                items_[i] = items_.back();
                items_.pop_back();
            } else {
                ++i;
            }
        }
    }
    const std::vector<Ref<T>>& items() const { return items_; }

private:
    std::vector<Ref<T>> items_;
};

}  // namespace engine
