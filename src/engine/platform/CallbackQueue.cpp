/*
 * Holds callbacks in posting order until they are run, dropping empty ones.
 */
#include "engine/platform/CallbackQueue.h"

namespace engine {

void CallbackQueue::Post(std::function<void()> callback) {
    if (callback) _pending.push_back(std::move(callback));
}

void CallbackQueue::RunPending() {
    std::vector<std::function<void()>> due;
    // Emptied before the loop, since a callback that posts would otherwise grow the vector being
    // walked.
    due.swap(_pending);
    for (auto& callback : due) callback();
}

}  // namespace engine
