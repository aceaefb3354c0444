#!/usr/bin/env bash
# Installs a build into a fresh prefix, checks the installed files and the registered document type, starts the
# installed program on a virtual display and checks that it uses the installed resources, then builds the Debian
# package and checks its files and its stripped program.
# Usage: QovInstallTest.sh path/to/build
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
files=(bin/qov share/qov/resources/images/Online.svg share/applications/qov.desktop
       share/icons/hicolor/scalable/apps/qov.svg share/mime/packages/qov.xml share/doc/qov/copyright)
for file in "${files[@]}"; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
[ -x "$prefix/bin/qov" ] || { echo "bin/qov is not executable" >&2; exit 1; }
# A document handed over by the desktop opens in the program; .qov files are of the type it declares.
grep -qx 'Exec=qov %f' "$prefix/share/applications/qov.desktop"
grep -qx 'Icon=qov' "$prefix/share/applications/qov.desktop"
grep -qx 'MimeType=application/x-qov;' "$prefix/share/applications/qov.desktop"
grep -q '<glob pattern="\*.qov"/>' "$prefix/share/mime/packages/qov.xml"
# An installation into a prefix registers the type there at once.
if command -v update-mime-database >/dev/null; then
  grep -q ':application/x-qov:\*\.qov$' "$prefix/share/mime/globs2" || { echo "the type is not registered" >&2; exit 1; }
fi

bash "$here/QovMainWindowTest.sh" "$prefix/bin/qov" "Resources: $prefix/share/qov/resources"

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$(ls "$work"/package/*.deb)
listing=$(dpkg-deb -c "$deb")
for file in "${files[@]}"; do
  # A here-string, not a pipe: grep -q stops reading at its match and would fail the pipe under pipefail.
  grep -q " \./usr/$file\$" <<< "$listing" || { echo "not in the package: usr/$file" >&2; exit 1; }
done
grep -q 'fonts-oxygen' <<< "$(dpkg-deb -f "$deb" Depends)"
# The package registers nothing itself (the system's triggers do), and its program carries no symbol table or
# debugging information.
if grep -q 'mime/mime.cache' <<< "$listing"; then echo "the package holds a MIME cache" >&2; exit 1; fi
dpkg-deb -x "$deb" "$work/unpacked"
sections=$(readelf -S -W "$work/unpacked/usr/bin/qov")
if grep -qE '\.symtab|\.debug_info' <<< "$sections"; then echo "the packaged program is not stripped" >&2; exit 1; fi
echo "installed and packaged"
