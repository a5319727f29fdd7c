# Copies one file out of an npm package tarball, when the tarball is there.
# Run with -DTGZ=... -DMEMBER=package/... -DOUT=...; always writes STAMP so
# that a build without the tarball does not try again on every run.
if(EXISTS "${TGZ}")
  get_filename_component(out_dir "${OUT}" DIRECTORY)
  set(scratch "${out_dir}/extract-scratch")
  file(REMOVE_RECURSE "${scratch}")
  file(MAKE_DIRECTORY "${scratch}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf "${TGZ}" "${MEMBER}"
                  WORKING_DIRECTORY "${scratch}" RESULT_VARIABLE rc)
  if(rc EQUAL 0 AND EXISTS "${scratch}/${MEMBER}")
    file(COPY_FILE "${scratch}/${MEMBER}" "${OUT}")
    # Tarballs carry 1985 time stamps.
    file(TOUCH "${OUT}")
  endif()
  file(REMOVE_RECURSE "${scratch}")
endif()
file(TOUCH "${STAMP}")
