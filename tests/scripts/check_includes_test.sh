#!/usr/bin/env bash
# Runs scripts/check-includes over small trees, one per case, and over the
# repository. Each case names the files of its tree ("path|line" pairs, one
# line of text per file), whether the check must pass, and a text its
# complaint must hold.
#   check_includes_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$(realpath "$1")
check="$source_dir/scripts/check-includes"
work=$(mktemp -d "${TMPDIR:-/tmp}/grimsew-includes-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# name ; expected (pass|fail) ; text the output must hold ; files
cases=(
  'a folder includes one below it;pass;;src/game/data/A.cpp|#include "game/core/Const.h"'
  'a folder includes one above it;fail;src/game/data/A.cpp:1: #include "game/ui/B.h" (data may not include ui, which is above it);src/game/data/A.cpp|#include "game/ui/B.h"'
  'two folders include each other;fail;src/game/core/C.h:1: #include "game/data/D.h" (core may not include data;src/game/core/C.h|#include "game/data/D.h";src/game/data/D.h|#include "game/core/C.h"'
  'an angle-bracket include counts;fail;(data may not include net;src/game/data/A.cpp|#include <game/net/N.h>'
  'an include in a comment does not count;pass;;src/game/data/A.cpp|// #include "game/ui/B.h"'
  'the engine includes the game;fail;src/engine/core/E.cpp:1: #include "game/core/Const.h" (the engine never includes the game);src/engine/core/E.cpp|#include "game/core/Const.h"'
  'a folder outside the order;fail;src/game/extra has no place in the layer order;src/game/extra/X.cpp|#include "game/core/Const.h"'
  'an include of a folder that does not exist;fail;(no folder game/nowhere);src/game/data/A.cpp|#include "game/nowhere/N.h"'
  'a builder below the scenes includes them;fail;(tutorial may not include scenes, which is above it);src/game/tutorial/T.cpp|#include "game/scenes/GameScene.h"'
  'the shell includes the tutorial;pass;;src/game/shell/S.cpp|#include "game/tutorial/T.h"'
  'the tutorial includes the shell;fail;(tutorial may not include shell, which is above it);src/game/tutorial/T.cpp|#include "game/shell/S.h"'
)

n=0
for entry in "${cases[@]}"; do
  n=$((n + 1))
  IFS=';' read -r -a parts <<<"$entry"
  name=${parts[0]}
  expected=${parts[1]}
  want=${parts[2]}
  tree="$work/case$n"
  mkdir -p "$tree/src/game/core" "$tree/src/engine/core"
  for file in "${parts[@]:3}"; do
    path=${file%%|*}
    mkdir -p "$tree/$(dirname "$path")"
    printf '%s\n' "${file#*|}" >"$tree/$path"
  done
  output=$("$check" "$tree" 2>&1)
  status=$?
  if [ "$expected" = pass ] && [ "$status" -ne 0 ]; then
    echo "FAIL: $name: the check failed: $output"
    failures=$((failures + 1))
  elif [ "$expected" = fail ] && [ "$status" -eq 0 ]; then
    echo "FAIL: $name: the check passed"
    failures=$((failures + 1))
  elif [ -n "$want" ] && [[ "$output" != *"$want"* ]]; then
    echo "FAIL: $name: the output lacks '$want': $output"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
done

if output=$("$check" "$source_dir" 2>&1); then
  echo "ok: the repository keeps the order"
else
  echo "FAIL: the repository breaks the order: $output"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
