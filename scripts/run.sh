#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up and builds the game's runner (not the tests and benchmarks), then runs the main
# job: the headless runner with its tour, on a fresh profile of its own inside the build
# folder, never the user's. Arguments go to the runner (with --profile, that one is used).
# JOBS sets the number of parallel compiles. Set-up and build output go to stderr, so stdout
# carries only what the runner prints (./scripts/run.sh prefs | jq .).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
echo "run.sh: building the runner; the first build takes a few minutes, later ones only what changed" >&2
"$here/scripts/setup.sh" --target towndrive >&2
own="$here/build/tour-profile"
case " $* " in
  *" --profile "*|*" --profile="*) exec "$here/build/app/towndrive" "$@" ;;
esac
if [ "${1:-}" = prefs ]; then
  shift
  exec "$here/build/app/towndrive" prefs --profile "$own" "$@"  # what the last tour left
fi
# Commands that only print leave the last tour's profile for `run.sh prefs`.
for arg in "$@"; do
  case "$arg" in
    --) break ;;
    -h|--help|--help=*|--version|--version=*|--list-scenes|--list-scenes=*|--describe-scene|--describe-scene=*|--describe-prefab|--describe-prefab=*)
      exec "$here/build/app/towndrive" "$@" ;;
  esac
done
rm -rf "$own"
exec "$here/build/app/towndrive" --profile "$own" "$@"
