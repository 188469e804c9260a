file(REMOVE_RECURSE
  "libcorvane_game.a"
)
