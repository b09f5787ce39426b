#!/usr/bin/env bash
# Runs the Windows installer silently in a fresh Wine prefix and checks what
# a user gets: both programs in one folder under Program Files with the
# licences, starting from there, the Start-menu shortcuts, the entry in the
# list of installed programs, and the sample pictures in C:\pict beside a
# picture of the user's own, which stays as it was. The first install goes
# over an earlier version's layout (a folder per edition), the second over
# the same version: each upgrades in place, with one entry and no stale file.
# Then uninstalls silently and checks that nothing of Trimora is left: the
# user's picture alone remains.
#
#   wine_installer_test.sh <setup.exe> <display version>
set -Eeuo pipefail
setup=$1 version=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_run=$here/../support/wine-run

work=$(mktemp -d "${TMPDIR:-/tmp}/trimora-wine-setup.XXXXXX")
export WINEPREFIX=$work/prefix
xserver='' program=''
cleanup() {
    for pid in $program $xserver; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    [[ -n ${KEEP:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
# A step that fails without a check of its own says which it was.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND ended with status $?" >&2' ERR
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
wine() { "$wine_run" "$WINEPREFIX" - -- "$@"; }
settle() { /usr/lib/wine/wineserver -w; }

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xserver=$!
read -r -t 10 number <&"$displayfd" || fail "the X server did not start"
export DISPLAY=:$number

drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/Trimora"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Trimora"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trimora'

# A fresh prefix (wine-run makes it on first use), with a picture of the
# user's own already in C:\pict.
wine cmd /c exit >/dev/null 2>&1
settle
mkdir -p "$drive/pict"
printf 'the user'"'"'s own picture\n' >"$drive/pict/bmw.bmp"
before=$(cd "$drive" && find . -path ./users -prune -o -path ./windows -prune -o -print | sort)

# What an earlier version left: a folder per edition, each with its own Qt,
# and its entry among the installed programs.
for edition in trimoraplus trimora; do
    mkdir -p "$installed/$edition/platforms"
    printf 'earlier\n' >"$installed/$edition/$edition.exe"
    printf 'earlier\n' >"$installed/$edition/Qt6Core.dll"
done
wine reg add "$key" /v DisplayVersion /d 0.99 /f /reg:64 >/dev/null 2>&1
wine reg add "$key" /v InstallLocation /d 'C:\Program Files\Trimora' /f /reg:64 >/dev/null 2>&1
settle

installed_files() { (cd "$installed" && find . | sort); }
wine "Z:$setup" /S
settle
for file in trimoraplus.exe trimoraplus-music.dll jpg/1.jpg jpg/cb.mp3 platforms/qwindows.dll \
            trimora.exe LICENSE.txt THIRD-PARTY-NOTICES.txt README.txt uninstall.exe; do
    [[ -f $installed/$file ]] || fail "not installed: $file"
done
for stale in trimoraplus trimora pict; do
    [[ ! -e $installed/$stale ]] || fail "installed folder holds $stale\\: $(cd "$installed/$stale" && find . | head)"
done
copies=$(find "$installed" -iname qt6core.dll | wc -l)
((copies == 1)) || fail "$copies copies of Qt6Core.dll"
echo "ok: both programs in one folder under Program Files, with the licences; the earlier layout gone"
first=$(installed_files)
wine "Z:$setup" /S
settle
[[ $(installed_files) == "$first" ]] || fail "installing again changed the files:
$(diff <(echo "$first") <(installed_files))"
entries=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s /reg:64 2>/dev/null |
          tr -d '\r' | grep -cE '^ +DisplayName +REG_SZ +Trimora$' || true)
((entries == 1)) || fail "$entries entries for Trimora among the installed programs"
echo "ok: installed again over the same version: the same files, one entry"
for link in "Trimora Plus.lnk" "Trimora.lnk"; do
    [[ -f $menu/$link ]] || fail "no Start-menu shortcut $link"
done
echo "ok: Start-menu shortcuts"

entry=$(wine reg query "$key" /reg:64 2>/dev/null | tr -d '\r')
value() { awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' <<<"$entry"; }
[[ $(value DisplayName) == Trimora ]] || fail "uninstall entry: DisplayName $(value DisplayName)"
[[ $(value DisplayVersion) == "$version" ]] || fail "uninstall entry: DisplayVersion $(value DisplayVersion)"
# What the list of installed programs shows as the size: the installed files'.
size=$(($(value EstimatedSize)))
on_disk=$(find "$installed" -type f -printf '%s\n' | awk '{ sum += $1 } END { print int(sum / 1024) }')
((size > 0 && size * 10 >= on_disk * 9 && size * 10 <= on_disk * 11)) ||
    fail "uninstall entry: EstimatedSize $size KiB, the files take $on_disk KiB"
[[ $(value UninstallString) == *uninstall.exe* ]] || fail "uninstall entry: no UninstallString"
echo "ok: listed among installed programs as Trimora $version, $((size)) KiB"

cmp -s "$drive/pict/1.jpg" "$here/../../resources/pict/1.jpg" || fail "C:\\pict\\1.jpg is not the sample"
cmp -s "$drive/pict/bmw2.bmp" "$here/../../resources/pict/bmw2.bmp" || fail "C:\\pict\\bmw2.bmp is not the sample"
grep -q "the user's own picture" "$drive/pict/bmw.bmp" || fail "the user's C:\\pict\\bmw.bmp was overwritten"
echo "ok: sample pictures in C:\\pict, the user's own one kept"

# Each installed program starts from where it was installed and shows its window.
# A cold start under Wine on a busy machine can take many seconds; the wait
# is generous because only a window that never comes is a fault.
for program_file in trimoraplus.exe trimora.exe; do
    wine "C:\\Program Files\\Trimora\\$program_file" >"$work/program.out" 2>&1 &
    program=$!
    shown='' why="no window within 90 s"
    for _ in $(seq 900); do
        if xdotool search --onlyvisible --name '^Trimora$' >/dev/null 2>&1; then
            shown=yes
            break
        fi
        if ! kill -0 "$program" 2>/dev/null; then
            status=0
            wait "$program" || status=$?
            why="it ended with status $status before showing a window"
            break
        fi
        sleep 0.1
    done
    [[ -n $shown ]] || fail "the installed $program_file: $why
its output: $(cat "$work/program.out")
the windows there were: $(xwininfo -root -tree 2>&1 | grep -v 'has no name' | tail -n +5)"
    # Stop the program and wait for the Wine server to be gone, so that the
    # next program starts a server of its own instead of meeting a dying one.
    /usr/lib/wine/wineserver -k
    settle
    wait "$program" 2>/dev/null || true
    program=
    echo "ok: the installed $program_file starts"
done

wine "C:\\Program Files\\Trimora\\uninstall.exe" /S
settle
[[ ! -e $installed ]] || fail "left behind: $(cd "$installed" && find . | head)"
[[ ! -e $menu ]] || fail "Start-menu folder left behind"
wine reg query "$key" /reg:64 >/dev/null 2>&1 && fail "the uninstall entry is still there"
after=$(cd "$drive" && find . -path ./users -prune -o -path ./windows -prune -o -print | sort)
[[ $after == "$before" ]] || fail "the uninstall left other files than before the install:
$(diff <(echo "$before") <(echo "$after"))"
echo "ok: uninstalled; C:\\ is as before the install, the user's picture kept"
echo PASS
