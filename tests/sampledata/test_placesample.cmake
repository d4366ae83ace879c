# The step that puts the sample SUNTAB.mdb beside the program, run as the
# build runs it, in a folder of its own:
#   cmake -DPLACE_SAMPLE=<placesample.cmake> -DWORK=<scratch folder> -P test_placesample.cmake
# A database of the user's own is never replaced; the sample goes where there
# is none, and replaces only a sample that the step itself or an earlier
# version of it put there.

cmake_minimum_required(VERSION 3.22)

set(writable OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(read_only OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(IS_DIRECTORY "${WORK}/program")
  # left read-only by a run that stopped half-way
  file(CHMOD "${WORK}/program" PERMISSIONS ${writable})
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/program")
set(db "${WORK}/program/SUNTAB.mdb")
set(record "${WORK}/program/SUNTAB.mdb.sample.sha256")

# The samples that earlier versions placed, as the step's list names them.
set(earlier "${WORK}/earlier-samples.sha256")
string(SHA256 earlier_1 "earlier sample 1")
string(SHA256 earlier_2 "earlier sample 2")
file(WRITE "${earlier}" "# earlier samples\n${earlier_1}\n${earlier_2}\n")

# A sample "built" with the given contents; the step looks at bytes only.
function(build_sample contents)
  file(WRITE "${WORK}/sample.mdb" "${contents}")
endfunction()

# Runs the step, as the user ${as_user} names where it is set; leaves rc,
# out and err.
macro(run_place)
  execute_process(
    COMMAND ${as_user} ${CMAKE_COMMAND} -DSUNTAB_SAMPLE=${WORK}/sample.mdb -DSUNTAB_TARGET=${db}
            -DSUNTAB_RECORD=${record} -DSUNTAB_EARLIER_SAMPLES=${earlier} -P ${PLACE_SAMPLE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
endmacro()

function(place)
  run_place()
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

# Samples that earlier versions put there are known by their bytes: made
# before the record was kept there is none, and an earlier version built over
# a later one leaves a record of another file. Either way the listed sample is
# replaced and the record written. A file that differs from a listed sample by
# a byte, and a link to one, are the user's own.
file(REMOVE "${db}")
build_sample("sample 9")
string(SHA256 sample_9 "sample 9")
string(SHA256 sample_8 "sample 8")
foreach(case
    "listed sample without a record|earlier sample 1|none|sample 9"
    "listed sample with a record of another file|earlier sample 2|other|sample 9"
    "unlisted file without a record|earlier sample 1.|none|earlier sample 1."
    "unlisted file with a record of another file|earlier sample 2.|other|earlier sample 2.")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 what)
  list(GET case 1 there)
  list(GET case 2 recorded)
  list(GET case 3 after)
  file(WRITE "${db}" "${there}")
  file(REMOVE "${record}")
  if(recorded STREQUAL "other")
    file(WRITE "${record}" "${sample_8}\n")
  endif()
  place()
  expect("${what}" "${after}")
  if(after STREQUAL "sample 9")
    file(STRINGS "${record}" now)
    if(NOT now STREQUAL sample_9)
      message(FATAL_ERROR "${what}: the record holds '${now}', not the sample placed")
    endif()
  elseif(NOT said MATCHES "Kept: ")
    message(FATAL_ERROR "${what}: keeping it says nothing: ${said}")
  endif()
endforeach()
file(REMOVE "${db}")
file(WRITE "${WORK}/elsewhere.mdb" "earlier sample 1")
file(CREATE_LINK "${WORK}/elsewhere.mdb" "${db}" SYMBOLIC)
place()
file(READ "${WORK}/elsewhere.mdb" there)
if(NOT IS_SYMLINK "${db}" OR NOT there STREQUAL "earlier sample 1")
  message(FATAL_ERROR "the user's link to a listed sample was replaced or written through")
endif()
message(STATUS "ok: user's link to a listed sample kept")

# A program folder the step cannot write (an install made read-only), holding
# the sample and no record: nothing needs writing, so the step does not fail.
# Holding a listed earlier sample it does fail, as that cannot be replaced.
# Root writes anywhere, so as root the step runs as nobody; where it cannot
# run as a user who cannot write the folder, these cases are skipped.
file(REMOVE "${db}" "${record}")
file(WRITE "${db}" "sample 9")
file(CHMOD "${WORK}/program" PERMISSIONS ${read_only})
set(as_user "")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  find_program(SETPRIV setpriv)
  if(SETPRIV)
    set(as_user ${SETPRIV} --reuid=nobody --regid=nogroup --clear-groups)
  endif()
endif()
execute_process(COMMAND ${as_user} ${CMAKE_COMMAND} -E sha256sum ${PLACE_SAMPLE} ${WORK}/sample.mdb ${earlier}
                RESULT_VARIABLE can_read OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${as_user} ${CMAKE_COMMAND} -E touch ${WORK}/program/probe
                RESULT_VARIABLE can_write OUTPUT_QUIET ERROR_QUIET)
if(NOT can_read EQUAL 0 OR can_write EQUAL 0)
  message(STATUS "skipped: read-only program folder (no user here who can read the step but not write the folder)")
else()
  run_place()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "a read-only folder holding the sample failed the step (${rc}): ${out}${err}")
  endif()
  expect("read-only folder holding the sample" "sample 9")
  file(CHMOD "${WORK}/program" PERMISSIONS ${writable})
  file(WRITE "${db}" "earlier sample 1")
  file(CHMOD "${WORK}/program" PERMISSIONS ${read_only})
  run_place()
  if(rc EQUAL 0)
    message(FATAL_ERROR "a read-only folder holding an earlier sample passed without the sample: ${out}")
  endif()
  expect("read-only folder holding an earlier sample, not written" "earlier sample 1")
endif()
set(as_user "")
file(CHMOD "${WORK}/program" PERMISSIONS ${writable})

file(REMOVE_RECURSE "${WORK}")
