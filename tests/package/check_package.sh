#!/usr/bin/env bash
# Unpacks a Grimsew Debian package into a temporary root (the real system is
# never touched) and checks what a player gets: the program, its content, the
# desktop entry and icon; then starts the unpacked program headless and makes
# sure it finds its content on its own and runs its frames.
#   check_package.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/grimsew-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

root="$work/root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"

# What a player's system gets.
for f in usr/bin/grimsew usr/share/grimsew/resources.json usr/share/grimsew/data/Localization.json \
         usr/share/grimsew/data/GameDataSO.json usr/share/grimsew/fonts/Carlito-Regular.ttf \
         usr/share/grimsew/fonts/Carlito-LICENSE.txt usr/share/grimsew/audio/MainBGM.ogg \
         usr/share/applications/grimsew.desktop usr/share/icons/hicolor/scalable/apps/grimsew.svg; do
  if [ -s "$root/$f" ]; then pass "ships $f"; else fail "missing $f"; fi
done
[ -x "$root/usr/bin/grimsew" ] || fail "usr/bin/grimsew is not executable"
# Test fixtures and authoring notes stay out of the package.
stray=$(cd "$root" && find usr/share/grimsew \( -name test -o -name '*.md' -o -name '*.probe' \) | head -5)
if [ -z "$stray" ]; then pass "no test fixtures or notes"; else fail "ships fixtures: $stray"; fi

# The desktop entry starts the installed command with the installed icon.
desktop="$root/usr/share/applications/grimsew.desktop"
grep -qx 'Exec=grimsew' "$desktop" && grep -qx 'Icon=grimsew' "$desktop" &&
  grep -qx 'Type=Application' "$desktop" && pass "desktop entry" || fail "desktop entry fields"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" && pass "desktop entry validates" || fail "desktop-file-validate"
fi
head -c 200 "$root/usr/share/icons/hicolor/scalable/apps/grimsew.svg" | grep -q 'width="256" height="256"' &&
  pass "square icon" || fail "icon is not the square cut of the mark"

# apt reads the package's control data: a name, a version and the libraries it needs.
control=$(dpkg-deb -f "$deb" Package Version Architecture Depends)
echo "$control" | grep -q '^Package: grimsew$' || fail "package name"
echo "$control" | grep -q 'libsdl2-2.0-0' || fail "no SDL dependency: $control"

# Start the unpacked program as a player's shell would: no content path in the
# environment, a fresh home, its own data directory.
run() {
  env -u GRIMSEW_ASSETS -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$root/usr/bin/grimsew" --data-dir "$work/data" "$@" >"$work/log" 2>&1
}
mkdir -p "$work/home"
if run --headless --frames 30 && grep -q 'Grimsew ran 30 frames' "$work/log"; then
  pass "runs 30 headless frames"
else
  fail "headless run"; cat "$work/log"
fi
# Screens that read localization, fonts, game data and sounds: none may miss a file.
for demo in popups sounds; do
  if run --headless --demo "$demo" --frames 10 && ! grep -Eq '\[(warning|error)\]' "$work/log"; then
    pass "$demo screen finds its content"
  else
    fail "$demo screen"; cat "$work/log"
  fi
done

echo "package check: $((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ "$failures" -eq 0 ]
