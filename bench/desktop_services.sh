#!/usr/bin/env bash
# A GNOME-like desktop for the desktop timing bench, private to one run:
# a session bus, PipeWire with wireplumber and a null output, the
# accessibility bus and headless mutter (Wayland, with Xwayland) on one
# virtual 1280x1024 monitor, all in a runtime folder of their own.
# Source it, then call start_desktop; stop_desktop ends them all.
# Sets DESKTOP_DIR, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS,
# WAYLAND_NAME (the compositor's socket name), XWAYLAND_DISPLAY and
# XWAYLAND_AUTHORITY. build_desktop_tools builds the bench's own programs
# into DESKTOP_DIR and sets DESKTOP_FRAMES, DESKTOP_INJECTOR, DESKTOP_PROBE.

DESKTOP_DIR=""
DESKTOP_PIDS=()

desktop_wait() { # seconds, command...
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

start_desktop() {
  DESKTOP_DIR="$(mktemp -d /tmp/miltoa-desktop.XXXXXX)"
  export XDG_RUNTIME_DIR="$DESKTOP_DIR/runtime"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  # No client may start a sound server of its own.
  printf 'autospawn = no\n' >"$DESKTOP_DIR/client.conf"
  export PULSE_CLIENTCONFIG="$DESKTOP_DIR/client.conf"
  # The compositor's settings are its defaults, not anybody's desktop.
  export GSETTINGS_BACKEND=memory
  unset DISPLAY WAYLAND_DISPLAY XAUTHORITY

  # Session bus (mutter aborts without one).
  eval "$(dbus-launch --sh-syntax)"
  DESKTOP_PIDS+=("$DBUS_SESSION_BUS_PID")

  # PipeWire for the screencast, wireplumber to link it, a null output so
  # that no sound client waits for a device.
  pipewire >"$DESKTOP_DIR/pipewire.log" 2>&1 &
  DESKTOP_PIDS+=($!)
  desktop_wait 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || { echo "PipeWire did not start" >&2; return 1; }
  wireplumber >"$DESKTOP_DIR/wireplumber.log" 2>&1 &
  DESKTOP_PIDS+=($!)
  sleep 0.5
  pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=out media.class=Audio/Sink object.linger=true audio.position=[FL FR] }' \
    >"$DESKTOP_DIR/sink.log" 2>&1 || echo "no null output: $(cat "$DESKTOP_DIR/sink.log")" >&2

  # Accessibility bus: the robot reads the results table through it.
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$DESKTOP_DIR/atspi.log" 2>&1 &
  DESKTOP_PIDS+=($!)
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

  # The compositor; Xwayland comes up with it.
  WAYLAND_NAME="miltoa-desktop-$$"
  mutter --headless --wayland --virtual-monitor 1280x1024 --wayland-display="$WAYLAND_NAME" \
    >"$DESKTOP_DIR/mutter.log" 2>&1 &
  DESKTOP_PIDS+=($!)
  desktop_wait 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_NAME" || { echo "mutter did not start" >&2; cat "$DESKTOP_DIR/mutter.log" >&2; return 1; }
  desktop_wait 20 grep -q "Using public X11 display" "$DESKTOP_DIR/mutter.log" || { echo "no Xwayland" >&2; cat "$DESKTOP_DIR/mutter.log" >&2; return 1; }
  XWAYLAND_DISPLAY="$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$DESKTOP_DIR/mutter.log" | head -n1)"
  desktop_wait 10 compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" >/dev/null || { echo "no Xwayland authority file" >&2; return 1; }
  XWAYLAND_AUTHORITY="$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" | head -n1)"
  desktop_wait 10 env DISPLAY="$XWAYLAND_DISPLAY" XAUTHORITY="$XWAYLAND_AUTHORITY" xdpyinfo >/dev/null 2>&1 \
    || { echo "Xwayland does not answer on $XWAYLAND_DISPLAY" >&2; return 1; }
  desktop_wait 10 gdbus introspect --session --dest org.gnome.Mutter.ScreenCast \
    --object-path /org/gnome/Mutter/ScreenCast >/dev/null 2>&1 || { echo "no screencast service" >&2; return 1; }
  export WAYLAND_NAME XWAYLAND_DISPLAY XWAYLAND_AUTHORITY
}

stop_desktop() {
  local i
  for ((i = ${#DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${DESKTOP_PIDS[$i]}" 2>/dev/null || true
    wait "${DESKTOP_PIDS[$i]}" 2>/dev/null || true
  done
  DESKTOP_PIDS=()
  [ -n "$DESKTOP_DIR" ] && rm -rf "$DESKTOP_DIR"
  DESKTOP_DIR=""
}

# The bench's own programs: the screencast reader, the press injector and the
# native press probe (a Wayland window of the bench's own).
build_desktop_tools() { # project root
  local root="$1" protocol name protocols=/usr/share/wayland-protocols/stable
  DESKTOP_FRAMES="$DESKTOP_DIR/screencast_frames"
  DESKTOP_INJECTOR="$DESKTOP_DIR/press_injector"
  DESKTOP_PROBE="$DESKTOP_DIR/wayland_press_probe"
  # shellcheck disable=SC2046 # pkg-config's flags are words
  gcc -O2 -Wall -std=gnu11 -o "$DESKTOP_FRAMES" "$root/bench/screencast_frames.c" $(pkg-config --cflags --libs libpipewire-0.3)
  # shellcheck disable=SC2046
  gcc -O2 -Wall -std=gnu11 -o "$DESKTOP_INJECTOR" "$root/bench/press_injector.c" $(pkg-config --cflags --libs dbus-1)
  for protocol in xdg-shell/xdg-shell presentation-time/presentation-time; do
    name="$(basename "$protocol")"
    wayland-scanner client-header "$protocols/$protocol.xml" "$DESKTOP_DIR/$name-client-protocol.h"
    wayland-scanner private-code "$protocols/$protocol.xml" "$DESKTOP_DIR/$name-protocol.c"
  done
  # shellcheck disable=SC2046
  gcc -O2 -Wall -std=gnu11 -I"$DESKTOP_DIR" -o "$DESKTOP_PROBE" "$root/bench/wayland_press_probe.c" \
    "$DESKTOP_DIR/xdg-shell-protocol.c" "$DESKTOP_DIR/presentation-time-protocol.c" $(pkg-config --cflags --libs wayland-client)
}
