# The STL files the tool writes for the corpus's closed results, read by ADMesh (Debian's admesh),
# a mesh checker that matches edges by exact position as slicers do: no facet may have an edge
# without its neighbour, none may be degenerate, neighbours must agree in orientation, and a
# solid with volume must face outward.
#   cmake -DTOOL=exe [-DEMULATOR=runner] -DADMESH=admesh -DCORPUS=folder -DWORK=folder -P admesh_check.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB scenes ${CORPUS}/scenes/*.json)
set(checked 0)
foreach(scene ${scenes})
  get_filename_component(name ${scene} NAME_WE)
  file(READ ${CORPUS}/expected/${name}.json expected)
  string(JSON steps ERROR_VARIABLE refused GET "${expected}" steps)
  if(refused)
    continue()  # a refused scene writes nothing
  endif()
  string(JSON count LENGTH "${expected}" steps)
  math(EXPR last "${count} - 1")
  string(JSON closed GET "${expected}" steps ${last} closed)
  string(JSON triangles GET "${expected}" steps ${last} triangles)
  string(JSON volume GET "${expected}" steps ${last} volume)
  if(NOT closed OR triangles EQUAL 0)
    continue()
  endif()
  execute_process(COMMAND ${EMULATOR} ${TOOL} ${scene} -o ${WORK}/${name}.stl
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_FILE ${WORK}/stderr.txt)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: solimbra-cli failed with status ${status}")
  endif()
  execute_process(COMMAND ${ADMESH} --exact --normal-directions ${WORK}/${name}.stl
                  OUTPUT_VARIABLE report RESULT_VARIABLE status)
  foreach(line "Total disconnected facets *: *([0-9]+)" "Degenerate facets *: *([0-9]+)"
               "Backwards edges *: *([0-9]+)" "Facets reversed *: *([0-9]+)")
    string(REGEX MATCH "${line}" found "${report}")
    set(value "${CMAKE_MATCH_1}")
    if(NOT found)
      message(FATAL_ERROR "${name}: admesh gave no '${line}':\n${report}")
    endif()
    # A solid without volume (flattened) may come out inside out as a whole; admesh turns it.
    if(found MATCHES "reversed" AND volume LESS_EQUAL 0)
      continue()
    endif()
    if(NOT value EQUAL 0)
      message(FATAL_ERROR "${name}: admesh reports '${found}':\n${report}")
    endif()
  endforeach()
  math(EXPR checked "${checked} + 1")
endforeach()
message(STATUS "admesh found ${checked} closed corpus results closed and consistent")
