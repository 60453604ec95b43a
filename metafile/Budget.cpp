// SPDX-License-Identifier: MIT
#include "metafile/Budget.h"

#include "metafile/Limits.h"

#include <algorithm>

namespace metafile {

// Meters playback against three running totals: record, work and paint all go through charge,
// whose first refusal latches exhausted_, so that later calls of each kind fail too.
Budget::Budget(std::int64_t outputPixels)
    : paintLimit_(std::max<std::int64_t>(outputPixels, 0) * limits::kPaintedAreaFactor + limits::kPaintedAreaAllowance)
{
}

bool Budget::charge(std::int64_t &spent, std::int64_t amount, std::int64_t limit)
{
    if (exhausted_)
        return false;
    amount = std::max<std::int64_t>(amount, 0);
    // Comparing with what is left avoids the overflow that spent + amount could hit; an amount
    // that exactly fills the limit passes.
    if (amount > limit - spent) {
        exhausted_ = true;
        return false;
    }
    spent += amount;
    return true;
}

bool Budget::record()
{
    return charge(records_, 1, limits::kMaxRecords);
}

bool Budget::work(std::int64_t units)
{
    return charge(work_, units, limits::kMaxWorkUnits);
}

bool Budget::paint(std::int64_t outputPixels)
{
    return charge(painted_, outputPixels, paintLimit_);
}

} // namespace metafile
