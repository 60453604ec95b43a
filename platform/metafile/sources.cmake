# Sources of platform/metafile, listed one by one.
