#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the missing Debian packages, configures (CMakePresets.json) and builds.
#   scripts/setup.sh [--sanitize] [--build-dir DIR] [--target TARGET]
# JOBS sets the number of parallel compiles (default: every processor).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
preset=normal
build="$here/build"
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) preset=sanitize; build="$here/build-sanitize" ;;
    --build-dir) build="$2"; shift ;;
    --target) targets+=(--target "$2"); shift ;;
    *) echo "setup.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
jobs=${JOBS:-$(nproc)}

missing=()
while read -r pkg; do
  case "$pkg" in ''|'#'*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done < "$here/scripts/packages.txt"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# Compiles go through ccache; its cache (~/.cache/ccache unless CCACHE_DIR says otherwise)
# outlives the checkout, so a fresh clone builds from it. Paths are taken relative to the
# checkout, so clones in other folders share the entries.
launcher=()
if command -v ccache >/dev/null; then
  cc="/usr/bin/env;CCACHE_BASEDIR=$here;CCACHE_NOHASHDIR=true;ccache"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER="$cc" -DCMAKE_CXX_COMPILER_LAUNCHER="$cc")
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  (cd "$here" && cmake --preset "$preset" -B "$build" "${generator[@]}" "${launcher[@]}")
fi
cmake --build "$build" -j "$jobs" "${targets[@]}"
