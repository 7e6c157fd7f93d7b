# The tool as a user meets it: each run's exit status and output (standard output and error
# together, matched by a regular expression), and the files it leaves.
#   cmake -DTOOL=exe [-DEMULATOR=runner] -DDATA=folder -DWORK=folder -P tool_runs.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect status regex)
  # Output goes through files, not pipes: under Wine the wine server inherits the pipes and would
  # hold them open for seconds after the tool has ended.
  execute_process(COMMAND ${EMULATOR} ${TOOL} ${ARGN} RESULT_VARIABLE actual
                  OUTPUT_FILE ${WORK}/stdout.txt ERROR_FILE ${WORK}/stderr.txt)
  file(READ ${WORK}/stdout.txt out)
  file(READ ${WORK}/stderr.txt err)
  if(NOT actual STREQUAL status)
    message(FATAL_ERROR "solimbra-cli ${ARGN}: exit status ${actual}, expected ${status}\n${out}${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${regex}")
    message(FATAL_ERROR "solimbra-cli ${ARGN}: output does not match '${regex}':\n${out}${err}")
  endif()
endfunction()

function(expect_files)
  foreach(path ${ARGN})
    if(NOT EXISTS ${WORK}/${path})
      message(FATAL_ERROR "${WORK}/${path} was not written")
    endif()
  endforeach()
endfunction()

expect(0 "Usage: solimbra-cli SCENE.json" --help)
expect(0 "^solimbra-cli [0-9]+\\.[0-9]+\\.[0-9]+" --version)
expect(2 "unknown option '--bogus'\nTry 'solimbra-cli --help'" ${DATA}/chain.json --bogus)
expect(2 "bad_scale.json: steps\\[0\\]\\.b\\.scale: expected 3 numbers" ${DATA}/bad_scale.json)
expect(2 "cannot read [^\n]*missing\\.json: " ${DATA}/missing.json)
expect(2 "cannot write [^\n]*no-such-folder[/\\\\]result\\.obj: "
       ${DATA}/chain.json -o ${WORK}/no-such-folder/result.obj)

# A run that writes: one statistics line per step, the step files and the final result.
expect(0 "^{\"step\":0,\"op\":\"discontinuity\"[^\n]*\n{\"step\":1,[^\n]*\n[^{]*$"
       ${DATA}/chain.json --stats --each ${WORK}/steps --format stl -o ${WORK}/result.ply)
expect_files(steps/step-0.stl steps/step-1.stl result.ply)

# A corpus made by --update passes its check; with a checksum spoiled the check fails and says where.
file(COPY ${DATA}/chain.json DESTINATION ${WORK}/corpus/scenes)
expect(0 "updated [^\n]*chain\\.json\r?\n" --update ${WORK}/corpus)
expect(0 "corpus: 1 scenes checked, 0 differ" --check ${WORK}/corpus)
file(READ ${WORK}/corpus/expected/chain.json expected)
string(REGEX REPLACE "fnv1a64:[0-9a-f]+" "fnv1a64:0000000000000000" expected "${expected}")
file(WRITE ${WORK}/corpus/expected/chain.json "${expected}")
expect(1 "FAIL chain\\.json\r?\n  steps\\[0\\]\\.checksum: got \"fnv1a64:[0-9a-f]+\", expected \"fnv1a64:0+\""
       --check ${WORK}/corpus)
