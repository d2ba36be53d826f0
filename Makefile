# make run   - install what is missing, build, and play
# make test  - install what is missing, build (also with sanitizers), run every test headless
# make build - build only

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBONKHEAD_WERROR=$(WERROR)

.PHONY: run test build deps test-deps build-asan clean

run: deps build
	./build/bonkhead

build:
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

build-asan:
	cmake -S . -B build-asan $(CMAKE_FLAGS) -DBONKHEAD_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)

deps:
	@bash tools/ensure_deps.sh

test-deps:
	@bash tools/ensure_deps.sh test

test: test-deps build build-asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-asan
