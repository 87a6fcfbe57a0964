#!/usr/bin/env bash
# Builds the game (Release) and runs it; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target game -j"$(nproc)"
exec build/release/app/game "$@"
