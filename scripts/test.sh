#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up and builds, then runs the whole test suite through ctest.
#   scripts/test.sh [--sanitize] [CTEST ARGUMENTS...]     e.g. scripts/test.sh -R Format
# JOBS sets the number of parallel compiles and tests (default: every processor).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"
setup=()
if [ "${1:-}" = "--sanitize" ]; then
  build="$here/build-sanitize"
  setup=(--sanitize)
  shift
fi
echo "test.sh: building the game, its tests and benchmarks into ${build#"$here"/}, then running the suite through ctest" >&2
"$here/scripts/setup.sh" "${setup[@]}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
