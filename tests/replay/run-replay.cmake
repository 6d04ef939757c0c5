# Records SCENARIO's sortie into WORK, then holds its replay to the scenario's final dump and
# checks the refusals. With MOST_TIME the game clock must have run at most that many seconds (a
# scenario that pauses, so that its pause is known to have happened).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${SIM} --content ${CONTENT} --data ${WORK}/data ${SCENARIO}
  RESULT_VARIABLE rc OUTPUT_VARIABLE recorded ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "recording run failed (${rc}):\n${err}")
endif()
if(DEFINED MOST_TIME)
  string(JSON time GET "${recorded}" time)
  if(time GREATER MOST_TIME)
    message(FATAL_ERROR "the game clock ran ${time} s, more than ${MOST_TIME}: the sortie did not pause")
  endif()
endif()
set(replay ${WORK}/data/replays/sortie-000001.json)
if(NOT EXISTS ${replay})
  message(FATAL_ERROR "the sortie left no replay at ${replay}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/replay-checks.cmake)
