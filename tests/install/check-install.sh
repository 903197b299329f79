#!/bin/sh
# SPDX-FileCopyrightText: 2026 Velmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of an installed Velmar tree and of its Debian package. Each check is
# one CTest test:
#   check-install.sh tree     BUILD_DIR ROOT   installs BUILD_DIR into ROOT
#   check-install.sh files    ROOT             the files are in their places
#   check-install.sh desktop  ROOT             the menu entry is valid
#   check-install.sh metainfo ROOT             the AppStream file is valid
#   check-install.sh starts   ROOT             the menu entry starts the program
#                                              in the user's bestiary folder
#   check-install.sh message  ROOT             the launcher's message window
#                                              stays up until it is closed
#   check-install.sh bestiar  ROOT             velmar-bestiar, its manual pages
#                                              and completion
#   check-install.sh package  SOURCE OUT       builds the package as the
#                                              package preset does, in OUT
#   check-install.sh deb      OUT              its contents and Depends
#   check-install.sh dpkg     OUT              it installs into a private
#                                              root, starts and removes cleanly
#   check-install.sh lintian  OUT              lintian finds no error or warning
# The install dirs come in as PREFIX, BINDIR, LIBEXECDIR and DATADIR, the tools
# as CMAKE, CPACK, DESKTOP_FILE_VALIDATE, APPSTREAMCLI and LINTIAN, the
# typeface packages as the file FONT_PACKAGES.
set -eu

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

app_id=org.velmar.Velmar
sizes="16 22 24 32 48 64 128 256"
# What ctest takes for a skipped test.
skipped=77

# The width and height of a PNG file, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}

# The package that the package check made.
package_file() {
    deb=$(find "$1/packages" -maxdepth 1 -name 'velmar_*.deb')
    [ -n "$deb" ] || fail "no velmar_*.deb in $1/packages"
    echo "$deb"
}

