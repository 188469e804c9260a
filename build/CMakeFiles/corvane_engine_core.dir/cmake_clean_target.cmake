file(REMOVE_RECURSE
  "libcorvane_engine_core.a"
)
