# Front for the CMake build, and a build of the engine alone without it for `make EXE=path`.
# `make` builds everything; `make run` builds the engine and the tool and starts the engine;
# `make test` builds the engine, the tool and the tests and runs them.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
WIN_BUILD  ?= build-windows
CLANG_BUILD ?= build-clang
TSAN_BUILD ?= build-tsan
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# WERROR=ON makes every warning an error (CI does). TUNE=ON makes a tuning build: "uci" also
# lists every tunable spin option, and the switches they wait for, under their blank-free
# aliases (for OpenBench's SPSA). A build directory configured with another value of either, or
# with another compiler than a CXX named on the command line or in the environment, is
# configured again before it builds.
WERROR     ?= OFF
TUNE       ?= OFF

.PHONY: all build engine tool programs run test test-sanitize test-clang test-tsan format format-check install clean bench bench-check bench-compare perft-deep perft-speed windows test-windows

# `make EXE=path` (as testing frameworks call it: `make -j EXE=name CXX=...`) builds only the
# engine, with make and the compiler alone (no CMake: see "The engine without CMake" below), and
# copies it to that path.
EXE ?=

# A compiler named on the command line or in the environment (CXX=clang++) is the one the
# build directory is configured with; make's own default (g++) leaves the choice to CMake.
# The engine is C++ only: CC is not used.
ifneq ($(filter command line environment,$(origin CXX)),)
CMAKE_CXX_ARG = -DCMAKE_CXX_COMPILER=$(CXX)
endif

ifeq ($(EXE),)
all: build
else
all: $(EXE)
endif

# The settings of a configured build directory, read from its cache: $(call cached,DIR,NAME).
cached = $(shell sed -n 's/^$(2):[A-Z]*=//p' $(1)/CMakeCache.txt 2>/dev/null)
on_off = $(if $(filter ON On on 1 TRUE True true YES Yes yes,$(1)),ON,OFF)
# $(call stale,DIR[,main]): "reconfigure" when DIR's cache holds another WERROR than the one
# asked for (or, for the main build, another TUNE), "fresh" when the main build's compiler is
# not the CXX named (CMake cannot change the compiler of a configured directory: it is
# configured anew), empty otherwise or when DIR is not configured yet.
compiler_differs = $(and $(CMAKE_CXX_ARG),$(filter-out $(realpath $(shell command -v $(CXX))),$(realpath $(call cached,$(1),CMAKE_CXX_COMPILER))))
werror_differs = $(filter-out $(call on_off,$(WERROR)),$(call on_off,$(call cached,$(1),TOVEL_WERROR)))
tune_differs = $(filter-out $(call on_off,$(TUNE)),$(call on_off,$(call cached,$(1),TOVEL_TUNE)))
stale = $(if $(wildcard $(1)/CMakeCache.txt),$(if $(and $(2),$(call compiler_differs,$(1))),fresh,$(if $(or $(call werror_differs,$(1)),$(and $(2),$(call tune_differs,$(1)))),reconfigure)))
.PHONY: settings-changed
settings-changed:

BUILD_STALE := $(call stale,$(BUILD),main)

# A build directory configured before a CMakeLists.txt changed is configured again (with the
# settings it has) before a target is asked for by name: a target the change added is then
# known. One configured with other settings than asked for is configured again with them.
$(BUILD)/CMakeCache.txt: CMakeLists.txt tests/CMakeLists.txt $(if $(BUILD_STALE),settings-changed)
	$(if $(filter fresh,$(BUILD_STALE)),rm -rf $(BUILD)/CMakeCache.txt $(BUILD)/CMakeFiles)
	if [ -f $@ ] && [ -z "$(BUILD_STALE)" ]; then cmake $(BUILD); \
	else cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTOVEL_WERROR=$(WERROR) -DTOVEL_TUNE=$(TUNE) \
	  $(CMAKE_CXX_ARG); fi
	touch $@

# Every program: the engine, the tool, the tests and the benchmarks.
build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The CMake targets by name: tovel (the engine), tovel-tool, both (programs), and
# tovel_test_programs (what ctest runs: the test program and the engine and tool it drives).
# A rule needing two of them asks for one target that has both: two builds at once in one
# build directory would race on the library they share.
engine: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tovel

tool: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tovel-tool

programs: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tovel tovel-tool

run: programs
	./$(BUILD)/tovel

test: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tovel_test_programs
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The folders below are configured again, as the main one is, when a CMakeLists.txt changed or
# their cache holds another WERROR than asked for.
$(SAN_BUILD)/CMakeCache.txt: CMakeLists.txt tests/CMakeLists.txt $(if $(call stale,$(SAN_BUILD)),settings-changed)
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVEL_SANITIZE=ON -DTOVEL_BENCHMARKS=OFF \
	  -DTOVEL_WERROR=$(WERROR)
	touch $@

