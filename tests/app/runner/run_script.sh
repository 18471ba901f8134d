#!/bin/sh
# SPDX-License-Identifier: MIT
# scripts/run.sh as a user pipes it: stdout carries only what the runner prints (JSON parses),
# and commands that only print leave the last tour's profile alone.
#   run_script.sh SOURCE_DIR
set -eu
here=$1
fail() { echo "run_script: $*" >&2; exit 1; }
"$here/scripts/run.sh" --profile memory --seconds 0.1 --dump-prefs 2>/dev/null | jq -e '.VersionCode.value == 100' >/dev/null ||
  fail "run.sh --dump-prefs | jq . does not parse"
profile="$here/build/tour-profile"
mkdir -p "$profile"
touch "$profile/kept"
for command in --version --help --list-scenes "--describe-scene Menu"; do
  # shellcheck disable=SC2086
  out=$("$here/scripts/run.sh" $command 2>/dev/null) || fail "run.sh $command failed"
  [ -n "$out" ] || fail "run.sh $command printed nothing on stdout"
  [ -e "$profile/kept" ] || fail "run.sh $command wiped the tour's profile"
done
"$here/scripts/run.sh" prefs 2>/dev/null | jq -e . >/dev/null || fail "run.sh prefs | jq . does not parse"
"$here/scripts/run.sh" --version 2>/dev/null | grep -qx 'towndrive [0-9.]* (build [0-9]*, .*)' || fail "run.sh --version prints more than the version"
