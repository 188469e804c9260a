# Empty compiler generated dependencies file for corvane_game.
# This may be replaced when dependencies are built.
