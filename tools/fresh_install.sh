#!/usr/bin/env bash
# Installs the Debian package on a fresh, minimal Debian 12 (bookworm) root, the way
# a player does (`apt-get install ./petloom_*.deb`), and checks it works there:
#   install    every dependency resolves from Debian's archive alone
#   libraries  what the game links or opens at run time came with it
#   version    `petloom --version` from a user's login shell (/usr/games on PATH)
#   autoplay   two bot levels headless into the user's fresh data folder, no option
#              but a fixed seed (the check is of the install, not of the bot's luck)
#   content    `--check-content /usr/share/games/petloom` is clean
#   assets     `--assets` at a copy of the content plays with the installed copy
#              hidden, and at a folder that is not content exits 1
#   desktop    the desktop entry validates
#   menu       the entry, looked up by its id as a desktop menu does (gtk-launch),
#              starts the game's window on an X screen; a picture of that screen
#   icon       the icon resolves in the hicolor theme and its cache names it
#   remove     `apt-get remove` leaves nothing of ours but the user's data
# Each check prints one line, ok or FAIL; the exit status is 0 only if all pass.
#
# Checks up to `assets` run before anything else is installed in the root, so the
# package's own dependencies are all they have. The desktop tools (desktop-file-utils,
# Xvfb, gtk-launch, xwd, xprop) are then installed for the checks alone, and the package is
# installed again on top of them, as on a desktop that already has GTK's icon cache.
#
# Usage: sudo tools/fresh_install.sh [--deb FILE] [--cache DIR] [--refresh] [--mirror URL] [--no-recommends]
#   --deb FILE   the package to check (default: build one with ./petloom package)
#   --no-recommends  install with --no-install-recommends, so the declared
#                dependencies alone must carry every check
#   --cache DIR  where the bookworm base root, downloaded packages and the last run's
#                logs, screen picture and root are kept (default /var/cache/petloom-fresh);
#                never inside the source or build tree. The next run replaces the root.
#   --refresh    make the base root again from the archive
#   --mirror URL the Debian archive to make it from (default: debootstrap's)
# Needs root, debootstrap (installed when missing) and Debian's archive. An interrupted
# run lets the step in progress end, then unmounts what it mounted.
set -uo pipefail

mirror=""  # debootstrap's own default, Debian's archive
cache=/var/cache/petloom-fresh
deb=""
refresh=0
install_flags=""
while [ $# -gt 0 ]; do
  case "$1" in
    --deb) deb="${2:-}"; shift 2 ;;
    --cache) cache="${2:-}"; shift 2 ;;
    --refresh) refresh=1; shift ;;
    --mirror) mirror="${2:-}"; shift 2 ;;
    --no-recommends) install_flags="--no-install-recommends"; shift ;;
    -h | --help) sed -n '2,/^set -uo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "fresh_install: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done

