#!/bin/sh
# Builds the Debian package from the build folder into a fresh folder and checks
# that it holds every installed file under /usr, the udev rule where udev reads
# packaged rules, and the maintainer scripts. Arguments: BUILD_DIR SOURCE_DIR LIBDIR
set -eu
build=$1
source=$2
libdir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/palvexpro_*.deb)
dpkg-deb --contents "$deb" | awk '{print $6}' > "$work/contents"
dpkg-deb --info "$deb" > "$work/info"

missing=0
for file in $(sed "s|^LIBDIR|usr/$libdir|; t; s|^|usr/|" "$source/tests/packaging/installed_files.txt") \
    lib/udev/rules.d/60-palvex-myometer.rules; do
    if ! grep -qx "./$file" "$work/contents"; then
        echo "not in the package: $file"
        missing=1
    fi
done
for script in postinst postrm triggers; do
    grep -q " $script" "$work/info" || { echo "no $script"; missing=1; }
done
grep -q '^ Depends:.*libqt6widgets6' "$work/info" || { echo "no Qt dependency"; missing=1; }
[ "$missing" -eq 0 ] && echo "package complete"
