#pragma once
// The rules of one maze in play, apart from its pieces and its picture: the
// turn that follows the drag and the tilt between sub-levels, the count of
// balls out with the score each is worth, the end of the sub-level and the
// perfect bonus. It knows no scene: the Maze component hands it what one
// step saw (how many balls dropped out, how many are still in) and it
// raises what follows to its listener. The constants are in TurnRules.h.
#include <cstdint>

class MazeListener;

class MazeRules {
public:
    // Hears every ball out and the end of the sub-level, as they are raised.
    MazeListener* listener = nullptr;

    // A fresh sub-level of `level`, upright and unturned, not yet in play.
    // In reduced mode (`isPerfEnabled`) every score is doubled.
    void Reset(int level, bool isPerfEnabled);
    // The balls are in: play starts with `totalBalls` of them.
    void Start(int totalBalls);
    void Pause() { _isActive = false; }
    void Resume() { _isActive = true; }

    // Moves the turn target by a drag's delta, never a full turn ahead.
    void HandleDelta(float delta);
    void SetTargetXRotation(float value, bool isImmediate);
    // One step of easing toward the targets; true when the pose moved.
    bool Ease(float dt);

    // One step's count while in play: `out` balls dropped below the exit
    // line, `inside` are still in. Each ball out is worth the level's share
    // of `levelBalls` (the level's ball count now) over `ballsCnt` (the
    // balls the maze was built for). Two balls or fewer inside end the
    // sub-level, and are credited at the level each.
    void CountStep(int out, int inside, double now, int levelBalls, int ballsCnt);
    // Ends the sub-level at once (the skip), crediting the `inside` balls.
    void Complete(int inside);

    // Score of one ball out.
    std::int64_t ScorePerBall(int levelBalls, int ballsCnt) const;
    // The perfect bonus of `level`: the level times its own ball count
    // before any bonus balls (Maze::LevelBallsCnt).
    static std::int64_t PerfectBonus(int level, int levelOwnBalls);
    // True while a sub-level whose first ball left at `firstBallTime` is
    // still quick enough at `now` for the perfect bonus.
    static bool InPerfectWindow(double now, float firstBallTime, float perfectMultiplier,
                                int level);

    bool IsActive() const { return _isActive; }
    int GetTotalBalls() const { return _totalBalls; }
    int GetCompleteBalls() const { return _completeBalls; }
    float GetFirstBallTime() const { return _firstBallTime; }
    float currentRotation() const { return _currentRotation; }
    float targetRotation() const { return _targetRotation; }
    float currentXRotation() const { return _currentXRotation; }

private:
    std::int64_t Doubled(std::int64_t amount) const { return _isPerfEnabled ? amount * 2 : amount; }

    int _level = 1;
    bool _isPerfEnabled = false;
    float _currentRotation = 0;
    float _targetRotation = 0;
    float _currentXRotation = 0;
    float _targetXRotation = 0;
    float _firstBallTime = -1;
    bool _isActive = false;
    int _completeBalls = 0;
    int _totalBalls = 0;
};
