# The entry points of the README. Each installs the Debian packages it needs first.
BUILD_DIR := build
FUZZ_DIR := build-fuzz
JOBS := $(shell nproc)

.PHONY: build run test assets bench deps test-deps

build: deps
	cmake -S . -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/lumevra

test: test-deps build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout 600 -j $(JOBS)
	cmake -S . -B $(FUZZ_DIR) -DLUMEVRA_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	ctest --test-dir $(FUZZ_DIR) --output-on-failure --timeout 600 -j $(JOBS)

assets: build
	cmake --build $(BUILD_DIR) --target assets

# Every benchmark program, the frame benchmark last so that its table of ratios ends the output.
bench: test-deps build
	@for b in $(BUILD_DIR)/bench/*_bench; do \
		[ "$$b" = $(BUILD_DIR)/bench/frame_bench ] || [ ! -x "$$b" ] || "$$b" || exit 1; \
	done
	@$(BUILD_DIR)/bench/frame_bench

deps:
	@scripts/install_deps.sh build

test-deps:
	@scripts/install_deps.sh test
