#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each over its seed corpus. A crash, a leak or a sanitizer report fails; the input that
# did it is kept in build/fuzz/artifacts.
#   tools/fuzz.sh                 smoke run: each target for a fixed number of inputs (the test command)
#   tools/fuzz.sh --long [SECS]   each target for SECS seconds (default 600); what it finds that is
#                                 new is kept in build/fuzz/corpus/<target>, the committed seeds stay as they are
# FUZZ_JOBS sets the build's parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --fuzz
dir=build/fuzz
runs=(-runs=2000)
if [[ "${1:-}" == "--long" ]]; then
  runs=(-max_total_time="${2:-600}")
fi
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DGAME_FUZZ=ON \
  -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target fuzzers -j"${FUZZ_JOBS:-$(nproc)}"
mkdir -p "$dir/artifacts"
targets=(config_fuzz entity_fuzz template_fuzz clipset_fuzz material_fuzz atlas_fuzz wav_fuzz settings_fuzz
         atlaslist_fuzz markers_fuzz options_fuzz savekeys_fuzz)
for target in "${targets[@]}"; do
  work="$dir/corpus/$target"
  if [[ "${1:-}" != "--long" ]]; then rm -rf "$work"; fi
  mkdir -p "$work"
  echo "fuzz: $target ${runs[*]}"
  # The first folder receives new inputs; the seeds are only read.
  if ! "$dir/fuzz/$target" "${runs[@]}" -seed=1 -timeout=20 -rss_limit_mb=2560 -print_final_stats=0 \
      -artifact_prefix="$dir/artifacts/$target-" "$work" "fuzz/corpus/$target" >"$dir/$target.log" 2>&1; then
    tail -n 60 "$dir/$target.log"
    echo "fuzz: $target failed (full output: $dir/$target.log)" >&2
    exit 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$dir/$target.log" | tail -n 1 || true
done
