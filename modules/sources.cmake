# Sources of modules, listed one by one.
