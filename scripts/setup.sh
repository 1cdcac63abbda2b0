#!/usr/bin/env bash
# Installs every Debian package the project needs (already installed ones are skipped by apt),
# installs the npm reader the tests use, then configures and builds into build/. Works as root
# or as a user with sudo, with or without a terminal.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  libgtest-dev libbenchmark-dev
  qt6-base-dev libxkbcommon-dev
  mdbtools mdbtools-dev libmdb3 libsodium-dev
  fonts-wqy-microhei librsvg2-bin
  xdg-utils xvfb xauth xdotool xclip jwm x11-utils x11-xserver-utils imagemagick poppler-utils python3
  nodejs
  qt6-translations-l10n at-spi2-core dbus-x11
)

# Root runs apt itself; a user goes through sudo, which may ask for the password when there
# is a terminal and must not wait for one when there is none.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif [ -t 0 ]; then
    sudo "$@"
  else
    sudo -n "$@"
  fi
}
apt_install() {
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" </dev/null
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt_install "${missing[@]}"
fi

# mdb-reader (npm), which the Jet writer's tests read files back with. Debian's nodejs comes
# without npm; npm ci runs only when the lock file changed since the last install.
node_dir=tests/jetwriter/node
if ! command -v npm >/dev/null 2>&1; then
  apt_install npm
fi
if ! cmp -s "$node_dir/package-lock.json" "$node_dir/node_modules/.quorvel-installed-lock"; then
  (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$node_dir/package-lock.json" "$node_dir/node_modules/.quorvel-installed-lock"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
