# Tests of metafile.
