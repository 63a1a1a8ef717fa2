#pragma once
// Schedules the running sequences of a scene. One per scene; the scene's
// frame loop calls Resume once per frame after Update.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/sequence/Sequence.h"

namespace engine {

class Component;

struct SequenceTask {
    SequenceRunner* runner = nullptr;
    const Component* owner = nullptr;
    Sequence root;
    std::coroutine_handle<> leaf;  // innermost frame to resume
    std::uint64_t wakeFrame = 0;
    double wakeTime = 0;
    std::function<bool()> condition;
    bool stopped = false;
};

class SequenceRunner {
public:
    SequenceRunner() = default;
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;
    ~SequenceRunner();

    void Start(const Component* owner, Sequence sequence);
    void StopAll(const Component* owner);
    void StopEverything();
    // Resumes every task whose wait is over at this frame and time.
    void Resume(std::uint64_t frame, double time);

    std::uint64_t frame() const { return _frame; }
    double time() const { return _time; }
    void SetNow(std::uint64_t frame, double time) {
        _frame = frame;
        _time = time;
    }
    int RunningCount(const Component* owner = nullptr) const;

private:
    void Step(SequenceTask* task);
    void Compact();

    std::vector<std::unique_ptr<SequenceTask>> _tasks;
    std::uint64_t _frame = 0;
    double _time = 0;
    SequenceTask* _running = nullptr;
    int _depth = 0;
};

}  // namespace engine