# The sanitizer build keeps its asserts (the checks after play and unplay run there).
test-sanitize: $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests built with clang++ beside the gcc build.
$(CLANG_BUILD)/CMakeCache.txt: CMakeLists.txt tests/CMakeLists.txt $(if $(call stale,$(CLANG_BUILD)),settings-changed)
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	  -DTOVEL_WERROR=$(WERROR)
	touch $@

test-clang: $(CLANG_BUILD)/CMakeCache.txt
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)

# The protocol, search and endgame-table tests, and the engine they drive, under the thread sanitizer.
$(TSAN_BUILD)/CMakeCache.txt: CMakeLists.txt tests/CMakeLists.txt $(if $(call stale,$(TSAN_BUILD)),settings-changed)
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVEL_TSAN=ON -DTOVEL_BENCHMARKS=OFF \
	  -DTOVEL_WERROR=$(WERROR)
	touch $@

test-tsan: $(TSAN_BUILD)/CMakeCache.txt
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && ctest --output-on-failure -j $(JOBS)

install: programs
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

bench: tool
	./$(BUILD)/tovel-tool bench

# The release tool's bench 6 total against the signature in tests/data/bench-signature.
bench-check: tool
	scripts/check-bench-signature $(BUILD)/tovel-tool

# Bench speed of another build's tool (OLD=path/to/tovel-tool) against this one's, alternating
# RUNS times each; fails if the two search different trees.
RUNS ?= 5
bench-compare: tool
	@[ -n "$(OLD)" ] || { echo "make bench-compare OLD=path/to/old/tovel-tool [RUNS=5]" >&2; exit 2; }
	scripts/bench-compare $(OLD) $(BUILD)/tovel-tool $(RUNS)

# Every count of tests/data/perft.epd, the deepest included, with the release tool (slow).
perft-deep: tool
	scripts/perft-deep $(BUILD)/tovel-tool

# Perft speed against Debian's stockfish ("go perft"), side by side on this machine.
perft-speed: tool
	scripts/perft-speed $(BUILD)/tovel-tool

# Formatting with Debian's clang-format (version 14) and the tree's .clang-format. The key
# table is generated (scripts/gen_key_randoms.py) and left as the generator writes it.
CLANG_FORMAT ?= clang-format
FORMAT_FILES = $(filter-out src/core/key_randoms.cpp,$(sort $(shell find src tests tools fuzz -name '*.cpp' -o -name '*.h')))

format:
	$(CLANG_FORMAT) -i $(FORMAT_FILES)

format-check:
	@$(CLANG_FORMAT) --version
	@echo "$(CLANG_FORMAT) --dry-run -Werror: $(words $(FORMAT_FILES)) files of src tests tools fuzz"
	@$(CLANG_FORMAT) --dry-run -Werror $(FORMAT_FILES)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WIN_BUILD) $(CLANG_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) build-exe

# The engine without CMake, for `make EXE=path` on a worker that has only make and a compiler
# (OpenBench's `make -j EXE=name CXX=compiler`): the release build's flags (C++20, -O3,
# link-time optimisation where the compiler can, the warnings), the POSIX platform files, and
# libfathom when its header and library are found. Every setting has a folder of its own
# (compiler, TUNE and WERROR), so a build asked for with other settings never reuses objects
# of another.
ifneq ($(EXE),)
empty :=
space := $(empty) $(empty)
DIRECT_BUILD := build-exe/$(subst $(space),_,$(subst /,_,$(CXX)))-tune$(call on_off,$(TUNE))-werror$(call on_off,$(WERROR))
DIRECT_PROBER := $(shell printf '\043include <tbprobe.h>\n' | $(CXX) -E -x c++ - >/dev/null 2>&1 && \
  [ "$$($(CXX) -print-file-name=libfathom.so)" != libfathom.so ] && echo fathom || echo absent)
