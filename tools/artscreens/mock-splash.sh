# sourced by mock.sh: splash and loading mocks
P="$S/splash"
"$BIN" "$OUT/splash.png" 1920 1080 "$P/SplashBackground.svg" 960 540 "$P/SplashLogo.svg" 960 540 >/dev/null
"$BIN" "$OUT/splash-marks.png" 1920 1080 "$P/SplashBackground.svg" 960 540 \
  "$P/VelmoMark.svg" 500 540 "$P/GrimsewMark.svg" 1350 540 >/dev/null
"$BIN" "$OUT/loading.png" 1920 1080 "$P/LoadingBackground.svg" 960 540 \
  "$P/LoadingBarFrame.svg" 960 560 "$P/LoadingBarFill.svg" 960 560 >/dev/null
