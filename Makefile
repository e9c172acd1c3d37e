# `make run` builds and starts the program; `make test` builds and runs every test, then the core
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS ?= 2
MAKEFLAGS += --no-print-directory

# Leaks are reported; the suppression file names only third-party libraries' own allocations.
SANITIZER_ENV = \
	ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: deps configure build run test test-asan test-tsan bench screenshot demo soak deb clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUZOR_WERROR=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Only what the command runs is built: the program and the setup tool (the demo adds the SQL
# Server stand-in); the tests are make test's.
run: configure
	@cmake --build $(BUILD) -j$(JOBS) --target zuzorazuvir zuzorazuvir-kur
	@scripts/run $(BUILD)

# The lines a change touches keep the code's layout (scripts/bicim-denetimi), then every test.
test: build
	@scripts/bicim-denetimi
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	@$(MAKE) test-asan
	@$(MAKE) test-tsan

# Only the core tests and the programs they start are built here: the windows add build time and
# bring Qt's widget and font libraries, whose own leaks are not ours to chase.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUZOR_WERROR=ON -DZUZOR_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS) --target zuzor-core-tests
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest -L core --output-on-failure -j$(JOBS)

# The tests of what runs on threads (long calls, their progress, the parallel packing) under
# ThreadSanitizer; a race fails the test. Qt's own libraries are not instrumented. The tests start
# checkers (unzip, python3) with QProcess, whose child only execs: the sanitizer's refusal of threads
# after a multi-threaded fork is lifted, or it ends the test process itself on some kernels.
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUZOR_WERROR=ON -DZUZOR_TSAN=ON >/dev/null
	@cmake --build $(TSAN_BUILD) -j$(JOBS) --target zuzor-thread-tests
	@cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$(CURDIR)/tests/tsan.supp ctest -L threads --output-on-failure -j$(JOBS)

bench: build
	@for b in bench/*.sh; do [ -x "$$b" ] && "$$b" $(BUILD); done; true

# The pictures the README and the guide show, taken anew into docs/ (committed).
screenshot: configure
	@cmake --build $(BUILD) -j$(JOBS) --target zuzorazuvir zuzorazuvir-kur tdsstandin
	@scripts/screenshot $(BUILD)
	@scripts/demo $(BUILD) --resimler docs

# One whole day against local servers, as a new user would watch it (scripts/demo); its pictures
# go to the build folder.
demo: configure
	@cmake --build $(BUILD) -j$(JOBS) --target zuzorazuvir zuzorazuvir-kur tdsstandin
	@scripts/demo $(BUILD)

# Whole days of the real program killed at random moments and restarted, with checks after every
# kill and every day (scripts/soak); the test suite runs a short one (ctest -L soak).
soak: build
	@scripts/soak --build $(BUILD) --kills 50

# The Debian package, built by debhelper (debian/) in a copy of the tree, with its debug symbols;
# lintian's warnings fail it (scripts/deb).
deb: deps
	@scripts/deb $(BUILD) $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
