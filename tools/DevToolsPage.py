"""A page in headless Chromium, driven over the DevTools protocol (Debian's
python3-websocket): the browser checks open the web build with it, tap it,
read it and take its screenshots. Chromium talks on 127.0.0.1 only.

    with DevToolsPage(width=390, height=844) as page:
        page.open("http://127.0.0.1:8080/globelle.html", before_load="window.x = 1")
        page.evaluate("document.title")
"""
import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.request

import websocket


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class DevToolsPage:
    def __init__(self, width, height, chromium="chromium"):
        self.width, self.height = width, height
        self.chromium = chromium
        self.console = []
        self._id = 0

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="globelle-chromium-")
        port = free_port()
        # WebGL in a headless browser runs on SwiftShader, which Chromium
        # asks for by name now.
        self.process = subprocess.Popen(
            [self.chromium, "--headless", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
             "--remote-debugging-address=127.0.0.1",
             "--remote-debugging-port=%d" % port, "--remote-allow-origins=*", "--user-data-dir=" + self.profile,
             "--window-size=%d,%d" % (self.width, self.height), "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        tabs = None
        for _ in range(100):
            try:
                tabs = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json" % port, timeout=2))
                break
            except OSError:
                time.sleep(0.1)
        if tabs is None:
            self.__exit__(None, None, None)
            raise RuntimeError("Chromium did not open its DevTools port")
        page = [t for t in tabs if t["type"] == "page"][0]
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60)
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=self.width, height=self.height, deviceScaleFactor=1,
                  mobile=False)
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _note(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif message.get("method") == "Runtime.exceptionThrown":
            self.console.append("exception: " + json.dumps(message["params"]["exceptionDetails"])[:400])

    def call(self, method, **params):
        self._id += 1
        self.socket.send(json.dumps({"id": self._id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self._id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self._note(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("the page threw: %s" % result["exceptionDetails"].get("text"))
        return result["result"].get("value")

    def open(self, url, before_load=None):
        """Loads url; before_load runs in the page before any of its own scripts."""
        if before_load:
            self.call("Page.addScriptToEvaluateOnNewDocument", source=before_load)
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload", ignoreCache=True)

    def wait_for(self, expression, seconds, what):
        """Polls expression until it is truthy; its value."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            time.sleep(0.1)
        raise TimeoutError("waited %.0f s for %s; the page's console:\n  %s" %
                           (seconds, what, "\n  ".join(self.console[-30:])))

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def memory_mb(self):
        """The page's JavaScript heap and the wasm memory, in MB."""
        heap = self.call("Runtime.getHeapUsage")
        wasm = self.evaluate("typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : 0") or 0
        return heap["usedSize"] / 1e6, wasm / 1e6
