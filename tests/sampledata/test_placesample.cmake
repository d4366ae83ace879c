# The step that puts the sample SUNTAB.mdb beside the program, run as the
# build runs it, in a folder of its own:
#   cmake -DPLACE_SAMPLE=<placesample.cmake> -DWORK=<scratch folder> -P test_placesample.cmake
# A database of the user's own is never replaced; the sample goes where there
# is none, and replaces only the sample that the step itself put there.

cmake_minimum_required(VERSION 3.22)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/program")
set(db "${WORK}/program/SUNTAB.mdb")
set(record "${WORK}/program/SUNTAB.mdb.sample.sha256")

# A sample "built" with the given contents; the step looks at bytes only.
function(build_sample contents)
  file(WRITE "${WORK}/sample.mdb" "${contents}")
endfunction()

function(place)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSUNTAB_SAMPLE=${WORK}/sample.mdb -DSUNTAB_TARGET=${db}
            -DSUNTAB_RECORD=${record} -P ${PLACE_SAMPLE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "placing the sample failed (${rc}): ${out}${err}")
  endif()
  set(said "${out}" PARENT_SCOPE)
endfunction()

function(expect what contents)
  if(NOT EXISTS "${db}")
    message(FATAL_ERROR "${what}: no SUNTAB.mdb")
  endif()
  file(READ "${db}" there)
  if(NOT there STREQUAL contents)
    message(FATAL_ERROR "${what}: SUNTAB.mdb holds '${there}', expected '${contents}'")
  endif()
  message(STATUS "ok: ${what}")
endfunction()

# No database: the sample is placed.
build_sample("sample 1")
place()
expect("placed where there is none" "sample 1")
place()
expect("placed again: unchanged" "sample 1")

# The sample changes (a table or the writer): the step's own earlier sample
# is replaced.
build_sample("sample 2")
place()
expect("own earlier sample updated" "sample 2")
if(EXISTS "${db}.new")
  message(FATAL_ERROR "the copy in progress was left behind")
endif()

# The user puts a database of their own there; the sample changes again and
# is built again, twice: the user's file stays, byte for byte.
file(WRITE "${db}" "the user's own")
build_sample("sample 3")
place()
expect("user's database kept after a sample rebuild" "the user's own")
if(NOT said MATCHES "Kept: ")
  message(FATAL_ERROR "keeping the user's database says nothing: ${said}")
endif()
build_sample("sample 4")
place()
expect("user's database kept after a second rebuild" "the user's own")

# A user's database that happens to begin like the sample is still theirs.
file(WRITE "${db}" "sample 4 and more")
place()
expect("user's database like the sample kept" "sample 4 and more")

# The user takes it away: the sample is placed again, and is the step's own.
file(REMOVE "${db}")
place()
expect("placed again after the user's was taken away" "sample 4")
build_sample("sample 5")
place()
expect("then updated" "sample 5")

# A build tree with no record (made before the step kept one, or the record
# was deleted): a file with the sample's very bytes is taken as the sample
# and updated later; anything else is kept.
file(REMOVE "${record}")
place()
expect("sample's bytes without a record" "sample 5")
build_sample("sample 6")
place()
expect("then updated" "sample 6")
file(REMOVE "${record}")
file(WRITE "${db}" "the user's own")
build_sample("sample 7")
place()
expect("user's database without a record kept" "the user's own")

# A link the user made to a database elsewhere is kept, even to a copy of
# the sample.
file(REMOVE "${db}")
file(WRITE "${WORK}/elsewhere.mdb" "sample 7")
file(CREATE_LINK "${WORK}/elsewhere.mdb" "${db}" SYMBOLIC)
build_sample("sample 8")
place()
if(NOT IS_SYMLINK "${db}")
  message(FATAL_ERROR "the user's link was replaced")
endif()
file(READ "${WORK}/elsewhere.mdb" there)
if(NOT there STREQUAL "sample 7")
  message(FATAL_ERROR "the database behind the user's link was written")
endif()
message(STATUS "ok: user's link kept")

file(REMOVE_RECURSE "${WORK}")
