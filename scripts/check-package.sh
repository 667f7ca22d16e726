#!/bin/sh
# Builds the Debian package and checks it as a user would get it: unpacked into a temporary root,
# every file in place, lintian content, desktop entry and AppStream data valid, the programs run and print the
# version their man pages name.
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build}
fail() {
    echo "check-package: $*" >&2
    exit 1
}

make package BUILD="$build"
deb=$(ls -t "$build"/lexorin_*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT INT TERM
dpkg -x "$deb" "$root"
dpkg-deb --field "$deb" Package Version Depends

share=usr/share
for f in usr/bin/lexorin usr/bin/lexorin-cli \
    $share/applications/org.lexorin.Lexorin.desktop \
    $share/metainfo/org.lexorin.Lexorin.metainfo.xml \
    $share/icons/hicolor/scalable/apps/lexorin.svg \
    $share/man/man1/lexorin.1.gz $share/man/man1/lexorin-cli.1.gz \
    $share/doc/lexorin/copyright; do
    [ -s "$root/$f" ] || fail "$f is missing from $deb"
done
for size in 16 24 32 48 64 128 256; do
    icon=$root/$share/icons/hicolor/${size}x$size/apps/lexorin.png
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "no $size x $size icon: $icon"
done
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || fail "Depends lacks the Qt libraries"

# Debian's own checks of a package: no error, no warning.
lintian --fail-on error,warning "$deb"
appstreamcli validate --no-net "$root/$share/metainfo/org.lexorin.Lexorin.metainfo.xml"
desktop-file-validate "$root/$share/applications/org.lexorin.Lexorin.desktop"
for page in lexorin lexorin-cli; do
    warnings=$(man --warnings -l "$root/$share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
done

# The version the programs print is the one in their man pages.
version=$(zcat "$root/$share/man/man1/lexorin-cli.1.gz" |
    sed -n 's/^\.TH [^"]*"[^"]*" "Lexorin \([^"]*\)".*/\1/p')
[ -n "$version" ] || fail "no version in the man page"
cli=$("$root/usr/bin/lexorin-cli" --version)
[ "$cli" = "lexorin-cli $version" ] || fail "lexorin-cli --version says '$cli', the man page $version"
# --version needs no display.
gui=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/lexorin" --version)
[ "$gui" = "Lexorin $version" ] || fail "lexorin --version says '$gui', the man page $version"
echo "check-package: $deb is complete ($cli)"
