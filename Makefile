# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs in `make test`.
FUZZ_SECONDS ?= 5
FUZZ_TARGETS := data_file submenu_file logs password_record machine_conf batch_line \
                key_decoder dos_path line_editor terminfo_entry
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
DESTDIR    ?=
CMAKE_GEN  := $(shell command -v ninja >/dev/null 2>&1 && echo -G Ninja)

.PHONY: run test build build-asan build-fuzz fuzz deps bench-deps bench install clean

# Debian packages: what building and running the machine needs, and what
# only the tests and benchmarks need. `deps` installs those of the goal it
# serves: `make run` and `make install` never ask for the test packages.
RUN_PACKAGES  := cmake g++ pkg-config libncurses-dev libsodium-dev
TEST_PACKAGES := libgtest-dev libbenchmark-dev tmux ncurses-term clang libclang-rt-14-dev
PACKAGES       = $(RUN_PACKAGES)
# CMake options of the release build; without them the tests and benchmarks
# are built when their libraries are there.
BUILD_OPTIONS  =
# What the release build makes: everything, or for running only the machine.
BUILD_TARGETS  =

test bench build-asan build-fuzz fuzz: PACKAGES = $(RUN_PACKAGES) $(TEST_PACKAGES)
test bench: BUILD_OPTIONS = -DORB_TESTS=ON -DORB_BENCH=ON
run install: BUILD_TARGETS = --target dosrun disk

# Installs the missing packages with apt-get, as root or through sudo; with
# neither, prints the command that installs them and stops.
deps:
	@missing=""; \
	if ! command -v dpkg-query >/dev/null 2>&1; then \
	  echo "No dpkg here: make sure these (or your system's names for them) are installed: $(PACKAGES)"; \
	  exit 0; \
	fi; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	[ -z "$$missing" ] && exit 0; \
	if [ "$$(id -u)" = 0 ]; then SUDO=""; \
	elif command -v sudo >/dev/null 2>&1; then SUDO=sudo; \
	else \
	  echo "These packages are missing:$$missing"; \
	  echo "Install them as root, then run make again:"; \
	  echo "  apt-get update && apt-get install -y$$missing"; \
	  exit 1; \
	fi; \
	echo "Installing missing packages:$$missing"; \
	$$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing

# What the benchmarks compare with.
BENCH_PACKAGES := dialog

bench-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(BENCH_PACKAGES)"

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release $(BUILD_OPTIONS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) $(BUILD_TARGETS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DORB_SANITIZE=ON -DORB_TESTS=ON -DORB_BENCH=OFF >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The fuzz targets of the readers, built by clang in a tree of their own.
build-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DORB_FUZZ=ON -DORB_TESTS=OFF -DORB_BENCH=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

# Each target for a short fixed time, from its seeds and what earlier runs
# found (kept in the build tree); a finding stops the suite.
fuzz: build-fuzz
	@printf '%s\n' $(FUZZ_TARGETS) | xargs -P $(JOBS) -I{} sh -c '\
	  mkdir -p $(FUZZ_BUILD)/corpus/{} $(FUZZ_BUILD)/findings && \
	  $(FUZZ_BUILD)/tests/fuzz/fuzz_{} -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/{}- $(FUZZ_BUILD)/corpus/{} tests/fuzz/seeds/{} \
	    >$(FUZZ_BUILD)/fuzz_{}.log 2>&1 \
	  && echo "fuzz {}: $$(grep -o "Done [0-9]* runs" $(FUZZ_BUILD)/fuzz_{}.log)" \
	  || { tail -40 $(FUZZ_BUILD)/fuzz_{}.log; echo "fuzz {}: FAILED"; exit 255; }'

# Boots the default machine in this terminal.
run: build
	./$(BUILD)/dosrun

# The whole suite, in the release build and under the sanitizers, then the
# fuzz targets.
test: build build-asan
	tests/tools/check_test_names.sh $(BUILD)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	tests/tools/check_test_names.sh $(ASAN_BUILD)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz

# The figures of the run cycle, each beside its baseline from the same run,
# then the in-process benchmarks.
bench: build bench-deps
	./$(BUILD)/bench/run_cycle
	./$(BUILD)/bench/benchmarks

# dosrun in $(PREFIX)/bin and the install disk in $(PREFIX)/share/orbisel/disk,
# under $(DESTDIR) when it is given (for packaging).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
