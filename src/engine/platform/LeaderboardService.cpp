/*
 * Keeps sign-in and overlay state in one process-wide object and the scores in Preferences, as
 * decimal text under a key per board. Requests take effect at once, but their answers are queued
 * and reach the caller at a later Tick. Scores can be submitted without signing in.
 */
#include "engine/platform/LeaderboardService.h"

#include <charconv>

#include "engine/platform/CallbackQueue.h"
#include "engine/platform/Preferences.h"

namespace engine {

namespace {

struct State {
    bool signedIn = false;
    bool open = false;
    CallbackQueue due;
};

State g;

std::string BoardKey(const std::string& boardId) { return "leaderboard." + boardId; }

void Answer(const LeaderboardService::Flag& onResult, bool success) {
    // Captures a copy of the callback, because the reference is gone by the time Tick runs it.
    if (onResult) g.due.Post([onResult, success] { onResult(success); });
}

}  // namespace

void LeaderboardService::SignIn(Flag onResult) {
    g.signedIn = true;
    Answer(onResult, true);
}

bool LeaderboardService::IsSignedIn() { return g.signedIn; }

void LeaderboardService::SubmitScore(std::int64_t score, const std::string& boardId,
                                     Flag onResult) {
    const auto best = TopScore(boardId);
    // A first score is stored even if zero or negative; an equal one writes nothing.
    if (!best || score > *best) Preferences::WriteText(BoardKey(boardId), std::to_string(score));
    Answer(onResult, true);
}

std::optional<std::int64_t> LeaderboardService::TopScore(const std::string& boardId) {
    const auto text = Preferences::ReadText(BoardKey(boardId));
    if (!text) return std::nullopt;
    std::int64_t value = 0;
    const char* end = text->data() + text->size();
    auto [p, ec] = std::from_chars(text->data(), end, value);
    // The whole text must be a number in range: "12x" reads as no score, so the next submission
    // replaces it.
    if (ec != std::errc() || p != end) return std::nullopt;
    return value;
}

void LeaderboardService::OpenLeaderboard() { g.open = true; }
void LeaderboardService::CloseLeaderboard() { g.open = false; }
bool LeaderboardService::IsLeaderboardOpen() { return g.open; }

void LeaderboardService::Tick() { g.due.RunPending(); }

// Stored scores stay in Preferences.
void LeaderboardService::ResetForTests() { g = State{}; }

}  // namespace engine
