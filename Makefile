# The two commands a newcomer needs: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_ARGS ?=

.PHONY: deps test play bench fuzz build-dev build-release web web-build web-deps clean

deps:
	@scripts/install-deps

build-dev: deps
	@cmake --preset dev > /dev/null
	@cmake --build --preset dev -j $(JOBS)

build-release: deps
	@cmake --preset release > /dev/null
	@cmake --build --preset release -j $(JOBS)

# The browser test (ctest web_browser) is part of every run: the browser build's packages, playwright-core
# (from tests/web/package-lock.json) and the browser build itself come first. EMBERISLE_SKIP_BROWSER=1
# leaves all of that out, and only then is the browser test reported as skipped rather than failed.
test: build-dev
ifneq ($(EMBERISLE_SKIP_BROWSER),1)
	@scripts/install-web-deps
	@[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund)
	@echo "make test: building the browser build (build/web-build.log)"
	@JOBS=$(JOBS) scripts/build-web > build/web-build.log 2>&1 || { tail -n 40 build/web-build.log; exit 1; }
endif
	@ctest --preset dev -j $(JOBS) $(CTEST_ARGS)

play: build-release
	@build/release/frontend/emberisle

# The native benchmarks, the browser page's whole frame beside the window program's, then the page's load
# time over a throttled network (bench/web/page-load.mjs).
bench: build-release web-build
	@scripts/run-benchmarks build/release/bench
	@[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund)
	@scripts/bench-web-frame build/web/site build/release/frontend/emberisle
	@node bench/web/page-load.mjs build/web/site

# Each fuzz target under libFuzzer for FUZZ_SECONDS (default 60), all in parallel; findings land in
# build/fuzz/findings/<target>/.
FUZZ_SECONDS ?= 60
fuzz: deps
	@command -v clang++ > /dev/null || { echo "make fuzz needs clang with libFuzzer: apt-get install clang"; exit 2; }
	@cmake --preset fuzz > /dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/run-fuzz build/fuzz/fuzz $(FUZZ_SECONDS)

# The browser build, served on http://127.0.0.1:8080/ (docs/web.md).
web: web-build
	@scripts/serve-web

web-build: web-deps
	@JOBS=$(JOBS) scripts/build-web

web-deps: deps
	@scripts/install-web-deps

clean:
	rm -rf build
