# Empty compiler generated dependencies file for corvane_test_support.
# This may be replaced when dependencies are built.
