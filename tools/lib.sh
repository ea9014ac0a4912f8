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

# Editors, the snapshots and Wine's window driver need a display: a virtual one when there is none.
# It keeps its state when its last client leaves: a server that resets then drops, or now and then
# loses for good, a connection that another program makes meanwhile.
with_display()
{
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
    else
        "$@"
    fi
}
