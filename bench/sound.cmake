# Sound benchmarks.
