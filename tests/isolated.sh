#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs one test in surroundings of its own, so that tests can run side by
# side, and on a desktop with a screen reader, a speech server and D-Bus
# installed, as well as on a bare machine:
# - a private D-Bus session bus (dbus-run-session): never the user's, and no
#   bus that the programs would start for themselves (dbus-x11's autolaunch);
# - private runtime, configuration and cache folders, where no speech server
#   is found and none may be started (speech-dispatcher's autospawn is
#   disabled), unless --speech-server starts one;
# - no X display, or with --display an Xvfb of its own, whose number Xvfb
#   picks itself (-displayfd), so that no two tests race for one, and which
#   never resets (-noreset): by default an X server resets when its last
#   client leaves and drops whoever connects meanwhile, as the test does
#   while the accessibility bus's launcher leaves;
# - whatever the test started, found by a mark in its environment, is ended
#   with it, daemons included.
#
#   isolated.sh [--display] [--accessibility] [--speech-server] [--] COMMAND [ARGUMENTS...]
#
#   --display        an X display of its own (1024x768, 24 bits)
#   --accessibility  the display, the accessibility bus (at-spi2-core) and
#                    Qt's accessibility on
#   --speech-server  a speech-dispatcher of its own on the private socket,
#                    speaking Russian with espeak-ng into ALSA's null device
#                    (nothing is heard), every message logged in
#                    $VKR_SPEECH_LOG/speech-dispatcher.log
set -euo pipefail

if [ "${1:-}" = --inside-bus ]; then
  # The second half, on the private bus: restore the test's own standard
  # error (the bus daemon's goes to a log), start the services asked for,
  # then run the test.
  shift
  exec 2>&9 9>&-
  if [ -n "${VKR_START_ACCESSIBILITY:-}" ]; then
    /usr/libexec/at-spi-bus-launcher --launch-immediately >>"$VKR_ISOLATED/at-spi.log" 2>&1 &
  fi
  if [ -n "${VKR_START_SPEECH:-}" ]; then
    # Its sound goes to ALSA's null device (its own home's .asoundrc).
    HOME=$VKR_ISOLATED/speech-home speech-dispatcher --run-daemon \
      --communication-method unix_socket \
      --socket-path "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" \
      --config-dir "$VKR_ISOLATED/speech-config" --log-dir "$VKR_SPEECH_LOG" --log-level 5 \
      --timeout 0 --pid-file "$VKR_ISOLATED/speech-dispatcher.pid" \
      >>"$VKR_SPEECH_LOG/start.log" 2>&1 ||
      { cat "$VKR_SPEECH_LOG/start.log" >&2; exit 1; }
  fi
  exec "$@"
fi

display="" accessibility="" speech=""
while [ $# -gt 0 ]; do
  case $1 in
    --display) display=1 ;;
    --accessibility) display=1 accessibility=1 ;;
    --speech-server) speech=1 ;;
    --) shift; break ;;
    -*) echo "isolated.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
[ $# -gt 0 ] || { echo "usage: isolated.sh [--display] [--accessibility] [--speech-server] COMMAND..." >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vkr-test.XXXXXX")
export VKR_ISOLATED=$work

# Ends every process that carries this run's mark, the test's own daemons
# too (they leave the process group), then removes the folders.
end_all() {
  local status=$? pids pid alive stat
  for signal in TERM KILL; do
    # grep itself runs without the mark.
    pids=$(env -u VKR_ISOLATED grep -lsxzF "VKR_ISOLATED=$work" /proc/[0-9]*/environ || true)
    pids=${pids//\/proc\//}
    pids=${pids//\/environ/}
    [ -n "$pids" ] || break
    # shellcheck disable=SC2086
    kill -$signal $pids 2>/dev/null || true
    for _ in $(seq 1 50); do
      alive=""
      for pid in $pids; do
        stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
        stat=${stat##*) }
        [ "${stat%% *}" = Z ] || alive=1
      done
      [ -n "$alive" ] || break
      sleep 0.02
    done
  done
  rm -rf "$work"
  exit $status
}
trap end_all EXIT

mkdir -m 700 "$work/runtime" "$work/config" "$work/cache"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS
mkdir -p "$work/config/speech-dispatcher"
echo DisableAutoSpawn > "$work/config/speech-dispatcher/speechd.conf"

if [ -n "$speech" ]; then
  export VKR_START_SPEECH=1 VKR_SPEECH_LOG=$work/speech-log
  mkdir -p "$VKR_SPEECH_LOG" "$work/speech-config" "$work/speech-home" \
    "$work/runtime/speech-dispatcher"
  cat > "$work/speech-config/speechd.conf" <<'EOF'
AddModule "espeak-ng" "sd_espeak-ng" "/etc/speech-dispatcher/modules/espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
AudioOutputMethod "alsa"
EOF
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' \
    > "$work/speech-home/.asoundrc"
fi

if [ -n "$display" ]; then
  Xvfb -displayfd 8 -screen 0 1024x768x24 -nolisten tcp -noreset 8>"$work/display" 2>"$work/xvfb.log" &
  for _ in $(seq 1 1000); do
    [ -s "$work/display" ] && break
    kill -0 $! 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.01
  done
  [ -s "$work/display" ] || { echo "isolated.sh: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(head -n 1 "$work/display")
fi

if [ -n "$accessibility" ]; then
  export VKR_START_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi

exec 9>&2
dbus-run-session -- "$0" --inside-bus "$@" 2>>"$work/dbus.log"
