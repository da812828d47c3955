#!/usr/bin/env bash
# Runs a command beside an accessibility bus, as on a desktop where a screen reader
# listens: inside a private session bus (dbus-run-session) it starts the AT-SPI bus
# launcher, runs the command and ends the launcher it started.
set -u
launcher=/usr/libexec/at-spi-bus-launcher
if [ ! -x "$launcher" ]; then
  echo "no $launcher (package at-spi2-core)" >&2
  exit 1
fi
"$launcher" --launch-immediately &
launcher_pid=$!
"$@"
rc=$?
kill "$launcher_pid" 2>/dev/null
wait "$launcher_pid" 2>/dev/null
exit $rc
