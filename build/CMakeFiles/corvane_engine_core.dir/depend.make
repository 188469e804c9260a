# Empty dependencies file for corvane_engine_core.
# This may be replaced when dependencies are built.
