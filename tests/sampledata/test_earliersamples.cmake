# The sample database built is the one that the list of earlier samples
# names as the current sample, so the sample cannot change without the one it
# replaces joining that list (and builds and installs holding it then taking
# it for a sample, not for the user's own database):
#   cmake -DSAMPLE=<built sample> -DLIST=<earlier-samples.sha256> -P test_earliersamples.cmake

cmake_minimum_required(VERSION 3.22)

file(SHA256 "${SAMPLE}" built)
file(STRINGS "${LIST}" current REGEX "^current [0-9a-f]+$")
list(LENGTH current lines)
if(NOT lines EQUAL 1)
  message(FATAL_ERROR "${LIST} should name the current sample on one \"current\" line")
endif()
string(REGEX REPLACE "^current " "" current "${current}")
if(NOT built STREQUAL current)
  message(FATAL_ERROR
    "The sample database has changed: it is ${built}, where ${LIST} names "
    "${current} as the current sample. Add ${current} to that list as an "
    "earlier sample and name ${built} as the current one.")
endif()
message(STATUS "ok: the sample built is the current one of ${LIST}")
