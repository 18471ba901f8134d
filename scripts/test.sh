#!/usr/bin/env bash
# Sets up and builds, then runs the whole test suite through ctest.
#   scripts/test.sh [--sanitize]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"
[ "${1:-}" = "--sanitize" ] && build="$here/build-sanitize"
"$here/scripts/setup.sh" "$@"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
ctest --output-on-failure -j "$(nproc)"
