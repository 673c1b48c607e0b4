# Quick start on a fresh Debian machine (without make yet: scripts/install-deps.sh run installs it):
#   make run    installs what building and running needs, builds, starts the local generation
#               service and the tool
#   make test   installs that and what the tests need (Wine, QEMU, MinGW, clang...), builds, runs every test
#   make windows   cross-builds the whole tool for Windows (libraries from Debian's sources, cached),
#                  its installer and its portable ZIP
#   make test-windows   the same, then runs the whole suite under Wine and the installed tool on Xvfb
#   make test-sanitize   the same under AddressSanitizer and UBSan, in build-sanitize/
#   make fuzz   builds the fuzz targets with clang and runs each for FUZZ_SECONDS
BUILD ?= build
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc)
SANITIZE_BUILD ?= build-sanitize
PACKAGE_BUILD ?= build-package
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
FUZZ_CXX ?= clang++-16
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

# The Windows build: the libraries' prefix, cross-built once per machine, then the tree with MinGW-w64.
WINDOWS_CONFIGURE = prefix=$$(scripts/build-windows-deps.sh) && cmake -S . -B $(WINDOWS_BUILD) -G Ninja \
	-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZR_WINDOWS_DEPS_PREFIX=$$prefix -DCMAKE_BUILD_TYPE=Release >/dev/null

.PHONY: deps deps-test configure build run test windows-build windows test-windows test-sanitize fuzz bench package test-package clean

# What building and running needs; the tests, the Windows build, the package and CI need the rest.
deps:
	@scripts/install-deps.sh run

deps-test:
	@scripts/install-deps.sh test

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run.sh $(BUILD)

test: deps-test build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

windows-build: deps-test
	@$(WINDOWS_CONFIGURE)
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The installer and the portable ZIP, in $(WINDOWS_BUILD)/package/.
windows: windows-build
	@cmake --build $(WINDOWS_BUILD) --target windows-package

# The whole suite under Wine, then the installed tool on a real display against the Linux build's output.
test-windows: windows build
	@scripts/test-windows.sh $(WINDOWS_BUILD) -j $(JOBS)
	@scripts/windows-smoke.sh $(WINDOWS_BUILD) $(BUILD)

bench: deps-test build
	@bench/unzip $(BUILD)
	@bench/genservice $(BUILD)
	@bench/startup $(BUILD)
	@bench/export $(BUILD)

# One .deb under build-package/package/, then its programs tried from the unpacked package. It is
# built apart from the test build, with Debian's usual hardening flags (dpkg-buildflags with
# hardening=+all: _FORTIFY_SOURCE, the stack protector, -z relro -z now), and builds only what
# it holds, so that the test build keeps its own flags and what its cache holds.
package: deps-test
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all && cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target zr_packaged
	@cd $(PACKAGE_BUILD) && rm -f package/*.deb && cpack -G DEB >/dev/null && ls package/*.deb

test-package: package
	@tests/package/run.sh $(PACKAGE_BUILD)/package

# Light optimisation and line tables only: the suite runs well and reports readable stacks,
# and the build stays short.
test-sanitize: deps-test
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1 $(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS_SANITIZE="$(SANITIZE_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS_SANITIZE="$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

fuzz: deps-test
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@fuzz/make-seeds.sh $(FUZZ_BUILD)/seeds
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD)