src="$(cd "$(dirname "$0")/.." && pwd)"
started=$SECONDS
[ "$(id -u)" -eq 0 ] || { echo "fresh_install: needs root (chroot, mounts, debootstrap)" >&2; exit 2; }
cache="$(realpath -m "$cache")"
case "$cache/" in
  "$src"/*) echo "fresh_install: the cache $cache is inside the source tree; choose another" >&2; exit 2 ;;
esac

root="$cache/root"
logs="$cache/last-run"
user=player
failures=0
passes=0
ok() { echo "ok   $*"; passes=$((passes + 1)); }
# Seconds since the start at each step, kept in the logs folder.
mark() { echo "$((SECONDS - started)) s  $*" >>"$logs/timing.txt"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# --- mounts, undone on every exit -------------------------------------------------
mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null ||
      echo "fresh_install: could not unmount ${mounted[i]}" >&2
  done
  mounted=()
}
trap unmount_all EXIT
trap 'exit 130' INT TERM
# Each mount is private, so nothing mounted below it reaches the host's own tree.
mount_in() { # mount_in TARGET MOUNT-ARGS...
  local target="$1"
  shift
  mkdir -p "$target" && mount "$@" "$target" && mounted+=("$target") && mount --make-private "$target"
}
# Anything still mounted below a folder (a run that was killed before its trap).
mounts_below() { awk -v p="$1/" 'index($2 "/", p) == 1 {print $2}' /proc/self/mounts; }
remove_root() {
  local m
  for m in $(mounts_below "$root" | sort -r); do umount "$m" 2>/dev/null || umount -l "$m"; done
  if [ -n "$(mounts_below "$root")" ]; then
    echo "fresh_install: $root still has mounts; not removing it" >&2
    return 1
  fi
  rm -rf --one-file-system "$root"
}

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }
# A command in the player's login shell, so PATH is the one a player gets.
as_player() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 runuser -l "$user" -c "$1"; }

# --- the package --------------------------------------------------------------------
mkdir -p "$cache" "$logs" "$cache/archives/partial"
rm -f "$logs"/*
mark "start"
if [ -z "$deb" ]; then
  echo "fresh_install: building the package (./petloom package, log in $logs/package.log)" >&2
  if ! (cd "$src" && ./petloom package) >"$logs/package.log" 2>&1; then
    fail "package: ./petloom package failed (tail of $logs/package.log below)"
    tail -5 "$logs/package.log"
    exit 1
  fi
  deb="$(ls -t "$src"/build/release/petloom_*.deb 2>/dev/null | head -1)"
fi
if [ ! -f "$deb" ]; then
  fail "package: no .deb at '${deb}'"
  exit 1
fi
deb="$(realpath "$deb")"
deb_name="$(basename "$deb")"
deb_version="$(dpkg-deb -f "$deb" Version)"

# --- the base root: debootstrap once, then a pristine copy for each run ------------------
base="$cache/bookworm-minbase.tar"
if [ "$refresh" -eq 1 ] || [ ! -s "$base" ]; then
  command -v debootstrap >/dev/null || apt-get install -y debootstrap >"$logs/debootstrap-install.log" 2>&1
  echo "fresh_install: making a bookworm base root with debootstrap (log in $logs/debootstrap.log)" >&2
  build="$cache/base-build"
  root="$build" remove_root || exit 1
  if ! debootstrap --variant=minbase bookworm "$build" $mirror >"$logs/debootstrap.log" 2>&1; then
    fail "fresh root: debootstrap bookworm failed (tail of $logs/debootstrap.log below)"
    tail -5 "$logs/debootstrap.log"
    exit 1
  fi
  # The archive debootstrap used, with the point-release updates and the security
  # archive beside it, as a Debian 12 installer sets them up.
  archive="$(awk '$1 == "deb" {print $2; exit}' "$build/etc/apt/sources.list")"
  cat >"$build/etc/apt/sources.list" <<EOF
deb $archive bookworm main
deb $archive bookworm-updates main
deb $archive-security bookworm-security main
EOF
  tar -C "$build" -cf "$base.part" . && mv "$base.part" "$base"
  root="$build" remove_root
fi

mark "base root ready"
remove_root || exit 1
mkdir -p "$root"
tar -C "$root" -xf "$base" || { fail "fresh root: cannot unpack $base"; exit 1; }

mount_in "$root/proc" -t proc proc
mount_in "$root/sys" --bind /sys
mount_in "$root/dev" --bind /dev
mount_in "$root/dev/shm" -t tmpfs -o mode=1777 shm
mount_in "$root/tmp" -t tmpfs -o mode=1777 tmp
mount_in "$root/var/cache/apt/archives" --bind "$cache/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A root thrown away after the run: dpkg need not sync every file it unpacks.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/throwaway-root-unsafe-io"
in_root useradd -m -s /bin/bash "$user"
in_root dpkg-query -W -f='${Package}\n' | sort >"$logs/packages-base.txt"
cp "$deb" "$root/tmp/$deb_name"
mark "fresh root unpacked and mounted"

# --- install from Debian's archive alone ------------------------------------------------
install_game() { # install_game LOG
  in_root sh -c "cd /tmp && apt-get install -y $install_flags ./$deb_name" >"$1" 2>&1 &&
    [ "$(in_root dpkg-query -W -f='${Status}' petloom 2>/dev/null)" = "install ok installed" ]
}
installed=0
if ! in_root apt-get update >"$logs/apt-update.log" 2>&1; then
  fail "install: apt-get update in the fresh root failed (see $logs/apt-update.log)"
elif ! install_game "$logs/install.log"; then
  fail "install: apt-get install ./$deb_name failed: $(grep -E '^(E:| [a-z].*: Depends)' "$logs/install.log" | head -3 | tr '\n' ' ')"
else
  installed=1
  in_root dpkg-query -W -f='${Package}\n' | sort >"$logs/packages-game.txt"
  pulled="$(comm -13 "$logs/packages-base.txt" "$logs/packages-game.txt" | grep -cvx petloom)"
  # apt marks an installed version that no configured archive offers as "local".
  local_only="$(in_root apt list --installed 2>/dev/null | grep -E '[[,]local[],]' | cut -d/ -f1 | grep -vx petloom | tr '\n' ' ')"
  sources="$(grep -v '^#' "$root/etc/apt/sources.list" | awk '{print $3}' | paste -sd' ')"
  if [ -n "$local_only" ]; then
    fail "install: installed but offered by no archive: $local_only"
  else
    ok "install: apt-get install $install_flags${install_flags:+ }./$deb_name on a minimal bookworm root pulled $pulled packages, all from Debian's archive ($sources)"
  fi
fi

mark "installed"
if [ "$installed" -eq 1 ]; then
  # What the game links, and what it opens only at run time (libcurl for the
  # connectivity probe, the GL library and Mesa's software driver for a window, the
  # fonts its text is drawn with), all present before any check tool is installed.
  missing="$(in_root ldd /usr/games/petloom /usr/lib/games/petloom/petloom_window.so 2>&1 | grep 'not found' | awk '{print $1}' | sort -u | tr '\n' ' ')"
  for lib in libcurl.so.4 libGL.so.1; do
    in_root ldconfig -p | grep -q "^[[:space:]]*$lib " || missing+="$lib "
  done
  ls "$root"/usr/lib/*/dri/swrast_dri.so >/dev/null 2>&1 || missing+="swrast_dri.so "
  for font in /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc /usr/share/fonts/truetype/tlwg/Loma.ttf; do
    [ -f "$root$font" ] || missing+="$font "
  done
  if [ -z "$missing" ]; then
    ok "libraries: the game and its window module link nothing missing; libcurl, libGL, Mesa's software driver and the fonts came with it"
  else
    fail "libraries: missing after the install: $missing"
  fi
