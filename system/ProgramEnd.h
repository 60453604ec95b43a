// SPDX-License-Identifier: MIT
#pragma once

// Thrown by a test's end hook to unwind out of the handler that ended the
// program. It is not an error: error blocks let it pass.
struct ProgramEnded
{
};

// Ends the program at once: no further handler runs and nothing is written.
class IProgramEnd
{
public:
    virtual ~IProgramEnd() = default;
    [[noreturn]] virtual void End() = 0;
};

// The real end: leaves the process without running any more of the program.
class ProcessEnd : public IProgramEnd
{
public:
    [[noreturn]] void End() override;
};
