#!/bin/sh
# SPDX-FileCopyrightText: 2026 Velmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The menu entry's launcher, one case a CTest test:
#   check-launcher.sh ROOT CASE
# It runs on a copy of the installed tree ROOT in which the program and the
# message window are stand-ins that record the folder they were started in
# and the message they were given. HOME is a new folder and every XDG_*
# variable is unset. The install dirs come in as BINDIR, LIBEXECDIR and
# DATADIR.
set -eu

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

root=$1 case=$2
for v in $(env | sed -n 's/^\(XDG_[A-Za-z0-9_]*\)=.*/\1/p'); do unset "$v"; done
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
cp -a "$root" "$t/root"
launcher=$t/root/$LIBEXECDIR/velmar/velmar-start
samples=$t/root/$DATADIR/velmar/samples
out=$t/out
mkdir "$out" "$t/home"
export HOME="$t/home"
cat >"$t/root/$BINDIR/velmar" <<STUB
#!/bin/sh
pwd -P >"$out/started"
STUB
cat >"$t/root/$LIBEXECDIR/velmar/velmar-message" <<STUB
#!/bin/sh
printf '%s\n' "\$*" >"$out/message"
STUB

# Runs the launcher from / and notes its status.
start() {
    rm -f "$out/started" "$out/message"
    status=0
    (cd / && "$launcher") 2>"$out/stderr" || status=$?
}
# The launcher started the program in FOLDER.
started_in() {
    [ "$status" -eq 0 ] || fail "the launcher ended with status $status: $(cat "$out/stderr")"
    [ -s "$out/started" ] || fail "the program was not started"
    [ "$(cat "$out/started")" = "$1" ] || fail "the program ran in $(cat "$out/started"), not in $1"
    [ ! -e "$out/message" ] || fail "a message was shown: $(cat "$out/message")"
}
# FOLDER holds exactly the samples, byte for byte.
holds_samples() {
    [ "$(cd "$samples" && ls)" = "$(cd "$1" && ls)" ] || fail "$1 holds $(cd "$1" && ls)"
    for f in "$samples"/*.bst; do
        cmp -s "$f" "$1/${f##*/}" || fail "${f##*/} in $1 differs from the sample"
    done
}
# The launcher refused with a message naming FOLDER, and started nothing.
refused() {
    [ "$status" -ne 0 ] || fail "the launcher ended with status 0"
    [ ! -e "$out/started" ] || fail "the program was started"
    [ -s "$out/message" ] || fail "no message was shown"
    grep -qF "$1" "$out/message" || fail "the message does not name $1: $(cat "$out/message")"
    grep -qF "$1" "$out/stderr" || fail "the terminal was not told"
}
# A snapshot of a folder: names and contents.
snapshot() {
    (cd "$1" && for f in *; do printf '%s ' "$f"; cksum <"$f"; done)
}
user_dirs() {
    mkdir -p "$HOME/.config"
    printf '# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR="$HOME/Plocha"\n%s\n' "$1" \
        >"$HOME/.config/user-dirs.dirs"
}

case $case in
first)
    # No user-dirs.dirs: ~/Velmar, made with the samples.
    start
    started_in "$HOME/Velmar"
    holds_samples "$HOME/Velmar"
    ;;
keeps)
    # The second start keeps what the user did in the folder.
    start
    started_in "$HOME/Velmar"
    first=$(ls "$samples" | head -n 1)
    last=$(ls "$samples" | tail -n 1)
    printf 'changed\r\n' >>"$HOME/Velmar/$first"
    rm "$HOME/Velmar/$last"
    printf ' \r\n' >"$HOME/Velmar/vlastni.bst"
    before=$(snapshot "$HOME/Velmar")
    start
    started_in "$HOME/Velmar"
    [ "$(snapshot "$HOME/Velmar")" = "$before" ] || fail "the second start changed the folder"
    ;;
documents)
    # The documents folder of user-dirs.dirs, given relative to $HOME.
    mkdir "$HOME/Dokumenty"
    user_dirs 'XDG_DOCUMENTS_DIR="$HOME/Dokumenty"'
    start
    started_in "$HOME/Dokumenty/Velmar"
    holds_samples "$HOME/Dokumenty/Velmar"
    [ ! -e "$HOME/Velmar" ] || fail "~/Velmar was made as well"
    ;;
documents-absolute)
    mkdir "$t/docs"
    user_dirs "XDG_DOCUMENTS_DIR=\"$t/docs\""
    start
    started_in "$t/docs/Velmar"
    holds_samples "$t/docs/Velmar"
    ;;
documents-home)
    # A documents folder that is the home folder itself means none.
    user_dirs 'XDG_DOCUMENTS_DIR="$HOME/"'
    start
    started_in "$HOME/Velmar"
    ;;
documents-missing)
    # A documents folder that does not exist is not made for Velmar.
    user_dirs 'XDG_DOCUMENTS_DIR="$HOME/Dokumenty"'
    start
    started_in "$HOME/Velmar"
    [ ! -e "$HOME/Dokumenty" ] || fail "the documents folder was made"
    ;;
blocked)
    # A file where the folder should be: the folder cannot be made.
    printf 'not a folder\n' >"$HOME/Velmar"
    start
    refused "$HOME/Velmar"
    [ "$(cat "$HOME/Velmar")" = "not a folder" ] || fail "the file in the way was changed"
    [ "$(ls -A "$HOME")" = Velmar ] || fail "something was left in the home folder: $(ls -A "$HOME")"
    ;;
no-samples)
    # A copy that fails leaves no folder behind, so the next start copies again.
    rm "$samples"/*.bst
    start
    refused "$HOME/Velmar"
    [ -z "$(ls -A "$HOME")" ] || fail "a failed copy left $(ls -A "$HOME")"
    ;;
no-home)
    # A home folder that does not exist.
    export HOME="$t/gone"
    start
    refused "$t/gone/Velmar"
    [ ! -e "$t/gone" ] || fail "the missing home folder was made"
    ;;
*)
    fail "unknown case $case"
    ;;
esac
echo "ok: launcher $case"
