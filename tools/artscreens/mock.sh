#!/bin/sh
# Renders every screen picture the way the game does and lays out mock
# screens at 1920x1080 for judging by eye. Output goes to ${OUT:-/tmp/artscreens}.
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
S="$HERE/../../assets/sprites"
OUT=${OUT:-/tmp/artscreens}
mkdir -p "$OUT"
BIN="$OUT/svgcompose"
cc -O2 -Wall -o "$BIN" "$HERE/svgcompose.c" $(pkg-config --cflags --libs SDL2_image sdl2)
G="$S/game"
"$BIN" "$OUT/gameplay.png" 1920 1080 \
  "$G/GameplayBackground.svg" 960 540 "$G/Table.svg" 960 710 \
  "$G/AngerBarFrame.svg" 980 110 "$G/AngerBarFillMid.svg" 980 110 "$G/AngerBarInnerFrameMid.svg" 980 110 \
  "$G/AngerBarHeadMid.svg" 570 110 \
  "$G/PauseButton.svg" 180 120 "$G/MeritIcon.svg" 1640 110 \
  "$G/ClueButton.svg" 230 900 "$G/SewButtonSelected.svg" 1660 880 >/dev/null
"$BIN" "$OUT/game-buttons.png" 1920 1080 \
  "$G/PauseButton.svg" 150 120 "$G/PauseButtonSelected.svg" 350 120 "$G/PauseButtonPressed.svg" 550 120 \
  "$G/ClueButton.svg" 150 340 "$G/ClueButtonSelected.svg" 380 340 "$G/ClueButtonPressed.svg" 610 340 \
  "$G/SewButton.svg" 900 200 "$G/SewButtonSelected.svg" 1230 200 "$G/SewButtonPressed.svg" 1560 200 \
  "$G/ReviveButton.svg" 250 560 "$G/ReviveButtonSelected.svg" 660 560 "$G/ReviveButtonPressed.svg" 1070 560 \
  "$G/RetryButton.svg" 250 700 "$G/RetryButtonSelected.svg" 660 700 "$G/RetryButtonPressed.svg" 1070 700 \
  "$G/MainMenuButton.svg" 250 840 "$G/MainMenuButtonSelected.svg" 660 840 "$G/MainMenuButtonPressed.svg" 1070 840 \
  "$G/AngerBarHead.svg" 1400 560 "$G/AngerBarHeadMid.svg" 1560 560 "$G/AngerBarHeadHigh.svg" 1720 560 \
  "$G/PauseIcon.svg" 1400 720 "$G/ClueIcon.svg" 1520 720 "$G/SewIcon.svg" 1640 720 "$G/MeritIcon.svg" 1760 720 \
  "$G/AngerBarFrame.svg" 1450 960 "$G/AngerBarFillHigh.svg" 1450 960 "$G/AngerBarInnerFrameHigh.svg" 1450 960 \
  "$G/GameOverPanel.svg" 1500 860 420 290 >/dev/null
for extra in "$HERE"/mock-*.sh; do [ -f "$extra" ] && . "$extra"; done
"$BIN" --check "$S"/game/*.svg "$S"/screens/*.svg "$S"/splash/*.svg "$S"/stories/*.svg "$S"/help/*.svg \
  > "$OUT/check.txt"
echo "mocks in $OUT; every file drawn (sizes in $OUT/check.txt)"
