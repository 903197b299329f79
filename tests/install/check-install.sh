#!/bin/sh
# SPDX-FileCopyrightText: 2026 Velmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of an installed Velmar tree. Each check is one CTest test:
#   check-install.sh tree     BUILD_DIR ROOT   installs BUILD_DIR into ROOT
#   check-install.sh files    ROOT             the files are in their places
#   check-install.sh desktop  ROOT             the menu entry is valid
#   check-install.sh metainfo ROOT             the AppStream file is valid
#   check-install.sh starts   ROOT             the installed binary starts and quits
#   check-install.sh deb      BUILD_DIR OUT    CPack makes a Debian package of it
# The relative install dirs come in as BINDIR and DATADIR, the tools as CMAKE,
# CPACK, DESKTOP_FILE_VALIDATE and APPSTREAMCLI.
set -eu

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

app_id=org.velmar.Velmar
sizes="16 22 24 32 48 64 128 256"

# The width and height of a PNG file, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}

check=$1
shift
case "$check" in
tree)
    build=$1 root=$2
    rm -rf "$root"
    "$CMAKE" --install "$build" --prefix "$root" >/dev/null || fail "cmake --install failed"
    ;;
files)
    root=$1
    share=$root/$DATADIR
    [ -x "$root/$BINDIR/velmar" ] || fail "no executable $BINDIR/velmar"
    for f in "applications/$app_id.desktop" "metainfo/$app_id.metainfo.xml" \
        icons/hicolor/scalable/apps/velmar.svg; do
        [ -s "$share/$f" ] || fail "missing $DATADIR/$f"
    done
    grep -q '<svg' "$share/icons/hicolor/scalable/apps/velmar.svg" || fail "the scalable icon is no SVG"
    for n in $sizes; do
        f=$share/icons/hicolor/${n}x$n/apps/velmar.png
        [ -s "$f" ] || fail "missing icon ${n}x$n"
        got=$(png_size "$f")
        [ "$got" = "${n}x$n" ] || fail "icon in ${n}x$n is $got"
    done
    count=$(find "$share/doc/velmar/examples" -name '*.bst' | wc -l)
    [ "$count" -ge 2 ] || fail "only $count sample bestiaries installed"
    # The entry, its icon and its binary must name each other.
    desktop=$share/applications/$app_id.desktop
    grep -qx 'Exec=velmar' "$desktop" || fail "Exec does not start velmar"
    grep -qx 'Icon=velmar' "$desktop" || fail "Icon is not velmar"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
        "$share/metainfo/$app_id.metainfo.xml" || fail "the metainfo does not launch $app_id.desktop"
    grep -q "<id>$app_id</id>" "$share/metainfo/$app_id.metainfo.xml" || fail "the metainfo id is not $app_id"
    ;;
desktop)
    root=$1
    "$DESKTOP_FILE_VALIDATE" "$root/$DATADIR/applications/$app_id.desktop" || fail "desktop-file-validate"
    ;;
metainfo)
    root=$1
    "$APPSTREAMCLI" validate --no-net "$root/$DATADIR/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
    ;;
starts)
    root=$1
    # Velmar reads the bestiaries of its working directory: give it the samples.
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$root/$DATADIR"/doc/velmar/examples/*.bst "$work"/
    # It must still be running after two seconds, and end cleanly, with
    # status 0, when asked to as a desktop session asks (SIGTERM).
    (cd "$work" && QT_QPA_PLATFORM=offscreen exec "$root/$BINDIR/velmar") &
    pid=$!
    sleep 2
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "velmar ended early with status $?"; }
    kill -TERM "$pid"
    status=0
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        fail "velmar did not end on SIGTERM"
    fi
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "velmar ended with status $status"
    ;;
deb)
    build=$1 out=$2
    rm -rf "$out"
    "$CPACK" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null || fail "cpack failed"
    deb=$(find "$out" -maxdepth 1 -name 'velmar_*.deb')
    [ -n "$deb" ] || fail "no velmar_*.deb made"
    depends=$(dpkg-deb -f "$deb" Depends)
    for p in libqt6widgets6 libqt6gui6 libqt6core6 fonts-urw-base35 fonts-liberation2 fonts-dejavu-core; do
        echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$p" || fail "Depends lacks $p: $depends"
    done
    contents=$(dpkg-deb -c "$deb")
    for f in ./usr/bin/velmar "./usr/share/applications/$app_id.desktop" \
        ./usr/share/icons/hicolor/scalable/apps/velmar.svg; do
        echo "$contents" | grep -q " $f\$" || fail "the package lacks $f"
    done
    rm -rf "$out"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
echo "ok: $check"
