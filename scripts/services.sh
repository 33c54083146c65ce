#!/usr/bin/env bash
# Starts the services the tests need, each private to this run: an X server
# with a window manager, a session bus with the accessibility bus, a sound
# server with a null output (MILTOA_SOUND_SERVER: pulseaudio, the default,
# or pipewire) and a print server with a PDF queue.
# Source it, then call start_services; stop_services ends them all.

SERVICES_DIR=""
SERVICE_PIDS=()

# openbox, so that windows maximise and close boxes work. On a busy machine
# it may try the new server before it takes connections and end at once
# ("Failed to open the display"), leaving every window unmanaged: it is
# started again until it manages the screen.
start_window_manager() {
  local tries wm
  for tries in $(seq 20); do
    openbox >"$SERVICES_DIR/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 50); do
      wmctrl -m >/dev/null 2>&1 && break
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.1
    done
    if wmctrl -m >/dev/null 2>&1; then
      SERVICE_PIDS+=("$wm")
      return 0
    fi
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
  done
  echo "openbox did not start after $tries tries: $(cat "$SERVICES_DIR/openbox.log")" >&2
  return 1
}

start_services() {
  SERVICES_DIR="$(mktemp -d /tmp/miltoa-services.XXXXXX)"
  # The print filters run as an unprivileged user and must reach the
  # server's files; only the runtime folder is private.
  chmod 755 "$SERVICES_DIR"
  export XDG_RUNTIME_DIR="$SERVICES_DIR/runtime"
  # No client may start a sound server of its own behind the tests' back.
  printf 'autospawn = no\n' >"$SERVICES_DIR/client.conf"
  export PULSE_CLIENTCONFIG="$SERVICES_DIR/client.conf"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  export HOME_FOR_PRINT="$SERVICES_DIR/home"
  mkdir -p "$HOME_FOR_PRINT"

  # X server on a free display.
  exec 3>"$SERVICES_DIR/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$SERVICES_DIR/xvfb.log" 2>&1 &
  SERVICE_PIDS+=($!)
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$SERVICES_DIR/display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$SERVICES_DIR/display")"
  start_window_manager

  # Session bus and the accessibility bus, so screen readers (and the tests)
  # can read the windows.
  eval "$(dbus-launch --sh-syntax)"
  SERVICE_PIDS+=("$DBUS_SESSION_BUS_PID")
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$SERVICES_DIR/atspi.log" 2>&1 &
  SERVICE_PIDS+=($!)
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

  start_sound "${MILTOA_SOUND_SERVER:-pulseaudio}"

  # Print server on a socket of its own, with a PDF queue.
  local cups="$SERVICES_DIR/cups"
  mkdir -p "$cups"/{spool,cache,state,log,tmp,ppd}
  chmod 1777 "$cups/tmp"
  cat >"$cups/cups-files.conf" <<CONF
ServerRoot $cups
RequestRoot $cups/spool
TempDir $cups/tmp
CacheDir $cups/cache
StateDir $cups/state
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
SystemGroup root lpadmin
CONF
  cat >"$cups/cupsd.conf" <<CONF
Listen $cups/cups.sock
Browsing No
WebInterface No
LogLevel warn
PageLogFormat %p %u %j %T %P %C %{job-name}
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
  export CUPS_SERVER="$cups/cups.sock"
  export MILTOA_CUPS_DIR="$cups"
  /usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" >"$cups/log/cupsd.out" 2>&1 &
  SERVICE_PIDS+=($!)
  for _ in $(seq 100); do
    lpstat -r >/dev/null 2>&1 && break
    sleep 0.1
  done
}

# A sound server with a null output "out" that tests can record from:
# PulseAudio (tuned for low latency), or PipeWire as Debian 12's desktop has
# it (its default quantum, with PipeWire's PulseAudio service).
SOUND_PIDS=()
start_sound() {
  case "$1" in
    pulseaudio)
      pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit \
        -L module-native-protocol-unix \
        -L "module-null-sink sink_name=out rate=48000 channels=2 norewinds=1" \
        >"$SERVICES_DIR/pulse.log" 2>&1 &
      SOUND_PIDS+=($!)
      ;;
    pipewire)
      pipewire >"$SERVICES_DIR/pipewire.log" 2>&1 &
      SOUND_PIDS+=($!)
      for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break
        sleep 0.1
      done
      wireplumber >"$SERVICES_DIR/wireplumber.log" 2>&1 &
      SOUND_PIDS+=($!)
      pipewire-pulse >"$SERVICES_DIR/pipewire-pulse.log" 2>&1 &
      SOUND_PIDS+=($!)
      ;;
    *)
      echo "unknown sound server $1" >&2
      return 1
      ;;
  esac
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  if [ "$1" = pipewire ]; then
    pactl load-module module-null-sink sink_name=out rate=48000 channels=2 >/dev/null
  fi
  pactl set-default-sink out >/dev/null 2>&1 || true
}

stop_sound() {
  for pid in "${SOUND_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${SOUND_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  SOUND_PIDS=()
  rm -rf "$XDG_RUNTIME_DIR/pulse" "$XDG_RUNTIME_DIR"/pipewire-0*
}

stop_services() {
  stop_sound
  for pid in "${SERVICE_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  [ -n "$SERVICES_DIR" ] && rm -rf "$SERVICES_DIR"
}
