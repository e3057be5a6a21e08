# cmake -DPAGE=<ondra.1> -DGROFF=<groff> -DMAN=<man> -P check_man_page.cmake
# Fails when groff (all warnings on) or man (its warnings on, 80 columns)
# says anything about the page, or fails to render it.
execute_process(COMMAND ${GROFF} -ww -z -man ${PAGE}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "groff -ww -z -man ${PAGE} (status ${status}):\n${out}${err}")
endif()
set(ENV{MANWIDTH} 80)
execute_process(COMMAND ${MAN} --warnings -l ${PAGE}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "ONDRA\\(1\\)")
  message(FATAL_ERROR "man --warnings -l ${PAGE} (status ${status}):\n${err}")
endif()
