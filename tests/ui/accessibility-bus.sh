#!/usr/bin/env bash
# Runs a window test on an X display with an accessibility bus of its own,
# so that Qt's accessibility is active and its events can be heard:
#   accessibility-bus.sh TEST_EXECUTABLE [ARGUMENTS...]
# Run it under xvfb-run.
set -euo pipefail
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  bus=$!
  "$@"; status=$?
  kill "$bus" 2>/dev/null
  exit $status' accessibility-bus "$@"
