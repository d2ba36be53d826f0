# make run   - install what is missing, build, and play
# make test  - install what is missing, build (also with sanitizers), run every test headless
# make build - build only
# make install - build and install (PREFIX, default /usr/local; DESTDIR honoured)
# make package - the Debian package, built in build-deb/
# make assets - regenerate every picture, sound and the music in data/ (byte for byte)
# make screenshots - retake the README's screenshots from the built game in Xvfb
# make replays - record the tests' recorded runs anew, on purpose (tests/replays/record.sh)
# make bench - frame cost of the game against a floor program, in Xvfb (a tool, not a test)

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBONKHEAD_WERROR=$(WERROR)

FUZZ_SECONDS ?= 30
PREFIX ?= /usr/local

.PHONY: run test build deps test-deps build-asan fuzz clean install package bench assets screenshots replays

# Only the game: the tests and the benchmark's programs wait for make test
# and make bench, so a first start waits for nothing it does not play.
run: deps
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target bonkhead
	./build/bonkhead

build:
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

# The game and the floor program, built without the tests, then measured.
bench: test-deps
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target bonkhead bonkhead_floor bench_present_counter
	bash bench/bench.sh build .

# After a change meant to shift the course or the physics: the new runs go
# into the same commit, which says so.
replays:
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target bonkhead
	bash tests/replays/record.sh build/bonkhead

build-asan:
	cmake -S . -B build-asan $(CMAKE_FLAGS) -DBONKHEAD_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)

# Configured with the prefix too: the build then reports the folders it installs to.
install: deps
	cmake -S . -B build $(CMAKE_FLAGS) -DCMAKE_INSTALL_PREFIX="$(PREFIX)"
	cmake --build build -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install build

package:
	@bash tools/ensure_deps.sh package
	JOBS=$(JOBS) WERROR=$(WERROR) bash tools/build_deb.sh build-deb

assets:
	@bash tools/ensure_deps.sh assets
	/usr/bin/python3 tools/make_assets.py

screenshots: build
	@bash tools/ensure_deps.sh assets
	/usr/bin/python3 tools/screenshots.py build/bonkhead docs/screenshots

deps:
	@bash tools/ensure_deps.sh

test-deps:
	@bash tools/ensure_deps.sh test

# The sanitized run does not follow __tls_get_addr. Following it, the leak
# checker (GCC 12's, with this glibc) now and then crashed at exit after the
# test had passed, scanning a range at a near-null address: a block of
# dynamic TLS it had recorded wrongly. Dynamic TLS belongs to libraries
# loaded at run time (Mesa's drivers, those SDL opens itself); the game's
# and SDL's own TLS is static and still scanned, and no leak is reported
# without it.
test: test-deps build build-asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/runner/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)
	$(MAKE) fuzz

# Each fuzzer runs for a bounded time from the seeds in tests/fuzz/corpus;
# new inputs go to a scratch copy, never into the repository.
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBONKHEAD_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_score fuzz_scan fuzz_replay fuzz_history
	for t in score scan replay history; do \
	  rm -rf build-fuzz/corpus-$$t && mkdir -p build-fuzz/corpus-$$t && \
	  ./build-fuzz/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    $(CURDIR)/build-fuzz/corpus-$$t $(CURDIR)/tests/fuzz/corpus/$$t || exit 1; \
	done

clean:
	rm -rf build build-asan build-fuzz build-deb
