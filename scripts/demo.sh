#!/usr/bin/env bash
# Starts the program in ./demo against the simulated demo point, so that a series can be created,
# run and watched without an instrument. Expects the build in build/ (scripts/run.sh makes it).
# Stopping the program stops the simulated point.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(pwd)/build
for program in "$build/app/kalvit" "$build/tests/sim/point-sim"; do
    if [ ! -x "$program" ]; then
        echo "$program is missing: build first (bash scripts/run.sh)" >&2
        exit 1
    fi
done

mkdir -p demo
simOutput=$(mktemp)
# The demo point's measure and status bits vary from sample to sample, as a point's in use do.
"$build/tests/sim/point-sim" --vary >"$simOutput" &
simPid=$!
trap 'kill "$simPid" 2>/dev/null; wait "$simPid" 2>/dev/null; rm -f "$simOutput"' EXIT

# The simulated point names its device on its first line of output.
device=""
for _ in $(seq 50); do
    device=$(head -n 1 "$simOutput")
    [ -n "$device" ] && break
    kill -0 "$simPid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$device" ]; then
    echo "the simulated point did not start" >&2
    exit 1
fi

# The serial port of the settings becomes the simulated point's device; every other setting of an
# earlier demo stays.
ini=demo/kalvit.ini
if [ -f "$ini" ]; then
    awk -v port="$device" '
        /^\[/ {
            if (section == "communication" && !done) { print "serial_port=" port; done = 1 }
            section = substr($0, 2, length($0) - 2)
        }
        section == "communication" && /^serial_port=/ {
            if (!done) print "serial_port=" port
            done = 1
            next
        }
        { print }
        END {
            if (!done) {
                if (section != "communication") print "[communication]"
                print "serial_port=" port
            }
        }' "$ini" >"$ini.new"
    mv "$ini.new" "$ini"
else
    printf '[communication]\nserial_port=%s\naddress=255.255.255\n' "$device" >"$ini"
fi

# Without a session bus the toolkit can neither keep its own settings (those of the file
# dialogs) nor reach the accessibility services, and warns about it at every turn: its settings
# stay in memory and the accessibility bridge is left out, as in the tests.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ]; then
    export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
fi

echo "simulated point on $device"
(cd demo && "$build/app/kalvit")
