#!/bin/sh
# SPDX-License-Identifier: MIT
# The installed tree as a distribution's checks see it: installs the build into a temporary
# prefix (stripped, as README says) and checks that the files a package carries are there
# and well formed. A check whose tool is missing is skipped with a note, never passed.
#   installed_tree.sh BUILD_DIR SOURCE_DIR [release|sanitize]
set -eu
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "installed_tree: $*" >&2; exit 1; }
skip() { echo "installed_tree: skipped: $*" >&2; }

cmake --install "$build" --prefix "$prefix" --strip >/dev/null || fail "cmake --install failed"

for f in bin/towndrive bin/towndrive-play bin/towndrive-server share/doc/towndrive/LICENSE \
         share/doc/towndrive/THIRD-PARTY-LICENSES.md share/towndrive/content/Scenarios/Tour.json \
         share/applications/org.towndrive.game.desktop share/icons/hicolor/scalable/apps/org.towndrive.game.svg \
         share/metainfo/org.towndrive.game.metainfo.xml lib/systemd/system/towndrive-server.service; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
# Development tools and placeholder files of the content stay behind.
[ ! -e "$prefix/share/towndrive/content/tools" ] || fail "the content's tools are installed"
[ -z "$(find "$prefix" -name '.keep' -o -name '.gitkeep')" ] || fail "placeholder files are installed"

# No folder of the build machine is baked into the executables. A sanitizer build is never
# shipped, and clang's UBSan type names carry each lambda's source path, so it is not asked.
[ "${3:-release}" = sanitize ] ||
for exe in "$prefix"/bin/*; do
  if grep -q -F -e "$source" -e "$build" "$exe"; then
    fail "$(basename "$exe") holds a build path: $(strings "$exe" | grep -F -e "$source" -e "$build" | head -3)"
  fi
done
# The installed runner finds its installed content, not the source tree's.
out=$(env -u TOWNDRIVE_CONTENT "$prefix/bin/towndrive" --list-scenes) || fail "the installed runner cannot list its scenes"
[ -n "$out" ] || fail "the installed runner lists no scenes"

# Man pages: present, section 6, and read by man without a warning.
for page in towndrive towndrive-play towndrive-server; do
  file="$prefix/share/man/man6/$page.6"
  [ -s "$file" ] || fail "no man page $page.6"
  grep -q "^\.TH \"*$(echo "$page" | tr a-z A-Z)\"* \"*6\"*" "$file" || fail "$page.6 is not a section-6 page"
  if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z "$file" 2>&1) || fail "$page.6 does not format: $warnings"
    [ -z "$warnings" ] || fail "$page.6: $warnings"
  else
    skip "groff is missing: $page.6 not formatted"
  fi
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.towndrive.game.desktop" || fail "the desktop entry is not valid"
else
  skip "desktop-file-validate is missing (desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.towndrive.game.metainfo.xml" >&2 ||
    fail "the AppStream metainfo is not valid"
else
  skip "appstreamcli is missing (appstream)"
fi
if command -v systemd-analyze >/dev/null; then
  # The unit names the final install folder; verified against this tree's server.
  unit="$prefix/towndrive-server.service"
  sed "s|ExecStart=[^ ]*/towndrive-server|ExecStart=$prefix/bin/towndrive-server|" \
    "$prefix/lib/systemd/system/towndrive-server.service" >"$unit"
  # The man page it names is in this tree, not yet on the system's man path.
  out=$(systemd-analyze verify --man=no "$unit" 2>&1) || fail "systemd-analyze verify: $out"
  ! echo "$out" | grep -q "towndrive-server.service" || fail "systemd-analyze verify: $out"
else
  skip "systemd-analyze is missing"
fi
echo "installed tree ok"
