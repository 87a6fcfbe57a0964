#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need. Idempotent and quiet:
# it asks apt only for what is missing, and says nothing when all is there.
set -euo pipefail
pkgs=(
  build-essential cmake pkg-config
  nlohmann-json3-dev libsimdjson-dev libfmt-dev libsqlite3-dev libglm-dev
  libsdl2-dev libsdl2-ttf-dev libstb-dev fonts-wqy-microhei
  libsdl2-mixer-dev
)
if [[ "${1:-}" == "--tests" ]]; then
  pkgs+=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3)
fi
# The fuzz targets (tools/fuzz.sh): clang and its libFuzzer and sanitizer runtimes.
if [[ "${1:-}" == "--fuzz" ]]; then
  pkgs+=(clang libclang-rt-dev)
fi
missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
