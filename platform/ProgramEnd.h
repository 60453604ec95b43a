#pragma once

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
