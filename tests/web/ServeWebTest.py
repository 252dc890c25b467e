#!/usr/bin/env python3
"""scripts/serve-web against a small page: the build's brotli copy to a browser that accepts brotli,
gzip made on the spot to one that accepts only gzip (or when the brotli copy is older than its file),
the file as it is to one that accepts neither, and the WebAssembly MIME type in every case; a request
with the tag of what the browser keeps gets a 304 until the file changes. Exits 77
(skipped) when this python has no brotli module (python3-brotli), which the build's copies need.

    ServeWebTest.py SERVE_WEB_SCRIPT
"""
import gzip
import os
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

try:
    import brotli
except ImportError:
    print("skipped: no brotli module for this python (python3-brotli; scripts/install-web-deps installs it)")
    sys.exit(77)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def fetch(port, name, accept, tag=None):
    request = urllib.request.Request(f"http://127.0.0.1:{port}/{name}")
    if accept:
        request.add_header("Accept-Encoding", accept)
    if tag:
        request.add_header("If-None-Match", tag)
    with urllib.request.urlopen(request, timeout=10) as response:
        return response.headers.get("Content-Encoding"), response.headers.get("Content-Type"), response.read()


def status_and_tag(port, name, tag=None):
    request = urllib.request.Request(f"http://127.0.0.1:{port}/{name}", headers={"Accept-Encoding": "br"})
    if tag:
        request.add_header("If-None-Match", tag)
    try:
        with urllib.request.urlopen(request, timeout=10) as response:
            return response.status, response.headers.get("ETag")
    except urllib.error.HTTPError as e:
        return e.code, e.headers.get("ETag")


def decoded(coding, body):
    return {"br": brotli.decompress, "gzip": gzip.decompress, None: lambda b: b}[coding](body)


def check(failures, what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def main():
    script = sys.argv[1]
    with tempfile.TemporaryDirectory() as root:
        wasm = os.urandom(3000) + b"\0" * 20000  # compressible, and not text
        for name, body in (("index.html", b"<!doctype html><p>page</p>"), ("index.wasm", wasm)):
            with open(os.path.join(root, name), "wb") as f:
                f.write(body)
        time.sleep(0.01)
        with open(os.path.join(root, "index.wasm.br"), "wb") as f:
            f.write(brotli.compress(wasm))
        # index.html's brotli copy is older than the page: it must not be sent.
        with open(os.path.join(root, "index.html.br"), "wb") as f:
            f.write(brotli.compress(b"an old page"))
        old = time.time() - 60
        os.utime(os.path.join(root, "index.html.br"), (old, old))

        port = free_port()
        server = subprocess.Popen([sys.executable, script, "--port", str(port), "--root", root],
                                  stdout=subprocess.PIPE, text=True)
        try:
            server.stdout.readline()  # "serve-web: http://..." once it listens
            failures = []
            for accept, want in (("gzip, deflate, br, zstd", "br"), ("gzip", "gzip"), ("", None)):
                coding, kind, body = fetch(port, "index.wasm", accept)
                check(failures, f"index.wasm with '{accept}': encoding", coding, want)
                check(failures, f"index.wasm with '{accept}': type", kind, "application/wasm")
                check(failures, f"index.wasm with '{accept}': body", decoded(coding, body) == wasm, True)
            coding, _, body = fetch(port, "", "gzip, br")
            check(failures, "the page with a stale brotli copy: encoding", coding, "gzip")
            check(failures, "the page with a stale brotli copy: body", decoded(coding, body), b"<!doctype html><p>page</p>")
            # What the browser keeps is asked after each time: unchanged, a 304; changed, the new file.
            status, tag = status_and_tag(port, "index.wasm")
            check(failures, "index.wasm: status", status, 200)
            check(failures, "index.wasm again with its tag: status", status_and_tag(port, "index.wasm", tag)[0], 304)
            os.remove(os.path.join(root, "index.wasm.br"))
            check(failures, "index.wasm changed, with the old tag: status", status_and_tag(port, "index.wasm", tag)[0], 200)
        finally:
            server.terminate()
            server.wait(timeout=10)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
