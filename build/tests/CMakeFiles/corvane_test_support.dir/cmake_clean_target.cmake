file(REMOVE_RECURSE
  "libcorvane_test_support.a"
)
