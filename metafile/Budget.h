// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace metafile {

// The work one playback may do: records, points, glyphs, decoded pixels and
// painted area. Once spent, playback stops and what was drawn is kept.
class Budget
{
public:
    explicit Budget(std::int64_t outputPixels);

    // False once a limit is reached; every later call is false too.
    bool record();
    bool work(std::int64_t units);
    bool paint(std::int64_t outputPixels);
    bool exhausted() const { return exhausted_; }

private:
    bool charge(std::int64_t &spent, std::int64_t amount, std::int64_t limit);

    std::int64_t records_ = 0;
    std::int64_t work_ = 0;
    std::int64_t painted_ = 0;
    std::int64_t paintLimit_;
    bool exhausted_ = false;
};

} // namespace metafile
