#!/usr/bin/env python3
"""Writes the page's service worker (sw.js) from its template: the list of the build's files with the
SHA-256 of each, and a build id made from those, so that any change to any file gives the worker a new
cache name and the browser installs the new build whole (service-worker.js says how).

    MakeOfflinePage.py --site SITE_DIR --template service-worker.js FILE...
FILE names are relative to SITE_DIR.
"""
import argparse
import hashlib
import json
import os
import sys


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    files = {}
    for name in args.files:
        path = os.path.join(args.site, name)
        if not os.path.isfile(path):
            sys.exit(f"MakeOfflinePage.py: {path} is missing: the page is not complete")
        files[name] = digest(path)
    build = hashlib.sha256("".join(f"{n} {d}\n" for n, d in sorted(files.items())).encode()).hexdigest()[:16]
    with open(args.template, encoding="utf-8") as f:
        text = f.read()
    for placeholder in ("@BUILD@", "@FILES@"):
        if placeholder not in text:
            sys.exit(f"MakeOfflinePage.py: {args.template} has no {placeholder}")
    text = text.replace("@BUILD@", build).replace("@FILES@", json.dumps(files, indent=2))
    out = os.path.join(args.site, "sw.js")
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(out + ".tmp", out)
    print(f"offline page: build {build}, {len(files)} files")


if __name__ == "__main__":
    main()
