# What the scripts in tools/ share. Each sources it first thing, and those that work on the
# whole tree then go there:
#   . "$(dirname "$0")/lib.sh"
#   cd "$root"
# It stops the script at the first failing command and sets $root to the work tree and $jobs to
# the build's parallel jobs: $QUORVEL_JOBS, by default one per processor.

set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${QUORVEL_JOBS:-$(nproc)}"

# The compiler cache keys our files by their place in the work tree, not by its absolute path, so a
# fresh clone elsewhere (as CI makes) reuses what earlier builds compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# configure <name> <build folder> [cmake arguments...]: the log goes to build/<name>.configure.log
# and is shown only when configuring fails.
configure()
{
    local name="$1" dir="$2"
    shift 2
    mkdir -p build
    if ! cmake -S "$root" -B "$dir" "$@" > "build/$name.configure.log" 2>&1; then
        cat "build/$name.configure.log"
        return 1
    fi
}

# build_quietly <name> <build folder> <target...>: the log goes to build/<name>.build.log and its
# end is shown only when the build fails.
build_quietly()
{
    local name="$1" dir="$2"
    shift 2
    if ! cmake --build "$dir" --parallel "$jobs" --target "$@" > "build/$name.build.log" 2>&1; then
        tail -n 60 "build/$name.build.log"
        return 1
    fi
}

# on_virtual_display <command...>: runs the command on a virtual X display of its own.
# - xvfb-run -a tries ten display numbers upwards and then runs the command even without a server
#   of its own; several runs started at once from the same number can use up the ten, so each run
#   starts at a number of its own choosing.
# - The server keeps its state when its last client leaves: one that resets then drops, or now and
#   then loses for good, a connection that another program makes meanwhile.
on_virtual_display()
{
    xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-screen 0 1280x1024x24 -noreset" "$@"
}

# Editors, the snapshots and Wine's window driver need a display: a virtual one when there is none.
with_display()
{
    if [ -z "${DISPLAY:-}" ]; then
        on_virtual_display "$@"
    else
        "$@"
    fi
}
