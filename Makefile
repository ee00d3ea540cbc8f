# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs in `make test`.
FUZZ_SECONDS ?= 5
FUZZ_TARGETS := data_file submenu_file logs password_record machine_conf batch_line \
                key_decoder dos_path
JOBS       ?= $(shell nproc)
CMAKE_GEN  := $(shell command -v ninja >/dev/null 2>&1 && echo -G Ninja)

.PHONY: run test build build-asan build-fuzz fuzz deps bench clean

# Debian packages the build and the tests need.
PACKAGES := cmake g++ pkg-config libncurses-dev libsodium-dev libgtest-dev \
            libbenchmark-dev tmux ncurses-term clang libclang-rt-14-dev

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DORB_SANITIZE=ON -DORB_BENCH=OFF >/dev/null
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

bench: build
	./$(BUILD)/bench/benchmarks

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
