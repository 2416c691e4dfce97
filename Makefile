# Entry points for a new machine: `make run` and `make test`.
# Both install what is missing (tools/setup-deps.sh), configure and build.

JOBS          ?= $(shell nproc)
# The suites that run the program reserve the cores their runs may use at
# most, but an undrawn run waits on its own threads for much of each frame
# (about 0.6 of a core): the process phase takes twice as many slots as
# there are cores, fewer where memory is short (about 0.7 GB a run).
PROCESS_JOBS  ?= $(shell m=$$(awk '/MemAvailable/ {print int($$2 / 700000)}' /proc/meminfo); \
                   j=$$(( $(JOBS) * 2 )); [ "$$m" -gt 0 ] 2>/dev/null && [ "$$m" -lt "$$j" ] && j=$$m; echo $$j)
BUILD_RELEASE ?= build/release
BUILD_TEST    ?= build/test
BUILD_TSAN    ?= build/tsan
BUILD_FUZZ    ?= build/fuzz
BUILD_LIVE    ?= build/live
LIVE_JOBS     ?= 6
SAMPLE_DATA   ?= $(BUILD_RELEASE)/sample-data
GAME_ARGS     ?=

CMAKE_COMMON = -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# The test builds compile each folder's sources in batches (one translation
# unit per batch): the sanitizer, ThreadSanitizer and fuzz builds take a
# fraction of the time. The release build compiles file by file, so each
# source still builds on its own.
CMAKE_UNITY  = -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16
export CMAKE_UNITY

.PHONY: all deps check tidy release test test-asan test-shuffled test-live-play test-tsan fuzz-smoke live-roads sample-data run bench clean

all: release

deps:
	@bash tools/setup-deps.sh

RELEASE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DGORVANE_BUILD_TESTS=OFF

release: deps
	cmake -S . -B $(BUILD_RELEASE) $(CMAKE_COMMON) $(RELEASE_FLAGS)
	cmake --build $(BUILD_RELEASE) -j $(JOBS)

sample-data: release
	$(BUILD_RELEASE)/bin/gorvane-sample-data $(SAMPLE_DATA)

# Windowed where there is a display, SDL's offscreen driver where there is none.
run: sample-data
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_RELEASE)/bin/gorvane --game_data_root=$(abspath $(SAMPLE_DATA)) --gpu_plugin=xenos $(GAME_ARGS); \
	else \
	  SDL_VIDEODRIVER=offscreen $(BUILD_RELEASE)/bin/gorvane --game_data_root=$(abspath $(SAMPLE_DATA)) $(GAME_ARGS); \
	fi

# Every test: the layer and format checks, AddressSanitizer +
# UndefinedBehaviorSanitizer suites, the release programs, the threading
# suites under ThreadSanitizer beside a short smoke run of each fuzz target;
# each phase's time is printed at the end.
test: deps
	@MAKE="$(MAKE)" bash tools/run-phases.sh check test-asan test-shuffled release test-tsan+fuzz-smoke test-live-play

# The layer table of the README, the sources' sizes, the committed
# formatting, headers that compile on their own and the paths the docs name.
check: deps
	python3 tools/check_layers.py
	python3 tools/check_doc_paths.py
	python3 tools/check_sizes.py
	bash tools/check_format.sh
	bash tools/check_headers.sh
	bash tools/run-tidy.sh

