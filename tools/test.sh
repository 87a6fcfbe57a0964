#!/usr/bin/env bash
# Builds everything and runs the test suite, then a smoke run of the fuzz targets. --sanitize
# builds the suite with ASan and UBSan.
# Our own targets build with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --tests
dir=build/test
args=(-DCMAKE_BUILD_TYPE=Debug -DGAME_WERROR=ON)
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build/sanitize
  args+=(-DGAME_SANITIZE=ON)
fi
cmake -S . -B "$dir" "${args[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
# The window tests need a display; Xvfb gives one where there is none.
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
else
  ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
fi
# The fuzz targets, a short run of each (its own clang build).
exec tools/fuzz.sh
