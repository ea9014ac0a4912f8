#!/usr/bin/env bash
# The project's own Wine session: a prefix under the work tree, quiet, with a detached server.
#
# Wine's background processes (the server and the system services) inherit the standard
# streams of the Wine process that started them. Under CTest that is the pipe that CTest
# reads, which then never closes and every test seems to hang. So the session is started
# here with no inherited streams, and the test executables only join it, writing to files.
#
# Usage: tools/wine-session.sh start|stop|run <program.exe> [args...]
#   start  starts the server and the system services (creates the prefix the first time)
#   stop   stops this prefix's server and everything in it, and nothing else
#   run    runs a Windows program in the session, starting the session first if needed
# The prefix is $QUORVEL_WINEPREFIX, by default .wine in the work tree.
. "$(dirname "$0")/lib.sh"

export WINEPREFIX="${QUORVEL_WINEPREFIX:-$root/.wine}"
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would want a display.
export WINEDLLOVERRIDES="mscoree,mshtml="
pidfile="$WINEPREFIX/.quorvel-wineserver.pid"

session_running()
{
    local pid
    pid="$(cat "$pidfile" 2> /dev/null)" || return 1
    [ -n "$pid" ] && [ -d "/proc/$pid" ] || return 1
    case "$(readlink "/proc/$pid/exe" 2> /dev/null)" in
        */wineserver*) ;;
        *) return 1 ;;
    esac
    tr '\0' '\n' < "/proc/$pid/environ" 2> /dev/null | grep -xF "WINEPREFIX=$WINEPREFIX" > /dev/null
}

start_session()
{
    mkdir -p "$WINEPREFIX"
    # Two runs starting at once must not both start a server.
    exec 8> "$WINEPREFIX/.quorvel-session.lock"
    flock 8
    if ! session_running; then
        # Persistent without a timeout, so the system services stay up between tests.
        # Neither it nor the services may inherit the lock, or the next start would wait forever.
        setsid wineserver --foreground --persistent < /dev/null > /dev/null 2>&1 8>&- &
        echo "$!" > "$pidfile"
        # Starts the services (and creates the prefix the first time) with no inherited streams.
        if ! setsid wine cmd /c exit < /dev/null > /dev/null 2>&1 8>&-; then
            echo "wine-session: Wine did not start in $WINEPREFIX" >&2
            exec 8>&-
            return 1
        fi
    fi
    exec 8>&-
}

stop_session()
{
    if [ -d "$WINEPREFIX" ]; then
        wineserver --kill 2> /dev/null || true
        wineserver --wait 2> /dev/null || true
    fi
    rm -f "$pidfile"
}

case "${1:-}" in
    start)
        start_session
        ;;
    stop)
        stop_session
        ;;
    run)
        shift
        session_running || start_session
        # The program writes to files, not straight to the caller's pipes: a Wine process that
        # it starts on the side (the desktop process of a program with a window, for one)
        # would inherit those pipes and keep the caller waiting after the program has ended.
        out="$(mktemp)"
        err="$(mktemp)"
        trap 'rm -f "$out" "$err"' EXIT
        status=0
        wine "$@" < /dev/null > "$out" 2> "$err" || status=$?
        cat "$out"
        cat "$err" >&2
        exit "$status"
        ;;
    *)
        echo "usage: $0 start|stop|run <program.exe> [args...]" >&2
        exit 2
        ;;
esac
