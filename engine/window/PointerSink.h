#pragma once
// Where the window sends mouse and touch pointers, in window coordinates (origin top-left,
// y down; the units Window::Size() reports). The interface layer implements it.
//
// Pointer ids: the mouse (left button) is 0, each finger is its touch finger id + 1.
// Down and up come in pairs per id; moves of the mouse arrive with the button up as well.

namespace engine {

class PointerSink {
public:
    virtual ~PointerSink() = default;
    virtual void PointerDown(int pointerId, float x, float y) = 0;
    virtual void PointerMove(int pointerId, float x, float y) = 0;
    virtual void PointerUp(int pointerId, float x, float y) = 0;
};

}  // namespace engine
