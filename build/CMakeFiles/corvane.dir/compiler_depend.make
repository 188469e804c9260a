# Empty compiler generated dependencies file for corvane.
# This may be replaced when dependencies are built.
