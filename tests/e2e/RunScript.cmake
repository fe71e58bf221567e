# Runs one end-to-end case: cmake -DESCAPADE=<program> -DSCRIPT=<case.script> -DSOURCE_DIR=<repo> -P RunScript.cmake
#
# The program runs as
#   escapade --headless --scene Demo --script <case.script> --data-dir <fresh dir>/data
# with XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_STATE_HOME inside the same fresh directory, so no
# run sees the developer's own settings, preferences or logs.
#
# Lines of the script starting with "#>" adjust the case (the program reads them as comments):
#   #> scene NAME        start in NAME instead of Demo
#   #> data-dir PATH     use PATH as the data directory
#   #> content PATH      use PATH (relative to the source directory) as the content folder instead of
#                        content/: a case with small scenes of its own under tests/fixtures
#   #> args WORDS...     more command-line words (@TMP@ stands for the fresh directory)
#   #> exit N            the expected exit status (default 0)
#   #> stderr TEXT       stderr must contain TEXT (may be given more than once)
#   #> replay            run twice: with --record, then with --replay of that recording; both
#                        runs must print the expected output
# Stdout must equal <case>.expected line for line, or be empty when there is no such file.

cmake_minimum_required(VERSION 3.25)

foreach(var ESCAPADE SCRIPT SOURCE_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "RunScript.cmake needs -D${var}=...")
    endif()
endforeach()

get_filename_component(case_dir ${SCRIPT} DIRECTORY)
get_filename_component(case_name ${SCRIPT} NAME_WE)
set(expected_file ${case_dir}/${case_name}.expected)

if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
    set(tmp_root "$ENV{TMPDIR}")
else()
    set(tmp_root /tmp)
endif()
string(RANDOM LENGTH 12 suffix)
set(tmp ${tmp_root}/escapade-e2e-${case_name}-${suffix})
file(REMOVE_RECURSE ${tmp})
file(MAKE_DIRECTORY ${tmp})

set(scene Demo)
set(data_dir ${tmp}/data)
set(content_dir ${SOURCE_DIR}/content)
set(extra_args)
set(expected_exit 0)
set(stderr_needles)
set(replay OFF)
file(STRINGS ${SCRIPT} directives REGEX "^#> ")
foreach(line IN LISTS directives)
    if(NOT line MATCHES "^#> ([a-z-]+) ?(.*)$")
        message(FATAL_ERROR "${SCRIPT}: cannot read the directive \"${line}\"")
    endif()
    set(key ${CMAKE_MATCH_1})
    string(REPLACE "@TMP@" "${tmp}" value "${CMAKE_MATCH_2}")
    if(key STREQUAL "scene")
        set(scene "${value}")
    elseif(key STREQUAL "data-dir")
        set(data_dir "${value}")
    elseif(key STREQUAL "content")
        set(content_dir "${SOURCE_DIR}/${value}")
    elseif(key STREQUAL "args")
        separate_arguments(words UNIX_COMMAND "${value}")
        list(APPEND extra_args ${words})
    elseif(key STREQUAL "exit")
        set(expected_exit "${value}")
    elseif(key STREQUAL "stderr")
        list(APPEND stderr_needles "${value}")
    elseif(key STREQUAL "replay")
        set(replay ON)
    else()
        message(FATAL_ERROR "${SCRIPT}: unknown directive \"${key}\" (scene, data-dir, content, args, exit, stderr, replay)")
    endif()
endforeach()

if(EXISTS ${expected_file})
    file(READ ${expected_file} expected)
else()
    set(expected "")
endif()

set(failures 0)

# run(LABEL ARGS...): runs the program and checks its status, stderr and stdout.
function(run label)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env
                XDG_CONFIG_HOME=${tmp}/config XDG_DATA_HOME=${tmp}/share XDG_STATE_HOME=${tmp}/state
                ESCAPADE_CONTENT_DIR=${content_dir}
                ${ESCAPADE} --headless --scene ${scene} --data-dir ${data_dir} ${ARGN} ${extra_args}
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        RESULT_VARIABLE status)
    set(ok ON)
    if(NOT status STREQUAL expected_exit)
        message(SEND_ERROR "${label}: exit status ${status}, expected ${expected_exit}")
        set(ok OFF)
    endif()
    foreach(needle IN LISTS stderr_needles)
        string(FIND "${err}" "${needle}" at)
        if(at EQUAL -1)
            message(SEND_ERROR "${label}: stderr does not contain \"${needle}\"")
            set(ok OFF)
        endif()
    endforeach()
    if(NOT out STREQUAL expected)
        file(WRITE ${tmp}/expected.txt "${expected}")
        file(WRITE ${tmp}/actual.txt "${out}")
        find_program(DIFF diff)
        if(DIFF)
            execute_process(COMMAND ${DIFF} -u --label expected --label actual ${tmp}/expected.txt ${tmp}/actual.txt
                            OUTPUT_VARIABLE difference)
        else()
            set(difference "expected:\n${expected}\nactual:\n${out}")
        endif()
        message(SEND_ERROR "${label}: stdout differs from ${expected_file}:\n${difference}")
        set(ok OFF)
    endif()
    if(NOT ok)
        message("---- stderr of ${label} ----\n${err}")
        set(failures 1 PARENT_SCOPE)
    endif()
endfunction()

if(replay)
    run("${case_name} (recording)" --script ${SCRIPT} --record ${tmp}/run.recording)
    if(EXISTS ${tmp}/run.recording)
        # The replay must not see what the recorded run stored.
        file(REMOVE_RECURSE ${data_dir})
        run("${case_name} (replay)" --replay ${tmp}/run.recording)
    else()
        message(SEND_ERROR "${case_name}: --record wrote no ${tmp}/run.recording")
        set(failures 1)
    endif()
else()
    run("${case_name}" --script ${SCRIPT})
endif()

file(REMOVE_RECURSE ${tmp})
if(failures)
    message(FATAL_ERROR "${case_name} failed")
endif()
