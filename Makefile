# Thin wrapper over CMake: `make play` and `make test` are all a player or a developer needs.
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

RELEASE_DIR := build
TEST_DIR    := build/asan
PLAY_DIR    := play

.PHONY: all play test bench bench-terminal clean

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

test: $(TEST_DIR)/CMakeCache.txt
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target benchmarks
	$(RELEASE_DIR)/benchmarks

# What the game costs the terminal and the process, played in tmux (instructions need valgrind).
bench-terminal: $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target morvane morvane_data
	bench/terminal_counts.sh $(RELEASE_DIR)/morvane

clean:
	rm -rf $(RELEASE_DIR)
