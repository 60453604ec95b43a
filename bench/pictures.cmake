# Picture loading benchmarks.
