# Empty dependencies file for corvane_engine_math.
# This may be replaced when dependencies are built.
