#pragma once
// Work that would hold the window for up to seconds and touches nothing the
// window or the engine holds (an fsync, or the close of a large file whose
// blocks the system frees then, each on a descriptor of its own): done on a
// thread of its own while the window is served.
#include <functional>

namespace user {

// Runs the work on a thread of its own and serves the window (DoEvents)
// until it has ended; raises what the work raised.
void RunOffThread(const std::function<void()>& work);

}  // namespace user