fi

if [ "$installed" -eq 0 ]; then
  for check in libraries version autoplay content assets desktop menu icon remove; do fail "$check: not checked, the package did not install"; done
  echo "fresh_install: $passes ok, $failures FAIL in $((SECONDS - started)) s; logs in $logs"
  exit 1
fi

# --- the installed game, with nothing but its own dependencies ------------------------------
version="$(as_player 'petloom --version' 2>&1)"
if [ "$version" = "petloom $deb_version" ]; then
  ok "version: '$(as_player 'command -v petloom')' --version from a login shell says '$version'"
else
  fail "version: petloom --version said '$version', the package is $deb_version"
fi

data="/home/$user/.local/share/petloom"
as_player 'petloom --headless --autoplay --levels 2 --seed 1' >"$logs/autoplay.out" 2>"$logs/autoplay.err"
status=$?
lines="$(grep -c '^{"level"' "$logs/autoplay.out")"
if [ "$status" -eq 0 ] && [ "$lines" -eq 2 ] && [ -n "$(ls -A "$root$data" 2>/dev/null)" ]; then
  ok "autoplay: 2 levels headless with no option, saved in the fresh $data ($(tail -1 "$logs/autoplay.out" | cut -c1-60)...)"
else
  fail "autoplay: exit $status, $lines level lines, data folder $(ls -A "$root$data" 2>/dev/null | wc -l) files (see $logs/autoplay.err: $(tail -1 "$logs/autoplay.err"))"
fi

as_player 'petloom --check-content /usr/share/games/petloom' >"$logs/check-content.out" 2>&1
status=$?
if [ "$status" -eq 0 ] && [ "$(tail -1 "$logs/check-content.out")" = "content check: 0 errors" ]; then
  ok "content: --check-content /usr/share/games/petloom is clean ($(tail -1 "$logs/check-content.out"))"
else
  fail "content: --check-content exit $status: $(head -2 "$logs/check-content.out" | tr '\n' ' ')"
fi

