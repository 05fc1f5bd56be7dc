#!/usr/bin/env bash
# Packs the configured build tree with CPack and checks the package.
#   package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
out=$(mktemp -d "${TMPDIR:-/tmp}/grimsew-cpack-XXXXXX")
trap 'rm -rf "$out"' EXIT
# gzip keeps the test quick; scripts/package makes the real, xz-compressed package.
cpack --config "$build/CPackConfig.cmake" -B "$out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; exit 1; }
"$source/tests/package/check_package.sh" "$out"/grimsew_*.deb
