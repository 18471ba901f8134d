#!/usr/bin/env bash
# Sets up and builds, then runs the game's main job: the headless runner with its demo.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
exec "$here/build/app/towndrive" "$@"
