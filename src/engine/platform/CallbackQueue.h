#pragma once
// Callbacks that a platform service owes the game. A service posts them when
// an outcome is known and runs them from its per-frame tick, so the game is
// never called back from inside the call that started the request.
#include <functional>
#include <vector>

namespace engine {

class CallbackQueue {
public:
    void Post(std::function<void()> callback);
    // Runs what was posted before this call; callbacks posted while running
    // wait for the next call.
    void RunPending();
    void Clear() { _pending.clear(); }
    bool empty() const { return _pending.empty(); }

private:
    std::vector<std::function<void()>> _pending;
};

}  // namespace engine
