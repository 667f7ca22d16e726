#!/bin/sh
# Installs, from Debian's packages, whatever of the build, test and packaging tools is missing.
set -eu
packages="build-essential cmake pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libgl-dev libgtest-dev libgmock-dev
libbenchmark-dev libzip-dev zlib1g-dev libicu-dev clang libclang-rt-dev openjdk-17-jdk-headless unzip libgettextpo-dev gettext libunistring-dev
libsqlite3-dev libxml2-dev libpng-dev nlohmann-json3-dev
libcommons-lang3-java libguava-java xvfb xauth libhunspell-dev hunspell-ru hunspell-en-us
dpkg-dev lintian file librsvg2-bin appstream desktop-file-utils man-db"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing:$missing"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
