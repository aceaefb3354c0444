#!/usr/bin/env bash
# Installs a build into a fresh prefix, checks the installed files, starts the installed program on a virtual
# display and checks that it uses the installed resources, then builds the Debian package and checks its files.
# Usage: QovInstallTest.sh path/to/build
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
files=(bin/qov share/qov/resources/images/Online.svg share/applications/qov.desktop
       share/icons/hicolor/scalable/apps/qov.svg)
for file in "${files[@]}"; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
[ -x "$prefix/bin/qov" ] || { echo "bin/qov is not executable" >&2; exit 1; }
grep -qx 'Exec=qov' "$prefix/share/applications/qov.desktop"
grep -qx 'Icon=qov' "$prefix/share/applications/qov.desktop"

bash "$here/QovMainWindowTest.sh" "$prefix/bin/qov" "Resources: $prefix/share/qov/resources"

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$(ls "$work"/package/*.deb)
listing=$(dpkg-deb -c "$deb")
for file in "${files[@]}"; do
  # A here-string, not a pipe: grep -q stops reading at its match and would fail the pipe under pipefail.
  grep -q " \./usr/$file\$" <<< "$listing" || { echo "not in the package: usr/$file" >&2; exit 1; }
done
grep -q 'fonts-oxygen' <<< "$(dpkg-deb -f "$deb" Depends)"
echo "installed and packaged"
