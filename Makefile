# The entry points of the README. Each installs the Debian packages it needs first: `run` and
# `build` only what the program needs, the others the test tools as well.
BUILD_DIR := build
FUZZ_DIR := build-fuzz
SANITIZE_DIR := build-asan
JOBS := $(shell nproc)
# A long fuzz campaign: every target in turn, this many seconds each, on this many workers.
FUZZ_SECONDS := 600
FUZZ_WORKERS := 4

.PHONY: build run test assets bench fuzz package deps test-deps configure-tests fuzz-build sanitize-build

# The program alone; tests, benchmarks and generators are built where their tools are found
# (LUMEVRA_TESTS=AUTO) but only by the entry points that use them.
build: deps
	cmake -S . -B $(BUILD_DIR) -DLUMEVRA_TESTS=AUTO
	cmake --build $(BUILD_DIR) -j $(JOBS) --target lumevra

run: build
	./$(BUILD_DIR)/lumevra

# Everything, with the test tools required, so that a missing one fails the configure.
configure-tests: test-deps
	cmake -S . -B $(BUILD_DIR) -DLUMEVRA_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

fuzz-build: test-deps
	cmake -S . -B $(FUZZ_DIR) -DLUMEVRA_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# The unit, GL and scene tests once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails its test. clang, since GCC 12 with the
# sanitizers warns of uninitialised members inside std::regex's own headers.
sanitize-build: test-deps
	cmake -S . -B $(SANITIZE_DIR) -DLUMEVRA_TESTS=ON -DLUMEVRA_SANITIZE=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

test: configure-tests sanitize-build fuzz-build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout 600 -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure --timeout 600 -j $(JOBS)
	ctest --test-dir $(FUZZ_DIR) --output-on-failure --timeout 600 -j $(JOBS)

assets: configure-tests
	cmake --build $(BUILD_DIR) --target assets

# Every benchmark program, the frame benchmark last so that its table of ratios ends the output.
bench: configure-tests
	@for b in $(BUILD_DIR)/bench/*_bench; do \
		[ "$$b" = $(BUILD_DIR)/bench/frame_bench ] || [ ! -x "$$b" ] || "$$b" || exit 1; \
	done
	@$(BUILD_DIR)/bench/frame_bench

fuzz: fuzz-build
	scripts/fuzz_campaign.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_WORKERS)

# A Debian package of the program, made by CPack in the build folder.
package: build
	@scripts/install_deps.sh package
	cd $(BUILD_DIR) && cpack -G DEB

deps:
	@scripts/install_deps.sh build

test-deps:
	@scripts/install_deps.sh test
