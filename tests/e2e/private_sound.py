"""A sound server of a test's own, in a runtime folder of its own (mode 700),
so that the shared server the other tests use is never touched: PulseAudio
with a null output "out", or PipeWire with WirePlumber, optionally its
PulseAudio service and the same null output. The test can kill the server
(every process of it, SIGKILL) and start it again on the same socket path.

Also: mouse presses through XTest timed on the monotonic clock, for a robot
pupil who answers a chosen time after hearing the bird call."""

import contextlib
import os
import shutil
import signal
import subprocess
import tempfile
import time

from Xlib import X, display
from Xlib.ext import xtest

from driver import wait_for

# PipeWire's null output, made when PipeWire starts, so that no client can
# find the PulseAudio service up but the output "out" still missing.
PIPEWIRE_OUT = """context.objects = [
  { factory = adapter
    args = {
      factory.name = support.null-audio-sink
      node.name = out
      node.description = out
      media.class = Audio/Sink
      audio.rate = 48000
      audio.channels = 2
      audio.position = [ FL FR ]
      object.linger = true
    }
  }
]
"""


class SoundServer:
    """kind: "pulseaudio" or "pipewire". With pulse=False PipeWire runs
    without its PulseAudio service; with sink=False it has no output."""

    def __init__(self, kind, pulse=True, sink=True):
        self.kind = kind
        self.pulse = pulse
        self.sink = sink
        self.folder = tempfile.mkdtemp(prefix=f"miltoa-{kind}-")
        self.runtime = os.path.join(self.folder, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.procs = []
        self.bus = None
        self.starts = 0

    @property
    def socket(self):
        return os.path.join(self.runtime, "pulse", "native")

    @property
    def pulse_server(self):
        return "unix:" + self.socket

    def client_env(self):
        """What a client of this server has in its environment."""
        env = {"XDG_RUNTIME_DIR": self.runtime}
        if self.pulse:
            env["PULSE_SERVER"] = self.pulse_server
        return env

    def _server_env(self):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        env.pop("PULSE_SERVER", None)
        env.pop("DISPLAY", None)
        # A session bus of its own: the shared server of the other tests
        # holds the sound servers' names on the tests' session bus.
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(self.folder, "bus")
        if self.kind == "pipewire":
            # Its own configuration and state: nothing is shared with a
            # PipeWire of the other tests or of the machine.
            env["XDG_CONFIG_HOME"] = os.path.join(self.folder, "config")
            env["XDG_STATE_HOME"] = os.path.join(self.folder, "state")
        return env

    def _spawn(self, args, log):
        out = open(os.path.join(self.folder, f"{log}.{self.starts}.log"), "wb")
        proc = subprocess.Popen(args, env=self._server_env(), stdout=out, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL)
        out.close()
        self.procs.append(proc)
        return proc

    def pactl(self, *args, check=True):
        env = dict(os.environ, PULSE_SERVER=self.pulse_server)
        return subprocess.run(["pactl", *args], env=env, capture_output=True, text=True, check=check,
                              timeout=30)

    def start(self, timeout=30.0):
        self.starts += 1
        self._start_bus()
        if self.kind == "pulseaudio":
            self._spawn(["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--disallow-exit",
                         "-L", "module-native-protocol-unix",
                         "-L", "module-null-sink sink_name=out rate=48000 channels=2 norewinds=1"], "pulseaudio")
        elif self.kind == "pipewire":
            if self.sink:
                conf = os.path.join(self.folder, "config", "pipewire", "pipewire.conf.d")
                os.makedirs(conf, exist_ok=True)
                with open(os.path.join(conf, "out.conf"), "w") as f:
                    f.write(PIPEWIRE_OUT)
            self._spawn(["pipewire"], "pipewire")
            wait_for(lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0")), timeout, 0.05,
                     "the PipeWire socket")
            self._spawn(["wireplumber"], "wireplumber")
            if self.pulse:
                self._spawn(["pipewire-pulse"], "pipewire-pulse")
        else:
            raise ValueError(self.kind)
        if self.pulse:
            def ready():
                self._check_alive()
                return self.pactl("info", check=False).returncode == 0
            wait_for(ready, timeout, 0.1, f"{self.kind} to answer")
            if self.sink:
                # The output is there, and is the default (WirePlumber may
                # take a moment to choose it).
                def has_out():
                    self._check_alive()
                    sinks = self.pactl("list", "short", "sinks", check=False).stdout.split()
                    return "out" in sinks
                wait_for(has_out, timeout, 0.1, "the output out")
                def is_default():
                    # WirePlumber may not yet keep the defaults: then it fails.
                    self.pactl("set-default-sink", "out", check=False)
                    return "Default Sink: out" in self.pactl("info", check=False).stdout
                wait_for(is_default, timeout, 0.1, "out as the default output")
        else:
            # WirePlumber has connected.
            def wireplumber_in():
                self._check_alive()
                clients = subprocess.run(["pw-cli", "ls", "Client"], env=self._server_env(), capture_output=True,
                                         text=True, timeout=30).stdout
                return 'application.name = "WirePlumber"' in clients
            wait_for(wireplumber_in, timeout, 0.1, "WirePlumber connected to PipeWire")

    def _check_alive(self):
        for proc in self.procs:
            if proc.poll() is not None:
                raise RuntimeError(f"{proc.args[0]} ended with {proc.returncode}: {self.logs()}")

    def _start_bus(self):
        if self.bus is not None:
            return
        address = os.path.join(self.folder, "bus")
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf", "--address=unix:path=" + address,
             "--nofork", "--nopidfile"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(address), 10, 0.05, "the sound server's session bus")

    def kill(self):
        """Every process of the server dies at once, as in a crash."""
        for proc in self.procs:
            if proc.poll() is None:
                proc.send_signal(signal.SIGKILL)
        for proc in self.procs:
            proc.wait()
        self.procs = []

    def stop(self):
        for proc in self.procs:
            if proc.poll() is None:
                proc.terminate()
        for proc in self.procs:
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        self.procs = []
        if self.bus is not None:
            self.bus.terminate()
            self.bus.wait()
            self.bus = None

    def remove(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def logs(self):
        texts = []
        for name in sorted(os.listdir(self.folder)):
            if name.endswith(".log"):
                with open(os.path.join(self.folder, name), "rb") as f:
                    texts.append(f"--- {name}\n" + f.read()[-3000:].decode("utf-8", "replace"))
        return "\n".join(texts)

    @contextlib.contextmanager
    def as_default(self):
        """Within it, clients this process starts (parec) use this server."""
        saved = {k: os.environ.get(k) for k in ("PULSE_SERVER",)}
        os.environ["PULSE_SERVER"] = self.pulse_server
        try:
            yield
        finally:
            for k, v in saved.items():
                if v is None:
                    os.environ.pop(k, None)
                else:
                    os.environ[k] = v


class Mouse:
    """The robot's hand: presses through XTest, stamped on the monotonic
    clock just before the press is written to the X server."""

    def __init__(self):
        self.d = display.Display()

    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()

    def press(self, button=1):
        xtest.fake_input(self.d, X.ButtonPress, button)
        t = time.monotonic()
        self.d.flush()
        xtest.fake_input(self.d, X.ButtonRelease, button)
        self.d.sync()
        return t

    def close(self):
        self.d.close()
