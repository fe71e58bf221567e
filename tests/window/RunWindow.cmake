# Renders a scene in a real window under a virtual display and checks pixels of the screenshot:
# cmake -DESCAPADE=<program> -DPROBE=<pngprobe> -DSCRIPT=<case.script> -DSCENE=<name>
#       -DCHECKS="x,y,rmin,rmax,gmin,gmax,bmin,bmax;..." [-DWIDTH=1280 -DHEIGHT=720]
#       [-DARGS="more;words"] [-DSETTINGS='{"video": {...}}'] -P RunWindow.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED WIDTH)
    set(WIDTH 1280)
endif()
if(NOT DEFINED HEIGHT)
    set(HEIGHT 720)
endif()

find_program(XVFB_RUN xvfb-run REQUIRED)
string(RANDOM LENGTH 12 suffix)
set(tmp /tmp/escapade-window-${suffix})
file(REMOVE_RECURSE ${tmp})
file(MAKE_DIRECTORY ${tmp})
set(shot ${tmp}/shot.png)
file(READ ${SCRIPT} script_text)
string(REPLACE "@SHOT@" "${shot}" script_text "${script_text}")
file(WRITE ${tmp}/case.script "${script_text}")

set(ENV{XDG_CONFIG_HOME} ${tmp}/config)
# -DSETTINGS='{...}': the player's settings file of the run.
if(DEFINED SETTINGS)
    file(WRITE ${tmp}/config/escapade/settings.json "${SETTINGS}")
endif()
set(ENV{XDG_DATA_HOME} ${tmp}/share)
set(ENV{XDG_STATE_HOME} ${tmp}/state)
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 ${WIDTH}x${HEIGHT}x24" ${ESCAPADE} --scene ${SCENE} --width ${WIDTH}
            --height ${HEIGHT} ${ARGS}
            --script ${tmp}/case.script --data-dir ${tmp}/data
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "escapade exited with ${status}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT EXISTS ${shot})
    message(FATAL_ERROR "no screenshot was saved\nstdout:\n${out}\nstderr:\n${err}")
endif()

foreach(check IN LISTS CHECKS)
    string(REPLACE "," ";" c "${check}")
    list(GET c 0 x)
    list(GET c 1 y)
    execute_process(COMMAND ${PROBE} ${shot} ${x} ${y} RESULT_VARIABLE probe_status OUTPUT_VARIABLE probe
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT probe_status EQUAL 0)
        message(FATAL_ERROR "pngprobe failed on ${shot} at ${x} ${y}")
    endif()
    string(REPLACE " " ";" values "${probe}")
    foreach(channel 0 1 2)
        math(EXPR value_index "${channel} + 2")
        math(EXPR lo_index "${channel} * 2 + 2")
        math(EXPR hi_index "${channel} * 2 + 3")
        list(GET values ${value_index} value)
        list(GET c ${lo_index} lo)
        list(GET c ${hi_index} hi)
        if(value LESS lo OR value GREATER hi)
            message(FATAL_ERROR "pixel ${x} ${y} is ${probe} (r g b), expected channel ${channel} in ${lo}..${hi}\n"
                                "screenshot kept at ${shot}")
        endif()
    endforeach()
    message(STATUS "pixel ${x} ${y}: ${probe}")
endforeach()
file(REMOVE_RECURSE ${tmp})
