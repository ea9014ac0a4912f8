# What the build and test scripts share; sourced by them after they set $root and cd there.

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
