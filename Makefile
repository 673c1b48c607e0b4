# Quick start on a fresh Debian machine:
#   make run    installs what is missing, builds, starts the local generation service and the tool
#   make test   installs what is missing, builds, runs every test
#   make test-windows   cross-builds the code without Qt for Windows and runs its tests under Wine
BUILD ?= build
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test test-windows bench package test-package clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run.sh $(BUILD)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-windows: deps
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZR_PLAIN_ONLY=ON \
		-DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@scripts/test-windows.sh $(WINDOWS_BUILD) -j $(JOBS)

bench: build
	@bench/unzip $(BUILD)
	@bench/genservice $(BUILD)
	@bench/startup $(BUILD)
	@bench/export $(BUILD)

# One .deb under build/package/, then its programs tried from the unpacked package.
package: build
	@cd $(BUILD) && cpack -G DEB >/dev/null && ls package/*.deb

test-package: package
	@tests/package/run.sh $(BUILD)/package

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD)