# The process tests run the optimised program of the release tree (built
# first, from the same sources), at some 2.5 times less processor time and a
# tenth of the memory a run of the sanitizer build takes; the tests labelled
# "sanitized", which feed the program damaged or hostile input, run the
# sanitizer build's program (shell/tests/game_program.h).
test-asan:
	cmake -S . -B $(BUILD_TEST) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" -DGORVANE_SANITIZE=ON -DGORVANE_SHARED_LIBS=ON -DGORVANE_BUILD_BENCH=OFF $(CMAKE_UNITY)
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cmake -S . -B $(BUILD_RELEASE) $(CMAKE_COMMON) $(RELEASE_FLAGS)
	cmake --build $(BUILD_RELEASE) -j $(JOBS)
	@# A fresh build tree starts from the project's recorded test times, so
	@# the longest tests start first (tools/ctest_costs.py).
	@mkdir -p $(BUILD_TEST)/Testing/Temporary && \
	  { [ -f $(BUILD_TEST)/Testing/Temporary/CTestCostData.txt ] || \
	    cp tools/ctest_costs.txt $(BUILD_TEST)/Testing/Temporary/CTestCostData.txt; }
	@# The live play test plays in real time for some minutes on a core or
	@# two: it runs beside the phases after this one (test-live-play waits
	@# for it).
	@bash tools/live-play.sh start $(BUILD_TEST)
	@# A program run that fails is run once more, so that a machine's load
	@# at one moment does not decide the phase; the runs that failed before
	@# passing are named at the end all the same, as are the failed tests,
	@# where a log cut to its last lines still shows them.
	cd $(BUILD_TEST) && rm -f Testing/Temporary/LastTestsFailed.log && \
	  GORVANE_TEST_PROGRAM=$(abspath $(BUILD_RELEASE))/bin/gorvane \
	  ctest --output-on-failure -j $(PROCESS_JOBS) --timeout 300 -L process -LE 'live_roads|live_play' --repeat until-pass:2 -O process-run.txt; \
	  a=$$?; { cat Testing/Temporary/LastTestsFailed.log 2>/dev/null; } > failed-process.txt; \
	  grep -E '\*\*\*(Failed|Timeout|Exception)' process-run.txt > retried-process.txt; \
	  rm -f Testing/Temporary/LastTestsFailed.log; \
	  ctest --output-on-failure -j $(JOBS) --timeout 300 -LE process --schedule-random -O unit-run.txt; b=$$?; \
	  { cat Testing/Temporary/LastTestsFailed.log 2>/dev/null; } > failed-unit.txt; \
	  if [ -s retried-process.txt ]; then echo "== process test runs that failed (each run again once):"; \
	    cat retried-process.txt; fi; \
	  if [ $$a -ne 0 ]; then echo "== process tests that failed:"; cat failed-process.txt; fi; \
	  if [ $$b -ne 0 ]; then echo "== unit tests that failed:"; cat failed-unit.txt; fi; \
	  test $$a -eq 0 -a $$b -eq 0

# The sanitizer tree's unit suites (built by test-asan) once more. Both
# this run and test-asan's go in an order of CTest's choosing at random, so
# that a test which leans on another run beside it or before it (a shared
# file, port or range) fails here rather than now and then; a run's start
# order is in unit-run.txt and shuffled-run.txt.
test-shuffled:
	@cd $(BUILD_TEST) && rm -f Testing/Temporary/LastTestsFailed.log; \
	  ctest --output-on-failure -j $(JOBS) --timeout 300 -LE process --schedule-random -O shuffled-run.txt \
	    >/dev/null; r=$$?; \
	  grep -E '^[0-9]+% tests passed' shuffled-run.txt; \
	  if [ $$r -ne 0 ]; then \
	    echo "== unit tests that failed in the shuffled run (its order: $(BUILD_TEST)/shuffled-run.txt):"; \
	    cat Testing/Temporary/LastTestsFailed.log 2>/dev/null; fi; \
	  rm -f Testing/Temporary/LastTestsFailed.log; test $$r -eq 0

# The live play test that test-asan started (or, alone, a run of it now).
test-live-play:
	@bash tools/live-play.sh wait $(BUILD_TEST)

test-tsan:
	@bash tools/run-tsan-tests.sh $(BUILD_TSAN) $(JOBS)

fuzz-smoke:
	@bash tools/run-fuzz-smoke.sh $(BUILD_FUZZ) $(JOBS)

# Every road of tools/roads/ on the host's clock, drawn under Xvfb by the
# GPU plug-in (label live_roads, not part of `make test`: some 40 minutes at
# 6 side by side). LIVE_JOBS runs side by side; ROADS=REGEX picks cases by
# name (e.g. ROADS=knock_out).
live-roads: deps
	cmake -S . -B $(BUILD_LIVE) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1" -DGORVANE_BUILD_TESTS=ON -DGORVANE_BUILD_BENCH=OFF -DGORVANE_BUILD_LAUNCHER=OFF $(CMAKE_UNITY)
	cmake --build $(BUILD_LIVE) -j $(JOBS) --target shell_live_roads_test
	cd $(BUILD_LIVE) && GORVANE_LIVE_ROADS=1 ctest --output-on-failure -j $(LIVE_JOBS) -L live_roads $(if $(ROADS),-R '$(ROADS)') -O live-roads.txt

# The naming check of .clang-tidy over the sources changed since main
# (FILES=... for others).
tidy: deps
	@bash tools/run-tidy.sh $(FILES)

bench: release
	@ls $(BUILD_RELEASE)/bin/bench_* 2>/dev/null | while read b; do echo "== $$b"; $$b; done

clean:
	rm -rf build
