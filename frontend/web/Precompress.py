#!/usr/bin/env python3
"""Writes NAME.br beside each file given: the page compressed once at build time at brotli's best
setting, which takes seconds for the data package (too slow to do as a request comes in), and sends
about an eighth less than gzip. scripts/serve-web sends these to browsers that accept brotli.

    Precompress.py FILE...
"""
import os
import sys

try:
    import brotli
except ImportError:
    sys.exit("Precompress.py: no brotli module for this python: install Debian's python3-brotli "
             "(scripts/install-web-deps does)")


def main(paths):
    for path in paths:
        with open(path, "rb") as f:
            body = brotli.compress(f.read(), quality=11)
        tmp = path + ".br.tmp"
        with open(tmp, "wb") as f:
            f.write(body)
        os.replace(tmp, path + ".br")  # a half-written file is never served


if __name__ == "__main__":
    main(sys.argv[1:])
