#!/usr/bin/env bash
# scripts/check-layers on a small tree of its own: passes with the includes
# its edge table allows, fails naming each planted one.
#   check-layers.sh PATH/TO/scripts/check-layers
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts" "$tree/src/core" "$tree/src/net" "$tree/src/ui" "$tree/server/protocol"
cat >"$tree/scripts/folder-edges" <<'TABLE'
src/core:
src/net: src/core   # the logic on core
src/ui: src/core src/net
server/protocol: src/core
TABLE
printf '#pragma once\n' >"$tree/src/core/Framing.h"
printf '#include "core/Framing.h"\n#include <QString>\n' >"$tree/src/net/receive.cpp"
printf '#include "net/receive.h"\n#include "core/Framing.h"\n' >"$tree/src/ui/frmMain.cpp"
printf '#pragma once\n' >"$tree/src/net/receive.h"
printf '#include "core/Framing.h"\n' >"$tree/server/protocol/Dispatch.cpp"

fail() { echo "FAIL: $*"; exit 1; }

out=$(CHECK_LAYERS_ROOT=$tree "$check" 2>&1) || fail "the allowed includes were refused: $out"

printf '#include "ui/frmMain.h"\n' >>"$tree/src/core/Framing.h"
printf '#pragma once\n' >"$tree/src/ui/frmMain.h"
printf '#include "net/receive.h"\n' >>"$tree/server/protocol/Dispatch.cpp"
if out=$(CHECK_LAYERS_ROOT=$tree "$check" 2>&1); then fail "planted includes passed: $out"; fi
grep -q 'src/core/Framing.h:2: src/core may not include src/ui (ui/frmMain.h)' <<<"$out" || fail "core -> ui not named: $out"
grep -q 'server/protocol/Dispatch.cpp:2: server/protocol may not include src/net (net/receive.h)' <<<"$out" ||
  fail "server/protocol -> src/net not named: $out"

mkdir -p "$tree/src/audio"
printf '#pragma once\n' >"$tree/src/audio/modSound.h"
if out=$(CHECK_LAYERS_ROOT=$tree "$check" 2>&1); then fail "a folder without a line passed: $out"; fi
grep -q 'src/audio/modSound.h: its folder src/audio has no line' <<<"$out" || fail "the folder without a line not named: $out"
echo "check-layers: allowed includes pass, planted ones fail"
