#!/bin/sh
# Builds the Debian package from the release preset and checks it as Debian would: lintian with
# no error and no warning, the AppStream metadata with appstreamcli, the user guide in it. Prints
# the package's path.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/telvane_*.deb)
appstreamcli validate --no-net res/io.github.telvane.telvane.metainfo.xml
# --fail-on: exit non-zero on any error or warning; info and pedantic tags are only shown.
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
# The user guide that F1 opens goes with the package.
for file in index.html guide.css; do
    dpkg-deb -c "$deb" | grep -q " \./usr/share/telvane/help/$file\$" ||
        { echo "$deb: usr/share/telvane/help/$file is missing" >&2; exit 1; }
done
echo "$deb"