# --assets: a copy of the content is played while the installed copy is hidden (and
# then the game without --assets must refuse, so it was the installed copy before),
# and a folder that is not content is refused with the checker's messages.
as_player 'rm -rf ~/content-copy ~/not-content && cp -r /usr/share/games/petloom ~/content-copy && mkdir ~/not-content && echo hello >~/not-content/readme.txt'
mv "$root/usr/share/games/petloom" "$root/usr/share/games/petloom.hidden"
as_player 'petloom --headless --autoplay --levels 1 --seed 1 --assets ~/content-copy --data-dir "$(mktemp -d)"' >"$logs/assets-copy.out" 2>"$logs/assets-copy.err"
copy_status=$?
copy_lines="$(grep -c '^{"level"' "$logs/assets-copy.out")"
as_player 'petloom --headless --autoplay --levels 1 --seed 1 --data-dir "$(mktemp -d)"' >"$logs/assets-none.out" 2>&1
none_status=$?
mv "$root/usr/share/games/petloom.hidden" "$root/usr/share/games/petloom"
as_player 'petloom --headless --autoplay --levels 1 --seed 1 --assets ~/not-content --data-dir "$(mktemp -d)"' >"$logs/assets-wrong.out" 2>&1
wrong_status=$?
if [ "$copy_status" -eq 0 ] && [ "$copy_lines" -eq 1 ] && [ "$none_status" -ne 0 ] && [ "$wrong_status" -eq 1 ]; then
  ok "assets: a copy plays with the installed content hidden (without --assets: exit $none_status); a wrong folder: exit 1, '$(head -1 "$logs/assets-wrong.out" | cut -c1-70)'"
else
  fail "assets: copy exit $copy_status with $copy_lines level lines, no option with the content hidden exit $none_status (want non-zero), wrong folder exit $wrong_status (want 1); see $logs/assets-*"
fi

mark "headless checks done"
# --- a desktop on top: the check tools, then the package again -----------------------------
tools="desktop-file-utils xvfb x11-apps x11-utils netpbm libgtk-3-bin"
if ! in_root apt-get remove -y petloom >"$logs/remove-first.log" 2>&1 ||
  ! in_root apt-get install -y --no-install-recommends $tools >"$logs/tools.log" 2>&1 ||
  ! install_game "$logs/install-desktop.log"; then
  for check in desktop menu icon remove; do fail "$check: not checked, the check tools or the second install failed (see $logs/tools.log, install-desktop.log)"; done
  echo "fresh_install: $passes ok, $failures FAIL in $((SECONDS - started)) s; logs in $logs"
  exit 1
fi

entry=/usr/share/applications/petloom.desktop
mark "check tools and second install done"
if in_root desktop-file-validate "$entry" >"$logs/desktop-validate.out" 2>&1 && [ ! -s "$logs/desktop-validate.out" ]; then
  ok "desktop: $entry validates with no message"
else
  fail "desktop: desktop-file-validate: $(head -3 "$logs/desktop-validate.out" | tr '\n' ' ')"
fi

# The menu launch runs in its own process and network namespaces: the X server and the
# game it starts end with it, and the X display cannot meet one of the host's.
shot=/tmp/menu-launch.png
cat >"$root/tmp/menu-launch.sh" <<EOF
Xvfb :0 -screen 0 720x1280x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
xvfb=\$!
for i in \$(seq 100); do [ -S /tmp/.X11-unix/X0 ] && break; sleep 0.1; done
runuser -l $user -c 'DISPLAY=:0 gtk-launch petloom' >/tmp/game.log 2>&1
echo "gtk-launch exit \$?" >/tmp/launch.status
for i in \$(seq 600); do grep -q 'window: first frame on screen' /tmp/game.log && break; sleep 0.1; done
sleep 4
for w in \$(xwininfo -root -children -display :0 | awk '/^ +0x/ {print \$1}'); do
  xprop -display :0 -id \$w WM_CLASS WM_NAME 2>/dev/null | tr '\n' ' '; echo
done | grep WM_CLASS >/tmp/windows.txt
xwd -root -display :0 -silent | xwdtopnm 2>/dev/null | pnmtopng >$shot 2>/dev/null
pngtopnm $shot | ppmhist -noheader 2>/dev/null | wc -l >/tmp/screen.colours
game=""
for p in /proc/[0-9]*; do [ "\$(cat \$p/comm 2>/dev/null)" = petloom ] && game=\${p#/proc/}; done
echo "game pid \${game:-none}" >>/tmp/launch.status
[ -n "\$game" ] && kill \$game
sleep 1
kill \$xvfb
EOF
unshare --pid --fork --net --mount-proc="$root/proc" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 sh /tmp/menu-launch.sh >"$logs/menu-launch.out" 2>&1
cp "$root/tmp/game.log" "$logs/menu-game.log" 2>/dev/null
cp "$root/tmp/launch.status" "$logs/menu-launch.status" 2>/dev/null
cp "$root$shot" "$logs/menu-launch.png" 2>/dev/null
cp "$root/tmp/windows.txt" "$logs/menu-windows.txt" 2>/dev/null
# The window's class is the entry's id, so a desktop groups the window under the entry and its icon.
window="$(grep -m1 -E 'WM_CLASS\(STRING\) = ("petloom"|"[^"]*", "petloom")' "$logs/menu-windows.txt" 2>/dev/null |
  grep -oE 'WM_NAME\([A-Z0-9_]+\) = "[^"]*"')"
