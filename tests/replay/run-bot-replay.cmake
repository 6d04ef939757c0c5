# The bot plays STAGE (an index) headless until the stage ends, recording the sortie into WORK.
# It must reach the result with BOSS (the kind number of the stage's boss) defeated; then the
# recording must replay to the bot's own final dump and be refused as every replay is. The bot's
# summary (score, lives lost, wall time, game seconds per wall second) goes to the test's output.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${BOT} --content ${CONTENT} --stage ${STAGE} --data ${WORK}/data --dump ${WORK}/played.json
  RESULT_VARIABLE rc OUTPUT_VARIABLE summary ERROR_VARIABLE err)
string(STRIP "${summary}" summary)
message(STATUS "bot: ${summary}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the bot did not clear the stage (${rc}):\n${err}")
endif()
file(READ ${WORK}/played.json recorded)
string(JSON scene GET "${recorded}" scene)
string(JSON bossDefeats GET "${recorded}" statics "ResultUIManager._InGame_DefeatCount" ${BOSS})
if(NOT scene STREQUAL "ResultScene" OR bossDefeats LESS 1)
  message(FATAL_ERROR "the bot ended in ${scene} with the boss defeated ${bossDefeats} times")
endif()
set(replay ${WORK}/data/replays/sortie-000001.json)
if(NOT EXISTS ${replay})
  message(FATAL_ERROR "the bot's sortie left no replay at ${replay}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/replay-checks.cmake)
