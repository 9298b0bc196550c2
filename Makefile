# The project's commands. Each one installs what is missing first.
BUILD        ?= build
ASAN_BUILD   ?= build-asan
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
WERROR       := $(if $(CI),ON,OFF)
CTEST        := ctest --output-on-failure --parallel 2

SANITIZERS   := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
export ASAN_OPTIONS  ?= halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS ?= halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS  ?= suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
export LANG := C.UTF-8

NODE_MODULES := tests/browser/node_modules/.package-lock.json

.PHONY: all deps deps-run deps-package build build-program test run package dist sanitize fuzz bench test-release windows test-windows clean

all: build

# Debian's packages for each purpose; the test set adds the browser test's
# Node.js packages from its lock.
deps-run:
	@sh scripts/install-deps.sh run

deps-package:
	@sh scripts/install-deps.sh package

deps:
	@sh scripts/install-deps.sh test
	@$(MAKE) --no-print-directory $(NODE_MODULES)

$(NODE_MODULES): tests/browser/package.json tests/browser/package-lock.json
	cd tests/browser && npm ci --no-audit --no-fund
	@touch $@

CONFIGURE := cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=$(WERROR)

# The program alone, in a build tree configured without tests and benchmarks
# unless an earlier `make test` configured them.
build-program: deps-run
	@[ -f $(BUILD)/build.ninja ] || $(CONFIGURE) -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF
	@cmake --build $(BUILD) --target velmora

# Everything, tests and benchmarks included.
build: deps
	@grep -qs '^VELMORA_BUILD_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt && [ -f $(BUILD)/build.ninja ] || \
	  $(CONFIGURE) -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCH=ON
	@cmake --build $(BUILD)

test: build
	@$(CTEST) --test-dir $(BUILD)

run: build-program
	@./$(BUILD)/ui/velmora

# The Debian package, build/velmora_<version>_amd64.deb: the same bytes
# from the same source, wherever and whenever it is built.
package: deps-package build-program
	@cmake --build $(BUILD) --target package_documents
	@cd $(BUILD) && cpack -G DEB
	@cd $(BUILD) && sha256sum velmora_*_amd64.deb

# The source release of the checked-out commit,
# build/velmora-<version>.tar.gz and its .sha256.
dist:
	@sh scripts/dist.sh $(BUILD)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_WERROR=$(WERROR) \
	  -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_BUILD_BENCH=OFF \
	  "-DCMAKE_CXX_FLAGS=-O1 -DVELMORA_SSE2_ONLY $(SANITIZERS)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZERS)"

# The sanitizer build also takes the address scanner's SSE2 path, which the
# release build skips on processors with AVX2.
sanitize: deps $(ASAN_BUILD)/build.ninja
	@cmake --build $(ASAN_BUILD)
	@$(CTEST) --test-dir $(ASAN_BUILD)

$(FUZZ_BUILD)/build.ninja:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=clang++ "-DCMAKE_CXX_FLAGS=-O1 -fsanitize=fuzzer-no-link $(SANITIZERS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZERS)"

# The line edit's target compares the address field with Qt's line edit on an
# X server of its own, where keys are bound as on a Linux desktop; it lists
# each difference it finds that is not a known one, shortened to a row for
# tests/support/field_diff/field_diff_rows.cpp, and goes on: the suite's fixed-seed run is the
# gate, and a crash or a sanitizer's report ends the run and fails. The text
# area's target does the same for the output window's text area against
# Qt's, with rows for tests/support/memo_diff/memo_diff_rows.cpp.
fuzz: deps $(FUZZ_BUILD)/build.ninja
	@cmake --build $(FUZZ_BUILD)
	@for target in size_field generate line_edit text_area sentences; do \
	  run=""; [ $$target = line_edit ] && run="env FIELD_DIFF_KEEP_GOING=1 $(XVFB)"; \
	  [ $$target = text_area ] && run="env MEMO_DIFF_KEEP_GOING=1 $(XVFB)"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$target && \
	  echo "fuzz_$$target: $(FUZZ_SECONDS) s" && \
	  $$run ./$(FUZZ_BUILD)/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus/$$target fuzz/corpus/$$target \
	    2>$(FUZZ_BUILD)/fuzz_$$target.log || { tail -50 $(FUZZ_BUILD)/fuzz_$$target.log; exit 1; }; \
	  grep -E "^stat::number_of_executed_units|^Done" $(FUZZ_BUILD)/fuzz_$$target.log; \
	  [ $$target != line_edit ] || { \
	    echo "fuzz_line_edit: $$(grep -c '^The field differs' $(FUZZ_BUILD)/fuzz_$$target.log) differences not yet known:"; \
	    grep -A1 '^The field differs' $(FUZZ_BUILD)/fuzz_$$target.log | grep 'QTest::newRow' | sort -u; }; \
	  [ $$target != text_area ] || { \
	    echo "fuzz_text_area: $$(grep -c '^The text area differs' $(FUZZ_BUILD)/fuzz_$$target.log) differences not yet known:"; \
	    grep -A1 '^The text area differs' $(FUZZ_BUILD)/fuzz_$$target.log | grep 'QTest::newRow' | sort -u; }; \
	done

XVFB := sh tests/on_xvfb.sh
# Another build of the program for the real-input benchmark to alternate with.
OTHER ?=

bench: build
	@./$(BUILD)/bench/bench_generator --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@$(XVFB) ./$(BUILD)/bench/ui/bench_startup $(BUILD)/ui/velmora $(BUILD)/bench/ui/bare_window $(BUILD)/bench/ui/label_window
	@$(XVFB) ./$(BUILD)/bench/ui/bench_generate_window
	@$(XVFB) ./$(BUILD)/bench/ui/bench_real_input $(BUILD)/ui/velmora $(OTHER)

# `make test` (or TARGETS) as a new user runs it on a fresh minimal root of
# another Debian release (trixie, testing, ...): as root, with the roots kept
# in /var/cache/velmora-roots. TREE=archive takes the tree git archive makes
# (a forge's source download) in place of a clone.
RELEASE ?= trixie
TARGETS ?= test

test-release:
	@sh scripts/test-release.sh $(RELEASE) $(TARGETS)

# Velmora for Windows x64, in build/windows/: the portable zip, the
# installer and the source archive of the Qt and ICU they carry, built in a
# Debian 13 root with Qt 6.8 cross-built once and kept in
# /var/cache/velmora-windows (as root).
windows:
	@sh scripts/windows.sh build

# The Windows build's suites, the program from the zip and the installer,
# under Wine on Xvfb.
test-windows:
	@sh scripts/windows.sh test

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) tests/browser/node_modules
