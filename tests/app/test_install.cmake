# Installs the built program into fresh prefixes:
#   cmake -DBUILD=<build tree> -DPREFIX=<fresh prefix> -DSAMPLE=<built sample> -P test_install.cmake
# Everything lands under the prefix given, the sample database beside the
# program; an install over a database of the user's own keeps it. PREFIX is
# left for the test that starts the installed program.

cmake_minimum_required(VERSION 3.22)

# With a second argument, the install takes that file for its list of
# earlier samples: the install script is run as `cmake --install` runs it,
# with the list set beside the prefix.
function(install_into prefix)
  if(ARGC GREATER 1)
    set(command ${CMAKE_COMMAND} -DCMAKE_INSTALL_PREFIX=${prefix}
                -DSUNTAB_EARLIER_SAMPLES=${ARGV1} -P ${BUILD}/cmake_install.cmake)
  else()
    set(command ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})
  endif()
  execute_process(COMMAND ${command}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install into ${prefix} failed (${rc}): ${out}${err}")
  endif()
  file(STRINGS "${BUILD}/install_manifest.txt" listed)
  set(listed "${listed}" PARENT_SCOPE)
endfunction()

function(expect_same what a b)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${a}" "${b}" RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${what}: ${a} is not ${b}")
  endif()
  message(STATUS "ok: ${what}")
endfunction()

# A fresh prefix: the program and the sample, and nothing outside it.
file(REMOVE_RECURSE "${PREFIX}")
install_into("${PREFIX}")
if(NOT EXISTS "${PREFIX}/suntab/suntab")
  message(FATAL_ERROR "no program in ${PREFIX}/suntab")
endif()
expect_same("sample installed beside the program" "${PREFIX}/suntab/SUNTAB.mdb" "${SAMPLE}")
foreach(file IN LISTS listed)
  string(FIND "${file}" "${PREFIX}/" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "installed outside the prefix: ${file}")
  endif()
endforeach()
if(NOT "${PREFIX}/suntab/SUNTAB.mdb" IN_LIST listed)
  message(FATAL_ERROR "the installed sample is not in the install manifest")
endif()

# Installing again over the program's own sample is fine.
install_into("${PREFIX}")
expect_same("sample installed again" "${PREFIX}/suntab/SUNTAB.mdb" "${SAMPLE}")

# A prefix where the user keeps a database of their own beside the program.
set(other "${PREFIX}-own")
file(REMOVE_RECURSE "${other}")
file(WRITE "${other}/suntab/SUNTAB.mdb" "the user's own")
install_into("${other}")
file(READ "${other}/suntab/SUNTAB.mdb" there)
if(NOT there STREQUAL "the user's own")
  message(FATAL_ERROR "the install replaced the user's database")
endif()
if("${other}/suntab/SUNTAB.mdb" IN_LIST listed)
  message(FATAL_ERROR "the user's database is listed as installed, and an uninstall would take it")
endif()
message(STATUS "ok: user's database kept by the install")
file(REMOVE_RECURSE "${other}")

# A prefix holding a sample that an earlier version installed, from before
# the record was kept: the install takes it for a sample, replaces it and
# records and lists what it placed.
set(old "${PREFIX}-earlier")
file(REMOVE_RECURSE "${old}")
file(WRITE "${old}/suntab/SUNTAB.mdb" "an earlier sample")
string(SHA256 earlier "an earlier sample")
file(WRITE "${old}-list.sha256" "${earlier}\n")
install_into("${old}" "${old}-list.sha256")
expect_same("earlier sample replaced by the install" "${old}/suntab/SUNTAB.mdb" "${SAMPLE}")
file(SHA256 "${SAMPLE}" sample)
file(STRINGS "${old}/suntab/SUNTAB.mdb.sample.sha256" recorded)
if(NOT recorded STREQUAL sample)
  message(FATAL_ERROR "the install recorded '${recorded}', not the sample it placed")
endif()
if(NOT "${old}/suntab/SUNTAB.mdb" IN_LIST listed OR NOT "${old}/suntab/SUNTAB.mdb.sample.sha256" IN_LIST listed)
  message(FATAL_ERROR "the sample placed over an earlier one or its record is not in the install manifest")
endif()
file(REMOVE_RECURSE "${old}" "${old}-list.sha256")
