#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include <wx/gdicmn.h>

// The display's mouse and keyboard driven from a thread and a display connection of their own,
// as an operator's hand drives them: the input reaches the display while the program is busy and
// handles no events, and waits in the program's queue until it does. When to act is asked of a
// condition that the thread polls, which must therefore be safe to ask from any thread.
class OutsideInput
{
public:
    OutsideInput() = default;
    ~OutsideInput() { Wait(); }
    OutsideInput(const OutsideInput&) = delete;
    OutsideInput& operator=(const OutsideInput&) = delete;

    // Once ready holds, within the bound of a few seconds: a click of the left button at a point
    // of the screen.
    void ClickWhen(const wxPoint& screenPoint, std::function<bool()> ready);
    // Once ready holds: the key of an X key symbol, with the key of a modifier's symbol held
    // (XK_Control_L, XK_Alt_L) unless it is 0.
    void PressWhen(unsigned long keySymbol, unsigned long modifierSymbol,
                   std::function<bool()> ready);
    // Waits for the thread; true when its input went out.
    bool Wait();
    // True once its input has reached the display, which has then sent it to the program that
    // holds the keyboard; safe from any thread.
    bool Sent() const { return sent; }

private:
    void Start(std::function<bool()> ready, std::function<void(void*)> act);

    std::thread thread;
    std::atomic<bool> sent{false};
};
