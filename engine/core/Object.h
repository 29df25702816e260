#pragma once
// Every engine object (game objects and their components) owns a slot in one handle table.
// A Ref<T> stores the slot and its generation, so it reads as absent once the object is gone:
// there is no way to hold a dangling pointer to a scene object across frames.

#include <cstdint>
#include <type_traits>

namespace engine {

class Object;

struct HandleId {
    std::uint32_t index = 0;  // 0 is the null handle
    std::uint32_t generation = 0;
    constexpr bool operator==(const HandleId&) const = default;
};

// Main-thread only, like everything that touches scene objects.
class HandleTable {
public:
    static HandleId Acquire(Object* object);
    static void Release(HandleId id);
    // Inline: every handle's every use goes through it.
    static Object* Resolve(HandleId id) {
        if (id.index == 0 || id.index >= slotCount_) {
            return nullptr;
        }
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static std::size_t LiveCount();

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

private:
    // The table's slots as they stand (kept by Acquire as the table grows).
    static inline const Slot* slots_ = nullptr;
    static inline std::uint32_t slotCount_ = 0;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleId Handle() const { return handle_; }
    // True from the moment a Destroy is pending until the object is gone.
    virtual bool IsDestroying() const { return false; }

private:
    HandleId handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object != nullptr ? object->Handle() : HandleId{}) {}
    Ref(T& object) : id_(object.Handle()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    // The object, or nullptr once it has been destroyed.
    T* Get() const {
        Object* object = HandleTable::Resolve(id_);
        if constexpr (std::is_same_v<T, Object>) {
            return object;
        } else {
            return object != nullptr ? static_cast<T*>(object) : nullptr;
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return id_.index == 0; }
    void Reset() { id_ = {}; }
    HandleId Id() const { return id_; }

    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    HandleId id_;
};

// A checked down-cast of a handle: absent when the object is of another type.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace engine
