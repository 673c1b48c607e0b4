# Quick start on a fresh Debian machine:
#   make run    installs what is missing, builds, starts the local generation service and the tool
#   make test   installs what is missing, builds, runs every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench package test-package clean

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
	rm -rf $(BUILD)
