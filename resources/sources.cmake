# Sources of resources, listed one by one.
