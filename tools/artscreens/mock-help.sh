# sourced by mock.sh: the four help pages on one sheet
Hp="$S/help"
"$BIN" "$OUT/help.png" 1920 1080 "$Hp/Page1.svg" 480 270 960 540 "$Hp/Page2.svg" 1440 270 960 540 \
  "$Hp/Page3.svg" 480 810 960 540 "$Hp/Page4.svg" 1440 810 960 540 >/dev/null
