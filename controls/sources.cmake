# Sources of controls, listed one by one.
