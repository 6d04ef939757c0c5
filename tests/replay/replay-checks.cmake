# What every recorded sortie must stand: the replay of ${replay} prints exactly ${recorded} (the
# recording run's final dump), and the file is refused, with nothing on stdout, under changed
# content and when damaged or truncated. Included by the scripts that record a sortie into ${WORK}.
execute_process(COMMAND ${SIM} --content ${CONTENT} --replay ${replay}
  RESULT_VARIABLE rc OUTPUT_VARIABLE replayed ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "replay failed (${rc}):\n${err}")
endif()
if(NOT recorded STREQUAL replayed)
  file(WRITE ${WORK}/recorded.json "${recorded}")
  file(WRITE ${WORK}/replayed.json "${replayed}")
  message(FATAL_ERROR "the replay ended elsewhere: compare ${WORK}/recorded.json and ${WORK}/replayed.json")
endif()
string(JSON score GET "${replayed}" statics "InGameUIManager._PlayGameScore")
message(STATUS "replayed to the same end: frame, statics and save data equal; score ${score}")

# Expects the replay FILE to be refused under CONTENT_DIR with a message containing WANTED.
function(expect_refused file content_dir wanted)
  execute_process(COMMAND ${SIM} --content ${content_dir} --replay ${file}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "${file} under ${content_dir}: expected a refusal, got exit ${rc} and:\n${out}")
  endif()
  string(FIND "${err}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file}: expected the message to contain \"${wanted}\", got:\n${err}")
  endif()
endfunction()

file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
file(APPEND ${WORK}/content/config.json " ")
expect_refused(${replay} ${WORK}/content "replay of other content")

file(READ ${replay} whole)
string(LENGTH "${whole}" length)
math(EXPR half "${length} / 2")
string(SUBSTRING "${whole}" 0 ${half} head)
file(WRITE ${WORK}/truncated.json "${head}")
expect_refused(${WORK}/truncated.json ${CONTENT} "damaged or truncated")

string(REPLACE "\"frameTimes\":[[" "\"frameTimes\":[[9" damaged "${whole}")
file(WRITE ${WORK}/damaged.json "${damaged}")
expect_refused(${WORK}/damaged.json ${CONTENT} "damaged replay")
