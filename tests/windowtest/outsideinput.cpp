/*
 * Drives the X display's pointer and keyboard through the XTest extension from a separate thread.
 * Each action waits until its ready condition holds. Start runs one action at a time: it joins any
 * earlier thread first, then polls ready every millisecond for up to ReadyBound. Once ready holds,
 * it opens a display connection of its own, sends the fake events, and flushes them before setting
 * sent. If ready never holds or no display opens, the thread ends with sent left false, and Wait
 * reports it.
 */
#include "tests/windowtest/outsideinput.h"

#include <chrono>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{

constexpr auto ReadyBound = std::chrono::seconds(60);

} // namespace

void OutsideInput::Start(std::function<bool()> ready, std::function<void(void*)> act)
{
    // Joining the earlier thread before reassigning matters, since assigning to a joinable
    // std::thread terminates the program.
    Wait();
    sent = false;
    thread = std::thread(
        [this, ready = std::move(ready), act = std::move(act)]
        {
            const auto end = std::chrono::steady_clock::now() + ReadyBound;
            while (!ready())
            {
                if (std::chrono::steady_clock::now() > end)
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            Display* display = XOpenDisplay(nullptr);
            if (!display)
                return;
            act(display);
            // XSync waits until the server has processed every event, so sent is set only after
            // the input has reached the display.
            XSync(display, False);
            XCloseDisplay(display);
            sent = true;
        });
}

void OutsideInput::ClickWhen(const wxPoint& screenPoint, std::function<bool()> ready)
{
    Start(std::move(ready),
          [screenPoint](void* connection)
          {
              auto* display = static_cast<Display*>(connection);
              // Screen -1 moves the pointer on the current screen, to absolute coordinates.
              XTestFakeMotionEvent(display, -1, screenPoint.x, screenPoint.y, CurrentTime);
              // Button 1 pressed and released gives one click at the point just moved to.
              XTestFakeButtonEvent(display, 1, True, CurrentTime);
              XTestFakeButtonEvent(display, 1, False, CurrentTime);
          });
}

void OutsideInput::PressWhen(unsigned long keySymbol, unsigned long modifierSymbol,
                             std::function<bool()> ready)
{
    Start(std::move(ready),
          [keySymbol, modifierSymbol](void* connection)
          {
              auto* display = static_cast<Display*>(connection);
              const KeyCode modifier =
                  modifierSymbol ? XKeysymToKeycode(display, modifierSymbol) : 0;
              const KeyCode key = XKeysymToKeycode(display, keySymbol);
              // The modifier goes down before the key and comes up after it, so the key arrives
              // with the modifier held.
              if (modifier)
                  XTestFakeKeyEvent(display, modifier, True, CurrentTime);
              XTestFakeKeyEvent(display, key, True, CurrentTime);
              XTestFakeKeyEvent(display, key, False, CurrentTime);
              if (modifier)
                  XTestFakeKeyEvent(display, modifier, False, CurrentTime);
          });
}

bool OutsideInput::Wait()
{
    // A thread that was never started, or was already joined, is not joinable, and the last result
    // is returned as it stands.
    if (thread.joinable())
        thread.join();
    return sent;
}
