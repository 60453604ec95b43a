# Tests of pictures.
