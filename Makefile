# Thin wrapper over CMake: `make play` and `make test` are all a player or a developer needs.
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

RELEASE_DIR := build
TEST_DIR    := build/asan
PLAY_DIR    := play
SERVER_DIR  := server
SERVER_DATA := server-data

.PHONY: all play serve test test-server bench bench-terminal bench-serve clean

all: $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS)

$(RELEASE_DIR)/CMakeCache.txt:
	cmake -S . -B $(RELEASE_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF -DMORVANE_BENCH=ON

$(TEST_DIR)/CMakeCache.txt:
	cmake -S . -B $(TEST_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON -DMORVANE_TESTS=ON

# The play directory keeps saves, scores and the configuration: copy only what is missing
# (file by file: "cp -n" fails on some systems when it skips a file). ARGS go to the game.
play: $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target morvane morvane_data
	mkdir -p $(PLAY_DIR)
	cd $(RELEASE_DIR)/data && find . -type f | while IFS= read -r f; do \
	  to="$(CURDIR)/$(PLAY_DIR)/$$f"; \
	  [ -e "$$to" ] || { mkdir -p "$$(dirname "$$to")" && cp "$$f" "$$to"; } || exit 1; \
	done
	cd $(PLAY_DIR) && ../$(RELEASE_DIR)/morvane $(ARGS)

# The game server in the browser on 127.0.0.1:8080 (PORT and HOST change it, see the README),
# with its players, accounts and scores in server-data/, which survives rebuilds.
serve: $(RELEASE_DIR)/CMakeCache.txt
	@$(SERVER_DIR)/tools/need.sh node npm
	cd $(SERVER_DIR) && npm ci --no-audit --no-fund
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target morvane morvane_data
	MORVANE_GAME="$(CURDIR)/$(RELEASE_DIR)/morvane" MORVANE_TEMPLATE="$(CURDIR)/$(RELEASE_DIR)/data" \
	  MORVANE_SERVER_DATA="$(CURDIR)/$(SERVER_DATA)" node $(SERVER_DIR)/src/main.js

# The server's tools are checked first, so that a missing one is named before the long build.
test: $(TEST_DIR)/CMakeCache.txt
	@$(SERVER_DIR)/tools/need.sh node npm chromium
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-server

# The server's own tests with Node's test runner, against the game built for the tests.
test-server: $(TEST_DIR)/CMakeCache.txt
	@$(SERVER_DIR)/tools/need.sh node npm chromium
	cmake --build $(TEST_DIR) -j $(JOBS) --target morvane morvane_data
	cd $(SERVER_DIR) && npm ci --no-audit --no-fund
	cd $(SERVER_DIR) && MORVANE_GAME="$(CURDIR)/$(TEST_DIR)/morvane" MORVANE_TEMPLATE="$(CURDIR)/$(TEST_DIR)/data" \
	  node --test --test-concurrency=$(JOBS) test/*.test.js

bench: $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target benchmarks
	$(RELEASE_DIR)/benchmarks

# What the game costs the terminal and the process, played in tmux (instructions need valgrind).
bench-terminal: $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target morvane morvane_data
	bench/terminal_counts.sh $(RELEASE_DIR)/morvane

# 100 players on loopback, a key each every 200 ms for two minutes (see the README).
bench-serve: $(RELEASE_DIR)/CMakeCache.txt
	@$(SERVER_DIR)/tools/need.sh node npm
	cd $(SERVER_DIR) && npm ci --no-audit --no-fund
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target morvane morvane_data
	cd $(SERVER_DIR) && MORVANE_GAME="$(CURDIR)/$(RELEASE_DIR)/morvane" \
	  MORVANE_TEMPLATE="$(CURDIR)/$(RELEASE_DIR)/data" node bench/load.js $(ARGS)

clean:
	rm -rf $(RELEASE_DIR)
