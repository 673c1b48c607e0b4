# Shared by the benchmarks that need a display: a private Xvfb at 1920 x 1080.
# start_xvfb sets DISPLAY; stop_xvfb ends the server.
xvfb_pid=""
start_xvfb() {
  command -v Xvfb >/dev/null || { echo "bench: Xvfb is required (package xvfb)" >&2; exit 2; }
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    export QT_QPA_PLATFORM=xcb
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && return 0
      sleep 0.05
    done
  done
  echo "bench: Xvfb did not start" >&2
  exit 1
}
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; }
