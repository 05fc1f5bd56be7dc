#pragma once

namespace app {

/// Check screens of the local platform services' own screens, in the look
/// the game hands them, over the gallery's wall: the house advertisement as
/// an interstitial (`--demo ad`) and as a rewarded video
/// (`--demo rewarded`), the achievements list with some earned
/// (`--demo achievements`), the leaderboard (`--demo leaderboard`) and the
/// rating dialog (`--demo review`). Each opens at once and again a moment
/// after it closes, with the last result on the wall behind it. Nothing is
/// stored: the game services keep this run's achievements only. Needs what
/// `BuildPopupDemo` needs.
void BuildAdDemo();
void BuildRewardedAdDemo();
void BuildAchievementsDemo();
void BuildLeaderboardDemo();
void BuildReviewDemo();

}  // namespace app
