# Sourced by play.sh and test.sh: the Debian packages Zarvio needs, installed when missing.

ZARVIO_BUILD_PACKAGES="cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libmpv-dev libasound2-dev libpulse-dev
  libturbojpeg0-dev libjpeg62-turbo-dev libgtest-dev libbenchmark-dev libuchardet-dev qt6-tools-dev
  qt6-l10n-tools libavformat-dev libavcodec-dev libswresample-dev libavutil-dev libwebrtc-audio-processing-dev
  libqt6opengl6-dev"
ZARVIO_RUN_PACKAGES="qt6-qpa-plugins qt6-wayland libasound2-plugins fonts-dejavu-core ffmpeg libuchardet0
  qt6-translations-l10n qt6-gtk-platformtheme"
ZARVIO_TEST_PACKAGES="xvfb xauth xdotool x11-utils imagemagick pulseaudio pulseaudio-utils mpv clang
  libclang-rt-14-dev clang-format dbus-daemon desktop-file-utils appstream groff-base dpkg-dev file lintian weston
  espeak-ng libgl1-mesa-dri openbox at-spi2-core python3-pyatspi playerctl"

# Installs the named packages that are not installed yet, as root or through sudo.
zarvio_install_missing()
{
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo=sudo
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}