DIRECT_LTO := $(shell printf 'int main() { return 0; }\n' | $(CXX) -x c++ -flto=auto - -o /dev/null >/dev/null 2>&1 && echo -flto=auto)
DIRECT_SOURCES := $(filter-out src/platform/% src/tablebase/library_%,$(wildcard src/*/*.cpp src/*/*/*.cpp)) \
  $(wildcard src/platform/*_common.cpp src/platform/*_posix.cpp) src/tablebase/library_$(DIRECT_PROBER).cpp
DIRECT_OBJECTS := $(patsubst src/%.cpp,$(DIRECT_BUILD)/%.o,$(DIRECT_SOURCES))
DIRECT_FLAGS := -std=c++20 -O3 -DNDEBUG $(DIRECT_LTO) -Wall -Wextra -Wshadow -Wmissing-declarations \
  $(if $(filter ON,$(call on_off,$(WERROR))),-Werror) -fno-exceptions -fno-rtti -pthread \
  -DTOVEL_TUNE=$(if $(filter ON,$(call on_off,$(TUNE))),1,0) -Isrc -I$(DIRECT_BUILD)/generated
# Linked as CMake links: optimised, without the warning flags (the link-time optimiser's own
# warnings are not the compiler's).
DIRECT_LINK_FLAGS := -O3 -DNDEBUG $(DIRECT_LTO) -pthread
DIRECT_VERSION := $(shell sed -n 's/^project.tovel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

$(DIRECT_BUILD)/generated/tovel_version.h: cmake/tovel_version.h.in CMakeLists.txt
	@mkdir -p $(dir $@)
	sed 's/@PROJECT_VERSION@/$(DIRECT_VERSION)/' $< > $@

$(DIRECT_BUILD)/%.o: src/%.cpp $(DIRECT_BUILD)/generated/tovel_version.h
	@mkdir -p $(dir $@)
	$(CXX) $(DIRECT_FLAGS) -MMD -MP -c $< -o $@

$(DIRECT_BUILD)/tovel: $(DIRECT_OBJECTS)
	$(CXX) $(DIRECT_LINK_FLAGS) $^ -o $@ $(if $(filter fathom,$(DIRECT_PROBER)),-lfathom)

.PHONY: $(EXE)
$(EXE): $(DIRECT_BUILD)/tovel
	cp $< $@

-include $(DIRECT_OBJECTS:.o=.d)
endif

# Windows: a cross build with MinGW-w64 (posix thread model), statically linked, and the
# engine's pipe session under wine driven by a Windows program of our own.
WIN_CXX ?= x86_64-w64-mingw32-g++-posix

# The endgame-table prober is built from Debian's source of libfathom, fetched with apt-get
# source into the build folder (never into the tree); its version is in $(WIN_BUILD)/fathom/version.
WIN_FATHOM = $(WIN_BUILD)/fathom

$(WIN_FATHOM)/version:
	scripts/fetch-fathom-source $(WIN_FATHOM)

$(WIN_BUILD)/CMakeCache.txt: $(WIN_FATHOM)/version
	cmake -S . -B $(WIN_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake -DTOVEL_TESTS=OFF -DTOVEL_BENCHMARKS=OFF \
	  -DTOVEL_FATHOM_SOURCE=$(CURDIR)/$(WIN_FATHOM) -DTOVEL_WERROR=$(WERROR)

$(WIN_BUILD)/drive_engine.exe: tests/windows/drive_engine.cpp $(WIN_BUILD)/CMakeCache.txt
	$(WIN_CXX) -std=c++20 -O2 -Wall -Wextra -Wshadow -Wmissing-declarations $(if $(filter ON,$(WERROR)),-Werror) \
	  -I$(WIN_BUILD)/generated -static -o $@ $<

windows: $(WIN_BUILD)/CMakeCache.txt
	cmake --build $(WIN_BUILD) -j $(JOBS)
	$(MAKE) $(WIN_BUILD)/drive_engine.exe

test-windows: windows programs
	scripts/windows-test $(WIN_BUILD) $(BUILD)

# Fuzzing: libFuzzer targets built with clang under the address and undefined-behaviour
# sanitizers. `make fuzz-run FUZZ_SECONDS=60` runs each target for that long on a copy of its
# committed seed corpus (fuzz/corpus/<target>); crash inputs land in $(FUZZ_BUILD)/artifacts.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := fen position session pgn

.PHONY: fuzz fuzz-run

$(FUZZ_BUILD)/CMakeCache.txt: CMakeLists.txt fuzz/CMakeLists.txt $(if $(call stale,$(FUZZ_BUILD)),settings-changed)
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTOVEL_FUZZ=ON -DTOVEL_TESTS=OFF -DTOVEL_BENCHMARKS=OFF -DTOVEL_WERROR=$(WERROR)
	touch $@

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

fuzz-run: fuzz
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/artifacts; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s (log: $(FUZZ_BUILD)/fuzz_$$t.log)"; \
	  if ! $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	      -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$t- $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t \
	      > $(FUZZ_BUILD)/fuzz_$$t.log 2>&1; then \
	    tail -n 60 $(FUZZ_BUILD)/fuzz_$$t.log; exit 1; \
	  fi; \
	  grep -E '^(Done|stat::number_of_executed_units)' $(FUZZ_BUILD)/fuzz_$$t.log; \
	done
