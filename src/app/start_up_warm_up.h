#pragma once
// Work every start needs that does not need the window or the display: done
// on a second core while Qt connects to the display, so that the window's
// thread finds it ready instead of doing it before the window can show.

#include <thread>

namespace taviro {

class StartUpWarmUp {
public:
    // Starts the work on a thread of its own (or not at all when no thread is
    // to be had: the window's thread then does it when it first needs it).
    StartUpWarmUp();
    ~StartUpWarmUp();
    StartUpWarmUp(const StartUpWarmUp&) = delete;
    StartUpWarmUp& operator=(const StartUpWarmUp&) = delete;

    // Waits for the work to end. Called once Qt is up and before the window
    // is built, so that nothing is done twice.
    void finish();

private:
    std::thread thread_;
};

// The work itself: the system's font configuration read (where fonts are
// configured by fontconfig) and the texts of every language built.
void warm_up_start_up();

} // namespace taviro
