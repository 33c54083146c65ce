#!/usr/bin/env bash
# A school share for the tests and benches: a Samba server on 127.0.0.1 with a
# private configuration, mounted through gvfs as GNOME mounts one (the
# kernels here have no CIFS or NFS client), so that its folder is a FUSE
# folder under $XDG_RUNTIME_DIR/gvfs/ whose calls block while the server
# hangs (each fails with EIO after 20 s, when gvfs gives up on it).
#
# Source it, then:
#   start_share      server, login and mount; sets SHARE_FOLDER (the mounted
#                    folder the program is given) and SHARE_DISK (the same
#                    folder on the server's side), and SHARE_DIR (the state)
#   hang_share       SIGSTOP of the server's listener and of every process
#                    serving a client: calls on the folder block
#   resume_share     SIGCONT of them all: the blocked calls go on
#   kill_share       SIGKILL of the whole server: calls fail (EIO)
#   restart_share    a new server on the same port and folder after a kill
#   stop_share       everything ended and removed; a hung server is always
#                    continued first, so that nothing stays stuck in the folder
# A shell that did not start it may call the others with SHARE_DIR set.
#
# Needs root (the login user is a system user made once, `miltoa-share`), the
# packages of scripts/setup.sh, /dev/fuse, and a session bus
# (DBUS_SESSION_BUS_ADDRESS, as scripts/services.sh starts one; without one a
# private bus is started) and XDG_RUNTIME_DIR.

SHARE_USER=miltoa-share
SHARE_NAME=share

share_fail() {
  echo "share: $*" >&2
  return 1
}

# The server's process group: smbd leads a group of its own, and its helpers
# and the child it forks for each client stay in it.
share_server_pids() {
  local pgid
  pgid="$(cat "$SHARE_DIR/smbd.pid" 2>/dev/null)" || return 0
  [ -n "$pgid" ] || return 0
  # A child killed with its parent stays a zombie: it serves nobody.
  ps -e -o pid=,pgid=,stat= | awk -v g="$pgid" '$2 == g && $3 !~ /^Z/ { print $1 }'
}

# The listener and the children that hold a client's connection.
share_serving_pids() {
  cat "$SHARE_DIR/smbd.pid" 2>/dev/null
  ss -Htnp state established "( sport = :$(cat "$SHARE_DIR/port") )" 2>/dev/null |
    grep -o 'pid=[0-9]*' | cut -d= -f2 | sort -u
}

share_start_server() {
  local log="$SHARE_DIR/smbd.log"
  # smbd -F makes itself a group leader: its pid is the group's id.
  smbd -s "$SHARE_DIR/smb.conf" -F --debug-stdout </dev/null >>"$log" 2>&1 &
  echo $! >"$SHARE_DIR/smbd.pid"
  for _ in $(seq 100); do
    if ss -Hltn "( sport = :$(cat "$SHARE_DIR/port") )" 2>/dev/null | grep -q .; then
      return 0
    fi
    kill -0 "$(cat "$SHARE_DIR/smbd.pid")" 2>/dev/null || break
    sleep 0.1
  done
  share_fail "smbd did not listen on 127.0.0.1:$(cat "$SHARE_DIR/port"): $(tail -n 5 "$log")"
}

share_free_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 20000))
    if ! ss -Hltn "( sport = :$port )" 2>/dev/null | grep -q .; then
      echo "$port"
      return 0
    fi
  done
  share_fail "no free port"
}

share_ensure_fuse() {
  if [ ! -c /dev/fuse ]; then
    # The kernel has FUSE built in; a container may lack only the node.
    grep -qw fuse /proc/filesystems || modprobe fuse 2>/dev/null ||
      share_fail "this kernel has no FUSE" || return 1
    mknod -m 666 /dev/fuse c 10 229 || share_fail "cannot make /dev/fuse" || return 1
  fi
}

