#pragma once
// A multicast event with the delivery rules the game relies on:
// - Raise delivers to the listeners subscribed at the moment of raising, even when a listener
//   unsubscribes others during the delivery (snapshot delivery).
// - A listener whose owning object was destroyed (or had a Destroy queued) earlier, even in
//   the same delivery, is skipped.
// - Remove(owner, &Class::Method) removes exactly one matching Add (the latest), like a
//   multicast delegate; adding the same handler twice delivers twice.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    template <class T>
    void Add(T* owner, void (T::*method)(Args...)) {
        auto entry = std::make_shared<Entry>();
        entry->owner = owner;
        entry->key = KeyOf(method);
        if constexpr (std::is_base_of_v<Object, T>) {
            entry->alive = Ref<Object>(static_cast<Object*>(owner));
            entry->checksAlive = true;
        }
        entry->call = [owner, method](Args... args) { (owner->*method)(args...); };
        entries_.push_back(std::move(entry));
    }

    template <class T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        const MethodKey key = KeyOf(method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->owner == owner && (*it)->key == key) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    // A free handler; keep the returned token to remove it.
    std::uint64_t Add(Handler handler) {
        auto entry = std::make_shared<Entry>();
        entry->token = ++nextToken_;
        entry->call = std::move(handler);
        const std::uint64_t token = entry->token;
        entries_.push_back(std::move(entry));
        return token;
    }
    void Remove(std::uint64_t token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->token == token) {
                entries_.erase(it);
                return;
            }
        }
    }

    void Raise(Args... args) {
        if (entries_.empty()) {
            return;
        }
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->checksAlive) {
                const Object* owner = entry->alive.Get();
                if (owner == nullptr || owner->IsDestroying()) {
                    continue;
                }
            }
            entry->call(args...);
        }
    }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

private:
    struct MethodKey {
        alignas(std::max_align_t) unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const MethodKey& o) const {
            return std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
        }
    };
    struct Entry {
        const void* owner = nullptr;
        MethodKey key;
        std::uint64_t token = 0;
        Ref<Object> alive;
        bool checksAlive = false;
        Handler call;
    };

    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey::bytes), "unexpected member pointer size");
        MethodKey key;
        std::memcpy(key.bytes, &method, sizeof(M));
        return key;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    std::uint64_t nextToken_ = 0;
};

}  // namespace engine
