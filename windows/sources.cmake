# Sources of windows, listed one by one.
