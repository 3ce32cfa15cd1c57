#!/usr/bin/env bash
# Makes the Debian package with CPack into a temporary folder and checks its name, its files (the
# copyright file and changelog Debian wants among them), that its dependencies name the libraries
# the program links and the Qt platform plugins, that its maintainer and homepage are the
# developers' addresses the build was given and no others, and, where lintian is installed, that
# it finds no error in it.
# Usage: DebianPackageTest.sh <build folder> <version> [<contact e-mail> <homepage>]
set -euo pipefail
build=$1
version=$2
email=${3:-}
homepage=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    fail "cpack failed"
}
architecture=$(dpkg --print-architecture)
package="$work/zarvio_${version}_${architecture}.deb"
[ -f "$package" ] || fail "no $package; made: $(ls "$work")"

depends=$(dpkg-deb --field "$package" Depends)
echo "Depends: $depends"
for library in libmpv2 libasound2 libturbojpeg0 libqt6widgets6 libc6 qt6-qpa-plugins; do
    [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] || fail "Depends lacks $library"
done
# The desktop's own file dialogs come with a platform theme of Qt's.
[[ ", $(dpkg-deb --field "$package" Recommends)," == *", qt6-gtk-platformtheme,"* ]] ||
    fail "Recommends lacks qt6-gtk-platformtheme, GTK desktops' file dialogs"
[ "$(dpkg-deb --field "$package" Package)" = zarvio ] || fail "package name"
[ "$(dpkg-deb --field "$package" Version)" = "$version" ] || fail "package version"

# The maintainer and homepage the build was given; without them, none made up.
maintainer=$(dpkg-deb --field "$package" Maintainer)
if [ -n "$email" ]; then
    [ "$maintainer" = "The Zarvio developers <$email>" ] || fail "Maintainer is '$maintainer'"
else
    [ "$maintainer" = "The Zarvio developers" ] || fail "Maintainer without an address is '$maintainer'"
fi
[ "$(dpkg-deb --field "$package" Homepage)" = "$homepage" ] ||
    fail "Homepage is '$(dpkg-deb --field "$package" Homepage)', not '$homepage'"

contents=$(dpkg-deb --contents "$package")
for file in ./usr/bin/zarvio ./usr/share/applications/org.zarvio.Zarvio.desktop \
    ./usr/share/metainfo/org.zarvio.Zarvio.metainfo.xml ./usr/share/man/man1/zarvio.1.gz \
    ./usr/share/icons/hicolor/256x256/apps/org.zarvio.Zarvio.png ./usr/share/doc/zarvio/copyright \
    ./usr/share/doc/zarvio/changelog.gz ./usr/share/doc/zarvio/README.md.gz \
    ./usr/share/zarvio/screenshots/panel.png ./usr/share/zarvio/screenshots/windowed.png \
    ./usr/share/zarvio/screenshots/fullscreen.png; do
    grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
# Installed files belong to root, as dpkg expects.
if grep -v ' root/root ' <<<"$contents" | grep -q .; then
    fail "files not owned by root: $(grep -v ' root/root ' <<<"$contents")"
fi

# The copyright file in the machine-readable form, with the package's licence.
dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/share/doc/zarvio/copyright >"$work/copyright"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$work/copyright" ||
    fail "the copyright file is not machine-readable"
grep -q "^License: " "$work/copyright" || fail "the copyright file names no licence"

if command -v lintian >/dev/null; then
    lintian "$package" >"$work/lintian.log" 2>&1 || true
    # Debian wants an e-mail address in the maintainer: a build given none has nothing true to put
    # there, and lintian's complaint about that, alone, is expected.
    errors=$(grep "^E: " "$work/lintian.log" || true)
    if [ -z "$email" ]; then
        errors=$(grep -v "^E: zarvio: malformed-contact Maintainer " <<<"$errors" || true)
    fi
    if [ -n "$errors" ]; then
        cat "$work/lintian.log"
        fail "lintian reports errors"
    fi
    echo "lintian: no errors"
else
    echo "lintian is not installed: its check is left out"
fi
echo "package checks passed"
