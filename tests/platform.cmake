# SPDX-License-Identifier: MIT
# Tests of platform.