# Starts the menu entry's command, mapped from PREFIX into ROOT, with HOME a
# new folder and every XDG_* variable unset, as a first start after
# installing. The program must run in ~/Velmar, which then holds the samples,
# stay up for two seconds and end with status 0 on SIGTERM, as a desktop
# session asks.
start_from_menu() {
    menu_root=$1 menu_prefix=$2
    exec_line=$(sed -n 's/^Exec=//p' "$menu_root/$DATADIR/applications/$app_id.desktop")
    case $exec_line in
    "$menu_prefix"/*) ;;
    *) fail "Exec=$exec_line is not under $menu_prefix" ;;
    esac
    command=$menu_root/${exec_line#"$menu_prefix"/}
    [ -x "$command" ] || fail "Exec=$exec_line is not in the tree"
    home=$(mktemp -d)
    (
        for v in $(env | sed -n 's/^\(XDG_[A-Za-z0-9_]*\)=.*/\1/p'); do unset "$v"; done
        cd /
        HOME=$home QT_QPA_PLATFORM=offscreen exec "$command"
    ) &
    pid=$!
    sleep 2
    kill -0 "$pid" 2>/dev/null || { wait "$pid" || status=$?; rm -rf "$home"; fail "velmar ended early with status ${status:-0}"; }
    cwd=$(readlink "/proc/$pid/cwd")
    comm=$(cat "/proc/$pid/comm")
    kill -TERM "$pid"
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        rm -rf "$home"
        fail "velmar did not end on SIGTERM"
    fi
    status=0
    wait "$pid" || status=$?
    count=$(find "$home/Velmar" -name '*.bst' | wc -l)
    rm -rf "$home"
    [ "$status" -eq 0 ] || fail "velmar ended with status $status"
    [ "$comm" = velmar ] || fail "the menu entry runs $comm, not velmar"
    [ "$cwd" = "$home/Velmar" ] || fail "velmar ran in $cwd, not in ~/Velmar"
    [ "$count" -ge 2 ] || fail "~/Velmar holds $count sample bestiaries"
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
    for f in "$LIBEXECDIR/velmar/velmar-start" "$LIBEXECDIR/velmar/velmar-message"; do
        [ -x "$root/$f" ] || fail "no executable $f"
    done
    for f in "applications/$app_id.desktop" "metainfo/$app_id.metainfo.xml" \
        icons/hicolor/scalable/apps/velmar.svg doc/velmar/copyright doc/velmar/changelog.Debian.gz \
        doc/velmar/navod.md doc/velmar/screenshots/main-window.png \
        man/man6/velmar.6.gz man/cs/man6/velmar.6.gz; do
        [ -s "$share/$f" ] || fail "missing $DATADIR/$f"
    done
    grep -q '<svg' "$share/icons/hicolor/scalable/apps/velmar.svg" || fail "the scalable icon is no SVG"
    for n in $sizes; do
        f=$share/icons/hicolor/${n}x$n/apps/velmar.png
        [ -s "$f" ] || fail "missing icon ${n}x$n"
        got=$(png_size "$f")
        [ "$got" = "${n}x$n" ] || fail "icon in ${n}x$n is $got"
    done
    count=$(find "$share/velmar/samples" -name '*.bst' | wc -l)
    [ "$count" -ge 2 ] || fail "only $count sample bestiaries installed"
    # Every picture the guide shows is installed beside it.
    for pic in $(sed -n 's/.*](\(screenshots\/[^)]*\)).*/\1/p' "$share/doc/velmar/navod.md"); do
        [ -s "$share/doc/velmar/$pic" ] || fail "the guide shows $pic, which is not installed"
    done
    # The entry, its icon and its launcher must name each other.
    desktop=$share/applications/$app_id.desktop
    grep -qx "Exec=$PREFIX/$LIBEXECDIR/velmar/velmar-start" "$desktop" || fail "Exec does not run the launcher"
    grep -qx 'Icon=velmar' "$desktop" || fail "Icon is not velmar"
    metainfo=$share/metainfo/$app_id.metainfo.xml
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $app_id.desktop"
    grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo id is not $app_id"
    grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the metainfo's licence"
    grep -q "<release version=\"$VERSION\"" "$metainfo" || fail "the metainfo has no release $VERSION"
    grep -q '<screenshot' "$metainfo" || fail "the metainfo has no screenshots"
    # Both manual pages are valid, and the Czech one is Czech.
    for page in "$share/man/man6/velmar.6.gz" "$share/man/cs/man6/velmar.6.gz"; do
        warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
            fail "man cannot format $page"
        [ -z "$warnings" ] || fail "$page: $warnings"
    done
    gzip -cd "$share/man/cs/man6/velmar.6.gz" | grep -q '^\.SH JMÉNO' || fail "the Czech manual page is not Czech"
    gzip -cd "$share/doc/velmar/changelog.Debian.gz" | head -n 1 | grep -q "^velmar ($VERSION-[0-9]*) " ||
        fail "the Debian changelog is not for $VERSION"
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
    start_from_menu "$1" "$PREFIX"
    ;;
message)
    helper=$1/$LIBEXECDIR/velmar/velmar-message
    status=0
    "$helper" >/dev/null 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "velmar-message without a text ended with status $status"
    QT_QPA_PLATFORM=offscreen "$helper" "Zkouška" &
    pid=$!
    sleep 2
    kill -0 "$pid" 2>/dev/null || { wait "$pid" || status=$?; fail "the message window closed by itself (status $status)"; }
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    ;;
package)
    source=$1 out=$2
    rm -rf "$out"
    "$CMAKE" -S "$source" --preset package -B "$out" >/dev/null || fail "configuring the package build failed"
    "$CMAKE" --build "$out" -j 2 >/dev/null || fail "building the package failed"
    (cd "$out" && "$CPACK" --config CPackConfig.cmake >/dev/null) || fail "cpack failed"
    package_file "$out" >/dev/null
    ;;
