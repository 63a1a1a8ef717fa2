#pragma once
// The leaderboard service, simulated in-process: one local player and local
// boards kept in the preferences database, each holding the best score ever
// submitted to it. OpenLeaderboard raises an overlay (plain data for a
// renderer) that CloseLeaderboard takes down.
//
// Callbacks run from Tick, on the main thread, never from inside the call
// that asked for them. The app calls Tick once per frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class LeaderboardService {
public:
    using Flag = std::function<void(bool success)>;

    static void SignIn(Flag onResult);
    static bool IsSignedIn();
    // Keeps score on the board when it beats the board's best.
    static void SubmitScore(std::int64_t score, const std::string& boardId, Flag onResult);
    // The board's best score, or nothing when none was submitted.
    static std::optional<std::int64_t> TopScore(const std::string& boardId);

    static void OpenLeaderboard();
    static void CloseLeaderboard();
    static bool IsLeaderboardOpen();

    static void Tick();
    // Tests: signed out, overlay closed, no pending callbacks.
    static void ResetForTests();
};

}  // namespace engine
