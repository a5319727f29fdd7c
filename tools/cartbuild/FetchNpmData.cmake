# Fetches npm packages into DIR, unless they are there already. Run with
# -DDIR=... -DPACKAGES="a@1;b@2"; -DPURPOSE="..." names what needs them
# (the default cartography unless given), -DHINT="..." adds a way out, and
# -DOPTIONAL=ON only warns when they cannot be fetched.
if(NOT PURPOSE)
  set(PURPOSE "The default cartography")
  set(HINT ", or configure with -DZW_BUILD_CARTOGRAPHY=OFF")
endif()
set(level FATAL_ERROR)
if(OPTIONAL)
  set(level WARNING)
endif()
foreach(pkg ${PACKAGES})
  string(REGEX REPLACE "^(.*)@(.*)$" "\\1-\\2.tgz" tgz "${pkg}")
  if(NOT EXISTS "${DIR}/${tgz}")
    list(APPEND missing "${pkg}")
  endif()
endforeach()
if(NOT missing)
  return()
endif()
string(JOIN " " missing_text ${missing})
find_program(NPM npm)
if(NOT NPM)
  message(${level}
    "${PURPOSE} needs npm to fetch ${missing_text}.\n"
    "Install Node.js and npm (Debian: apt-get install npm), or put the package "
    "tarballs (npm pack ${missing_text}) into ${DIR}${HINT}.")
  return()
endif()
file(MAKE_DIRECTORY "${DIR}")
execute_process(COMMAND "${NPM}" pack ${missing}
  WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(${level}
    "npm pack ${missing_text} failed:\n${err}\n"
    "Check the network connection and the npm registry setting (npm config get registry), "
    "or run 'npm pack ${missing_text}' in ${DIR} yourself${HINT}.")
endif()
