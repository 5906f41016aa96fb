#!/usr/bin/env bash
# Installs the default build into a scratch prefix and checks it as a user
# would meet it: validated desktop entries and metainfo, icons at every
# size, --version/--help without a window, each program started from the
# prefix (finding its files there, not in the source or build tree); then
# builds the Debian packages, runs lintian on them, installs them on this
# machine and removes them again, checking that nothing is left.
#   scripts/check-install.sh [--no-packages]
set -euo pipefail
cd "$(dirname "$0")/.."
source_tree=$PWD
build=$source_tree/build/default
with_packages=1
[[ ${1:-} == --no-packages ]] && with_packages=0

scratch=$(mktemp -d /tmp/check-install.XXXXXX)
prefix=$scratch/prefix
installed_packages=()
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if ((${#installed_packages[@]})); then
    as_root apt-get purge -y -q "${installed_packages[@]}" >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() { echo "check-install: $*" >&2; exit 1; }
step() { echo "== $*"; }
as_root() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi; }

step "install into $prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
programs=(Reelvise reelvise-convert bwinspect marketsim)
[[ -x $prefix/bin/BidWarden ]] && programs+=(BidWarden)

step "nothing in the system's library folder, the engine in its own"
engine=$(find "$prefix/lib" -path '*/reelvise/libEncodery.so')
[[ -n $engine ]] || fail "libEncodery.so not in a reelvise folder of lib/"
stray=$(find "$prefix/lib" -name '*.so*' -not -path '*/reelvise/*')
[[ -z $stray ]] || fail "libraries on the system's search path: $stray"

step "desktop entries, metainfo, man pages"
desktop-file-validate "$prefix"/share/applications/*.desktop
for file in "$prefix"/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net --no-color "$file" >/dev/null || appstreamcli validate --no-net "$file"
done
for program in "${programs[@]}"; do
  [[ -f $prefix/share/man/man1/$program.1.gz ]] || fail "no man page for $program"
  zcat "$prefix/share/man/man1/$program.1.gz" | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - >/dev/null 2>"$scratch/man.err"
  [[ ! -s $scratch/man.err ]] || fail "man page of $program: $(cat "$scratch/man.err")"
done

step "each program's help in its own folder"
grep -q '<title>Bid Warden Help</title>' "$prefix/share/bidwarden/help/index.html" ||
  fail "BidWarden's help contents are not its own"
! grep -q 'Bid Warden' "$prefix/share/reelvise/help/index.html" || fail "Reelvise's help contents are BidWarden's"
for page in "$prefix"/share/reelvise/help/*.html; do
  [[ $(basename "$page") == index.html || ! -e $prefix/share/bidwarden/help/$(basename "$page") ]] ||
    fail "BidWarden ships Reelvise's help page $(basename "$page")"
done

step "icons: every size, the same bytes from a second rendering"
for desktop in "$prefix"/share/applications/*.desktop; do
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  for size in 16 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
    [[ $(identify -format '%wx%h' "$png") == "${size}x${size}" ]] || fail "$png is not ${size}x${size}"
  done
  svg=$prefix/share/icons/hicolor/scalable/apps/$icon.svg
  [[ -f $svg ]] || fail "no scalable icon $svg"
  QT_QPA_PLATFORM=offscreen "$build/bin/render_icon" "$svg" "$scratch/again" "$icon" 16 256
  for size in 16 256; do
    cmp -s "$scratch/again/${size}x${size}/apps/$icon.png" \
      "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" || fail "$icon.png at $size differs between renderings"
  done
done

step "the user service of bwinspect watch"
unit=$prefix/lib/systemd/user/bidwarden-watch.service
[[ -f $unit ]] || fail "no $unit"
grep -qx "ExecStart=$prefix/bin/bwinspect watch" "$unit" || fail "$unit does not start the installed bwinspect"
if command -v systemd-analyze >/dev/null; then
  mkdir -m 700 "$scratch/runtime"
  MANPATH=$prefix/share/man XDG_RUNTIME_DIR=$scratch/runtime systemd-analyze verify --user "$unit" ||
    fail "systemd-analyze verify refuses $unit"
  exposure=$(XDG_RUNTIME_DIR=$scratch/runtime systemd-analyze security --user --offline=yes "$unit" |
    sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
  echo "-- exposure of the unit: $exposure"
  awk -v e="$exposure" 'BEGIN { exit !(e != "" && e < 5) }' || fail "$unit is exposed: ${exposure:-unknown}"
fi

step "--version and --help, without a display"
for program in "${programs[@]}"; do
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$program" --version)
  [[ $version =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$program --version said: $version"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$program" --help | grep usage >/dev/null ||
    fail "$program --help printed no usage"
done

# Runs the installed program for a moment under strace and keeps the files
# it opened; fails when it opened anything of the source or build tree.
opened_files() { # log program args...
  local log=$1
  shift
  XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data QT_QPA_PLATFORM=offscreen \
    timeout -s TERM 4 strace -f -qq -e trace=openat -o "$log.raw" "$@" >/dev/null 2>&1 || true
  grep -v ENOENT "$log.raw" | sed -n 's/.*openat([^"]*"\([^"]*\)".*/\1/p' | sort -u >"$log"
  if grep -F -e "$source_tree" "$log" | grep -v -F "$prefix" | grep . >/dev/null; then
    fail "$2 opened files outside its install tree: $(grep -F "$source_tree" "$log" | grep -v -F "$prefix" | head -3)"
  fi
}

step "Reelvise from the prefix binds its engine and loads a skin"
opened_files "$scratch/reelvise.files" "$prefix/bin/Reelvise"
grep -q "^$prefix/bin/\.\./lib/.*reelvise/libEncodery.so$" "$scratch/reelvise.files" || fail "Reelvise did not bind the installed engine"
grep -q "^$prefix/share/reelvise/SKIN0/*face.bmp$" "$scratch/reelvise.files" || fail "Reelvise did not load the installed skin"

step "reelvise-convert from the prefix converts with the installed engine"
ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=160x120:rate=25:duration=1 -c:v mpeg4 "$scratch/clip.avi"
strace -f -qq -e trace=openat -o "$scratch/convert.raw" "$prefix/bin/reelvise-convert" mp4 "$scratch/clip.avi" >"$scratch/convert.out" ||
  fail "reelvise-convert could not convert: $(cat "$scratch/convert.out")"
[[ $(cat "$scratch/convert.out") == "$scratch/clip.avi.mp4" && -s $scratch/clip.avi.mp4 ]] || fail "reelvise-convert named no output"
grep -v ENOENT "$scratch/convert.raw" | grep -q "$prefix/bin/\.\./lib/.*reelvise/libEncodery.so" ||
  fail "reelvise-convert did not bind the installed engine"

step "marketsim from the prefix serves the installed demo scenario"
"$prefix/bin/marketsim" --port 0 --scenario "$prefix/share/marketsim/scenarios/demo.json" >"$scratch/sim.out" &
pids+=($!)
for _ in {1..50}; do grep -qs listening "$scratch/sim.out" && break; sleep 0.1; done
address=$(sed -n 's/.*listening on //p' "$scratch/sim.out")
[[ -n $address ]] || fail "marketsim did not start"
BIDWARDEN_HOME=$scratch/bw BIDWARDEN_MARKETPLACE=$address "$prefix/bin/bwinspect" read 3001 | grep '^Result=True$' >/dev/null ||
  fail "bwinspect could not read the demo marketplace"

if [[ -x $prefix/bin/BidWarden ]]; then
  step "the Updater lies out of the PATH and tells where the new version is"
  [[ ! -e $prefix/bin/Updater ]] || fail "Updater is installed in bin/"
  BIDWARDEN_HOME=$scratch/bw-updater BIDWARDEN_UPDATE_SERVER=$address \
    "$prefix/libexec/bidwarden/Updater" --print | grep "$address/download" >/dev/null ||
    fail "the installed Updater did not name the download page"

  step "BidWarden from the prefix seeds its data folder and shows its artwork"
  opened_files "$scratch/bidwarden.files" env BIDWARDEN_HOME="$scratch/bw-home" \
    BIDWARDEN_MARKETPLACE="$address" BIDWARDEN_UPDATE_SERVER="$address" "$prefix/bin/BidWarden"
  for shipped in "$prefix"/share/bidwarden/shipped/*; do
    [[ -f $scratch/bw-home/$(basename "$shipped") ]] || fail "BidWarden did not seed $(basename "$shipped")"
  done
  grep -q "^$prefix/share/bidwarden/artwork/" "$scratch/bidwarden.files" || fail "BidWarden did not read its installed artwork"

  step "BidWarden --demo runs the bundled simulator and stops it on closing"
  kill "${pids[@]}" && wait "${pids[@]}" 2>/dev/null || true
  pids=()
  mkdir -p "$scratch/tmp"
  XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data QT_QPA_PLATFORM=offscreen TMPDIR=$scratch/tmp \
    timeout -s TERM 6 strace -f -qq -s 512 -e trace=execve -o "$scratch/demo.exec" "$prefix/bin/BidWarden" --demo \
    >/dev/null 2>&1 || true
  grep -q "execve(\"$prefix/bin/marketsim\", \[.*--scenario\", \"$prefix/share/marketsim/scenarios/demo.json\"" \
    "$scratch/demo.exec" || fail "BidWarden --demo did not start the installed simulator"
  sleep 0.5
  ! pgrep -f "^$prefix/bin/marketsim" >/dev/null || fail "the demo's simulator still runs after BidWarden closed"
  ! compgen -G "$scratch/tmp/bidwarden-demo-*" >/dev/null || fail "the demo left its scratch folder"
  [[ ! -e $scratch/data/BidWarden ]] || fail "the demo touched the user's data folder"
fi

if ((!with_packages)); then
  echo "check-install: all good (packages not built)"
  exit 0
fi

step "Debian packages, built with the distribution's hardening flags"
packages=$source_tree/build/package/packages
rm -rf "$packages"
cmake --preset package >/dev/null
cmake --build --preset package >/dev/null
mapfile -t debs < <(ls "$packages"/*.deb)
((${#debs[@]} >= 2)) || fail "expected a package per program and one for the tools, got ${debs[*]}"
for deb in "${debs[@]}"; do
  echo "-- $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
  [[ -n $(dpkg-deb -f "$deb" Homepage) ]] || fail "$(basename "$deb") has no Homepage"
  lintian --fail-on error $( (($(id -u) == 0)) && echo --allow-root) "$deb"
  dpkg-deb -x "$deb" "$scratch/unpacked"
done
for program in "$scratch"/unpacked/usr/bin/*; do
  readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || fail "$program is not linked with bind-now"
done
# Fortification leaves a mark only where a buffer's size is known; the
# compile commands show that every source was built with it.
grep -q -- '-D_FORTIFY_SOURCE=2' "$source_tree/build/package/compile_commands.json" ||
  fail "the packages were not built with fortified functions"

step "install the packages on this machine, then remove them"
mapfile -t names < <(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Package; done)
for name in "${names[@]}"; do
  ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'installed' || fail "$name is already installed here"
done
installed_packages=("${names[@]}")
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${debs[@]}" >"$scratch/apt.log" ||
  { cat "$scratch/apt.log"; fail "apt-get could not install the packages"; }
for name in "${names[@]}"; do dpkg-query -L "$name"; done | sort -u >"$scratch/package-files"
for program in "${programs[@]}"; do
  [[ $(/usr/bin/"$program" --version) == "$program "* ]] || fail "installed $program does not start"
done
opened_files "$scratch/system-reelvise.files" /usr/bin/Reelvise
grep -q "^/usr/share/reelvise/SKIN0/*face.bmp$" "$scratch/system-reelvise.files" || fail "installed Reelvise did not load its skin"

step "each program starts from its menu entry"
# As a desktop's menu does it: GLib reads the entry and runs its Exec line.
# Nothing answers on the discard port, so BidWarden reaches no real server.
opened_files "$scratch/menu-reelvise.files" gio launch /usr/share/applications/com.quorvin.Reelvise.desktop
pkill -f '^Reelvise( |$)' || true
grep "^/usr/share/reelvise/SKIN0/*face.bmp$" "$scratch/menu-reelvise.files" >/dev/null ||
  fail "Reelvise did not start from its menu entry"
opened_files "$scratch/menu-bidwarden.files" env BIDWARDEN_HOME="$scratch/menu-home" \
  BIDWARDEN_MARKETPLACE=http://127.0.0.1:9 BIDWARDEN_UPDATE_SERVER=http://127.0.0.1:9 \
  gio launch /usr/share/applications/com.quorvin.BidWarden.desktop
pkill -f '^BidWarden( |$)' || true
grep "^/usr/share/bidwarden/artwork/" "$scratch/menu-bidwarden.files" >/dev/null ||
  fail "BidWarden did not start from its menu entry"
[[ -f $scratch/menu-home/BidWarden.log ]] || fail "BidWarden from its menu entry wrote no log"
as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${names[@]}" >>"$scratch/apt.log"
installed_packages=()
left=()
while read -r path; do
  [[ $path == /. ]] && continue # the root entry that dpkg-deb --build writes
  if [[ -d $path && ! -L $path ]]; then
    # A folder shared with other packages stays; one that no package owns any
    # more was left behind.
    dpkg-query -S "$path" >/dev/null 2>&1 || left+=("$path")
  elif [[ -e $path || -L $path ]]; then
    left+=("$path")
  fi
done <"$scratch/package-files"
((${#left[@]} == 0)) || fail "left after removal: ${left[*]}"
echo "check-install: all good"
