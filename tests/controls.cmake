# Tests of controls.
