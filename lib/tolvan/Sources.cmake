# The sources of libTolvan, named once for the library and the fuzz build.
set(TOLVAN_SOURCE_NAMES CTolvan.cpp CCgiRequest.cpp Init.cpp)
