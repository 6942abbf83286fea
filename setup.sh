#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need.
# Idempotent: apt is asked only when a package is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libsdl2-dev libpng-dev libcurl4-openssl-dev libjson-c-dev
  libjpeg-dev libgif-dev libbz2-dev
  # The fuzzing harness (fuzz preset): clang with libFuzzer and sanitizers.
  clang libclang-rt-dev
  # Only for bench/run.sh: the same algorithms as Lua scripts, for comparison.
  lua5.4
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