start_share() {
  [ "$(id -u)" -eq 0 ] || share_fail "needs root (a login user for the server is made)" || return 1
  local tool
  for tool in smbd smbpasswd gio ss /usr/libexec/gvfsd /usr/libexec/gvfsd-fuse /usr/libexec/gvfsd-smb; do
    command -v "$tool" >/dev/null || share_fail "$tool is missing (scripts/setup.sh installs it)" || return 1
  done
  share_ensure_fuse || return 1
  [ -n "${XDG_RUNTIME_DIR:-}" ] || share_fail "XDG_RUNTIME_DIR is not set" || return 1

  SHARE_DIR="$(mktemp -d /tmp/miltoa-share.XXXXXX)"
  export SHARE_DIR
  # The server works as the login user in the share's folder below.
  chmod 755 "$SHARE_DIR"
  mkdir -p "$SHARE_DIR"/{private,state,cache,lock,run,ncalrpc,"$SHARE_NAME"}
  id "$SHARE_USER" >/dev/null 2>&1 ||
    useradd --system -M -N -d /nonexistent -s /usr/sbin/nologin "$SHARE_USER" 2>/dev/null ||
    id "$SHARE_USER" >/dev/null 2>&1 || share_fail "cannot make the user $SHARE_USER" || return 1
  chown "$SHARE_USER" "$SHARE_DIR/$SHARE_NAME"
  chmod 777 "$SHARE_DIR/$SHARE_NAME"
  share_free_port >"$SHARE_DIR/port" || return 1
  head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$SHARE_DIR/password"
  cat >"$SHARE_DIR/smb.conf" <<CONF
[global]
  server role = standalone server
  interfaces = 127.0.0.1
  bind interfaces only = yes
  smb ports = $(cat "$SHARE_DIR/port")
  disable netbios = yes
  workgroup = WORKGROUP
  passdb backend = tdbsam:$SHARE_DIR/private/passdb.tdb
  private dir = $SHARE_DIR/private
  state directory = $SHARE_DIR/state
  cache directory = $SHARE_DIR/cache
  lock directory = $SHARE_DIR/lock
  pid directory = $SHARE_DIR/run
  ncalrpc dir = $SHARE_DIR/ncalrpc
  log file = $SHARE_DIR/smbd.log
  log level = 1
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
  map to guest = never
[$SHARE_NAME]
  path = $SHARE_DIR/$SHARE_NAME
  read only = no
  force user = $SHARE_USER
  create mask = 0666
  directory mask = 0777
CONF
  local password
  password="$(cat "$SHARE_DIR/password")"
  printf '%s\n%s\n' "$password" "$password" |
    smbpasswd -c "$SHARE_DIR/smb.conf" -s -a "$SHARE_USER" >"$SHARE_DIR/smbpasswd.log" 2>&1 ||
    share_fail "smbpasswd: $(cat "$SHARE_DIR/smbpasswd.log")" || return 1
  share_start_server || return 1

  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    dbus-daemon --session --address="unix:path=$SHARE_DIR/bus" --nofork --nopidfile \
      >"$SHARE_DIR/bus.log" 2>&1 &
    echo $! >"$SHARE_DIR/bus.pid"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$SHARE_DIR/bus"
    for _ in $(seq 100); do
      [ -S "$SHARE_DIR/bus" ] && break
      sleep 0.05
    done
  fi
  echo "$DBUS_SESSION_BUS_ADDRESS" >"$SHARE_DIR/bus.address"

  # gvfs's daemon and its FUSE folder, started here rather than by the bus so
  # that they are ended with the share; a gvfs that the session already runs
  # (a command that opened a link may have started it) is used as it is.
  local fuse="$XDG_RUNTIME_DIR/gvfs"
  if ! grep -q " $fuse fuse" /proc/mounts; then
    /usr/libexec/gvfsd --replace --no-fuse >"$SHARE_DIR/gvfsd.log" 2>&1 &
    echo $! >"$SHARE_DIR/gvfsd.pid"
    for _ in $(seq 100); do
      gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.gtk.vfs.Daemon 2>/dev/null | grep -q true && break
      sleep 0.05
    done
    mkdir -p "$fuse"
    /usr/libexec/gvfsd-fuse "$fuse" -f >"$SHARE_DIR/gvfsd-fuse.log" 2>&1 &
    echo $! >"$SHARE_DIR/gvfsd-fuse.pid"
    for _ in $(seq 100); do
      grep -q " $fuse fuse" /proc/mounts && break
      sleep 0.05
    done
    grep -q " $fuse fuse" /proc/mounts ||
      share_fail "gvfsd-fuse did not mount $fuse: $(cat "$SHARE_DIR/gvfsd-fuse.log")" || return 1
  fi

  local url
  url="smb://127.0.0.1:$(cat "$SHARE_DIR/port")/$SHARE_NAME"
  echo "$url" >"$SHARE_DIR/url"
  # No terminal: gio reads the login from its standard input. Remote volume
  # monitors (udisks and the like) are not needed.
  printf '%s\nWORKGROUP\n%s\n' "$SHARE_USER" "$password" |
    GVFS_REMOTE_VOLUME_MONITOR_IGNORE=1 timeout 60 gio mount "$url" >"$SHARE_DIR/mount.log" 2>&1 ||
    share_fail "gio mount $url: $(cat "$SHARE_DIR/mount.log")" || return 1
  SHARE_FOLDER="$fuse/smb-share:port=$(cat "$SHARE_DIR/port"),server=127.0.0.1,share=$SHARE_NAME"
  SHARE_DISK="$SHARE_DIR/$SHARE_NAME"
  for _ in $(seq 100); do
    [ -d "$SHARE_FOLDER" ] && break
    sleep 0.05
  done
  [ -d "$SHARE_FOLDER" ] || share_fail "$SHARE_FOLDER did not appear" || return 1
  echo "$SHARE_FOLDER" >"$SHARE_DIR/folder"
  export SHARE_FOLDER SHARE_DISK
}

