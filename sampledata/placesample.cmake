# Puts the sample database in place as SUNTAB.mdb beside the program, and
# never over a database that the build or the install did not put there:
#
#   cmake -DSUNTAB_SAMPLE=<built sample> -DSUNTAB_TARGET=<.../SUNTAB.mdb>
#         -DSUNTAB_RECORD=<record file> [-DSUNTAB_EARLIER_SAMPLES=<list>]
#         -P placesample.cmake
#
# The install step include()s it with the same variables set.
#
# SUNTAB_TARGET is written only when it is missing, when it already holds the
# sample's bytes, when it is still the very file this script placed last
# time (SUNTAB_RECORD keeps the SHA-256 of what was placed), or when it holds
# the bytes of a sample that an earlier version placed: build trees and
# installs made before the record was kept have none, and an earlier version
# built over a later one leaves a record of another file, so those samples
# are known by their bytes. SUNTAB_EARLIER_SAMPLES names the list of their
# SHA-256 sums, by default earlier-samples.sha256 beside this script; whenever
# the sample changes, the one it replaces joins that list. Anything else is
# the user's own database and stays as it is. The new file is copied beside
# the old one and renamed over it, so a reader never sees half a file.

cmake_policy(PUSH)
cmake_policy(VERSION 3.22)

foreach(var SUNTAB_SAMPLE SUNTAB_TARGET SUNTAB_RECORD)
  if(NOT ${var})
    message(FATAL_ERROR "placesample.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${SUNTAB_SAMPLE}" OR IS_DIRECTORY "${SUNTAB_SAMPLE}")
  message(FATAL_ERROR "placesample.cmake: no sample database at ${SUNTAB_SAMPLE}")
endif()
if(NOT SUNTAB_EARLIER_SAMPLES)
  set(SUNTAB_EARLIER_SAMPLES "${CMAKE_CURRENT_LIST_DIR}/earlier-samples.sha256")
endif()
if(NOT EXISTS "${SUNTAB_EARLIER_SAMPLES}" OR IS_DIRECTORY "${SUNTAB_EARLIER_SAMPLES}")
  message(FATAL_ERROR "placesample.cmake: no list of earlier samples at ${SUNTAB_EARLIER_SAMPLES}")
endif()

file(SHA256 "${SUNTAB_SAMPLE}" _suntab_sample_hash)
set(_suntab_recorded "")
if(EXISTS "${SUNTAB_RECORD}" AND NOT IS_DIRECTORY "${SUNTAB_RECORD}")
  file(STRINGS "${SUNTAB_RECORD}" _suntab_recorded LIMIT_COUNT 1 REGEX "^[0-9a-f]+$")
endif()
# One SHA-256 a line; comments and the line naming the current sample do not
# match.
file(STRINGS "${SUNTAB_EARLIER_SAMPLES}" _suntab_earlier REGEX "^[0-9a-f]+$")

# What is there now: "none", "sample" (the sample's bytes), "placed" (what
# this script placed before, or a sample an earlier version placed) or "own"
# (anything else, kept).
if(IS_SYMLINK "${SUNTAB_TARGET}" OR IS_DIRECTORY "${SUNTAB_TARGET}")
  set(_suntab_there own)
elseif(NOT EXISTS "${SUNTAB_TARGET}")
  set(_suntab_there none)
else()
  file(SHA256 "${SUNTAB_TARGET}" _suntab_target_hash)
  if(_suntab_target_hash STREQUAL _suntab_sample_hash)
    set(_suntab_there sample)
  elseif((_suntab_recorded AND _suntab_target_hash STREQUAL _suntab_recorded)
         OR _suntab_target_hash IN_LIST _suntab_earlier)
    set(_suntab_there placed)
  else()
    set(_suntab_there own)
  endif()
endif()

if(_suntab_there STREQUAL "own")
  message(STATUS "Kept: ${SUNTAB_TARGET} (not the sample database placed there before)")
else()
  if(NOT _suntab_there STREQUAL "sample")
    get_filename_component(_suntab_folder "${SUNTAB_TARGET}" DIRECTORY)
    file(MAKE_DIRECTORY "${_suntab_folder}")
    file(COPY_FILE "${SUNTAB_SAMPLE}" "${SUNTAB_TARGET}.new")
    file(RENAME "${SUNTAB_TARGET}.new" "${SUNTAB_TARGET}")
    message(STATUS "Sample database: ${SUNTAB_TARGET}")
  endif()
  if(NOT _suntab_recorded STREQUAL _suntab_sample_hash)
    # Where the file there already is the sample, a folder that cannot be
    # written (a read-only install) is no failure: nothing else needed
    # writing, and those bytes are known without a record, as the sample now
    # and through the list of earlier samples once the sample changes. Where
    # the sample was just written, the record must be too. file(WRITE) would
    # stop the script either way, so a child writes it.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${_suntab_sample_hash}"
                    OUTPUT_FILE "${SUNTAB_RECORD}" RESULT_VARIABLE _suntab_rc)
    if(NOT _suntab_rc EQUAL 0)
      if(_suntab_there STREQUAL "sample")
        message(STATUS "Not recorded: ${SUNTAB_RECORD} (${_suntab_rc}); ${SUNTAB_TARGET} already is the sample")
      else()
        message(FATAL_ERROR "placesample.cmake: cannot write ${SUNTAB_RECORD}: ${_suntab_rc}")
      endif()
    endif()
  endif()
  # The install step lists what it wrote, so that an uninstall takes it away
  # again; a database that was kept above is not listed.
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${SUNTAB_TARGET}")
  if(EXISTS "${SUNTAB_RECORD}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${SUNTAB_RECORD}")
  endif()
endif()

cmake_policy(POP)
