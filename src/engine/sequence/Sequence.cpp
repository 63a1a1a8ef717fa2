/*
 * Passes control between nested coroutine frames and the runner that schedules them. Each task
 * keeps one leaf, the frame to resume next: awaiting a child moves it down to the child, a
 * finished child moves it back up, and the wait types store when it may go on. Stopping sets a
 * flag, and Compact frees flagged tasks once no step is on the stack.
 */
#include "engine/sequence/Sequence.h"

#include <algorithm>

#include "engine/sequence/SequenceRunner.h"

namespace engine {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        p.task->leaf = p.continuation;
        return p.continuation;
    }
    // A finished root has no continuation, so the no-op handle returns control to Step; the frame
    // stays suspended at its end, where done() can still be read.
    return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    SequenceTask* task = parent.promise().task;
    // Set before the child runs, because its own waits reach the runner through the task.
    _h.promise().task = task;
    _h.promise().continuation = parent;
    task->leaf = _h;
    return _h;
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    SequenceTask* t = h.promise().task;
    t->leaf = h;
    t->wakeFrame = t->runner->frame() + 1;
    t->wakeTime = 0;
}

void Seconds::await_suspend(Sequence::Handle h) const noexcept {
    SequenceTask* t = h.promise().task;
    t->leaf = h;
    t->wakeFrame = t->runner->frame() + 1;
    t->wakeTime = t->runner->time() + seconds;
}

void WaitUntil::await_suspend(Sequence::Handle h) noexcept {
    SequenceTask* t = h.promise().task;
    t->leaf = h;
    t->wakeFrame = t->runner->frame() + 1;
    t->wakeTime = 0;
    t->condition = std::move(condition);
}

SequenceRunner::~SequenceRunner() { StopEverything(); }

void SequenceRunner::Start(const Component* owner, Sequence sequence) {
    if (!sequence.valid() || sequence.done()) return;
    auto task = std::make_unique<SequenceTask>();
    task->runner = this;
    task->owner = owner;
    task->root = std::move(sequence);
    task->root._h.promise().task = task.get();
    task->leaf = task->root._h;
    SequenceTask* raw = task.get();
    // Listed before its first step, so that StopAll called from the sequence's own body finds it.
    // The raw pointer survives growth of the vector, which holds only unique_ptrs.
    _tasks.push_back(std::move(task));
    Step(raw);
    Compact();
}

void SequenceRunner::Step(SequenceTask* task) {
    SequenceTask* outer = _running;
    _running = task;
    ++_depth;
    // Cleared before resuming: the resumed code may store a new condition, which clearing
    // afterwards would lose.
    task->condition = nullptr;
    task->leaf.resume();
    --_depth;
    _running = outer;
    if (task->root.done()) task->stopped = true;
}

void SequenceRunner::StopAll(const Component* owner) {
    for (auto& t : _tasks)
        if (t->owner == owner) t->stopped = true;
    Compact();
}

void SequenceRunner::StopEverything() {
    for (auto& t : _tasks) t->stopped = true;
    Compact();
}

void SequenceRunner::Compact() {
    // A task's frames can only be destroyed once nothing is executing inside them.
    if (_depth > 0) return;
    std::vector<std::unique_ptr<SequenceTask>> dead;
    // Stable, so survivors keep start order, the order Resume steps them in.
    auto it = std::stable_partition(_tasks.begin(), _tasks.end(),
                                    [](const auto& t) { return !t->stopped; });
    std::move(it, _tasks.end(), std::back_inserter(dead));
    _tasks.erase(it, _tasks.end());
    dead.clear();  // destroying frames may stop more tasks; they are flagged only
}

void SequenceRunner::Resume(std::uint64_t frame, double time) {
    SetNow(frame, time);
    const size_t n = _tasks.size();  // tasks started during this pass wait their turn
    // Game time is a sum of float steps: 25 steps of 0.01 fall a few
    // nanoseconds short of 0.25, and a wait must not take a step longer.
    constexpr double kSlack = 1e-6;
    for (size_t i = 0; i < n && i < _tasks.size(); ++i) {
        SequenceTask* t = _tasks[i].get();
        if (t->stopped || t->wakeFrame > frame || t->wakeTime > time + kSlack) continue;
        if (t->condition && !t->condition()) continue;
        Step(t);
    }
    Compact();
}

// A null owner counts for all owners; stopped tasks still waiting for Compact are left out.
int SequenceRunner::RunningCount(const Component* owner) const {
    int n = 0;
    for (auto& t : _tasks)
        if (!t->stopped && (!owner || t->owner == owner)) ++n;
    return n;
}

}  // namespace engine
