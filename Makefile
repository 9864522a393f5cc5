# Front door of the build: every target configures what it needs with CMake and Ninja.
SHELL := /bin/bash
JOBS  ?= $(shell nproc)
WINEPREFIX_DIR := $(CURDIR)/build-wine/prefix
export HALVANE_WINEPREFIX := $(WINEPREFIX_DIR)

CMAKE_GEN := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g"
SAN_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
CTEST := ctest --output-on-failure -j $(JOBS)

.PHONY: all deps native test test-native test-asan tsan test-mac test-win64 test-win32 wineprefix mingw-libpng-win64 mingw-libpng-win32 demo artwork bench clean fuzz-build fuzz test-fuzz

all: native

deps:
	@scripts/install-deps all

# The demo's own packages: the native build and its tools, no cross tool chains.
.PHONY: deps-native
deps-native:
	@scripts/install-deps native

build/build.ninja:
	cmake -S . -B build $(CMAKE_GEN)

native: build/build.ninja
	cmake --build build -j $(JOBS)

test-native: native
	cd build && $(CTEST)

test-asan:
	cmake -S . -B build-asan $(CMAKE_GEN) -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DCMAKE_C_FLAGS="$(SAN_FLAGS)" -DCMAKE_CXX_FLAGS="$(SAN_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SAN_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(SAN_FLAGS)"
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 $(CTEST)

# The suites labelled tsan (the editor's cross-thread stress test, the
# graphics suite, the plug-in raced through its VST3 interfaces and the
# built module raced by a host's threads) under
# ThreadSanitizer.
# Only those suites are built: others replace the allocator, as TSan does.
TSAN_FLAGS := -fsanitize=thread -fno-omit-frame-pointer
TSAN_TARGETS := graphics_tests graphics_stress_tests vst3_stress_tests vst3_module_race_tests
# The AAX suites: the module renders against the host's parameter calls and chunk restores.
TSAN_TARGETS += aax_wrapper_tests aax_module_tests
tsan:
	cmake -S . -B build-tsan $(CMAKE_GEN) -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DCMAKE_C_FLAGS="$(TSAN_FLAGS)" -DCMAKE_CXX_FLAGS="$(TSAN_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(TSAN_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(TSAN_FLAGS)"
	cmake --build build-tsan -j $(JOBS) --target $(TSAN_TARGETS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(CTEST) -L tsan

# One fresh Wine prefix per run, shared by both Windows builds.
wineprefix:
	rm -rf $(WINEPREFIX_DIR) && mkdir -p $(dir $(WINEPREFIX_DIR))
	WINEPREFIX=$(WINEPREFIX_DIR) WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" timeout -k 10 300 wineboot -i
	WINEPREFIX=$(WINEPREFIX_DIR) timeout -k 10 60 wineserver -w || true

# Debian has no libpng for mingw: each Windows build folder gets one built
# from Debian's source package (static, against libz-mingw-w64-dev).
mingw-libpng-win64:
	scripts/build-mingw-libpng x86_64-w64-mingw32 build-win64/deps/libpng

mingw-libpng-win32:
	scripts/build-mingw-libpng i686-w64-mingw32 build-win32/deps/libpng

test-win64: wineprefix mingw-libpng-win64
	cmake -S . -B build-win64 $(CMAKE_GEN) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake
	cmake --build build-win64 -j $(JOBS)
	cd build-win64 && $(CTEST)

test-win32: wineprefix mingw-libpng-win32
	cmake -S . -B build-win32 $(CMAKE_GEN) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake
	cmake --build build-win32 -j $(JOBS)
	cd build-win32 && $(CTEST)

# The macOS build against GNUstep's Cocoa, with its bundle; its Cocoa suite
# runs on a virtual X display that tests/mac/run-under-xvfb starts and ends.
test-mac: deps
	cmake -S . -B build-mac $(CMAKE_GEN) -DHALVANE_MAC=ON
	cmake --build build-mac -j $(JOBS)
	cd build-mac && $(CTEST)

# libFuzzer targets (clang only) in their own build; the library carries
# coverage and sanitizers, the targets link the fuzzer's main.
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

fuzz-build:
	cmake -S . -B build-fuzz $(CMAKE_GEN) -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DHALVANE_TESTS=OFF -DHALVANE_FUZZ=ON -DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build build-fuzz -j $(JOBS)

fuzz: fuzz-build
	scripts/run-fuzz 60

test-fuzz: fuzz-build
	scripts/run-fuzz 15

test: deps
	$(MAKE) test-native
	$(MAKE) test-asan
	$(MAKE) tsan
	$(MAKE) test-fuzz
	$(MAKE) test-mac
	$(MAKE) wineprefix
	$(MAKE) test-win64 test-win32 -o wineprefix

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DHALVANE_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target halvane-bench
	build-bench/tests/bench/halvane-bench

# The test signal rendered through the Linux module with each preset, and the
# editor drawn after a second of that signal with the same preset.
DEMO_PRESETS := Default|Dark Cathedral|Distant Bathroom|Some Air
demo: deps-native native
	build/tools/halvane-demo --dry-only out
	@presets='$(DEMO_PRESETS)'; IFS='|'; for p in $$presets; do \
	  name=$$(echo "$$p" | tr 'A-Z ' 'a-z-'); \
	  build/tools/halvane-render out/demo-dry.wav out/demo-$$name.wav --preset "$$p" || exit 1; \
	  build/tools/halvane-snapshot --preset "$$p" out/editor-$$name.png || exit 1; \
	done

# Redraws the editor's images into the plug-in's resources (commit the result).
artwork: deps build/build.ninja
	cmake --build build -j $(JOBS) --target halvane-artwork
	mkdir -p plugin/resources/img/vardole
	build/tools/artwork/halvane-artwork plugin/resources/img/vardole

clean:
	rm -rf build build-* out
