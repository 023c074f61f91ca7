#!/bin/sh
# Installs the build into a fresh prefix, checks that every installed file a
# package needs is there, then builds a small C program against the installed
# header and library with pkg-config and lets it read the serial number of the
# installed emulator. Arguments: BUILD_DIR SOURCE_DIR LIBDIR
set -eu
build=$1
source=$2
libdir=$3
work=$(mktemp -d)
emulator=
cleanup() {
    [ -n "$emulator" ] && kill "$emulator" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

missing=0
for file in $(sed "s|^LIBDIR|$libdir|" "$source/tests/packaging/installed_files.txt") \
    share/palvex/udev/60-palvex-myometer.rules; do
    if [ ! -e "$prefix/$file" ]; then
        echo "not installed: $file"
        missing=1
    fi
done
[ "$missing" -eq 0 ]

export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
# shellcheck disable=SC2046
cc -Wall -Werror -o "$work/serial_number" "$source/tests/packaging/serial_number.c" \
    $(pkg-config --cflags --libs PalvexDevice)

"$prefix/bin/palvex-emulator" > "$work/emulator.out" &
emulator=$!
port=
for _ in $(seq 100); do
    port=$(head -n 1 "$work/emulator.out")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "the emulator printed no port"; exit 1; }

LD_LIBRARY_PATH="$prefix/$libdir" "$work/serial_number" "$port"
