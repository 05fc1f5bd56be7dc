# sourced by mock.sh: the platform services' pieces and medallions
V="$S/services"
"$BIN" "$OUT/services.png" 1920 1080 \
  "$S/game/Table.svg" 960 830 "$V/Panel.svg" 960 520 1440 920 "$V/Seam.svg" 960 200 \
  "$V/AchievementExpert.svg" 420 330 "$V/AchievementDaredevil.svg" 420 440 \
  "$V/AchievementReviveMaster.svg" 420 550 "$V/AchievementTailor.svg" 420 660 \
  "$V/AchievementDollCollector.svg" 420 770 "$V/Locked.svg" 470 810 \
  "$V/Button.svg" 760 920 "$V/ButtonSelected.svg" 1100 920 "$V/ButtonPressed.svg" 1440 920 \
  "$V/Badge.svg" 1500 330 >/dev/null
"$BIN" --check "$V"/*.svg > "$OUT/check-services.txt"
