#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what KIVO needs to build, run and test on Debian 12.
set -eu
SUDO=
if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
    build-essential cmake ninja-build pkg-config git ca-certificates \
    qt6-base-dev qt6-base-dev-tools libgl-dev \
    libsndfile1-dev libpulse-dev pulseaudio \
    libjpeg62-turbo-dev libbenchmark-dev \
    fonts-ipafont-gothic xvfb xauth
