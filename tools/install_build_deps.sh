#!/usr/bin/env bash
# Installs the Debian packages a build needs that the machine lacks, and says which it installs.
# Nothing is installed (and the package lists are not refreshed) when all are present.
#
#   tools/install_build_deps.sh run    the driver libraries, package files and tools
#   tools/install_build_deps.sh test   also the tests and benchmarks (GoogleTest, Google Benchmark)
#   tools/install_build_deps.sh ci     also clang and its runtime, for the fuzz targets
set -euo pipefail

# Cairo draws the job viewer's paths, the graphics engine's path coverage and the GDI's shapes;
# pixman does the engine's fills and the GDI's block transfers; FreeType draws the dialog text in
# the faces a Windows machine has: Arial, Times New Roman and Courier New in the metric-compatible
# Liberation faces, the Japanese Gothic and Mincho faces in the IPA ones.
run_packages=(cmake ninja-build g++ ccache binutils-mingw-w64-i686 libsodium-dev libpng-dev libcairo2-dev libpixman-1-dev pkg-config
  libfreetype-dev fonts-liberation2 fonts-ipafont-gothic fonts-ipafont-mincho)
# SQLite is the baseline of a registry benchmark only; nothing else links it.
test_packages=(libgtest-dev libbenchmark-dev libsqlite3-dev)
ci_packages=(clang libclang-rt-14-dev)

case "${1:-}" in
  run)  packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  ci)   packages=("${run_packages[@]}" "${test_packages[@]}" "${ci_packages[@]}") ;;
  *)    echo "usage: $0 run|test|ci" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing the missing build packages: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "installing packages needs root (or sudo)" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
