# solimbra-compare as a user meets it: exit statuses, the summary, the reproduction files.
#   cmake -DTOOL=exe -DWORK=folder -P compare_tool_runs.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect status regex)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE actual
                  OUTPUT_FILE ${WORK}/stdout.txt ERROR_FILE ${WORK}/stderr.txt)
  file(READ ${WORK}/stdout.txt out)
  file(READ ${WORK}/stderr.txt err)
  if(NOT actual STREQUAL status)
    message(FATAL_ERROR "solimbra-compare ${ARGN}: exit status ${actual}, expected ${status}\n${out}${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${regex}")
    message(FATAL_ERROR "solimbra-compare ${ARGN}: output does not match '${regex}':\n${out}${err}")
  endif()
endfunction()

expect(0 "Usage: solimbra-compare" --help)
expect(2 "unknown option '--bogus'" --bogus)
expect(2 "--generate: expected a whole number" --generate lots)
expect(2 "no scene named 'union-0'" --scene union-0)
expect(2 "no scenes" --quiet)
expect(2 "cannot read [^\n]*missing\\.json" ${WORK}/missing.json)

# A hole through a cube, which every build computes exactly: right, exit status 0.
file(WRITE ${WORK}/hole.json
  "{\"a\": {\"kind\": \"box\"}, \"steps\": [{\"op\": \"difference\", \"b\": {\"kind\": \"box\", \"scale\": [50, 200, 50]}}]}")
expect(0 "hole: 1 steps, right\n.*steps within 1e-6: 1 of 1 \\(100.0 %\\)\n.*wrong chains: 0 of 1"
       ${WORK}/hole.json --repro ${WORK}/repro)
expect(0 "\"scene\":\"hole\",\"step\":0,.*\"exactVolume\":750000\\.0" ${WORK}/hole.json --steps --quiet)
