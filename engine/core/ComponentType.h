#pragma once
// A small index for each component class, so that finding a component by its type is a table
// look-up instead of a dynamic_cast (which compares type names across libraries) per component.
// Each class a component is made as gets its index the first time it is added; each class asked
// for gets one the first time it is asked for. Whether a made class is an asked-for one is found
// once, on the first component of it seen, and kept. Main-thread only, like the scene.

#include <cstdint>

namespace engine {

class Component;

class ComponentTypes {
public:
    using Test = bool (*)(const Component&);

    // A new index; every class gets one through TypeIndexOf.
    static int Next();
    // Whether components made as class `made` are `wanted`s; `test` answers it, on `sample`
    // (one component of that class), the first time.
    static bool IsA(int made, int wanted, const Component& sample, Test test) {
        if (made == wanted) {
            return true;
        }
        const std::int8_t known = Known(made, wanted);
        return known != 0 ? known > 0 : Learn(made, wanted, test(sample));
    }

private:
    static std::int8_t Known(int made, int wanted);
    static bool Learn(int made, int wanted, bool isA);
};

template <class T>
int TypeIndexOf() {
    static const int index = ComponentTypes::Next();
    return index;
}

}  // namespace engine
