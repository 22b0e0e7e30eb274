# Front for the CMake build. `make run` builds and starts the engine, `make test` runs every test.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
WIN_BUILD  ?= build-windows
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test test-sanitize install clean bench perft-deep

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tovel

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(SAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVEL_SANITIZE=ON -DTOVEL_BENCHMARKS=OFF

test-sanitize: $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS)

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	./$(BUILD)/tovel-tool bench

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WIN_BUILD)
