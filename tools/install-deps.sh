#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what KIVO needs to build, run and test on Debian 12.
set -eu
SUDO=
if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
fi
export DEBIAN_FRONTEND=noninteractive

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'
}

# The sound tests run a private PulseAudio server. The pulseaudio package
# conflicts with pipewire-pulse (Debian 12's desktop default), so it is only
# installed where neither sound server is: a user's server is never replaced.
SOUND_SERVER=
if ! installed pulseaudio && ! installed pipewire-pulse; then
    SOUND_SERVER=pulseaudio
fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
    build-essential cmake ninja-build pkg-config git ca-certificates \
    qt6-base-dev qt6-base-dev-tools libgl-dev \
    libsndfile1-dev libpulse-dev $SOUND_SERVER \
    libjpeg62-turbo-dev libbenchmark-dev \
    fonts-ipafont-gothic xvfb xauth \
    dpkg-dev appstream
