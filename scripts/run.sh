#!/usr/bin/env bash
# Sets up and builds the game's runner (not the tests and benchmarks), then runs the main
# job: the headless runner with its tour, on a fresh profile of its own inside the build
# folder, never the user's. Arguments go to the runner (with --profile, that one is used).
# JOBS sets the number of parallel compiles.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
echo "run.sh: building the runner; the first build takes a few minutes, later ones only what changed"
"$here/scripts/setup.sh" --target towndrive
own="$here/build/tour-profile"
case " $* " in
  *" --profile "*|*" --profile="*) exec "$here/build/app/towndrive" "$@" ;;
esac
if [ "${1:-}" = prefs ]; then
  shift
  exec "$here/build/app/towndrive" prefs --profile "$own" "$@"  # what the last tour left
fi
rm -rf "$own"
exec "$here/build/app/towndrive" --profile "$own" "$@"
