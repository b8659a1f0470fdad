// Program-wide bookkeeping of loaded windows, and the rule that ends the program: when a handler has
// returned and no window is loaded.
#pragma once

#include <functional>

namespace forms {

class Form;

class WindowModel {
public:
    enum class Event { Loaded, Shown, Hidden, Unloaded };

    static void FormLoaded(Form* form);
    static void FormShown(Form* form);
    static void FormHidden(Form* form);
    static void FormUnloaded(Form* form);
    static int LoadedCount();

    // Called once the end condition holds; the default leaves the application's event loop.
    // An empty function restores the default.
    static void SetEndHandler(std::function<void()> handler);

    // Checks the end condition once control is back in the event loop, i.e. after the running handler.
    static void ScheduleEndCheck();

    // Sees every window operation as it happens (tests follow the order of handlers with it).
    // An empty function removes the observer.
    static void SetObserver(std::function<void(Form* form, Event event)> observer);

    // Runs the check now, as the event loop would (tests).
    static void CheckEnd();
};

} // namespace forms