hang_share() {
  local pids
  pids="$(share_serving_pids)"
  [ -n "$pids" ] || share_fail "no server to hang" || return 1
  # shellcheck disable=SC2086
  kill -STOP $pids
  echo "$pids" >>"$SHARE_DIR/stopped"
}

resume_share() {
  local pids
  pids="$(cat "$SHARE_DIR/stopped" 2>/dev/null) $(share_server_pids)"
  # shellcheck disable=SC2086
  [ -n "${pids// /}" ] && kill -CONT $pids 2>/dev/null
  rm -f "$SHARE_DIR/stopped"
  return 0
}

kill_share() {
  local pids
  pids="$(share_server_pids)"
  # shellcheck disable=SC2086
  [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
  rm -f "$SHARE_DIR/stopped"
  for _ in $(seq 100); do
    [ -z "$(share_server_pids)" ] && return 0
    sleep 0.05
  done
  share_fail "the server did not end"
}

restart_share() {
  [ -z "$(share_server_pids)" ] || share_fail "the server still runs" || return 1
  share_start_server
}

share_end_pid() {
  local file="$SHARE_DIR/$1.pid" pid
  pid="$(cat "$file" 2>/dev/null)" || return 0
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null
  fi
  # Reaped where this shell started it; elsewhere its parent is gone.
  wait "$pid" 2>/dev/null
  rm -f "$file"
}

stop_share() {
  [ -n "${SHARE_DIR:-}" ] && [ -d "$SHARE_DIR" ] || return 0
  # A stopped server first goes on, so that every call waiting in the folder
  # returns before the folder goes away.
  resume_share
  if [ -f "$SHARE_DIR/url" ]; then
    DBUS_SESSION_BUS_ADDRESS="$(cat "$SHARE_DIR/bus.address")" GVFS_REMOTE_VOLUME_MONITOR_IGNORE=1 \
      timeout 20 gio mount -u "$(cat "$SHARE_DIR/url")" >/dev/null 2>&1
  fi
  local pids
  pids="$(share_server_pids)"
  # shellcheck disable=SC2086
  [ -n "$pids" ] && kill -TERM $pids 2>/dev/null
  for _ in $(seq 50); do
    [ -z "$(share_server_pids)" ] && break
    sleep 0.1
  done
  pids="$(share_server_pids)"
  # shellcheck disable=SC2086
  [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
  wait "$(cat "$SHARE_DIR/smbd.pid" 2>/dev/null)" 2>/dev/null
  if [ -f "$SHARE_DIR/gvfsd-fuse.pid" ]; then
    # gvfsd-fuse unmounts its folder when it ends; a lazy unmount covers one
    # that was killed.
    share_end_pid gvfsd-fuse
    local fuse="${XDG_RUNTIME_DIR:-}/gvfs"
    grep -q " $fuse fuse" /proc/mounts && fusermount3 -u -z "$fuse" 2>/dev/null
    # The backends (gvfsd-smb) are gvfsd's children: ended before it, so
    # that it reaps them.
    pids="$(pgrep -P "$(cat "$SHARE_DIR/gvfsd.pid")")"
    # shellcheck disable=SC2086
    [ -n "$pids" ] && kill -TERM $pids 2>/dev/null
    sleep 0.2
    share_end_pid gvfsd
  fi
  if [ -f "$SHARE_DIR/bus.pid" ]; then
    share_end_pid bus
    unset DBUS_SESSION_BUS_ADDRESS
  fi
  rm -rf "$SHARE_DIR"
  unset SHARE_DIR SHARE_FOLDER SHARE_DISK
  return 0
}
