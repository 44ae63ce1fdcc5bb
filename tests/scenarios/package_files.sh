#!/usr/bin/env bash
# The Debian package that `./petloom package` left in build/release, when there is
# one of this version (else skipped, status 77): its name and dependencies, the game
# in /usr/games, every content file in /usr/share/games/petloom, a desktop entry and
# an icon, and nothing from the build tree.
set -euo pipefail
bin="$1"
src="$2"
version="$("$bin" --version | sed -n 's/^petloom //p')"
deb="$(ls "$src"/build/release/petloom_"$version"_*.deb 2>/dev/null | head -1 || true)"
if [ -z "$deb" ]; then
  echo "skipped: no build/release/petloom_${version}_*.deb (make one with ./petloom package)"
  exit 77
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL ($deb): $*"; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = petloom ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version"
[ "$(basename "$deb")" = "petloom_${version}_$(dpkg-deb -f "$deb" Architecture).deb" ] || fail "file name"
depends="$(dpkg-deb -f "$deb" Depends)"
for need in libc6 libsdl2-2.0-0 libsqlite3-0 libgl1 fonts-noto-core fonts-noto-cjk; do
  grep -Eq "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need: $depends"
done

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort >"$tmp/list"
icon_sizes="16 32 48 64 128 256"
for path in /usr/games/petloom /usr/share/applications/petloom.desktop /usr/share/doc/petloom/copyright /usr/share/games/petloom/config/GameConfigsSO.json \
  /usr/lib/games/petloom/petloom_window.so $(for s in $icon_sizes; do echo "/usr/share/icons/hicolor/${s}x${s}/apps/petloom.png"; done); do
  grep -qx "$path" "$tmp/list" || fail "$path is missing"
done
# Every content file is there, under the same name.
(cd "$src/assets" && find . -type f | sed 's|^\.|/usr/share/games/petloom|' | sort) >"$tmp/content"
missing="$(comm -23 "$tmp/content" "$tmp/list")"
[ -z "$missing" ] || fail "content missing (rebuild with ./petloom package?): $(head -3 <<<"$missing")"
# Nothing but the game, its content, the desktop entry, the icon, and libraries of its own.
stray="$(grep -v -e '^/usr$' -e '^/usr/games\(/petloom\)\?$' -e '^/usr/share$' -e '^/usr/share/games\(/petloom\(/.*\)\?\)\?$' \
  -e '^/usr/share/applications\(/petloom.desktop\)\?$' -e '^/usr/share/icons\(/hicolor\(/\(16\|32\|48\|64\|128\|256\)x\(16\|32\|48\|64\|128\|256\)\(/apps\(/petloom.png\)\?\)\?\)\?\)\?$' \
  -e '^/usr/lib\(/.*\)\?$' -e '^/usr/share/doc\(/petloom\(/.*\)\?\)\?$' "$tmp/list" || true)"
[ -z "$stray" ] || fail "files that do not belong: $(head -3 <<<"$stray")"
! grep -E 'CMakeFiles|_CPack|\.o$|\.a$|/build/' "$tmp/list" || fail "build tree files in the package"

dpkg-deb -x "$deb" "$tmp/root"
[ -x "$tmp/root/usr/games/petloom" ] || fail "the game is not executable"
grep -qx 'Exec=/usr/games/petloom' "$tmp/root/usr/share/applications/petloom.desktop" || fail "desktop entry Exec"
grep -qx 'Categories=Game;' "$tmp/root/usr/share/applications/petloom.desktop" || fail "desktop entry Categories"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/root/usr/share/applications/petloom.desktop" || fail "desktop entry does not validate"
fi
# Each icon a PNG whose header gives the size of its folder (width and height, big-endian).
for s in $icon_sizes; do
  icon="$tmp/root/usr/share/icons/hicolor/${s}x${s}/apps/petloom.png"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the ${s} px icon is not a PNG"
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //; s/ $//')" = "$s $s" ] ||
    fail "the ${s} px icon is not $s x $s"
done
# The packaged game checks its own packaged content clean.
"$tmp/root/usr/games/petloom" --check-content "$tmp/root/usr/share/games/petloom" >"$tmp/check" ||
  { cat "$tmp/check"; fail "the packaged content does not check clean"; }
echo "package $deb: ok"
