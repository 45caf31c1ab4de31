#!/usr/bin/env bash
# Runs a command on a virtual display of its own under a small window manager, which decorates
# and places new windows as a desktop does; exits with the command's status.
#
#   underwindowmanager.sh COMMAND [ARGUMENT...]
set -euo pipefail

folder=$(mktemp -d /tmp/kalvit-wm.XXXXXX)
server=""
manager=""
finish() {
  if [ -n "$manager" ]; then kill "$manager" 2>/dev/null || true; wait "$manager" 2>/dev/null || true; fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$folder"
}
trap finish EXIT

# Waits at most 20 s for a file to have content; fails when the process dies first.
wait_for() {
  local file=$1 process=$2 what=$3
  for _ in $(seq 200); do
    [ -s "$file" ] && return 0
    kill -0 "$process" 2>/dev/null || break
    sleep 0.1
  done
  echo "$what did not start:" >&2
  cat "$folder"/*.log >&2
  exit 1
}

# The server chooses a free display and writes its number; it never resets, which would refuse
# the connections that come while it does.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/display" \
  >"$folder/server.log" 2>&1 &
server=$!
wait_for "$folder/display" "$server" "the virtual display"
export DISPLAY=":$(cat "$folder/display")"

# The manager's settings and files stay in the folder, out of the user's own; it runs its
# start-up command once it manages the display.
HOME="$folder" XDG_CONFIG_HOME="$folder" XDG_CACHE_HOME="$folder" XDG_DATA_HOME="$folder" \
  openbox --sm-disable --startup "sh -c 'echo up >$folder/managing'" >"$folder/manager.log" 2>&1 &
manager=$!
wait_for "$folder/managing" "$manager" "the window manager"

status=0
"$@" || status=$?
exit "$status"
