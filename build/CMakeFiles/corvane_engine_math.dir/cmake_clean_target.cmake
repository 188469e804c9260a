file(REMOVE_RECURSE
  "libcorvane_engine_math.a"
)