bestiar)
    root=$1
    tool=$root/$BINDIR/velmar-bestiar
    [ -x "$tool" ] || fail "no executable $BINDIR/velmar-bestiar"
    # The manual page in English and in Czech, each valid and with a NAME
    # line that the whatis database can read.
    for page in "$root/$DATADIR/man/man1/velmar-bestiar.1.gz" "$root/$DATADIR/man/cs/man1/velmar-bestiar.1.gz"; do
        [ -s "$page" ] || fail "no manual page ${page#"$root/"}"
        warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
            fail "man cannot format $page"
        [ -z "$warnings" ] || fail "$page: $warnings"
        if command -v lexgrog >/dev/null; then
            lexgrog "$page" | grep -q ': "velmar-bestiar - ' || fail "lexgrog cannot read the NAME line of $page"
        fi
    done
    gzip -cd "$root/$DATADIR/man/cs/man1/velmar-bestiar.1.gz" | grep -q '^\.SH JMÉNO' ||
        fail "the Czech manual page of velmar-bestiar is not Czech"
    gzip -cd "$root/$DATADIR/man/man1/velmar-bestiar.1.gz" | grep -q '^\.SH NAME' ||
        fail "the English manual page of velmar-bestiar is not English"
    [ -s "$root/$DATADIR/bash-completion/completions/velmar-bestiar" ] || fail "no bash completion"
    "$tool" --version | grep -q '^velmar-bestiar ' || fail "velmar-bestiar --version"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$root/$DATADIR"/velmar/samples/*.bst "$work"/
    cd "$work"
    "$tool" check ./*.bst || fail "the sample bestiaries do not pass check"
    for f in ./*.bst; do
        for format in text csv json; do
            "$tool" export "$f" --format=$format | "$tool" import - --format=$format -o back.bst --force ||
                fail "$format round trip of $f"
            cmp -s "$f" back.bst || fail "$format round trip of $f changed its bytes"
        done
    done
    ;;
deb)
    deb=$(package_file "$1")
    version=$(dpkg-deb -f "$deb" Version)
    case $version in
    "$VERSION"-[0-9]*) ;;
    *) fail "the package's version $version is not $VERSION with a Debian revision" ;;
    esac
    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section is not games"
    depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
    for p in libqt6widgets6 libqt6gui6 libqt6core6 $(grep '^[a-z0-9]' "$FONT_PACKAGES"); do
        echo "$depends" | grep -qx "$p" || fail "Depends lacks $p: $depends"
    done
    twice=$(echo "$depends" | sort | uniq -d)
    [ -z "$twice" ] || fail "Depends names $twice more than once"
    dpkg-deb -f "$deb" Recommends | grep -qw xdg-user-dirs || fail "xdg-user-dirs is not recommended"
    contents=$(dpkg-deb -c "$deb")
    for f in ./usr/games/velmar ./usr/libexec/velmar/velmar-start ./usr/libexec/velmar/velmar-message \
        "./usr/share/applications/$app_id.desktop" ./usr/share/icons/hicolor/scalable/apps/velmar.svg \
        ./usr/share/doc/velmar/copyright ./usr/share/doc/velmar/changelog.Debian.gz \
        ./usr/share/man/man6/velmar.6.gz ./usr/share/man/cs/man6/velmar.6.gz \
        ./usr/share/doc/velmar/navod.md ./usr/share/velmar/samples/ \
        ./usr/games/velmar-bestiar ./usr/share/man/man1/velmar-bestiar.1.gz \
        ./usr/share/man/cs/man1/velmar-bestiar.1.gz \
        ./usr/share/bash-completion/completions/velmar-bestiar; do
        echo "$contents" | grep -q " $f\$" || fail "the package lacks $f"
    done
    # A game's programs go to /usr/games, as the section says.
    if echo "$contents" | grep -q ' \./usr/bin/'; then
        fail "the package installs into /usr/bin"
    fi
    ;;
dpkg)
    deb=$(package_file "$1")
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    : >"$root/var/lib/dpkg/status"
    # The libraries are on this machine, not in the private root's database.
    dpkg --root="$root" --force-not-root --force-depends -i "$deb" >/dev/null 2>&1 || fail "dpkg -i failed"
    start_from_menu "$root/usr" /usr
    dpkg --root="$root" --force-not-root -P velmar >/dev/null || fail "dpkg -P failed"
    left=$(find "$root" -path "$root/var" -prune -o -print | sed "s|^$root||" | grep . || true)
    [ -z "$left" ] || fail "removing the package left $left"
    ;;
lintian)
    deb=$(package_file "$1")
    if [ -z "${LINTIAN:-}" ] || [ ! -x "$LINTIAN" ]; then
        echo "lintian is not installed (scripts/install-deps test installs it)"
        exit $skipped
    fi
    report=$("$LINTIAN" --pedantic --display-info --info "$deb" 2>&1) || true
    echo "$report"
    if echo "$report" | grep -q '^[EW]: '; then
        fail "lintian reports errors or warnings"
    fi
    ;;
*)
    fail "unknown check $check"
    ;;
esac
echo "ok: $check"
