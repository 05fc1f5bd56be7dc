# sourced by mock.sh: story pictures on one sheet, each also at full size
T="$S/stories"
set --
i=0
for n in Opening1 Opening2 Opening3 Doll0 Doll1 Doll2 Doll3 Doll4 Doll5 Doll6 Ending1 Ending2; do
  set -- "$@" "$T/$n.svg" $((240 + (i % 4) * 480)) $((135 + (i / 4) * 270)) 480 270
  "$BIN" "$OUT/story-$n.png" 1920 1080 "$T/$n.svg" 960 540 >/dev/null
  i=$((i + 1))
done
"$BIN" "$OUT/stories.png" 1920 810 "$@" >/dev/null