first_frame="$(grep -o 'window: first frame on screen.*' "$logs/menu-game.log" 2>/dev/null | head -1)"
colours="$(cat "$root/tmp/screen.colours" 2>/dev/null || echo 0)"
if grep -q 'gtk-launch exit 0' "$logs/menu-launch.status" 2>/dev/null && grep -q 'game pid [0-9]' "$logs/menu-launch.status" &&
  [ -n "$first_frame" ] && [ -n "$window" ] && [ "$colours" -gt 16 ] && ! grep -Eq '\[(warning|error)\] text: ' "$logs/menu-game.log"; then
  ok "menu: gtk-launch petloom started /usr/games/petloom under Xvfb: a window of class petloom, $window, '$first_frame'; the screen ($colours colours) is $logs/menu-launch.png"
else
  fail "menu: $(tr '\n' ' ' <"$logs/menu-launch.status" 2>/dev/null), first frame line '${first_frame}', window of class petloom '${window}', $colours colours on screen, $(grep -Ec '\[(warning|error)\] text: ' "$logs/menu-game.log") text complaints; see $logs/menu-*"
fi

mark "menu launch done"
# The icon theme lookup: hicolor's index lists the folder, the file there is a 256 x 256
# PNG, and GTK's icon cache (which lookups use instead of the folders when it exists)
# names the icon.
icon=/usr/share/icons/hicolor/256x256/apps/petloom.png
icon_index="$root/usr/share/icons/hicolor/index.theme"
icon_cache="$root/usr/share/icons/hicolor/icon-theme.cache"
icon_size="$(in_root pngtopnm "$icon" 2>/dev/null | in_root pnmfile 2>/dev/null | grep -o '[0-9]* by [0-9]*')"
if [ ! -f "$icon_index" ] || ! grep -E '^Directories=' "$icon_index" | grep -q '256x256/apps'; then
  fail "icon: the hicolor theme is not there or does not list 256x256/apps"
elif [ "$icon_size" != "256 by 256" ]; then
  fail "icon: $icon is not a 256 x 256 PNG ('$icon_size')"
elif [ ! -f "$icon_cache" ] || ! grep -qa 'petloom' "$icon_cache"; then
  fail "icon: hicolor's icon-theme.cache is missing or does not name petloom"
else
  ok "icon: Icon=petloom resolves to $icon (256 by 256) in the hicolor theme, and its icon cache names it"
fi

# --- removal ---------------------------------------------------------------------------------
if ! in_root apt-get remove -y petloom >"$logs/remove.log" 2>&1; then
  fail "remove: apt-get remove petloom failed (see $logs/remove.log)"
else
  status="$(in_root dpkg-query -W -f='${Status}' petloom 2>/dev/null)"
  left="$(cd "$root" && find . -xdev \( -path ./home/$user -o -path ./tmp -o -path ./var/cache/apt/archives \) -prune \
    -o -iname '*petloom*' -print | sed 's|^\.||' | head -5 | tr '\n' ' ')"
  cache_names="$(grep -ca 'petloom' "$icon_cache" 2>/dev/null)"
  if [ -n "$left" ]; then
    fail "remove: left behind: $left"
  elif [ -n "$status" ] && [ "$status" != "unknown ok not-installed" ]; then
    fail "remove: dpkg still holds petloom as '$status'"
  elif [ "${cache_names:-0}" -ne 0 ]; then
    fail "remove: the hicolor icon cache still names petloom"
  elif [ -z "$(ls -A "$root$data" 2>/dev/null)" ]; then
    fail "remove: the player's data in $data is gone"
  else
    ok "remove: no file of ours outside the player's home, the icon cache forgot it, and $data ($(ls -A "$root$data" | wc -l) entries) is kept"
  fi
fi

mark "removed"
echo "fresh_install: $passes ok, $failures FAIL in $((SECONDS - started)) s; logs and the screen picture in $logs"
[ "$failures" -eq 0 ]
